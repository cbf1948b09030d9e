/*
 * Runs lumiscan-cli diagnose end to end and checks what it reports. For each row of the
 * arrangements table, the test builds adapters on the test LAN, can start a devsim on loopback,
 * can hold the tool's UDP port itself, and can run with no config.ini. It then parses the JSON
 * report and compares the config and port sections, chosen adapter fields as "key=value" text, and
 * the verdicts. Other tests check the Italian text output, exit status 2 for bad usage, and on
 * Windows the firewall commands the report lists.
 */
#include "CliRunner.h"
#include "DevSim.h"
#include "TestLan.h"
#include "protocol/Protocol.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QUdpSocket>
#include <QtTest>

// lumiscan-cli diagnose as a technician runs it, on the test LAN: the arrangements behind "nothing
// is found", each read back from its JSON with its exit status; and, on Windows, the firewall
// read through the system's own commands.
class TstDiagnose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrangements_data();
    void arrangements();
    void textForPeople();
    void badUsage();
    void windowsFirewallThroughItsCommands();
};

namespace {

QString Value(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toInteger());
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isArray()) {
        QStringList items;
        for (const QJsonValue &item : value.toArray())
            items << item.toString();
        return items.join(QLatin1Char(','));
    }
    return value.toString();
}

// Linear search of the report's "adapters" array by name, where the first match wins. It returns
// an empty object when nothing matches, and arrangements treats that as a failure and prints the
// whole output.
QJsonObject AdapterNamed(const QJsonObject &report, const QString &name)
{
    for (const QJsonValue &adapter : report.value(QStringLiteral("adapters")).toArray()) {
        if (adapter[QStringLiteral("name")].toString() == name)
            return adapter.toObject();
    }
    return {};
}

// "level:code" of every problem and of the all-clear; the notes apart. A local firewall of the
// machine running the tests may add its own problem where nothing answers: that one is left out.
void Verdicts(const QJsonObject &report, QStringList &closing, QStringList &notes)
{
    // Keeps the report's order, because the caller compares the closing list exactly. A note whose
    // code is local_firewall still lands among the notes, since only non-notes are filtered.
    for (const QJsonValue &verdict : report.value(QStringLiteral("verdicts")).toArray()) {
        const QString level = verdict[QStringLiteral("level")].toString();
        const QString code = verdict[QStringLiteral("code")].toString();
        // Notes are gathered apart because rows only require that their listed notes appear, not
        // that nothing else does.
        if (level == QLatin1String("note"))
            notes << code;
        else if (code != QLatin1String("local_firewall"))
            closing << level + QLatin1Char(':') + code;
    }
}

} // namespace

// Every row runs diagnose with config.ini family 1 unless configFamily is 0. Status 0 means no
// problem, 1 means a problem, and 3 means the port is taken.
void TstDiagnose::arrangements_data()
{
    QTest::addColumn<QStringList>("segments"); // "ADAPTER plain|default|noaddress DEVSIM-ARGUMENTS..."
    QTest::addColumn<QStringList>("loopbackDevsim"); // a devsim on loopback instead, when not empty
    QTest::addColumn<bool>("holdPort"); // another program has the port: played by this test
    QTest::addColumn<int>("configFamily"); // 0: no config.ini
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("adapters"); // "NAME key=value ...", compared as text
    QTest::addColumn<QStringList>("closing"); // every problem, and the all-clear
    QTest::addColumn<QStringList>("notes"); // notes that must be among them

    // Split on spaces, this gives wlan0 as the adapter, "default" for the DefaultRoute kind, and
    // "--devices 3 --ip-prefix 10.77.1" as the devsim arguments. It is reused by later rows as the
    // segment that answers.
    const QString working = QStringLiteral("wlan0 default --devices 3 --ip-prefix 10.77.1");
    QTest::newRow("a working segment")
        << QStringList { working } << QStringList() << false << 1 << QStringList() << 0
        << QStringList { QStringLiteral("wlan0 searched=true sent=true send_error=null answers=3 devices=3 "
                                        "other_family=0 not_replies=0 addresses=10.77.0.1/16"),
               QStringLiteral("lo searched=false not_searched_reason=loopback sent=false answers=0") }
        << QStringList { QStringLiteral("ok:ok") } << QStringList();
    // The devices speak family 2 while config.ini says 1. They are counted under other_family and
    // not under answers, so the run closes with a problem and status 1.
    QTest::newRow("devices of the other family")
        << QStringList { QStringLiteral("wlan0 default --devices 3 --family 2 --ip-prefix 10.77.1") } << QStringList()
        << false << 1 << QStringList() << 1
        << QStringList { QStringLiteral("wlan0 sent=true answers=0 other_family=3 other_family_devices=3") }
        << QStringList { QStringLiteral("problem:other_family") } << QStringList();
    // One right segment does not clear the other: eth0's two devices of family 2 still raise
    // other_family and status 1. The devsim numbering starts at 4 so the two segments do not reuse
    // device numbers.
    QTest::newRow("the other family beside this one")
        << QStringList { working, QStringLiteral("eth0 plain --devices 2 --first 4 --family 2 --ip-prefix 10.78.1") }
        << QStringList() << false << 1 << QStringList() << 1
        << QStringList { QStringLiteral("wlan0 answers=3 other_family=0"),
               QStringLiteral("eth0 sent=true answers=0 other_family=2 addresses=10.78.0.1/16") }
        << QStringList { QStringLiteral("problem:other_family") } << QStringList();
    // Here --family 2 on the command line outranks config.ini's 1, so the same devices now count
    // as answers. The run ends ok with only a note that the option was used.
    QTest::newRow("the family --family names")
        << QStringList { QStringLiteral("wlan0 default --devices 3 --family 2 --ip-prefix 10.77.1") } << QStringList()
        << false << 1 << QStringList { QStringLiteral("--family"), QStringLiteral("2") } << 0
        << QStringList { QStringLiteral("wlan0 answers=3 other_family=0") } << QStringList { QStringLiteral("ok:ok") }
        << QStringList { QStringLiteral("family_option") };
    // With the port held, nothing can be sent (sent=false) even though the adapter was searched.
    // This yields status 3, set apart from the "found nothing" status 1.
    QTest::newRow("the port taken") << QStringList { working } << QStringList() << true << 1 << QStringList() << 3
                                    << QStringList { QStringLiteral("wlan0 searched=true sent=false answers=0") }
                                    << QStringList { QStringLiteral("problem:port_taken") } << QStringList();
    // An adapter with no address is still searched and its devices still answer. That costs only a
    // no_address note, and its addresses field flattens to empty text.
    QTest::newRow("an adapter without an address")
        << QStringList { QStringLiteral("wlan0 default --devices 2 --ip-prefix 10.77.1"),
               QStringLiteral("eth0 noaddress --devices 2 --first 3 --ip-prefix 10.78.1") }
        << QStringList() << false << 1 << QStringList() << 0
        << QStringList { QStringLiteral("wlan0 answers=2"),
               QStringLiteral("eth0 searched=true sent=true addresses= answers=2 devices=2") }
        << QStringList { QStringLiteral("ok:ok") } << QStringList { QStringLiteral("no_address") };
    // --silent 1 leaves the one device mute, so nothing at all arrives (datagrams=0) and the run
    // closes with no_answers.
    QTest::newRow("a segment without devices")
        << QStringList { QStringLiteral("wlan0 default --devices 1 --silent 1") } << QStringList() << false << 1
        << QStringList() << 1 << QStringList { QStringLiteral("wlan0 searched=true sent=true answers=0 datagrams=0") }
        << QStringList { QStringLiteral("problem:no_answers") } << QStringList();
    // Unrelated datagrams sent every 50 ms must not count as answers or turn into a problem; they
    // show only as a not_replies note.
    QTest::newRow("another program's datagrams")
        << QStringList { QStringLiteral("wlan0 default --devices 2 --send hello --send-every 50") } << QStringList()
        << false << 1 << QStringList() << 0 << QStringList { QStringLiteral("wlan0 answers=2") }
        << QStringList { QStringLiteral("ok:ok") } << QStringList { QStringLiteral("not_replies") };

    // On loopback alone: no test LAN needed (these run under Wine too).
    QTest::newRow("no config.ini, loopback")
        << QStringList()
        << QStringList { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--family"),
               QStringLiteral("2") }
        << false << 0 << QStringList() << 1 << QStringList { QStringLiteral("lo answers=2 other_family=0") }
        << QStringList { QStringLiteral("problem:config_missing") } << QStringList { QStringLiteral("family_hint") };
    // The adapters list is empty here, so no adapter fields are compared; only the port and the
    // closing verdict matter.
    QTest::newRow("the port taken, loopback")
        << QStringList() << QStringList { QStringLiteral("--devices"), QStringLiteral("2") } << true << 1
        << QStringList() << 3 << QStringList() << QStringList { QStringLiteral("problem:port_taken") } << QStringList();
}

void TstDiagnose::arrangements()
{
    QFETCH(QStringList, segments);
    QFETCH(QStringList, loopbackDevsim);
    QFETCH(bool, holdPort);
    QFETCH(int, configFamily);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, adapters);
    QFETCH(QStringList, closing);
    QFETCH(QStringList, notes);

    TestLan lan;
    // Each segment string is "NAME KIND ARGS...". Any kind other than default or noaddress becomes
    // Plain.
    for (const QString &segment : std::as_const(segments)) {
        const QStringList words = segment.split(QLatin1Char(' '));
        const QString kind = words.at(1);
        ADD_SEGMENT(lan, words.at(0), words.mid(2),
            kind == QLatin1String("default")         ? TestLan::Adapter::DefaultRoute
                : kind == QLatin1String("noaddress") ? TestLan::Adapter::NoAddress
                                                     : TestLan::Adapter::Plain);
    }
    DevSim sim;
    // The devsim runs only for loopback rows. Test LAN rows get their devices from the segments
    // added above.
    if (!loopbackDevsim.isEmpty())
        QVERIFY(sim.Start(loopbackDevsim));
    // The socket is declared outside the if so that it stays bound until the test returns, making
    // this process the port's holder while diagnose runs.
    QUdpSocket other;
    if (holdPort)
        QVERIFY(other.bind(QHostAddress::AnyIPv4, Protocol::ToolPort));

    // A Cli is always built, but with configFamily 0 it goes unused. RunIn then runs the command
    // in an empty temporary directory, where no config.ini exists.
    Cli cli(configFamily == 0 ? 1 : configFamily);
    QTemporaryDir empty;
    // JSON output makes the report machine-readable, and a one-second wait bounds how long the
    // search listens. Row arguments are appended after these.
    const QStringList command = QStringList { QStringLiteral("diagnose"), QStringLiteral("--format"),
        QStringLiteral("json"), QStringLiteral("--wait"), QStringLiteral("1") }
        + arguments;
    const Outcome outcome = configFamily == 0 ? Cli::RunIn(empty.path(), command) : cli.Run(command);
    VERIFY_STATUS(outcome, status);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(outcome.out.toUtf8(), &error).object();
    // An unparsable report prints the raw output, since every later check would fail without
    // saying why.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(outcome.out));

    const QJsonObject config = report.value(QStringLiteral("config")).toObject();
    QCOMPARE(config.value(QStringLiteral("found")).toBool(), configFamily != 0);
    // The path is reported even when the file is missing, so it is checked in both cases.
    QVERIFY(config.value(QStringLiteral("path")).toString().endsWith(QLatin1String("config.ini")));
    if (configFamily != 0)
        QCOMPARE(config.value(QStringLiteral("file_family")).toInt(), configFamily);

    const QJsonObject port = report.value(QStringLiteral("port")).toObject();
    QCOMPARE(port.value(QStringLiteral("free")).toBool(), !holdPort);
    if (holdPort) {
        const QJsonObject holder = port.value(QStringLiteral("holder")).toObject();
        // This test holds it: the system names its process, to which the same user may look.
        QCOMPARE(holder.value(QStringLiteral("pid")).toInteger(), QCoreApplication::applicationPid());
        // The holder's program name is compared with this test binary's file name, without its
        // directory.
        QCOMPARE(holder.value(QStringLiteral("program")).toString(),
            QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    } else {
        QVERIFY(port.value(QStringLiteral("holder")).isNull());
    }

    // Only the keys listed for an adapter are checked, and any other keys in the report are
    // ignored. Each key must be present, so a missing key cannot pass as empty text.
    for (const QString &expected : std::as_const(adapters)) {
        const QStringList words = expected.split(QLatin1Char(' '));
        const QJsonObject adapter = AdapterNamed(report, words.constFirst());
        QVERIFY2(!adapter.isEmpty(), qPrintable(words.constFirst() + QLatin1Char('\n') + outcome.out));
        for (const QString &pair : words.mid(1)) {
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            QVERIFY2(adapter.contains(key), qPrintable(key));
            // Comparing the whole "key=value" text makes a failure show both the expected and the
            // reported pair.
            QCOMPARE(key + QLatin1Char('=') + Value(adapter.value(key)), pair);
        }
    }

    QStringList gotClosing;
    QStringList gotNotes;
    Verdicts(report, gotClosing, gotNotes);
    // Exact list equality: an extra problem, a missing one, or a different order fails the row.
    QCOMPARE(gotClosing, closing);
    for (const QString &note : std::as_const(notes))
        QVERIFY2(gotNotes.contains(note), qPrintable(gotNotes.join(QLatin1Char(' '))));
}

// Without --format the output is text for people, and its headings and values are in Italian. The
// 0.5 s wait is printed with a decimal comma, as "0,5 s".
void TstDiagnose::textForPeople()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    Cli cli;
    const Outcome outcome = cli.Run({ QStringLiteral("diagnose"), QStringLiteral("--wait"), QStringLiteral("0.5") });
    VERIFY_STATUS(outcome, 0);
    const QStringList lines = outcome.out.split(QLatin1Char('\n'));
    QVERIFY2(lines.constFirst().startsWith(QLatin1String("Diagnosi di rete di lumiscan-cli")), qPrintable(outcome.out));
    for (const QString &heading : { QStringLiteral("config.ini"), QStringLiteral("Porta UDP 65530"),
             QStringLiteral("Ricerca"), QStringLiteral("Schede di rete"), QStringLiteral("Esito") })
        QVERIFY2(lines.contains(heading), qPrintable(heading));
    QVERIFY(lines.contains(QStringLiteral("  Stato  libera")));
    QVERIFY(lines.contains(QStringLiteral("  Attesa    0,5 s")));
    QVERIFY2(lines.contains(QStringLiteral("  OK: Nessun problema trovato. Dispositivi che hanno risposto: 3.")),
        qPrintable(outcome.out));
    // Only the search went out.
    // (devsim.exe ends its log's lines in CRLF.)
    QStringList received = sim.Received();
    for (QString &datagram : received)
        datagram = datagram.trimmed();
    // The whole list is compared, so any datagram beyond the one request fails the test.
    QCOMPARE(received, QStringList { Protocol::WhoAreYouRequest() });
}

// Usage errors exit with status 2: an unknown format, --family 3, and a stray positional argument.
// Help for diagnose exits 0.
void TstDiagnose::badUsage()
{
    Cli cli;
    const Outcome format = cli.Run({ QStringLiteral("diagnose"), QStringLiteral("--format"), QStringLiteral("csv") });
    VERIFY_STATUS(format, 2);
    // Only the first line of stderr is compared, so whatever follows it may change freely.
    QCOMPARE(format.err.section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("lumiscan-cli: --format vuole text o json, non \"csv\""));
    VERIFY_STATUS(cli.Run({ QStringLiteral("diagnose"), QStringLiteral("--family"), QStringLiteral("3") }), 2);
    VERIFY_STATUS(cli.Run({ QStringLiteral("diagnose"), QStringLiteral("eth0") }), 2);
    const Outcome help = cli.Run({ QStringLiteral("help"), QStringLiteral("diagnose") });
    VERIFY_STATUS(help, 0);
    QVERIFY(help.out.startsWith(QLatin1String("Uso: lumiscan-cli diagnose [OPZIONI]")));
}

void TstDiagnose::windowsFirewallThroughItsCommands()
{
    // On other systems the report has no Windows firewall section worth reading, so the test is
    // skipped.
    if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows)
        QSKIP("Windows Firewall exists on Windows only");
    Cli cli;
    const Outcome outcome = cli.Run({ QStringLiteral("diagnose"), QStringLiteral("--format"), QStringLiteral("json"),
        QStringLiteral("--wait"), QStringLiteral("0.2") });
    // Both 0 and 1 are accepted because the machine's own network decides whether anything
    // answers. Only the firewall section matters here.
    QVERIFY2(outcome.status == 0 || outcome.status == 1, qPrintable(outcome.err));
    const QJsonObject firewall
        = QJsonDocument::fromJson(outcome.out.toUtf8()).object().value(QStringLiteral("firewall")).toObject();
    QCOMPARE(firewall.value(QStringLiteral("platform")).toString(), QStringLiteral("windows"));

    // One netsh per rule, as an administrator would type it, run to its end; and PowerShell for the
    // profiles, run or not.
    QStringList netsh;
    bool powershell = false;
    for (const QJsonValue &command : firewall.value(QStringLiteral("commands")).toArray()) {
        const QString program = command[QStringLiteral("program")].toString();
        if (program.endsWith(QLatin1String("netsh.exe"), Qt::CaseInsensitive)) {
            // The argument array flattens through Value into one comma-joined string, such as
            // "advfirewall,firewall,show,rule,name=Lumiscan (UDP 65530)".
            netsh << Value(command[QStringLiteral("arguments")]);
            // A numeric exit code shows the netsh command was run to its end rather than left
            // unstarted or unfinished.
            QVERIFY2(command[QStringLiteral("exit_code")].isDouble(), qPrintable(outcome.out));
        }
        // PowerShell only has to appear once among the commands; its exit code is not checked.
        powershell = powershell || program.endsWith(QLatin1String("powershell.exe"), Qt::CaseInsensitive);
    }
    QCOMPARE(netsh,
        (QStringList { QStringLiteral("advfirewall,firewall,show,rule,name=Lumiscan (UDP 65530)"),
            QStringLiteral("advfirewall,firewall,show,rule,name=Lumiscan CLI (UDP 65530)") }));
    QVERIFY(powershell);
    const QJsonArray rules = firewall.value(QStringLiteral("rules")).toArray();
    // Exactly two rules, in this order. The second is the one that names this program.
    QCOMPARE(rules.size(), 2);
    QCOMPARE(rules.at(0)[QStringLiteral("name")].toString(), QStringLiteral("Lumiscan (UDP 65530)"));
    QCOMPARE(rules.at(1)[QStringLiteral("this_program")].toBool(), true);
    // Each rule is known, or says why not (Wine's netsh is a stub that answers nothing; what it was
    // asked, scripts/windows-test reads in Wine's own log).
    for (const QJsonValue &rule : rules)
        QVERIFY(!rule[QStringLiteral("present")].isNull() || !rule[QStringLiteral("detail")].toString().isEmpty());
    // The profiles either came back or an error text says why.
    QVERIFY(firewall.value(QStringLiteral("profiles")).toArray().size() > 0
        || !firewall.value(QStringLiteral("profiles_error")).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TstDiagnose)
#include "tst_diagnose.moc"
