#include "cli/MailFile.h"

#include <QtTest>

namespace {

MailSettings DeviceMail()
{
    MailSettings mail;
    mail.ServerAddress = QStringLiteral("192.168.1.20");
    mail.Account = QStringLiteral("allarmi");
    mail.Domain = QStringLiteral("esempio.it");
    mail.Password = QStringLiteral("segreta");
    mail.SenderAddress = QStringLiteral("centrale@esempio.it");
    mail.ReceiverAddress = QStringLiteral("operatore@esempio.it");
    mail.GatewayAddress = QStringLiteral("192.168.1.1");
    mail.Mask = QStringLiteral("255.255.255.0");
    mail.SendYes = true;
    mail.Authentication = false;
    mail.NameToView = QStringLiteral("Impianto");
    return mail;
}

} // namespace

class TestMailFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

void TestMailFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    // The eleven texts to send, the device's own values under what the file leaves out.
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QStringList>("errors");

    const QStringList device = MailValues(DeviceMail());
    const auto with = [&](std::initializer_list<std::pair<int, const char *>> changes) {
        QStringList values = device;
        for (const auto &[index, value] : changes)
            values[index] = QString::fromUtf8(value);
        return values;
    };

    QTest::newRow("a few keys, any case; the rest kept")
        << QByteArray("account = guardia\r\nDOMAIN=\r\n") << with({ { 1, "guardia" }, { 2, "" } }) << QStringList();
    QTest::newRow("comments, sections, quotes")
        << QByteArray("; impostazioni\n# anche questo\n[mail_1]\nnametoview=\"Sala A\"\n\n")
        << with({ { 10, "Sala A" } }) << QStringList();
    QTest::newRow("flags read as config.ini reads them")
        << QByteArray("SendYes=0\nAuthentication=1.0\n") << with({ { 8, "0" }, { 9, "1" } }) << QStringList();
    QTest::newRow("a flag that is not 1 is off")
        << QByteArray("Authentication=si\n") << with({ { 9, "0" } }) << QStringList();
    QTest::newRow("every mistake, line by line")
        << QByteArray("Server=1.2.3.4\nAccount=a\naccount=b\nMask\nSendYes=\n") << QStringList()
        << QStringList { QStringLiteral("riga 1: chiave sconosciuta \"Server\" (ammesse: ServerAddress, Account, "
                                        "Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask, "
                                        "SendYes, Authentication, nametoview)"),
               QStringLiteral("riga 3: chiave Account ripetuta"),
               QStringLiteral("riga 4: manca \"=\" (le righe sono chiave=valore)"),
               QStringLiteral("riga 5: SendYes vuole un valore (1 attivo, 0 no)") };
}

void TestMailFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, merged);
    QFETCH(QStringList, errors);

    const MailFile mail = ReadMailFile(file);
    QCOMPARE(mail.Errors, errors);
    if (errors.isEmpty()) {
        QCOMPARE(mail.MergedOver(DeviceMail()), merged);
        QVERIFY(!mail.IsComplete());
    }
}

QTEST_APPLESS_MAIN(TestMailFile)
#include "tst_mailfile.moc"
