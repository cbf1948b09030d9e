#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "core/AppState.h"
#include "protocol/ChangeSender.h"
#include "core/MailSettings.h"
#include "protocol/RequestSender.h"
#include "validation/Validation.h"

#include <QTest>

namespace {

const QString Mac = QStringLiteral("10.20.30.40.50.60");

struct Fixture
{
    Fixture()
    {
        DeviceRecord record;
        record.Mac = Mac;
        record.IpAddress = QStringLiteral("192.168.001.020");
        record.Name = QStringLiteral(" Caldaia ");
        state.Devices.AddDevice(record);
    }

    AppState state;
    FakeLink link;
    FakeMessageBoxes messages;
    RequestSender sender { link, messages };
};

// The 98-character example: sending on, authentication off, four empty texts.
MailSettingsTexts ExampleTexts()
{
    MailSettingsTexts texts;
    texts.ServerAddress = QStringLiteral("192.168.1.20");
    texts.Account = QStringLiteral("allarmi");
    texts.GatewayAddress = QStringLiteral("192.168.1.1");
    texts.Mask = QStringLiteral("255.255.255.0");
    texts.SendYes = QStringLiteral("1");
    texts.Authentication = QStringLiteral("0");
    texts.NameToView = QStringLiteral("Impianto");
    return texts;
}

const QByteArray ExampleDatagram(
    "[:]LUMS|SMTCG%10.20.30.40.50.60,192.168.1.20,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,"
    "Impianto[#]");

} // namespace

class TestChangeSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendChange_data();
    void sendChange();
    void boundLinkIsNotBoundAgain();
    void noRecordAtIndexSendsNothing_data();
    void noRecordAtIndexSendsNothing();
    void linkFailure_data();
    void linkFailure();
    void changeLeavesByTheDeviceAdapter();
    void searchFailingOnSomeAdapters();

    void normalizeDotted_data();
    void normalizeDotted();

    void mailChangeRequest();
    void mailChangeRequestWithEmptyTexts();
    void sendMailSettings();
    void mailWireFields();
};

void TestChangeSender::sendChange_data()
{
    QTest::addColumn<int>("changeMode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("datagram"); // empty: nothing sent
    QTest::addColumn<int>("kind"); // the change now awaiting its answer; -1 none

    const QString prefix = QStringLiteral("[:]LUMS|");
    const auto typed = [](const QString &text) { return QStringList { QString(), QString(), QString(), text }; };

    QTest::newRow("name with two spaces each side")
        << 1 << typed(QStringLiteral("  Caldaia nuova  "))
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,Caldaia nuova[#]") << 0;
    QTest::newRow("name of 25 characters")
        << 1 << typed(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"))
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,ABCDEFGHIJKLMNOPQRST[#]") << 0;
    QTest::newRow("name trimmed before the cut")
        << 1 << typed(QStringLiteral("   ABCDEFGHIJKLMNOPQRSTUVW   "))
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,ABCDEFGHIJKLMNOPQRST[#]") << 0;
    QTest::newRow("only spaces are trimmed")
        << 1 << typed(QStringLiteral("\tNome\t"))
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,\tNome\t[#]") << 0;
    QTest::newRow("IP address normalised, current one as listed")
        << 2 << typed(QStringLiteral("192.168.001.010"))
        << prefix + QStringLiteral("IPCNG%") + Mac + QStringLiteral(",192.168.001.020,192.168.1.10[#]") << 1;
    QTest::newRow("IP address with spaces around")
        << 2 << typed(QStringLiteral("  10.0.0.1 "))
        << prefix + QStringLiteral("IPCNG%") + Mac + QStringLiteral(",192.168.001.020,10.0.0.1[#]") << 1;
    QTest::newRow("credentials sent as typed")
        << 3
        << QStringList { QStringLiteral(" admin"), QStringLiteral("vecchia "), QStringLiteral(" nuovo utente "),
               QStringLiteral("una password molto lunga, oltre ogni limite ") }
        << prefix + QStringLiteral("LGCNG%") + Mac
            + QStringLiteral(", admin,vecchia , nuovo utente ,una password molto lunga, oltre ogni limite [#]")
        << 2;
    QTest::newRow("alarm name: MAC and name only")
        << 4
        << QStringList { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
               QStringLiteral("  Allarme cucina  ") }
        << prefix + QStringLiteral("IOCNG%") + Mac + QStringLiteral(",Allarme cucina[#]") << 3;
    QTest::newRow("alarm name of 45 characters") << 4 << typed(QString(45, QLatin1Char('A')))
                                                 << prefix + QStringLiteral("IOCNG%") + Mac + QLatin1Char(',')
            + QString(40, QLatin1Char('A')) + QStringLiteral("[#]")
                                                 << 3;
    QTest::newRow("mode 5 sends nothing") << 5 << typed(QStringLiteral("Nome")) << QString() << -1;
    QTest::newRow("mode 0 sends nothing") << 0 << typed(QStringLiteral("Nome")) << QString() << -1;
}

void TestChangeSender::sendChange()
{
    QFETCH(int, changeMode);
    QFETCH(QStringList, texts);
    QFETCH(QString, datagram);
    QFETCH(int, kind);

    Fixture f;
    f.state.ChangeMode = static_cast<qint16>(changeMode);
    SendChange(f.state, f.sender, 0, texts.at(0), texts.at(1), texts.at(2), texts.at(3));

    QCOMPARE(f.link.sent, datagram.isEmpty() ? QStringList() : QStringList { datagram });
    // Only the change that left awaits an answer, under its own kind.
    QCOMPARE(f.sender.Changes().Count(), kind < 0 ? 0 : 1);
    if (kind >= 0)
        QVERIFY(f.sender.Changes().IsPending(static_cast<ChangeKind>(kind), { Mac }));
    // The link is prepared as for any change, even when nothing goes out.
    QCOMPARE(f.link.destination, QStringLiteral("255.255.255.255"));
    QCOMPARE(f.link.bindCalls, 1);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestChangeSender::boundLinkIsNotBoundAgain()
{
    Fixture f;
    f.link.bound = true;
    f.state.ChangeMode = 1;
    SendChange(f.state, f.sender, 0, QString(), QString(), QString(), QStringLiteral("Nome"));
    QCOMPARE(f.link.sent.size(), 1);
    QCOMPARE(f.link.bindCalls, 0);
}

void TestChangeSender::noRecordAtIndexSendsNothing_data()
{
    QTest::addColumn<int>("deviceIndex");
    QTest::addColumn<bool>("emptied");

    QTest::newRow("no device") << -1 << false;
    QTest::newRow("index past the end") << 1 << false;
    QTest::newRow("table emptied by a search") << 0 << true;
}

void TestChangeSender::noRecordAtIndexSendsNothing()
{
    QFETCH(int, deviceIndex);
    QFETCH(bool, emptied);

    Fixture f;
    if (emptied)
        f.state.Devices.ClearDevices();
    for (qint16 mode = 1; mode <= 4; ++mode) {
        f.state.ChangeMode = mode;
        SendChange(f.state, f.sender, deviceIndex, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
            QStringLiteral("d"));
    }
    QVERIFY(f.link.sent.isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.sender.Changes().Count(), 0);
}

void TestChangeSender::linkFailure_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");

    QTest::newRow("port taken") << QStringLiteral("bind")
                                << BindFailureMessage(65530, QStringLiteral("errore simulato"));
    QTest::newRow("send refused") << QStringLiteral("send")
                                  << SendFailureMessage(65530, QStringLiteral("errore simulato"));
    // The device's adapter unplugged since the search: not sent by any other instead.
    QTest::newRow("adapter gone") << QStringLiteral("adapter") << AdapterGoneMessage(QStringLiteral("eth1"));
    // Unplugged, and its index given to another adapter since: the index alone would send there.
    QTest::newRow("index reused by another adapter")
        << QStringLiteral("renamed") << AdapterGoneMessage(QStringLiteral("eth1"));
}

void TestChangeSender::linkFailure()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);

    Fixture f;
    f.link.failBind = failure == QLatin1String("bind");
    f.link.failSend = failure == QLatin1String("send");
    DeviceRecord &device = *f.state.Devices.Record(0);
    device.AdapterIndex = 3;
    device.AdapterName = QStringLiteral("eth1");
    f.link.adapterNames.insert(3, failure == QLatin1String("renamed") ? QStringLiteral("evil0") : device.AdapterName);
    if (failure == QLatin1String("adapter"))
        f.link.goneAdapters << 3;
    f.state.ChangeMode = 1;
    SendChange(f.state, f.sender, 0, QString(), QString(), QString(), QStringLiteral("Nome"));

    QVERIFY(f.link.sent.isEmpty());
    // A change that never left awaits no answer: a spoofed one must not be taken for it.
    QCOMPARE(f.sender.Changes().Count(), 0);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(f.messages.shown.first().text, message);
    QVERIFY(message.contains(
        f.link.failBind || f.link.failSend ? QStringLiteral("65530: errore simulato") : QStringLiteral("\"eth1\"")));
}

void TestChangeSender::changeLeavesByTheDeviceAdapter()
{
    Fixture f;
    f.state.Devices.Record(0)->AdapterIndex = 3;
    f.state.ChangeMode = 3;
    SendChange(f.state, f.sender, 0, QStringLiteral("admin"), QStringLiteral("vecchia"), QStringLiteral("utente"),
        QStringLiteral("nuova"));
    SendMailSettings(f.sender, *f.state.Devices.Record(0), ExampleTexts());

    // Credentials and mail settings go to the device's own adapter only, never to every network.
    QCOMPARE(f.link.sentVia.size(), 2);
    QCOMPARE(f.link.sentVia.at(0).first, 3);
    QVERIFY(f.link.sentVia.at(0).second.startsWith(QStringLiteral("[:]LUMS|LGCNG%")));
    QCOMPARE(f.link.sentVia.at(1).first, 3);
    QCOMPARE(f.link.sentVia.at(1).second.toLatin1(), ExampleDatagram);
}

void TestChangeSender::searchFailingOnSomeAdapters()
{
    Fixture f;
    f.link.bound = true;
    f.link.failures = { { QStringLiteral("eth1"), QStringLiteral("Network is unreachable") },
        { QStringLiteral("Wi-Fi"), QStringLiteral("No buffer space available") } };
    // Left by the others: the search goes on, and the operator hears once of the adapters it missed.
    QVERIFY(f.sender.Send(QStringLiteral("[:]LUMS|?WHORU[#]"), RequestSender::Binding::AsIs));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(f.messages.LastText(),
        QStringLiteral("Impossibile inviare dalla porta UDP 65530 su queste schede di rete:\n"
                       "eth1: Network is unreachable\nWi-Fi: No buffer space available"));

    // Left by none: the message of a send that failed.
    f.link.failSend = true;
    QVERIFY(!f.sender.Send(QStringLiteral("[:]LUMS|?WHORU[#]"), RequestSender::Binding::AsIs));
    QCOMPARE(f.messages.LastText(), SendFailureMessage(65530, QStringLiteral("errore simulato")));
}

void TestChangeSender::normalizeDotted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");

    QTest::newRow("leading zeros") << QStringLiteral("192.168.001.010") << 4 << QStringLiteral("192.168.1.10");
    QTest::newRow("pieces after the fourth dropped") << QStringLiteral("10.0.0.1.5") << 4 << QStringLiteral("10.0.0.1");
    QTest::newRow("all zeros written once") << QStringLiteral("000.00.0.001") << 4 << QStringLiteral("0.0.0.1");
    QTest::newRow("spaces around pieces") << QStringLiteral(" 10 . 1.2 .3") << 4 << QStringLiteral("10.1.2.3");
    QTest::newRow("empty piece reads 0") << QStringLiteral("10..2.3") << 4 << QStringLiteral("10.0.2.3");
    QTest::newRow("already plain") << QStringLiteral("255.255.255.0") << 4 << QStringLiteral("255.255.255.0");
    QTest::newRow("six pieces") << QStringLiteral("010.020.030.040.050.060") << 6
                                << QStringLiteral("10.20.30.40.50.60");
}

void TestChangeSender::normalizeDotted()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, result);
    QCOMPARE(NormalizeDotted(text, static_cast<qint16>(n)), result);
}

void TestChangeSender::mailChangeRequest()
{
    const QByteArray bytes = BuildMailChangeRequest(Mac, ExampleTexts()).toLatin1();
    QCOMPARE(bytes, ExampleDatagram);
    QCOMPARE(bytes.size(), 98);
}

void TestChangeSender::mailChangeRequestWithEmptyTexts()
{
    MailSettingsTexts texts;
    texts.SendYes = QStringLiteral("0");
    texts.Authentication = QStringLiteral("0");
    QCOMPARE(BuildMailChangeRequest(Mac, texts), QStringLiteral("[:]LUMS|SMTCG%10.20.30.40.50.60,,,,,,,,,0,0,[#]"));
}

void TestChangeSender::sendMailSettings()
{
    Fixture f;
    const DeviceRecord &device = *f.state.Devices.Record(0);
    SendMailSettings(f.sender, device, ExampleTexts());
    QCOMPARE(f.link.sent.size(), 1);
    QCOMPARE(f.link.sent.first().toLatin1(), ExampleDatagram);
    QCOMPARE(f.link.destination, QStringLiteral("255.255.255.255"));
    QCOMPARE(f.link.bindCalls, 1);

    SendMailSettings(f.sender, device, ExampleTexts());
    QCOMPARE(f.link.sent.size(), 2);
    QCOMPARE(f.link.bindCalls, 1);
    QCOMPARE(f.sender.Changes().Count(), 2);
    QVERIFY(f.sender.Changes().Answer(ChangeKind::Mail, { Mac }));
    QVERIFY(f.sender.Changes().Answer(ChangeKind::Mail, { Mac }));
    QVERIFY(!f.sender.Changes().Answer(ChangeKind::Mail, { Mac }));
}

void TestChangeSender::mailWireFields()
{
    MailSettings settings;
    settings.ServerAddress = QStringLiteral("192.168.1.20");
    settings.Account = QStringLiteral("allarmi");
    settings.GatewayAddress = QStringLiteral("192.168.1.1");
    settings.Mask = QStringLiteral("255.255.255.0");
    settings.SendYes = true;
    settings.NameToView = QStringLiteral("Impianto");

    const QStringList wire = settings.ToWireFields();
    QCOMPARE(
        wire.join(QLatin1Char(',')), QStringLiteral("192.168.1.20,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,Impianto"));
    // What the tool writes, it reads back unchanged.
    QCOMPARE(MailSettings::FromReplyFields(QStringList { Mac } + wire), std::optional<MailSettings>(settings));
}

QTEST_GUILESS_MAIN(TestChangeSender)
#include "tst_changesender.moc"
