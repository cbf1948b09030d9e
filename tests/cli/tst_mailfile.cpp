/*
 * Tests the mail settings file. ReadMailFile turns bytes into Errors and Values, and MergedOver
 * lays those values over a device's settings. The result is eleven texts in MailValues order:
 * ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask,
 * SendYes, Authentication, nametoview (indices 0 to 10). Tests cover line ends, quoting, flags,
 * encodings and error messages per line. Values written by WriteMailFile must read back unchanged,
 * and control characters are escaped or refused.
 */
#include "cli/MailFile.h"
#include "validation/Validation.h"

#include <QtTest>

namespace {

// Baseline device settings that file values are merged over. Both flags are set so that a file
// changing them shows.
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

// Each slot pairs a table of inputs with a check of reading, of control characters, or of writing
// and reading back.
class TestMailFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void controlCharacters_data();
    void controlCharacters();
    void writtenReadsBack_data();
    void writtenReadsBack();
    void controlCharactersWrittenEscaped();
};

void TestMailFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    // The eleven texts to send, the device's own values under what the file leaves out.
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QStringList>("errors");

    const QStringList device = MailValues(DeviceMail());
    // Copies the device's values and overwrites the given indices. For example, with({ {1,
    // "guardia"}, {2, ""} }) replaces Account and Domain and keeps the other nine.
    const auto with = [&](std::initializer_list<std::pair<int, const char *>> changes) {
        QStringList values = device;
        for (const auto &[index, value] : changes)
            values[index] = QString::fromUtf8(value);
        return values;
    };

    // Keys match in any case, and "DOMAIN=" sets Domain to empty rather than leaving the device's
    // value.
    QTest::newRow("a few keys, any case; the rest kept")
        << QByteArray("account = guardia\r\nDOMAIN=\r\n") << with({ { 1, "guardia" }, { 2, "" } }) << QStringList();
    QTest::newRow("comments, sections, quotes")
        << QByteArray("; impostazioni\n# anche questo\n[mail_1]\nnametoview=\"Sala A\"\n\n")
        << with({ { 10, "Sala A" } }) << QStringList();
    // A flag is "1" only when the value reads as 1, as 1.0 does; 0 stays "0".
    QTest::newRow("flags read as config.ini reads them")
        << QByteArray("SendYes=0\nAuthentication=1.0\n") << with({ { 8, "0" }, { 9, "1" } }) << QStringList();
    QTest::newRow("a flag that is not 1 is off")
        << QByteArray("Authentication=si\n") << with({ { 9, "0" } }) << QStringList();
    // A lone CR ends a line, so "Imp" and "SendYes=0" are two separate entries.
    QTest::newRow("lines ended by CR alone")
        << QByteArray("nametoview=Imp\rSendYes=0\r") << with({ { 8, "0" }, { 10, "Imp" } }) << QStringList();
    QTest::newRow("LF, CRLF and CR in one file")
        << QByteArray("Account=a\nDomain=b\r\nnametoview=c\rMask=255.0.0.0")
        << with({ { 1, "a" }, { 2, "b" }, { 7, "255.0.0.0" }, { 10, "c" } }) << QStringList();

    // Control characters: refused in every value, shown escaped, a password's only by position.
    const QString control = QStringLiteral("Valore non valido: caratteri di controllo non consentiti ");
    // The NUL is appended as a separate char because the QByteArray constructor from a C string
    // stops at the first zero byte. Each line gives its own error, in file order. The password's
    // error gives only the position (5) and never the character.
    QTest::newRow("control characters in values")
        << QByteArray("Account=guard\x1bia\nPassword=\"segr\teta\"\nnametoview=a") + '\0'
            + QByteArray("b\nSendYes=1\x07\n")
        << QStringList()
        << QStringList { QStringLiteral("riga 1, chiave Account: ") + control
                   + QStringLiteral("(carattere 6: \\u001b)"),
               QStringLiteral("riga 2, chiave Password: ") + control + QStringLiteral("(carattere 5)"),
               QStringLiteral("riga 3, chiave nametoview: ") + control + QStringLiteral("(carattere 2: \\u0000)"),
               QStringLiteral("riga 4, chiave SendYes: ") + control + QStringLiteral("(carattere 2: \\u0007)") };
    QTest::newRow("an unknown key quoted escaped")
        << QByteArray("Acc\x1b[2Jount=a\n") << QStringList()
        << QStringList { QStringLiteral("riga 1: chiave sconosciuta \"Acc\\u001b[2Jount\" (ammesse: ServerAddress, "
                                        "Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, "
                                        "Mask, SendYes, Authentication, nametoview)") };
    // Read whole or refused: none of its lines is taken.
    QTest::newRow("UTF-16 of odd length")
        << QByteArray("\xFF\xFE"
                      "A\0=\0x\0\n\0y",
               11)
        << QStringList()
        << QStringList { QStringLiteral("riga 2: il testo finisce a met\u00e0 di un carattere UTF-16LE "
                                        "(carattere 1, byte 0x79): forse \u00e8 stato troncato") };
    QTest::newRow("UTF-8 cut inside a character")
        << QByteArray("Account=a\nnametoview=Citt\xC3") << QStringList()
        << QStringList { QStringLiteral(
               "riga 2, chiave nametoview: il testo finisce a met\u00e0 di un carattere UTF-8 (carattere 16, byte "
               "0xC3): forse \u00e8 stato troncato; se \u00e8 scritto in Windows-1252, "
               "aggiungere un a capo alla fine") };
    // The password's bytes are never shown, nor those of a key mistyped, which may be one.
    QTest::newRow("a password cut inside a character")
        << QByteArray("Account=a\npassword = segr\xC3") << QStringList()
        << QStringList { QStringLiteral(
               "riga 2, chiave Password: il testo finisce a met\u00e0 di un carattere UTF-8 (carattere 16): forse "
               "\u00e8 stato troncato; se \u00e8 scritto in Windows-1252, aggiungere un a capo alla fine") };
    // "Pasword=segr" is 12 characters, so the cut byte is character 13. The key is unknown, so its
    // byte is withheld and no key is named.
    QTest::newRow("a mistyped key cut inside a character")
        << QByteArray("Pasword=segr\xC3") << QStringList()
        << QStringList { QStringLiteral(
               "riga 1: il testo finisce a met\u00e0 di un carattere UTF-8 (carattere 13): forse \u00e8 stato "
               "troncato; se \u00e8 scritto in Windows-1252, aggiungere un a capo alla fine") };
    // Builds UTF-16LE bytes by hand after the BOM. The literal is split so "cd" is not read as
    // more hex digits of the \xD83D escape. The zero unit that ends the literal is skipped.
    QByteArray surrogate("\xFF\xFE");
    for (const char16_t unit : u"Password=ab\xD83D"
                               "cd")
        if (unit)
            surrogate += QByteArray(reinterpret_cast<const char *>(&unit), 2);
    // "Password=ab" is 11 units, so the lone high surrogate is character 12. It is reported by
    // position only because the key is Password.
    QTest::newRow("a password with a lone surrogate in UTF-16")
        << surrogate << QStringList()
        << QStringList { QStringLiteral("riga 1, chiave Password: byte che non formano un carattere UTF-16LE, la "
                                        "codifica indicata dal BOM all'inizio (carattere 12)") };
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
        // Merged values are checked only when the file was accepted, since rows with errors leave
        // merged empty.
        QCOMPARE(mail.MergedOver(DeviceMail()), merged);
        // None of the accepted rows names all eleven keys, so each must report itself incomplete.
        QVERIFY(!mail.IsComplete());
    }
}

// Checks values that arrive without a file. An empty expected message means the values pass.
void TestMailFile::controlCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // Values that come from config.ini or from the device itself, not from a file.
    const QString control = QStringLiteral("Valore non valido: caratteri di controllo non consentiti ");
    QTest::newRow("none") << 1 << QStringLiteral("allarmi") << QString();
    // TAB is character 3 of "al\tlarmi" and is shown as \t.
    QTest::newRow("TAB in an account") << 1 << QStringLiteral("al\tlarmi")
                                       << QStringLiteral("Account: ") + control + QStringLiteral("(carattere 3: \\t)");
    // Key 3 is Password, so the CR at character 5 is reported by position alone.
    QTest::newRow("the password's character is not shown")
        << 3 << QStringLiteral("segr\reta") << QStringLiteral("Password: ") + control + QStringLiteral("(carattere 5)");
}

void TestMailFile::controlCharacters()
{
    QFETCH(int, key);
    QFETCH(QString, value);
    QFETCH(QString, message);

    QStringList values = MailValues(DeviceMail());
    values[key] = value;
    QCOMPARE(CheckMailControlCharacters(values), message);
}

// Values that stress quoting and parsing: quotes at one or both ends, leading or trailing spaces,
// no-break spaces, comment marks, "=", a section header, and a literal backslash-t. Each must
// survive being written and read back.
void TestMailFile::writtenReadsBack_data()
{
    QTest::addColumn<QString>("value");

    // What a device may hold: any character of its code page but control characters.
    const QStringList values { QStringLiteral("allarmi"), QString(), QStringLiteral("\"pw1\""), QStringLiteral("'acc'"),
        QStringLiteral("\"solo all'inizio"), QStringLiteral("solo alla fine\""), QStringLiteral("'x"),
        QStringLiteral("x'"), QStringLiteral("\"misto'"), QStringLiteral("'misto\""), QStringLiteral("\""),
        QStringLiteral("'"), QStringLiteral("\"\""), QStringLiteral("''"), QStringLiteral("\"\"\""),
        QStringLiteral(" "), QStringLiteral("  "), QStringLiteral(" spazio prima"), QStringLiteral("spazio dopo "),
        QStringLiteral("\u00a0spazio non separabile\u00a0"), QStringLiteral(" \"tra virgolette e spazi\" "),
        QStringLiteral("\" \""), QStringLiteral(";commento?"), QStringLiteral("#commento?"), QStringLiteral("x;y#z"),
        QStringLiteral("=uguale"), QStringLiteral("a=b=c"), QStringLiteral("[sezione]"), QStringLiteral("a\\tb"),
        QStringLiteral("\u20acuro \u00e8 \u00ad\u2019"), QStringLiteral("   \u00a0'\"") };
    // Brackets around the row name keep the empty and all-space values visible and distinct in
    // test output.
    for (const QString &value : values)
        QTest::newRow(qPrintable(QStringLiteral("[%1]").arg(value))) << value;
}

void TestMailFile::writtenReadsBack()
{
    QFETCH(QString, value);

    // In every text key: ServerAddress ... Mask and nametoview. The flags are "1" and "0".
    for (const int key : { 0, 1, 2, 3, 4, 5, 6, 7, 10 }) {
        QStringList values = MailValues(DeviceMail());
        values[key] = value;
        const QString text = WriteMailFile(values, QStringLiteral("10.20.30.40.0.1 su eth0"));
        // Every written file has exactly 12 line ends whatever the value, so no value may add or
        // swallow a line.
        QCOMPARE(text.count(QLatin1Char('\n')), 12);
        // On Windows the lines reach the file with CRLF ends.
        for (const QString &written : { text, QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) }) {
            const MailFile read = ReadMailFile(written.toUtf8());
            QCOMPARE(read.Errors, QStringList());
            QVERIFY(read.IsComplete());
            // Merging over empty settings gives back exactly the written values, so every key was
            // in the file and each value came through unchanged.
            QCOMPARE(read.MergedOver({}), values);
        }
    }
}

void TestMailFile::controlCharactersWrittenEscaped()
{
    QStringList values = MailValues(DeviceMail());
    // The newline tries to add a ServerAddress line of its own; the writer must escape it instead.
    values[1] = QStringLiteral("a\nServerAddress=10.0.0.1");
    values[3] = QStringLiteral(" segr\teta ");
    // The header text also holds a newline and must stay inside its comment line.
    const QString text = WriteMailFile(values, QStringLiteral("riga\nfalsa"));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.at(0), QStringLiteral("; riga\\nfalsa"));
    QCOMPARE(lines.at(2), QStringLiteral("Account=a\\nServerAddress=10.0.0.1"));
    // The leading and trailing spaces make the writer add quotes, and the tab is written as \t.
    QCOMPARE(lines.at(4), QStringLiteral("Password=\" segr\\teta \""));
    // Read back, no line was made of them, and what they hold is refused before anything is sent.
    const MailFile read = ReadMailFile(text.toUtf8());
    QCOMPARE(read.Errors, QStringList());
    // ServerAddress reads back as the device's own value, so the escaped newline made no line of
    // its own.
    QCOMPARE(read.Values.value(QStringLiteral("ServerAddress")), values.at(0));
    QVERIFY(CheckMailTexts(MailTextsOf(read.MergedOver({}))));
}

QTEST_APPLESS_MAIN(TestMailFile)
#include "tst_mailfile.moc"
