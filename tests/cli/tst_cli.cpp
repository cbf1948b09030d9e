/*
 * Runs the command-line tool end to end through the Cli helper against simulated devices, one
 * DevSim or a TestLan of several adapters, and checks its exit status, standard output, standard
 * error and what the devices received. Statuses seen here: 0 done, 1 a device not found or a
 * change not made, 2 input refused, 3 the tool's UDP port taken, 4 output or report not written,
 * 128+13 killed by SIGPIPE. Data-driven tests write their input with Cli::Write and put its path
 * where the arguments say FILE or PLAN. Many end with sim.Received() empty, which shows a refusal
 * came before any packet.
 */
#include "CliRunner.h"
#include "DevSim.h"
#include "FullFilesystem.h"
#include "TestLan.h"
#include "config/Language.h"
#include "core/CsvReader.h"
#include "protocol/Protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The MAC of simulated device n: Mac(2) is "10.20.30.40.0.2". Outputs are compared to this form
// exactly, so the tool must print MACs without leading zeros even when they were typed with them.
QString Mac(int number)
{
    return QStringLiteral("10.20.30.40.0.%1").arg(number);
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void discoverInThreeFormats();
    void setNameRoundTrip();
    void lateAnswerIsCheckedNotRefused();
    void setLoginReadsStandardInput();
    void mailSetKeepsWhatTheFileLeavesOut();
    void mailFileWithCarriageReturns();
    void mailShownAsIniSetsTheSameValues();
    void applyReadsAPipeWhole();
    void brokenInputSendsNothing_data();
    void brokenInputSendsNothing();
    void secretCharacterNeverEchoed_data();
    void secretCharacterNeverEchoed();
    void pipedCredentialInItsEncoding_data();
    void pipedCredentialInItsEncoding();
    void everyValueNamesItsField_data();
    void everyValueNamesItsField();
    void planWithBadRowsSendsNothing();
    void planWithRefusedAndSilentDevices();
    void devicesBehindTwoAdapters();
    void dryRunWarnsAboutNewAddresses();
    void portHeldByAnotherProgram();
    void withoutConfigSaysSo();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void closedPipeStaysQuiet_data();
    void closedPipeStaysQuiet();
    void languageOfTheMessages_data();
    void languageOfTheMessages();
    void parserComplaintsInTheLanguage_data();
    void parserComplaintsInTheLanguage();
};

// Lists the same three devices as CSV, as JSON and as a table, checking each format's fields and
// line ends.
void TestCli::discoverInThreeFormats()
{
    DevSim sim;
    // A device name with a comma and quotes cannot be typed, but a device may report one.
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--pack"), QStringLiteral("2"),
        QStringLiteral("--split"), QStringLiteral("--mix-other-family") }));
    Cli cli;

    const Outcome csv = cli.Run({ QStringLiteral("discover"), QStringLiteral("--format"), QStringLiteral("csv") });
    VERIFY_STATUS(csv, 0);
    // ReadCsv parses quoting, so a field holding commas or quotes still counts as one.
    const CsvDocument document = ReadCsv(csv.out.toUtf8());
    // Exactly four records: the header and one per device.
    QCOMPARE(document.Records.size(), 4);
    QCOMPARE(document.Records.first(),
        QStringList({ QStringLiteral("mac"), QStringLiteral("ip"), QStringLiteral("name"), QStringLiteral("firmware"),
            QStringLiteral("software"), QStringLiteral("adapter"), QStringLiteral("note") }));
    for (int n = 1; n <= 3; ++n) {
        const QStringList &record = document.Records.at(n);
        QCOMPARE(record.mid(0, 5),
            QStringList({ Mac(n), QStringLiteral("192.168.1.%1").arg(9 + n), QStringLiteral("Dispositivo %1").arg(n),
                QStringLiteral("3.2.%1").arg(n), QStringLiteral("1.7.%1").arg(n) }));
    }

    // The same search as JSON; --wait takes a decimal point here and a decimal comma in the table
    // run below.
    const Outcome json = cli.Run({ QStringLiteral("discover"), QStringLiteral("--format"), QStringLiteral("json"),
        QStringLiteral("--wait"), QStringLiteral("0.5") });
    VERIFY_STATUS(json, 0);
    QJsonParseError error;
    const QJsonArray devices = QJsonDocument::fromJson(json.out.toUtf8(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));
    QCOMPARE(devices.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        const QJsonObject device = devices.at(n - 1).toObject();
        QCOMPARE(device.value(QStringLiteral("mac")).toString(), Mac(n));
        QCOMPARE(device.value(QStringLiteral("name")).toString(), QStringLiteral("Dispositivo %1").arg(n));
        QCOMPARE(device.value(QStringLiteral("software")).toString(), QStringLiteral("1.7.%1").arg(n));
        // JSON carries the adapter and the boolean flags checked next instead of a note, so "note"
        // must be absent.
        QVERIFY(device.contains(QStringLiteral("adapter")));
        // On loopback nothing needs doing.
        for (const char *flag : { "ip_duplicate", "foreign_subnet", "several_adapters" })
            QCOMPARE(device.value(QLatin1String(flag)), QJsonValue(false));
        QVERIFY(!device.contains(QStringLiteral("note")));
    }

    const Outcome table = cli.Run({ QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("0,5") });
    VERIFY_STATUS(table, 0);
    const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);

    // Line ends: CSV records end in CRLF everywhere, other lines as the platform's console has them,
    // and no CR is ever doubled.
    const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
    // Four CRLF and four LF in the CSV mean each of its line ends, the header's included, is CRLF
    // whichever platform runs the test; the table's four LF carry a CR only on Windows.
    QCOMPARE(csv.rawOut.count("\r\n"), 4);
    QCOMPARE(csv.rawOut.count('\n'), 4);
    QCOMPARE(table.rawOut.count('\n'), 4);
    QCOMPARE(table.rawOut.count("\r\n"), windows ? 4 : 0);
    QVERIFY(!csv.rawOut.contains("\r\r") && !table.rawOut.contains("\r\r"));
    // Columns are padded: each "Dispositivo" must start at the offset where the header's "Nome"
    // starts.
    QVERIFY(lines.first().startsWith(QLatin1String("MAC ")));
    const qsizetype nameColumn = lines.first().indexOf(QLatin1String("Nome"));
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(lines.at(n).indexOf(QLatin1String("Dispositivo")), nameColumn);
    // A clean search writes nothing to standard error.
    QCOMPARE(table.err, QString());
}

void TestCli::setNameRoundTrip()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    Cli cli;

    // Trimmed on the way out, as the dialog sends it; the MAC may be written with leading zeros.
    const Outcome renamed = cli.Run(
        { QStringLiteral("set-name"), QStringLiteral("10.20.30.40.000.02"), QStringLiteral("  Centrale termica ") });
    // The MAC was typed as "10.20.30.40.000.02" yet the reply names Mac(2); "lo" is the loopback
    // adapter the device answered on.
    VERIFY_STATUS(renamed, 0);
    QCOMPARE(renamed.out, Mac(2) + QStringLiteral(" su lo: Variazione eseguita\n"));
    const auto inventory = cli.Inventory();
    // The trimmed name was stored, and device 1 kept its own.
    QCOMPARE(inventory.value(Mac(2)).value(QStringLiteral("name")), QStringLiteral("Centrale termica"));
    QCOMPARE(inventory.value(Mac(1)).value(QStringLiteral("name")), QStringLiteral("Dispositivo 1"));

    const Outcome again = cli.Run({ QStringLiteral("set-name"), Mac(2), QStringLiteral("Centrale termica") });
    // Sending the name the device already has is no error: status 0 with "Nessuna variazione".
    VERIFY_STATUS(again, 0);
    QVERIFY2(again.out.startsWith(Mac(2) + QStringLiteral(" su lo: Nessuna variazione")), qPrintable(again.out));

    const Outcome refused = cli.Run({ QStringLiteral("set-name"), Mac(1), QStringLiteral("Sala.1") });
    // A forbidden character in the name is an input error, status 2.
    VERIFY_STATUS(refused, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("Nome non valido: i caratteri |?*#%@<>[].,;: non sono consentiti")),
        qPrintable(refused.err));

    const Outcome missing = cli.Run({ QStringLiteral("set-name"), Mac(9), QStringLiteral("Altro"),
        QStringLiteral("--wait"), QStringLiteral("0.3") });
    // An unknown MAC, after a 0.3 s wait, gives status 1 and one exact line on standard error.
    VERIFY_STATUS(missing, 1);
    QCOMPARE(missing.err, QStringLiteral("lumiscan-cli: dispositivo %1 non trovato\n").arg(Mac(9)));
}

void TestCli::lateAnswerIsCheckedNotRefused()
{
    // Every answer comes after the command stopped waiting for it. Sending "NMCNG%" again with the
    // name read before would be refused by a device that took the first one.
    DevSim sim;
    // The simulator's delay outlasts the 0.2 s timeout and its one retry, while --wait 3 keeps the
    // tool listening; status 0 with "Variazione eseguita" shows the late answer was taken rather
    // than the name sent again.
    QVERIFY(sim.Start(
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("700") }));
    Cli cli;
    const Outcome outcome = cli.Run({ QStringLiteral("set-name"), Mac(1), QStringLiteral("Magazzino"),
        QStringLiteral("--timeout"), QStringLiteral("0.2"), QStringLiteral("--retries"), QStringLiteral("1"),
        QStringLiteral("--wait"), QStringLiteral("3") });
    VERIFY_STATUS(outcome, 0);
    QCOMPARE(outcome.out, Mac(1) + QStringLiteral(" su lo: Variazione eseguita\n"));
}

void TestCli::setLoginReadsStandardInput()
{
    DevSim sim;
    // The simulator opens with admin/admin123; standard input then carries current user, current
    // password, new user and new password, one per line.
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--user"),
        QStringLiteral("admin"), QStringLiteral("--password"), QStringLiteral("admin123") }));
    Cli cli;
    const QStringList setLogin { QStringLiteral("set-login"), Mac(2) };

    // The third line ends in CRLF and must still read as "tecnico", since the login below uses it.
    const Outcome changed = cli.Run(setLogin, "admin\nadmin123\ntecnico\r\nnuova-chiave\n");
    VERIFY_STATUS(changed, 0);
    QCOMPARE(changed.out, Mac(2) + QStringLiteral(" su lo: Variazione eseguita\n"));
    // The device took them: the old ones no longer open it, the new ones do.
    VERIFY_STATUS(cli.Run(setLogin, "admin\nadmin123\nadmin\nadmin123\n"), 1);
    // After the change only the new pair opens the device: the old pair gets status 1, the new one
    // status 0.
    VERIFY_STATUS(cli.Run(setLogin, "tecnico\nnuova-chiave\nadmin\nadmin123\n"), 0);

    // "abc" is shorter than the user name's minimum, refused with status 2.
    const Outcome tooShort = cli.Run(setLogin, "admin\nadmin123\nabc\nadmin123\n");
    VERIFY_STATUS(tooShort, 2);
    QVERIFY2(tooShort.err.contains(QStringLiteral("Nome non valido: lunghezza minima UserName=5caratteri")),
        qPrintable(tooShort.err));
    // Two lines of input lack the new pair: status 2.
    VERIFY_STATUS(cli.Run(setLogin, "admin\nadmin123\n"), 2);
    // Never from the command line.
    VERIFY_STATUS(cli.Run(setLogin + QStringList { QStringLiteral("admin") }, "admin\nadmin123\nadmin\nadmin123\n"), 2);
}

void TestCli::mailSetKeepsWhatTheFileLeavesOut()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("2") }));
    Cli cli;
    // The file names only Account and SendYes; the line starting with ';' is a comment and the
    // spaces around '=' are dropped.
    const QString file = cli.Write(QStringLiteral("mail.ini"), "; solo l'account\nAccount = guardiania\nSendYes=0\n");

    const Outcome sent = cli.Run({ QStringLiteral("mail"), QStringLiteral("set"), Mac(1), file });
    VERIFY_STATUS(sent, 0);
    QCOMPARE(sent.out,
        Mac(1) + QStringLiteral(" su lo: Variazione eseguita: attendere qualche secondo ed eseguire un refresh\n"));

    const Outcome shown = cli.Run(
        { QStringLiteral("mail"), QStringLiteral("show"), Mac(1), QStringLiteral("--format"), QStringLiteral("json") });
    VERIFY_STATUS(shown, 0);
    const QJsonObject mail = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    QCOMPARE(mail.value(QStringLiteral("mac")).toString(), Mac(1));
    // Keys the file left out keep what the device had, here the simulator's sender address and
    // password.
    QCOMPARE(mail.value(QStringLiteral("Account")).toString(), QStringLiteral("guardiania"));
    QCOMPARE(mail.value(QStringLiteral("SendYes")).toString(), QStringLiteral("0"));
    QCOMPARE(mail.value(QStringLiteral("SenderAddress")).toString(), QStringLiteral("dispositivo1@esempio.it"));
    QCOMPARE(mail.value(QStringLiteral("Password")).toString(), QStringLiteral("segreta"));

    // A value the dialog refuses is refused before anything is sent.
    const QString bad = cli.Write(QStringLiteral("bad.ini"), "Account=due parole\n");
    const Outcome refused = cli.Run({ QStringLiteral("mail"), QStringLiteral("set"), Mac(1), bad });
    // Status 2 and the name check's message, as the dialog would give.
    VERIFY_STATUS(refused, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("Nome non valido: i caratteri ")), qPrintable(refused.err));

    // A file too large to be one is refused whole, not cut and its first part sent.
    const QString huge = cli.Write(
        QStringLiteral("huge.ini"), QByteArray("Account=a\n").repeated(1024 * 1024 / 10 + 1) + "Account=ultimo\n");
    const Outcome tooLarge = cli.Run({ QStringLiteral("mail"), QStringLiteral("set"), Mac(1), huge });
    VERIFY_STATUS(tooLarge, 2);
    QVERIFY2(tooLarge.err.contains(QStringLiteral("troppo grande")), qPrintable(tooLarge.err));
}

void TestCli::mailFileWithCarriageReturns()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("1") }));
    Cli cli;
    // Line ends of CR alone: "Imp\rSendYes=0" must not become the name to show.
    const QString file = cli.Write(QStringLiteral("mail.ini"), "Account=guardia\rnametoview=Imp\rSendYes=0\r");
    VERIFY_STATUS(cli.Run({ QStringLiteral("mail"), QStringLiteral("set"), Mac(1), file }), 0);

    const Outcome shown = cli.Run(
        { QStringLiteral("mail"), QStringLiteral("show"), Mac(1), QStringLiteral("--format"), QStringLiteral("json") });
    VERIFY_STATUS(shown, 0);
    const QJsonObject mail = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    // Each of the three values landed in its own key.
    QCOMPARE(mail.value(QStringLiteral("Account")).toString(), QStringLiteral("guardia"));
    QCOMPARE(mail.value(QStringLiteral("nametoview")).toString(), QStringLiteral("Imp"));
    QCOMPARE(mail.value(QStringLiteral("SendYes")).toString(), QStringLiteral("0"));
}

void TestCli::mailShownAsIniSetsTheSameValues()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("1") }));
    Cli cli;
    // Values that begin or end with quotes or blanks, given the device by hand in quotes.
    const QString given = cli.Write(QStringLiteral("dati.ini"),
        QStringLiteral("Account=\"'acc'\"\nPassword='\"pw1\"'\nnametoview=\"=Sala\u00a0\"\n").toUtf8());
    // Reading the file strips the outer double quotes from "'acc'" and the outer single quotes
    // from '"pw1"', leaving the inner ones; the quoted nametoview keeps its trailing no-break
    // space.
    VERIFY_STATUS(cli.Run({ QStringLiteral("mail"), QStringLiteral("set"), Mac(1), given }), 0);
    const QStringList showJson { QStringLiteral("mail"), QStringLiteral("show"), Mac(1), QStringLiteral("--format"),
        QStringLiteral("json") };
    const Outcome before = cli.Run(showJson);
    VERIFY_STATUS(before, 0);
    const QJsonObject held = QJsonDocument::fromJson(before.out.toUtf8()).object();
    // What the device holds once the outer quotes were taken off.
    QCOMPARE(held.value(QStringLiteral("Account")).toString(), QStringLiteral("'acc'"));
    QCOMPARE(held.value(QStringLiteral("Password")).toString(), QStringLiteral("\"pw1\""));
    QCOMPARE(held.value(QStringLiteral("nametoview")).toString(), QStringLiteral("=Sala\u00a0"));

    const Outcome shown = cli.Run(
        { QStringLiteral("mail"), QStringLiteral("show"), Mac(1), QStringLiteral("--format"), QStringLiteral("ini") });
    VERIFY_STATUS(shown, 0);
    // The INI the tool printed, written back unchanged as the next input.
    const QString file = cli.Write(QStringLiteral("mail.ini"), shown.rawOut);
    VERIFY_STATUS(cli.Run({ QStringLiteral("mail"), QStringLiteral("set"), Mac(1), file }), 0);
    // The very values the device held went back to it.
    const QStringList sent = sim.Received().filter(QStringLiteral("SMTCG%"));
    // The last SMTCG% message is the one from the second set; its fields must carry the inner
    // quotes as the device held them.
    QVERIFY(!sent.isEmpty());
    QVERIFY2(sent.last().contains(QStringLiteral(",'acc',")) && sent.last().contains(QStringLiteral(",\"pw1\",")),
        qPrintable(sent.last()));
    const Outcome after = cli.Run(showJson);
    VERIFY_STATUS(after, 0);
    // The device ends with exactly the values it had before, so the printed INI quotes values in a
    // way the reader takes back to the same text.
    QCOMPARE(QJsonDocument::fromJson(after.out.toUtf8()).object(), held);
}

void TestCli::applyReadsAPipeWhole()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    Cli cli;
    // The pauses fall inside an address and before later rows: one read() stopped at the first.
    const Outcome applied = cli.RunPaced(
        { QStringLiteral("apply"), QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("csv") },
        { "mac,name,ip\n10.20.30.40.0.1,Ingresso,10.77.2.1", "9\n10.20.30.40.0.2,Magazzino,10.77.2.20\n",
            "10.20.30.40.0.3,Uffici,\n" });
    VERIFY_STATUS(applied, 0);
    // One result line in the form CsvRows gives it, key=value pairs joined by semicolons, all on
    // loopback.
    const auto row = [](int row, int device, const char *change, const char *value) {
        return QStringLiteral("row=%1;mac=%2;adapter=lo;change=%3;value=%4;result=ok")
            .arg(row)
            .arg(Mac(device), QLatin1String(change), QLatin1String(value));
    };
    QCOMPARE(CsvRows(applied.out),
        QStringList({ row(2, 1, "name", "Ingresso"), row(2, 1, "ip", "10.77.2.19"), row(3, 2, "name", "Magazzino"),
            row(3, 2, "ip", "10.77.2.20"), row(4, 3, "name", "Uffici") }));
    const auto inventory = cli.Inventory();
    QCOMPARE(inventory.value(Mac(1)).value(QStringLiteral("ip")), QStringLiteral("10.77.2.19"));
    QCOMPARE(inventory.value(Mac(3)).value(QStringLiteral("name")), QStringLiteral("Uffici"));
}

void TestCli::brokenInputSendsNothing_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the file below
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message"); // one line of standard error

    // Plan errors are indented by two spaces under a heading line, and the position matches the
    // plan test: character 22 of row 2.
    const QString cutPlan = QStringLiteral(
        "  riga 2: il testo finisce a met\u00e0 di un carattere UTF-8 (carattere 22, byte 0xC3): forse "
        "\u00e8 stato troncato; se \u00e8 scritto in Windows-1252, aggiungere un a capo alla fine");
    const QStringList applyFile { QStringLiteral("apply"), QStringLiteral("FILE") };
    // The plan as a file, and in the next case the same bytes from a pipe, must give the same
    // message.
    QTest::newRow("a UTF-8 plan cut inside an \u00e9")
        << applyFile << QByteArray("mac,name\n10.20.30.40.0.1,Perch\xC3") << QByteArray() << cutPlan;
    QTest::newRow("the same plan from a pipe")
        << QStringList { QStringLiteral("apply"), QStringLiteral("-") } << QByteArray()
        << QByteArray("mac,name\n10.20.30.40.0.1,Perch\xC3") << cutPlan;
    // The same hand-built UTF-16LE as in the plan tests, cut to odd length below.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("mac,ip\r\n10.20.30.40.0.1,10.77.2.19"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    QTest::newRow("a UTF-16 plan of odd length")
        << applyFile << utf16.chopped(1) << QByteArray()
        << QStringLiteral("  riga 2: il testo finisce a met\u00e0 di un carattere UTF-16LE (carattere 26, byte 0x39): "
                          "forse \u00e8 stato troncato");

    const QStringList setLogin { QStringLiteral("set-login"), Mac(1) };
    // The fourth line is "Segret" followed by byte 0xE8, which is no UTF-8, so character 7 is
    // refused under the UTF-8 locale, and the label says which of the four inputs it was.
    QTest::newRow("a Windows-1252 password under a UTF-8 locale")
        << setLogin << QByteArray() << QByteArray("admin\nadmin123\nadmin\nSegret\xE8\n")
        << QStringLiteral("lumiscan-cli: riga 4 di standard input (Nuova Password): carattere 7: byte che non formano "
                          "un carattere UTF-8 (la codifica della localizzazione, da LC_ALL, LC_CTYPE o LANG)");
    const QString control = QStringLiteral("Valore non valido: caratteri di controllo non consentiti ");
    // For a credential the message gives only the position, character 4 of "tec\tnico", and no
    // escaped TAB; the name on the command line below shows "\t".
    QTest::newRow("a TAB in a credential")
        << setLogin << QByteArray() << QByteArray("admin\nadmin123\ntec\tnico\nnuova-chiave\n")
        << QStringLiteral("lumiscan-cli: riga 3 di standard input (Nuovo UserName): ") + control
            + QStringLiteral("(carattere 4)");
    // A mail file error is indented like a plan error and names line and key; the ESC is character
    // 6 of "guard\x1bia" and is shown escaped.
    QTest::newRow("an ESC in a mail file")
        << QStringList { QStringLiteral("mail"), QStringLiteral("set"), Mac(1), QStringLiteral("FILE") }
        << QByteArray("Account=guard\x1bia\n") << QByteArray()
        << QStringLiteral("  riga 1, chiave Account: ") + control + QStringLiteral("(carattere 6: \\u001b)");
    QTest::newRow("a TAB in a name on the command line")
        << QStringList { QStringLiteral("set-name"), Mac(1), QStringLiteral("Sala\t1") } << QByteArray() << QByteArray()
        << QStringLiteral("lumiscan-cli: NOME: ") + control + QStringLiteral("(carattere 5: \\t)");
}

void TestCli::brokenInputSendsNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);

    // Windows reads a pipe that is no UTF-8 in its ANSI code page, where every byte is a character:
    // the locale the test sets does not reach it.
    if (message.contains(QLatin1String("localizzazione"))
        && QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Windows reads piped bytes that are no UTF-8 in its ANSI code page, not in a locale's encoding");
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("2") }));
    Cli cli;
    // Only cases with file contents have a FILE argument to replace.
    if (!file.isEmpty())
        arguments.replace(arguments.indexOf(QStringLiteral("FILE")), cli.Write(QStringLiteral("input.dat"), file));

    const Outcome refused = cli.Run(arguments, input);
    VERIFY_STATUS(refused, 2);
    // A refused input leaves standard output empty.
    QCOMPARE(refused.out, QString());
    // Standard error may hold more lines; the expected one must be among them.
    QVERIFY2(refused.err.split(QLatin1Char('\n')).contains(message), qPrintable(refused.err));
    // Refused before the search even: the devices heard nothing at all.
    QCOMPARE(sim.Received(), QStringList());
}

void TestCli::secretCharacterNeverEchoed_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the file below
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("character"); // as the input carries it
    QTest::addColumn<QString>("message"); // one line of standard error

    // The character third in the value: "ab", the character, "cdef".
    const std::pair<const char *, QByteArray> utf8[] = { { "Polish L", "\xC5\x81" }, { "emoji", "\xF0\x9F\x98\x80" },
        // A surrogate's three bytes are no UTF-8 at all: refused as they are read.
        { "lone surrogate", "\xED\xA0\xBD" } };
    // The message for a character that is valid text but cannot be sent to the device.
    const QString codePage = QStringLiteral("Nome non valido: il carattere in posizione 3 non pu\u00f2 essere inviato "
                                            "al dispositivo");
    // The message for the surrogate's bytes, which fail while the input is read.
    const QString notUtf8 = QStringLiteral("carattere 3: byte che non formano un carattere UTF-8 (la codifica della "
                                           "localizzazione, da LC_ALL, LC_CTYPE o LANG)");
    const char *const labels[] = { "UserName attuale", "Password attuale", "Nuovo UserName", "Nuova Password" };
    // Four credential lines times three characters give twelve cases; the other three lines stay
    // valid, so each refusal is about that one character.
    for (int line = 0; line < 4; ++line) {
        for (const auto &[name, bytes] : utf8) {
            QList<QByteArray> lines { "admin", "admin123", "tecnico", "nuova-chiave" };
            // "ab" in front puts the character at position 3 in every case, which both messages
            // name.
            lines[line] = "ab" + bytes + "cdef";
            QTest::addRow("set-login, %s, %s", labels[line], name)
                << QStringList { QStringLiteral("set-login"), Mac(1) } << QByteArray() << lines.join('\n') + '\n'
                << bytes
                << QStringLiteral("lumiscan-cli: riga %1 di standard input (%2): %3")
                       .arg(line + 1)
                       .arg(QLatin1String(labels[line]), bytes.startsWith('\xED') ? notUtf8 : codePage);
        }
    }
    // A mail file: all eleven keys, so that it is checked before the search.
    const QByteArray mail = "ServerAddress=192.168.1.20\nAccount=allarmi\nDomain=esempio.it\nSenderAddress=a@b.it\n"
                            "ReceiverAddress=c@d.it\nGatewayAddress=192.168.1.1\nMask=255.255.255.0\nSendYes=1\n"
                            "Authentication=0\nnametoview=Impianto\n";
    // The mail text holds ten keys; each case's Password line makes eleven.
    const QStringList mailSet { QStringLiteral("mail"), QStringLiteral("set"), Mac(1), QStringLiteral("FILE") };
    for (const auto &[name, bytes] : utf8) {
        if (bytes.startsWith('\xED'))
            continue; // invalid UTF-8 is read as Windows-1252: see the UTF-16 row
        QTest::addRow("mail set, Password, %s", name)
            << mailSet << mail + "Password=ab" + bytes + "cdef\n"
            << QByteArray() << bytes << QStringLiteral("lumiscan-cli: Password: ") + codePage;
    }
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QString::fromLatin1(mail + "Password=ab") + QChar(0xD83D) + QStringLiteral("cdef\n"))
        utf16 += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    QTest::newRow("mail set, Password, lone surrogate in UTF-16")
        << mailSet << utf16 << QByteArray() << QByteArray("\x3D\xD8")
        << QStringLiteral("  riga 11, chiave Password: byte che non formano un carattere UTF-16LE, la codifica "
                          "indicata dal BOM all'inizio (carattere 12)");
}

void TestCli::secretCharacterNeverEchoed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, character);
    QFETCH(QString, message);

    if (message.contains(QLatin1String("localizzazione"))
        && QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Windows reads piped bytes that are no UTF-8 in its ANSI code page, not in a locale's encoding");
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("1") }));
    Cli cli;
    if (!file.isEmpty())
        arguments.replace(arguments.indexOf(QStringLiteral("FILE")), cli.Write(QStringLiteral("mail.ini"), file));

    const Outcome refused = cli.Run(arguments, input);
    VERIFY_STATUS(refused, 2);
    QVERIFY2(refused.err.split(QLatin1Char('\n')).contains(message), qPrintable(refused.err));
    // Neither the character, nor its bytes written out, nor its code point.
    const QByteArray err = refused.err.toUtf8();
    // Elsewhere a refused character is shown with its U+ code point, and a bad byte with 0x, as in
    // the set-name case of everyValueNamesItsField and in plan errors; for a credential or a mail
    // password none of these may reach standard error.
    QVERIFY(!err.contains(character));
    QVERIFY(!err.contains("U+"));
    QVERIFY(!err.contains("0x"));
    // And the refusal came before any packet.
    QCOMPARE(sim.Received(), QStringList());
}

void TestCli::pipedCredentialInItsEncoding_data()
{
    QTest::addColumn<QByteArray>("input");
    // The line of standard error that refuses the input, or empty when the device takes the change:
    // its password is "Segret\u00e8", and a password read as other characters is refused there.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("refusalOnWindows");

    // The arguments fill in the line, the label of the input and the character's position.
    const QString notUtf8 = QStringLiteral("lumiscan-cli: riga %1 di standard input (%2): carattere %3: byte che non "
                                           "formano un carattere UTF-8 (la codifica della localizzazione, da LC_ALL, "
                                           "LC_CTYPE o LANG)");
    // UTF-8 input matches the device's password "Segretè", so the change goes through on every
    // platform.
    QTest::newRow("UTF-8") << QByteArray("admin\nSegret\xC3\xA8\nadmin\nadmin123\n") << QString() << QString();
    // What cmd's pipes and older Windows programs carry: a line of the ANSI code page, its end CRLF.
    QTest::newRow("Windows-1252 with CRLF")
        << QByteArray("admin\r\nSegret\xE8\r\nadmin\r\nadmin123\r\n")
        << notUtf8.arg(2).arg(QStringLiteral("Password attuale")).arg(7) << QString();
    // Bytes that end inside a UTF-8 character with nothing after them: a pipe cut off, or ANSI
    // text without its last line end; either way nothing is sent.
    QTest::newRow("the last line ends inside a character")
        << QByteArray("admin\nSegret\xC3\xA8\nadmin\nNuova\xC3")
        << notUtf8.arg(4).arg(QStringLiteral("Nuova Password")).arg(6)
        << QStringLiteral("lumiscan-cli: riga 4 di standard input (Nuova Password): carattere 6: il testo finisce a "
                          "met\u00e0 di un carattere UTF-8: forse \u00e8 stato troncato; se \u00e8 scritto in "
                          "Windows-1252 (la code page ANSI di Windows), aggiungere un a capo alla fine");
}

void TestCli::pipedCredentialInItsEncoding()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, refusal);
    QFETCH(QString, refusalOnWindows);

    // Linux reads a pipe in the locale's encoding (the runner sets C.UTF-8); Windows in UTF-8 when
    // the bytes are UTF-8, else in its ANSI code page, Windows-1252 under Wine.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows) {
        // The Windows expectations assume the ANSI code page turns byte 0xE8 into è; any other
        // code page skips the case.
        if (QString::fromLocal8Bit("\xE8") != QStringLiteral("\u00e8"))
            QSKIP("the rows are written for the ANSI code page Windows-1252, and this Windows has another");
        // On Windows the CRLF case is read in the ANSI code page and accepted, and the cut case
        // gets the message that names that code page.
        refusal = refusalOnWindows;
    }
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("1"), QStringLiteral("--user"),
        QStringLiteral("admin"), QStringLiteral("--password"), QStringLiteral("Segret\u00e8") }));
    Cli cli;

    const Outcome outcome = cli.Run({ QStringLiteral("set-login"), Mac(1) }, input);
    // No refusal expected: the current password, as decoded, matched the device's.
    if (refusal.isEmpty()) {
        VERIFY_STATUS(outcome, 0);
        QCOMPARE(outcome.out, Mac(1) + QStringLiteral(" su lo: Variazione eseguita\n"));
        return;
    }
    VERIFY_STATUS(outcome, 2);
    QVERIFY2(outcome.err.split(QLatin1Char('\n')).contains(refusal), qPrintable(outcome.err));
    // A refused input sent nothing.
    QCOMPARE(sim.Received(), QStringList());
}

void TestCli::everyValueNamesItsField_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the file below
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message"); // the first line of standard error

    // Each first line starts with the field's label: NOME, INDIRIZZO or the mail key.
    QTest::newRow("set-name") << QStringList { QStringLiteral("set-name"), Mac(1), QStringLiteral("Sala.1") }
                              << QByteArray()
                              << QStringLiteral(
                                     "lumiscan-cli: NOME: Nome non valido: i caratteri |?*#%@<>[].,;: non sono "
                                     "consentiti");
    // Outside credentials the refused character is shown along with its code point.
    QTest::newRow("set-name, a character shown")
        << QStringList { QStringLiteral("set-name"), Mac(1), QStringLiteral("\u0141odz") } << QByteArray()
        << QStringLiteral("lumiscan-cli: NOME: Nome non valido: il carattere "
                          "\"\u0141\" (U+0141) non pu\u00f2 essere inviato "
                          "al dispositivo");
    // 21 letters against the 20 a name may hold.
    QTest::newRow("set-name, too long") << QStringList {
        QStringLiteral("set-name"), Mac(1), QString(21, QLatin1Char('n'))
    } << QByteArray() << QStringLiteral("lumiscan-cli: NOME: Valore non valido: lunghezza massima 20 caratteri");
    // A three-part address fails the X.Y.Z.W format.
    QTest::newRow("set-ip") << QStringList { QStringLiteral("set-ip"), Mac(1), QStringLiteral("10.0.0") }
                            << QByteArray() << QStringLiteral("lumiscan-cli: INDIRIZZO: Il formato \u00e8: X.Y.Z.W");
    // Alarm names are used here with --family 2 on the command line.
    QTest::newRow("set-alarm-name")
        << QStringList { QStringLiteral("set-alarm-name"), Mac(1), QStringLiteral("Porta#1"),
               QStringLiteral("--family"), QStringLiteral("2") }
        << QByteArray()
        << QStringLiteral("lumiscan-cli: NOME: Nome non valido: i caratteri |?*#%@<>[].,;: non sono consentiti");
    // All keys but nametoview, which each case appends so the file is complete.
    const QByteArray mail = "ServerAddress=192.168.1.20\nAccount=allarmi\nDomain=esempio.it\nPassword=segreta\n"
                            "SenderAddress=a@b.it\nReceiverAddress=c@d.it\nGatewayAddress=192.168.1.1\n"
                            "Mask=255.255.255.0\nSendYes=1\nAuthentication=0\n";
    const QStringList mailSet { QStringLiteral("mail"), QStringLiteral("set"), Mac(1), QStringLiteral("FILE") };
    QTest::newRow("mail set, nametoview")
        << mailSet << mail + "nametoview=Impianto$\n"
        << QStringLiteral("lumiscan-cli: nametoview: Nome non valido: i caratteri |?*%#<>[] ,;:\\/()\u00a3$ non "
                          "sono consentiti");
    QTest::newRow("mail set, Mask") << mailSet
                                    << QByteArray(mail).replace("255.255.255.0", "255.255.255.255")
            + "nametoview=Impianto\n"
                                    << QStringLiteral("lumiscan-cli: Mask: Il formato \u00e8: X.Y.Z.W");
    // 41 characters against the 40 the Account allows.
    QTest::newRow("mail set, Account too long")
        << mailSet << QByteArray(mail).replace("allarmi", QByteArray(41, 'a')) + "nametoview=Impianto\n"
        << QStringLiteral("lumiscan-cli: Account: Nome non valido: lunghezza massima Account=40caratteri");
}

void TestCli::everyValueNamesItsField()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("1") }));
    Cli cli;
    if (!file.isEmpty())
        arguments.replace(arguments.indexOf(QStringLiteral("FILE")), cli.Write(QStringLiteral("mail.ini"), file));
    const Outcome refused = cli.Run(arguments);
    VERIFY_STATUS(refused, 2);
    // Only the first line of standard error is compared.
    QCOMPARE(refused.err.split(QLatin1Char('\n')).constFirst(), message);
    QCOMPARE(sim.Received(), QStringList());
}

void TestCli::planWithBadRowsSendsNothing()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("4") }));
    Cli cli;
    // Row 2 is valid; rows 3 to 6 each carry one fault: a forbidden '.', the octet 300, a MAC that
    // no simulated device has, and a repeat of row 2's MAC.
    const QString plan = cli.Write(QStringLiteral("piano.csv"),
        "mac,name,ip\n"
        "10.20.30.40.0.1,Ingresso,192.168.5.1\n"
        "10.20.30.40.0.2,Sala.2,\n"
        "10.20.30.40.0.3,Cucina,192.168.5.300\n"
        "10.20.30.40.0.9,Garage,\n"
        "10.20.30.40.0.1,Doppio,\n");

    // The plan is refused the same way with and without --dry-run.
    for (const QString &dryRun : { QString(), QStringLiteral("--dry-run") }) {
        QStringList arguments { QStringLiteral("apply"), plan, QStringLiteral("--wait"), QStringLiteral("0.5") };
        if (!dryRun.isEmpty())
            arguments << dryRun;
        const Outcome outcome = cli.Run(arguments);
        VERIFY_STATUS(outcome, 2);
        QCOMPARE(outcome.out, QString());
        const QStringList lines = outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One heading line and one indented line per bad row: five in all.
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines.at(0).contains(QStringLiteral("nulla \u00e8 stato inviato")), qPrintable(lines.at(0)));
        QVERIFY2(
            lines.at(1).startsWith(QLatin1String("  riga 3, colonna name: Nome non valido")), qPrintable(outcome.err));
        QVERIFY2(lines.at(2).startsWith(QLatin1String("  riga 4, colonna ip: Il formato")), qPrintable(outcome.err));
        // Row 5's fault is only known after the search, so devices are looked up before the plan
        // is judged, and still nothing is sent.
        QVERIFY2(lines.at(3).startsWith(QLatin1String("  riga 5, colonna mac: dispositivo non trovato")),
            qPrintable(outcome.err));
        QVERIFY2(lines.at(4).startsWith(QLatin1String("  riga 6, colonna mac: MAC ripetuto")), qPrintable(outcome.err));
    }

    // Not even the good row went out.
    const auto inventory = cli.Inventory();
    // Device 1 keeps its name and address, so the valid row 2 was held back as well.
    QCOMPARE(inventory.size(), 4);
    QCOMPARE(inventory.value(Mac(1)).value(QStringLiteral("name")), QStringLiteral("Dispositivo 1"));
    QCOMPARE(inventory.value(Mac(1)).value(QStringLiteral("ip")), QStringLiteral("192.168.1.10"));
}

void TestCli::planWithRefusedAndSilentDevices()
{
    DevSim sim;
    // Devices 2 and 4 refuse changes and device 5 never answers.
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("5"), QStringLiteral("--refuse"),
        QStringLiteral("2,4"), QStringLiteral("--ignore"), QStringLiteral("5") }));
    Cli cli;
    const QString plan = cli.Write(QStringLiteral("piano.csv"),
        "mac,name,ip\r\n"
        "10.20.30.40.0.1,Ingresso,192.168.7.1\r\n"
        "10.20.30.40.0.2,Sala,\r\n"
        "10.20.30.40.0.3,Cucina,\r\n"
        "10.20.30.40.0.4,Garage,192.168.7.4\r\n"
        "10.20.30.40.0.5,Cantina,\r\n");
    // A 0.3 s timeout with one retry keeps the wait for the silent device short.
    const QStringList apply { QStringLiteral("apply"), plan, QStringLiteral("--format"), QStringLiteral("csv"),
        QStringLiteral("--timeout"), QStringLiteral("0.3"), QStringLiteral("--retries"), QStringLiteral("1") };

    const QString report = QFileInfo(plan).dir().filePath(QStringLiteral("rapporto.json"));
    const Outcome first = cli.Run(apply + QStringList { QStringLiteral("--report"), report });
    // Status 1 because some changes failed; the results are listed all the same.
    VERIFY_STATUS(first, 1);
    const auto row = [](int row, int device, const char *change, const char *value, const char *result) {
        return QStringLiteral("row=%1;mac=%2;adapter=lo;change=%3;value=%4;result=%5")
            .arg(row)
            .arg(Mac(device), QLatin1String(change), QLatin1String(value), QLatin1String(result));
    };
    // Row 5's two changes are both refused, and row 6 gets no_answer.
    QCOMPARE(CsvRows(first.out),
        QStringList({ row(2, 1, "name", "Ingresso", "ok"), row(2, 1, "ip", "192.168.7.1", "ok"),
            row(3, 2, "name", "Sala", "refused"), row(4, 3, "name", "Cucina", "ok"),
            row(5, 4, "name", "Garage", "refused"), row(5, 4, "ip", "192.168.7.4", "refused"),
            row(6, 5, "name", "Cantina", "no_answer") }));
    // 7 changes: 3 done (row 2's two and row 4's), 0 unchanged, 3 refused (row 3's and row 5's
    // two) and 1 with no answer.
    QVERIFY2(first.err.contains(QStringLiteral("7 variazioni: 3 eseguite, 0 invariate, 3 rifiutate, 1 senza risposta")),
        qPrintable(first.err));

    // The report: the values before and after, and every attempt, the silent device's retry too.
    QFile reportFile(report);
    QVERIFY(reportFile.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(reportFile.readAll()).object();
    QCOMPARE(written[QStringLiteral("family")].toInt(), 1);
    QVERIFY(!written[QStringLiteral("computer")].toString().isEmpty());
    QVERIFY(QDateTime::fromString(written[QStringLiteral("date")].toString(), Qt::ISODate).isValid());
    QStringList changes;
    for (const QJsonValue &change : written[QStringLiteral("changes")].toArray())
        changes << QStringLiteral("%1 %2 %3 %4>%5 %6 %7")
                       .arg(change[QStringLiteral("row")].toInt())
                       .arg(change[QStringLiteral("mac")].toString(), change[QStringLiteral("change")].toString(),
                           change[QStringLiteral("before")].toString(), change[QStringLiteral("after")].toString(),
                           change[QStringLiteral("result")].toString())
                       .arg(change[QStringLiteral("attempts")].toInt());
    // "after" is what the device holds after the attempt, so a refused rename reads "Dispositivo
    // 2>Dispositivo 2".
    QCOMPARE(changes.mid(0, 3),
        QStringList({ QStringLiteral("2 %1 name Dispositivo 1>Ingresso ok 1").arg(Mac(1)),
            QStringLiteral("2 %1 ip 192.168.1.10>192.168.7.1 ok 1").arg(Mac(1)),
            QStringLiteral("3 %1 name Dispositivo 2>Dispositivo 2 refused 1").arg(Mac(2)) }));
    // With --retries 1 the silent device is tried twice: the first attempt and one retry.
    QCOMPARE(changes.constLast(), QStringLiteral("6 %1 name Dispositivo 5>Dispositivo 5 no_answer 2").arg(Mac(5)));

    // A report that cannot be written: the results are there, the status says what is missing.
    const Outcome unwritten = cli.Run(apply
        + QStringList { QStringLiteral("--report"), QFileInfo(plan).dir().filePath(QStringLiteral("manca/r.csv")) });
    // The directory "manca" does not exist, so the report cannot be written; the status is 4
    // rather than 1, and all seven result lines still reach standard output.
    VERIFY_STATUS(unwritten, 4);
    QCOMPARE(CsvRows(unwritten.out).size(), 7);
    QVERIFY2(unwritten.err.contains(QStringLiteral("lumiscan-cli: impossibile scrivere il rapporto in ")),
        qPrintable(unwritten.err));

    // The same plan again: what was done is not sent twice.
    const Outcome second = cli.Run(apply);
    // On the second run row 2's changes read "unchanged", so nothing is sent again; the status
    // stays 1 because devices 2, 4 and 5 still fail.
    VERIFY_STATUS(second, 1);
    QCOMPARE(CsvRows(second.out).mid(0, 2),
        QStringList({ row(2, 1, "name", "Ingresso", "unchanged"), row(2, 1, "ip", "192.168.7.1", "unchanged") }));
    const auto inventory = cli.Inventory();
    QCOMPARE(inventory.value(Mac(1)).value(QStringLiteral("ip")), QStringLiteral("192.168.7.1"));
    QCOMPARE(inventory.value(Mac(2)).value(QStringLiteral("name")), QStringLiteral("Dispositivo 2"));
    QCOMPARE(inventory.value(Mac(5)).value(QStringLiteral("name")), QStringLiteral("Dispositivo 5"));
}

void TestCli::devicesBehindTwoAdapters()
{
    // wlan0 carries the default route, as on a laptop; eth0 leads to a second segment.
    const QString wlan = QStringLiteral("wlan0");
    const QString eth = QStringLiteral("eth0");
    TestLan lan;
    ADD_SEGMENT(lan, wlan,
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--ip-prefix"), QStringLiteral("10.77.1") },
        true);
    // The eth0 segment numbers its devices from 3 with another address prefix, so the four MACs
    // are unique across both segments; device 4 is the one made foreign.
    ADD_SEGMENT(lan, eth,
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--first"), QStringLiteral("3"),
            QStringLiteral("--ip-prefix"), QStringLiteral("10.78.1"), QStringLiteral("--foreign"),
            QStringLiteral("4") });
    Cli cli;

    const Outcome all = cli.Run({ QStringLiteral("discover"), QStringLiteral("--format"), QStringLiteral("json"),
        QStringLiteral("--wait"), QStringLiteral("1") });
    VERIFY_STATUS(all, 0);
    QStringList listed;
    // Discovery across two adapters has no fixed order, so the list is sorted before comparing.
    for (const QJsonValue &device : QJsonDocument::fromJson(all.out.toUtf8()).array()) {
        listed << device[QStringLiteral("mac")].toString() + QLatin1Char(' ')
                + device[QStringLiteral("adapter")].toString();
        // foreign_subnet is true for device 4 alone.
        QCOMPARE(device[QStringLiteral("foreign_subnet")].toBool(), device[QStringLiteral("mac")].toString() == Mac(4));
    }
    listed.sort();
    QCOMPARE(listed,
        QStringList({ Mac(1) + QStringLiteral(" wlan0"), Mac(2) + QStringLiteral(" wlan0"),
            Mac(3) + QStringLiteral(" eth0"), Mac(4) + QStringLiteral(" eth0") }));

    // --adapter eth0 lists only the two devices behind it, each marked with that adapter.
    const Outcome behindEth = cli.Run({ QStringLiteral("discover"), QStringLiteral("--adapter"), eth,
        QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--wait"), QStringLiteral("1") });
    VERIFY_STATUS(behindEth, 0);
    QCOMPARE(CsvRows(behindEth.out).size(), 2);
    for (const QString &device : CsvRows(behindEth.out))
        QVERIFY2(device.contains(QLatin1String(";adapter=eth0;")), qPrintable(device));
    // Device 4 claims an address on no subnet of eth0.
    QVERIFY2(CsvRows(behindEth.out).constLast().endsWith(QLatin1String(";note=fuori rete")),
        qPrintable(CsvRows(behindEth.out).constLast()));
    // An adapter the machine lacks is an input error, status 2.
    VERIFY_STATUS(cli.Run({ QStringLiteral("discover"), QStringLiteral("--adapter"), QStringLiteral("eth9") }), 2);

    // One plan over both networks: each change leaves by its own device's adapter only.
    const QString plan
        = cli.Write(QStringLiteral("piano.csv"), "mac,name\n10.20.30.40.0.2,Reception\n10.20.30.40.0.3,Officina\n");
    // Device 2 sits behind wlan0 and device 3 behind eth0.
    const Outcome applied
        = cli.Run({ QStringLiteral("apply"), plan, QStringLiteral("--format"), QStringLiteral("csv") });
    VERIFY_STATUS(applied, 0);
    // The rename message carries the MAC, the old name and the new one, inside the framing shown.
    const QString toWlan = QStringLiteral("[:]LUMS|NMCNG%") + Mac(2) + QStringLiteral(",Dispositivo 2,Reception[#]");
    const QString toEth = QStringLiteral("[:]LUMS|NMCNG%") + Mac(3) + QStringLiteral(",Dispositivo 3,Officina[#]");
    // Each rename reached its own adapter's segment and not the other.
    QVERIFY(lan.Received(wlan).contains(toWlan));
    QVERIFY(!lan.Received(wlan).contains(toEth));
    QVERIFY(lan.Received(eth).contains(toEth));
    QVERIFY(!lan.Received(eth).contains(toWlan));
}

void TestCli::dryRunWarnsAboutNewAddresses()
{
    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("wlan0"),
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--ip-prefix"), QStringLiteral("10.77.1") },
        true);
    ADD_SEGMENT(lan, QStringLiteral("eth0"),
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--first"), QStringLiteral("3"),
            QStringLiteral("--ip-prefix"), QStringLiteral("10.78.1") });
    Cli cli;
    // Device 3 takes the address device 4 keeps; device 1 an address outside wlan0's network; device
    // 2 the address device 1 gives up, which is no clash.
    const QString plan = cli.Write(QStringLiteral("piano.csv"),
        "mac,ip\n10.20.30.40.0.3,10.78.1.011\n10.20.30.40.0.1,192.168.9.9\n10.20.30.40.0.2,10.77.1.10\n");
    // A dry run that only warns ends with status 0.
    const Outcome outcome = cli.Run({ QStringLiteral("apply"), plan, QStringLiteral("--dry-run") });
    VERIFY_STATUS(outcome, 0);
    QCOMPARE(outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        QStringList({ QStringLiteral("lumiscan-cli: avviso: riga 2, colonna ip: l'indirizzo 10.78.1.11 \u00e8 gi\u00e0 "
                                     "del dispositivo 10.20.30.40.0.4 su eth0: ci sarebbero due dispositivi con lo "
                                     "stesso indirizzo"),
            QStringLiteral("lumiscan-cli: avviso: riga 3, colonna ip: l'indirizzo 192.168.9.9 \u00e8 fuori dalla rete "
                           "della scheda wlan0 (10.77.0.0/16): da questo computer il dispositivo non sar\u00e0 "
                           "pi\u00f9 raggiungibile") }));
    QCOMPARE(outcome.out.count(QLatin1Char('\n')), 4); // the header and three changes, none sent
    // The eth0 traffic holds no address change: device 3 was not sent one.
    QVERIFY(!lan.Received(QStringLiteral("eth0")).join(QString()).contains(QStringLiteral("IPCNG")));
}

void TestCli::portHeldByAnotherProgram()
{
    QUdpSocket window;
    // Binding the tool's port first stands in for another program holding it.
    QVERIFY(window.bind(QHostAddress::AnyIPv4, Protocol::ToolPort));
    Cli cli;
    const Outcome outcome = cli.Run({ QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("0") });
    // Status 3, one line naming the port, nothing on standard output.
    VERIFY_STATUS(outcome, 3);
    QCOMPARE(outcome.out, QString());
    QCOMPARE(outcome.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(outcome.err.startsWith(QLatin1String("lumiscan-cli: Impossibile usare la porta UDP 65530: ")),
        qPrintable(outcome.err));
}

void TestCli::withoutConfigSaysSo()
{
    QTemporaryDir empty;
    // An empty directory has no config.ini.
    const Outcome outcome
        = Cli::RunIn(empty.path(), { QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("0") });
    VERIFY_STATUS(outcome, 2);
    // The message names the file with the platform's separators and points to --family as a way
    // round.
    QVERIFY2(outcome.err.startsWith(QStringLiteral("lumiscan-cli: Impossibile leggere il file ")
                 + QDir::toNativeSeparators(QDir(empty.path()).filePath(QStringLiteral("config.ini")))),
        qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QLatin1String("--family")), qPrintable(outcome.err));

    // --family alone is enough to run without a config.
    const Outcome withFamily = Cli::RunIn(empty.path(),
        { QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("0"), QStringLiteral("--family"),
            QStringLiteral("2") });
    VERIFY_STATUS(withFamily, 0);
}

void TestCli::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments"); // PLAN stands for a plan renaming device 1
    QTest::addColumn<qint64>("room"); // -1: to /dev/full; else to a file on a disk with that room
    QTest::addColumn<QString>("sent"); // what the device still received, when anything

    const QStringList csv { QStringLiteral("--format"), QStringLiteral("csv") };
    QTest::newRow("help to /dev/full") << QStringList { QStringLiteral("help") } << qint64(-1) << QString();
    QTest::newRow("discover to /dev/full")
        << QStringList { QStringLiteral("discover") } + csv << qint64(-1) << QString();
    // Written whole, the list would take about 6 KiB: the first 4 KiB would pass for all of it.
    QTest::newRow("discover to a disk with room for 4 KiB")
        << QStringList { QStringLiteral("discover") } + csv << qint64(4096) << QString();
    // With no room at all, even the first write fails.
    QTest::newRow("discover to a full disk") << QStringList { QStringLiteral("discover") } << qint64(0) << QString();
    QTest::newRow("mail show to /dev/full") << QStringList { QStringLiteral("mail"), QStringLiteral("show"), Mac(1),
        QStringLiteral("--format"), QStringLiteral("ini") }
                                            << qint64(-1) << QString();
    // set-name and apply must still send NMCNG% even though their report cannot be written.
    QTest::newRow("set-name's outcome to /dev/full") << QStringList { QStringLiteral("set-name"), Mac(1),
        QStringLiteral("Centrale") } << qint64(-1) << QStringLiteral("NMCNG%");
    QTest::newRow("apply's results to /dev/full") << QStringList { QStringLiteral("apply"), QStringLiteral("PLAN") }
            + csv << qint64(-1) << QStringLiteral("NMCNG%");
}

void TestCli::outputThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, room);
    QFETCH(QString, sent);

    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Windows has neither /dev/full nor a file system a test can fill");
    FullFilesystem disk;
    QString output = QStringLiteral("/dev/full");
    if (room >= 0) {
        // Skips, with the helper's reason, when a disk with the given room cannot be made.
        if (!disk.Unavailable().isEmpty() || !disk.Fill(room))
            QSKIP(qPrintable(disk.Unavailable()));
        output = disk.FilePath(QStringLiteral("uscita.txt"));
    }
    DevSim sim;
    // A hundred devices are what make the discover list outgrow 4 KiB.
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("100") }));
    Cli cli;
    if (arguments.contains(QStringLiteral("PLAN")))
        arguments.replace(arguments.indexOf(QStringLiteral("PLAN")),
            cli.Write(QStringLiteral("piano.csv"), "mac,name\n10.20.30.40.0.1,Centrale\n"));
    // help needs no wait for answers.
    if (arguments.constFirst() != QLatin1String("help"))
        arguments << QStringLiteral("--wait") << QStringLiteral("0.5");

    const Outcome outcome = cli.RunToFile(arguments, output);
    VERIFY_STATUS(outcome, 4);
    const QStringList lines = outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The write error must be the last line and mention standard output only once, not once per
    // failed write.
    QVERIFY2(!lines.isEmpty()
            && lines.constLast().startsWith(QLatin1String("lumiscan-cli: impossibile scrivere su standard output: "))
            && outcome.err.count(QLatin1String("standard output")) == 1,
        qPrintable(outcome.err));
    // The file holds at most the room given, so the disk really filled while the tool wrote.
    if (room > 0)
        QVERIFY(QFileInfo(output).size() <= room);
    // What was asked was done all the same; the status says the report of it is not whole.
    if (!sent.isEmpty())
        QVERIFY2(
            sim.Received().join(QLatin1Char('\n')).contains(sent), qPrintable(sim.Received().join(QLatin1Char('\n'))));
}

void TestCli::closedPipeStaysQuiet_data()
{
    QTest::addColumn<bool>("ignoreSigpipe");
    // 128 + 13 is the status a shell reports for a process ended by signal 13, which is SIGPIPE on
    // Linux.
    QTest::addColumn<int>("status");
    // As a shell runs "lumiscan-cli ... | head -1": SIGPIPE ends the program, without a word.
    QTest::newRow("SIGPIPE as the shell leaves it") << false << 128 + 13;
    // A caller that ignores SIGPIPE gets the write's EPIPE instead: still not a word.
    QTest::newRow("SIGPIPE ignored") << true << 4;
}

void TestCli::closedPipeStaysQuiet()
{
    QFETCH(bool, ignoreSigpipe);
    QFETCH(int, status);

    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("the pipe is made by bash, which a Windows build under Wine cannot run");
    // The reader ("true") is gone long before the help is written.
    QProcess shell;
    // The tool's path is bash's $0, given as the last argument. pipefail makes the pipeline's
    // status the tool's rather than true's, and the 0.5 s sleep lets true exit before the help is
    // written. trap '' PIPE leaves SIGPIPE ignored across exec, so the write fails with EPIPE
    // instead.
    shell.start(QStringLiteral("bash"),
        { QStringLiteral("-c"),
            QStringLiteral("set -o pipefail; (%1 sleep 0.5; exec \"$0\" help) | true")
                .arg(ignoreSigpipe ? QStringLiteral("trap '' PIPE;") : QString()),
            QStringLiteral(LUMISCAN_CLI) });
    QVERIFY(shell.waitForFinished(10000));
    // bash itself exits normally; the killed tool shows only through the status.
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), status);
    // Neither case writes a word to standard error.
    QCOMPARE(shell.readAllStandardError(), QByteArray());
}

void TestCli::languageOfTheMessages_data()
{
    QTest::addColumn<QString>("locale"); // variables, "NAME=value" apart by spaces; LC_ALL is unset
    QTest::addColumn<QByteArray>("configLanguage"); // [application] Language; empty: no such line
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("warning"); // the first line of standard error; empty: none

    const QStringList none;
    // Makes the two-argument form "--lang value".
    const auto lang = [](const char *value) { return QStringList { QStringLiteral("--lang"), QLatin1String(value) }; };
    // The system decides.
    QTest::newRow("C locale") << "LC_ALL=C.UTF-8" << QByteArray() << none << false << QString();
    // An empty LANG, like the C locale, gives Italian, while an English or German system below
    // gives English.
    QTest::newRow("no locale at all") << "LANG=" << QByteArray() << none << false << QString();
    QTest::newRow("Italian") << "LANG=it_IT.UTF-8" << QByteArray() << none << false << QString();
    QTest::newRow("Swiss Italian") << "LANG=it_CH.UTF-8" << QByteArray() << none << false << QString();
    QTest::newRow("English") << "LANG=en_GB.UTF-8" << QByteArray() << none << true << QString();
    QTest::newRow("German") << "LANG=de_DE.UTF-8" << QByteArray() << none << true << QString();
    QTest::newRow("messages in Italian, the rest in English")
        << "LANG=en_US.UTF-8 LC_MESSAGES=it_IT.UTF-8" << QByteArray() << none << false << QString();
    // gettext does not read LANGUAGE under the C locale, and neither do the programs.
    QTest::newRow("C locale, LANGUAGE English") << "LC_ALL=C LANGUAGE=en" << QByteArray() << none << false << QString();
    // config.ini before the system.
    QTest::newRow("config en, Italian system") << "LANG=it_IT.UTF-8" << QByteArray("en") << none << true << QString();
    // config.ini beats the system's locale.
    QTest::newRow("config it, English system") << "LANG=en_US.UTF-8" << QByteArray("it") << none << false << QString();
    // The config value matches in any case.
    QTest::newRow("config EN, C locale") << "LC_ALL=C.UTF-8" << QByteArray("EN") << none << true << QString();
    // An unknown config value gives a warning in the language chosen without it, English here.
    QTest::newRow("config unknown, English system")
        << "LANG=en_US.UTF-8" << QByteArray("english") << none << true
        << QStringLiteral("lumiscan-cli: Language of [application] in config.ini takes it or en, not \"english\"");
    // --lang before both.
    QTest::newRow("--lang en, config it, Italian system")
        << "LANG=it_IT.UTF-8" << QByteArray("it") << lang("en") << true << QString();
    // The "--lang=value" form beats config.ini too.
    QTest::newRow("--lang=it, config en")
        << "LANG=en_US.UTF-8" << QByteArray("en") << QStringList { QStringLiteral("--lang=it") } << false << QString();
    // This case's options are the whole command, with --lang before the command name.
    QTest::newRow("--lang before the command")
        << "LC_ALL=C.UTF-8" << QByteArray()
        << QStringList { QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("set-name"),
               QStringLiteral("1.2.3"), QStringLiteral("Nome") }
        << true << QString();
    // An unknown --lang gives way to config.ini's en, and the warning comes in English.
    QTest::newRow("--lang unknown, config en") << "LANG=it_IT.UTF-8" << QByteArray("en") << lang("fr") << true
                                               << QStringLiteral("lumiscan-cli: --lang takes it or en, not \"fr\"");
    // With nothing valid named, the Italian system decides, and so the warning is Italian.
    QTest::newRow("--lang unknown, Italian system")
        << "LANG=it_IT.UTF-8" << QByteArray() << lang("english") << false
        << QStringLiteral("lumiscan-cli: --lang vuole it o en, non \"english\"");
    // Both are unknown: one line names both, and the German system gives English.
    QTest::newRow("--lang without a value, config unknown, German system")
        << "LANG=de_DE.UTF-8" << QByteArray("de") << QStringList { QStringLiteral("--lang") } << true
        << QStringLiteral("lumiscan-cli: --lang takes it or en, not \"\"; Language of [application] in config.ini "
                          "takes it or en, not \"de\"");
}

void TestCli::languageOfTheMessages()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, configLanguage);
    QFETCH(QStringList, options);
    QFETCH(bool, english);
    QFETCH(QString, warning);

    // Whether --lang or config.ini name a language: if not, the system's decides.
    bool named = LanguageFromCode(QString::fromUtf8(configLanguage)).has_value();
    // A known language in config.ini or in --lang lets the case run on Windows; `named ||
    // LanguageFromCode(...)` uses the optional's conversion to bool, and a trailing --lang with no
    // value adds nothing.
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options.at(i).startsWith(QLatin1String("--lang=")))
            named = named || LanguageFromCode(options.at(i).mid(7));
        else if (options.at(i) == QLatin1String("--lang") && i + 1 < options.size())
            named = named || LanguageFromCode(options.at(i + 1));
    }
    if (!named && QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Windows' own language decides there, which the locale's variables do not set");

    QTemporaryDir dir;
    QFile config(QDir(dir.path()).filePath(QStringLiteral("config.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The config holds [application] with Type=1, plus a Language line only when the case gives
    // one.
    config.write("[application]\nType=1\n");
    if (!configLanguage.isEmpty())
        config.write("Language=" + configLanguage + "\n");
    config.close();

    // Each of the four variables starts empty and the case's own values replace it; section splits
    // at the first '=', so "LANG=" gives an empty LANG.
    QHash<QString, QString> environment;
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE" })
        environment.insert(QLatin1String(variable), QString());
    for (const QString &variable : locale.split(QLatin1Char(' ')))
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    // A MAC the program refuses before it needs the network, in a message already translated.
    const QStringList command = options.contains(QStringLiteral("set-name"))
        ? options
        : QStringList { QStringLiteral("set-name"), QStringLiteral("1.2.3"), QStringLiteral("Nome") } + options;
    // set-name with MAC "1.2.3" is refused before the network is needed, and options go after it
    // unless the case already holds set-name; it runs in the temporary directory with that
    // environment.
    const Outcome outcome = Cli::RunAsIs(dir.path(), command, environment);
    VERIFY_STATUS(outcome, 2);

    QStringList lines = outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!warning.isEmpty()) {
        // The warning must be the first line and is taken off, so the MAC message is checked next;
        // the counts below require each phrase as often as in the expected warning, so it is not
        // said twice.
        QVERIFY2(!lines.isEmpty() && lines.takeFirst() == warning, qPrintable(outcome.err));
        // Once, whatever the command goes on to say.
        for (const QLatin1String said : { QLatin1String("it o en"), QLatin1String("it or en") })
            QCOMPARE(outcome.err.count(said), warning.count(said));
    }
    QVERIFY2(!lines.isEmpty(), qPrintable(outcome.err));
    // The same MAC refusal in whichever language was chosen.
    QCOMPARE(lines.constFirst(),
        english ? QStringLiteral("lumiscan-cli: Invalid MAC: \"1.2.3\" (six numbers from 0 to 255 separated by dots)")
                : QStringLiteral("lumiscan-cli: MAC non valido: \"1.2.3\" (sei numeri da 0 a 255 separati da punti)"));
}

void TestCli::parserComplaintsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("complaint");

    // Qt's own words come in Qt's translation (qtbase_it.qm where it is installed): the program
    // says them in its own, in either language.
    QTest::newRow("Italian, missing value") << "it"
                                            << "--wait"
                                            << "manca il valore dell'opzione --wait";
    // Passing a value to --help, which takes none.
    QTest::newRow("Italian, unexpected value") << "it"
                                               << "--help=1"
                                               << "l'opzione --help non vuole un valore";
    QTest::newRow("English, missing value") << "en"
                                            << "--wait"
                                            << "the option --wait lacks its value";
    QTest::newRow("English, unexpected value") << "en"
                                               << "--help=1"
                                               << "the option --help takes no value";
}

void TestCli::parserComplaintsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, option);
    QFETCH(QString, complaint);

    Cli cli;
    // RunAsIs in the directory the Cli helper set up, with --lang before the command and a faulty
    // option after it.
    const Outcome outcome
        = Cli::RunAsIs(cli.Directory(), { QStringLiteral("--lang"), language, QStringLiteral("discover"), option });
    VERIFY_STATUS(outcome, 2);
    // Only the first line of standard error is compared.
    QCOMPARE(outcome.err.section(QLatin1Char('\n'), 0, 0), QStringLiteral("lumiscan-cli: ") + complaint);
}

// Gives the tests a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
