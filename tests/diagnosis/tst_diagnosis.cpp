/*
 * Tests the diagnosis's parts that need no network: frames counted per adapter, config.ini checked
 * as start-up reads it, a report turned into verdicts, and the report written as JSON and as
 * aligned text. Reports are built in code from WorkingReport, and Arrangement changes it in one
 * way for each verdicts row; Wlan and Silence edit the adapter those arrangements work on. The
 * config rows write a file into a temporary directory and compare CheckConfig's messages with
 * those of ReadFamily and LoadMailDefaults, so the diagnosis and start-up must agree word for
 * word. The firewall tests feed netsh and PowerShell output to the Windows text parsers, and the
 * last test reads the installer script for the rule names.
 */
#include "ConfigFixture.h"
#include "config/Startup.h"
#include "core/PlainText.h"
#include "diagnosis/ConfigCheck.h"
#include "diagnosis/DiagnosisFormat.h"
#include "diagnosis/DiagnosisVerdicts.h"
#include "diagnosis/FrameTally.h"
#include "diagnosis/WindowsFirewallText.h"
#include "protocol/Protocol.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The diagnosis's pure parts: frames counted per adapter, config.ini read as the program reads it,
// the verdicts a report leads to, and the report written out.
class TstDiagnosis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameTally_data();
    void frameTally();
    void configCheck_data();
    void configCheck();
    void keysAreTheOnesTheProgramReads();
    void verdicts_data();
    void verdicts();
    void verdictsSayWhatToDo();
    void jsonIsValidAndKeyed();
    void textIsAligned();
    void netshRule_data();
    void netshRule();
    void powerShellProfiles();
    void installerRuleNames();
};

namespace {

// Announcement frame of the given family, built from that family's prefix. Only the MAC varies
// between calls, so the tallies tell devices apart by it.
QString IAm(int family, const QString &mac)
{
    return QStringLiteral("[:]%1I AM%%2,10.0.0.5,3.2,1.7,Dispositivo[#]").arg(Protocol::FamilyPrefixFor(family), mac);
}

// A report as a working laptop gives it: config.ini for family 1, the port free, the search gone
// out of wlan0 (with its address) and three devices answering there; loopback not searched.
DiagnosisReport WorkingReport()
{
    // The adapters' order matters: loopback comes first and wlan0 second, because Wlan takes index
    // 1.
    DiagnosisReport report;
    report.Program = QStringLiteral("lumiscan-cli");
    report.ProgramPath = QStringLiteral("C:\\Program Files\\Lumiscan\\lumiscan-cli.exe");
    report.Config.Path = QStringLiteral("/home/tecnico/config.ini");
    report.Config.Found = true;
    report.Config.FileFamily = 1;
    report.Config.Family = 1;
    report.Config.Source = ConfigReport::FamilySource::ConfigFile;
    report.Port.Number = 65530;
    report.Port.Free = true;
    // The three flags are set and the error is empty; Arrangement clears Scoped and Sent by name
    // for the loopback rows. The last value, 2000, appears in the no_answers text as "entro 2 s".
    report.Search = { true, true, true, QString(), 2000 };

    AdapterReport loopback;
    loopback.Index = 1;
    loopback.Name = QStringLiteral("lo");
    loopback.Up = loopback.Running = loopback.Loopback = true;
    loopback.Addresses = { { QHostAddress(QStringLiteral("127.0.0.1")), 8 } };
    // The JSON gives this skip reason as not_searched_reason "loopback".
    loopback.SkipReason = AdapterReport::Skip::Loopback;

    AdapterReport wlan;
    wlan.Index = 3;
    wlan.Name = QStringLiteral("wlan0");
    wlan.Up = wlan.Running = true;
    wlan.Addresses = { { QHostAddress(QStringLiteral("10.77.0.1")), 16 } };
    wlan.Searched = wlan.Sent = true;
    // Three datagrams, three answers and three devices, all of family 1, which matches the family
    // in force in Config.
    wlan.Datagrams = wlan.Answers = wlan.Devices = wlan.Family1Answers = 3;
    wlan.RpFilter = 0;
    report.Adapters = { loopback, wlan };
    report.System.Platform = QStringLiteral("linux");
    return report;
}

// This depends on WorkingReport's order; Arrangement only appends adapters after it, so index 1
// stays wlan0.
AdapterReport &Wlan(DiagnosisReport &report)
{
    return report.Adapters[1];
}

// Zeroes what the adapter received but leaves Searched and Sent, so the search still counts as
// made and sent.
void Silence(AdapterReport &adapter)
{
    adapter.Datagrams = adapter.Answers = adapter.Devices = adapter.Family1Answers = 0;
}

// Takes the report by value and returns the changed copy. The window rule is always present and
// enabled, and only the CLI rule takes the row's states; a detail text is filled in only when the
// rule's presence is unknown.
DiagnosisReport OnWindows(DiagnosisReport report, FirewallRule::State present, FirewallRule::State enabled)
{
    report.System.Platform = QStringLiteral("windows");
    report.System.Rules
        = { { FirewallRuleNames::Window, false, FirewallRule::State::Yes, FirewallRule::State::Yes, {} },
              { FirewallRuleNames::Cli, true, present, enabled,
                  present == FirewallRule::State::Unknown
                      ? QStringLiteral("netsh non ha detto nulla della regola (stato di uscita 0)")
                      : QString() } };
    Wlan(report).RpFilter = -1;
    return report;
}

// The arrangement a verdicts row names, built from WorkingReport.
DiagnosisReport Arrangement(const QString &name)
{
    // Each name changes WorkingReport in one way. An unknown name stops the run through qFatal, so
    // a misspelt row cannot pass silently as the working case.
    DiagnosisReport report = WorkingReport();
    // This reference is used only before any append to Adapters. The Windows branches replace the
    // whole report, so they call Wlan(report) again instead of using it.
    AdapterReport &wlan = Wlan(report);
    if (name == QLatin1String("no answers")) {
        Silence(wlan);
    } else if (name == QLatin1String("other family only")) {
        Silence(wlan);
        wlan.Datagrams = wlan.OtherFamily = wlan.OtherFamilyDevices = wlan.Family2Answers = 2;
    } else if (name == QLatin1String("other family beside this one")) {
        wlan.OtherFamily = wlan.OtherFamilyDevices = wlan.Family2Answers = 2;
    } else if (name == QLatin1String("port taken")) {
        report.Port.Free = false;
        report.Port.Error = QStringLiteral("The bound address is already in use");
        report.Port.Holder = { true, 4242, QStringLiteral("lumiscan"), QString(), QString() };
        // Search goes back to its defaults: with the port taken, nothing was sent and nothing
        // received.
        report.Search = {};
        Silence(wlan);
        wlan.Sent = false;
    } else if (name == QLatin1String("port taken by someone unknown")) {
        report.Port.Free = false;
        // The holder stays unnamed; only the note saying the system does not tell which program is
        // set.
        report.Port.Holder.Note = QStringLiteral("il sistema non dice quale programma");
        report.Search = {};
        Silence(wlan);
        wlan.Sent = false;
    } else if (name == QLatin1String("port of this program")) {
        report.Port.Free = false;
        // The port is held by this program itself, with the family taken from the running
        // instance; the expected verdict is ok.
        report.Port.ThisProgram = true;
        report.Config.Source = ConfigReport::FamilySource::Running;
    } else if (name == QLatin1String("no address, answers")) {
        wlan.Addresses.clear();
    } else if (name == QLatin1String("no address, nothing")) {
        wlan.Addresses.clear();
        Silence(wlan);
    } else if (name == QLatin1String("send refused")) {
        // A copy of wlan0 whose send failed with an error and that received nothing, added as a
        // third adapter named eth0.
        AdapterReport eth = wlan;
        eth.Index = 4;
        eth.Name = QStringLiteral("eth0");
        eth.Sent = false;
        eth.SendError = QStringLiteral("Network is unreachable");
        Silence(eth);
        report.Adapters.append(eth);
    } else if (name == QLatin1String("loopback only")) {
        // With Scoped off and wlan0 down and not searched, only loopback is left, although wlan0's
        // answers remain.
        report.Search.Scoped = false;
        wlan.Searched = wlan.Sent = false;
        wlan.SkipReason = AdapterReport::Skip::Down;
        wlan.Up = false;
    } else if (name == QLatin1String("loopback only, nothing sent")) {
        // As above, but the search itself was not sent and carries an error, and wlan0 received
        // nothing.
        report.Search.Scoped = false;
        report.Search.Sent = false;
        report.Search.Error = QStringLiteral("Network is unreachable");
        wlan.Searched = wlan.Sent = false;
        wlan.SkipReason = AdapterReport::Skip::Down;
        Silence(wlan);
    } else if (name == QLatin1String("adapter down, nothing")) {
        Silence(wlan);
        AdapterReport eth = wlan;
        eth.Index = 4;
        eth.Name = QStringLiteral("eth0");
        eth.Running = eth.Searched = eth.Sent = false;
        eth.SkipReason = AdapterReport::Skip::NotRunning;
        report.Adapters.append(eth);
    } else if (name == QLatin1String("adapter down, answers")) {
        AdapterReport eth = wlan;
        eth.Index = 4;
        eth.Name = QStringLiteral("docker0");
        eth.Running = eth.Searched = eth.Sent = false;
        eth.SkipReason = AdapterReport::Skip::NotRunning;
        Silence(eth);
        report.Adapters.append(eth);
    } else if (name == QLatin1String("a tunnel")) {
        AdapterReport tun = wlan;
        tun.Index = 9;
        tun.Name = QStringLiteral("tun0");
        tun.PointToPoint = true;
        tun.Searched = tun.Sent = false;
        tun.SkipReason = AdapterReport::Skip::NoBroadcast;
        Silence(tun);
        report.Adapters.append(tun);
    } else if (name == QLatin1String("strangers on the port")) {
        wlan.NotReplies = 5;
    } else if (name == QLatin1String("rp_filter strict")) {
        wlan.RpFilter = 1;
    } else if (name == QLatin1String("config missing")) {
        // No file found: nothing read, the start-up error text, family 0, and no source for the
        // family.
        report.Config = ConfigReport { QStringLiteral("/home/tecnico/config.ini"), false, 0,
            QStringLiteral("Impossibile leggere il file /home/tecnico/config.ini"), {}, {}, {}, 0,
            ConfigReport::FamilySource::None };
    } else if (name == QLatin1String("config missing, --family given")) {
        report.Config.Found = false;
        report.Config.FileFamily = 0;
        report.Config.Error = QStringLiteral("Impossibile leggere il file /home/tecnico/config.ini");
        // The file is missing, but the family comes from --family.
        report.Config.Source = ConfigReport::FamilySource::Option;
    } else if (name == QLatin1String("config missing, both families answer")) {
        report.Config = ConfigReport { QStringLiteral("/home/tecnico/config.ini"), false, 0,
            QStringLiteral("Impossibile leggere il file /home/tecnico/config.ini"), {}, {}, {}, 0,
            ConfigReport::FamilySource::None };
        // Family 1's three answers plus two of family 2 make five answers in all.
        wlan.Family2Answers = 2;
        wlan.Answers = 5;
    } else if (name == QLatin1String("config invalid")) {
        // The file was read but gave no valid family, so both families are 0 and the error is the
        // parameters message.
        report.Config.FileFamily = 0;
        report.Config.Family = 0;
        report.Config.Source = ConfigReport::FamilySource::None;
        report.Config.Error = QStringLiteral("Errore nei parametri del file /home/tecnico/config.ini");
    } else if (name == QLatin1String("mail key missing")) {
        report.Config.MissingMailKeys = { QStringLiteral("Password") };
        report.Config.MailError = QStringLiteral("Impossibile leggere il file /home/tecnico/config.ini");
    } else if (name == QLatin1String("ignored keys")) {
        report.Config.Ignored
            = { { QStringLiteral("application"), QStringLiteral("Typ"), 7, IgnoredKey::Reason::UnknownKey } };
    } else if (name == QLatin1String("window started with another family")) {
        // The running window uses family 1 while the file now says 2.
        report.Config.Source = ConfigReport::FamilySource::Running;
        report.Config.FileFamily = 2;
        report.Port.Free = false;
        report.Port.ThisProgram = true;
    } else if (name == QLatin1String("--family overrides config.ini")) {
        // --family sets the family in use while the file says 2.
        report.Config.Source = ConfigReport::FamilySource::Option;
        report.Config.FileFamily = 2;
    } else if (name == QLatin1String("Windows, rule missing, nothing")) {
        report = OnWindows(report, FirewallRule::State::No, FirewallRule::State::Unknown);
        Silence(Wlan(report));
    } else if (name == QLatin1String("Windows, rule missing, answers")) {
        report = OnWindows(report, FirewallRule::State::No, FirewallRule::State::Unknown);
    } else if (name == QLatin1String("Windows, rule off, nothing")) {
        report = OnWindows(report, FirewallRule::State::Yes, FirewallRule::State::No);
        Silence(Wlan(report));
    } else if (name == QLatin1String("Windows, rule unknown, nothing")) {
        report = OnWindows(report, FirewallRule::State::Unknown, FirewallRule::State::Unknown);
        Silence(Wlan(report));
    } else if (name == QLatin1String("Windows, firewall off, rule missing, nothing")) {
        report = OnWindows(report, FirewallRule::State::No, FirewallRule::State::Unknown);
        // All three firewall profiles are off.
        report.System.FirewallProfiles = { { QStringLiteral("Domain"), false }, { QStringLiteral("Private"), false },
            { QStringLiteral("Public"), false } };
        Silence(Wlan(report));
    } else if (name == QLatin1String("Windows, public network, nothing")) {
        report = OnWindows(report, FirewallRule::State::Yes, FirewallRule::State::Yes);
        // wlan0 is on a network with the Public profile.
        Wlan(report).NetworkProfile = QStringLiteral("Public");
        Silence(Wlan(report));
    } else if (name == QLatin1String("Linux, ufw on, nothing")) {
        // A local firewall is reported; the rows show it becomes a problem only when nothing
        // answered.
        report.System.LocalFirewall = QStringLiteral("ufw");
        Silence(wlan);
    } else if (name == QLatin1String("Linux, ufw on, answers")) {
        report.System.LocalFirewall = QStringLiteral("ufw");
    } else if (name != QLatin1String("working")) {
        qFatal("no arrangement %s", qPrintable(name));
    }
    return report;
}

// Turns verdicts into "level:code" strings. Indexing by Severity relies on that enum's order being
// problem, note, ok.
QStringList Codes(const QList<Verdict> &verdicts)
{
    static const char *const levels[] = { "problem", "note", "ok" };
    QStringList codes;
    for (const Verdict &verdict : verdicts)
        codes << QLatin1String(levels[int(verdict.Severity)]) + QLatin1Char(':') + verdict.Code;
    return codes;
}

// Every call writes the same config.ini in the directory, replacing the previous content. The path
// is returned even when the file could not be opened.
QString Write(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A mail section is its header plus eleven key lines, twelve lines in all. `without` drops the
// line that starts with that key followed by "=", so MailSection(1, "Password") leaves eleven
// lines; the match is case-sensitive.
QByteArray MailSection(int family, const QByteArray &without = QByteArray())
{
    QByteArray text = "[mail_" + QByteArray::number(family) + "]\n";
    const QList<QByteArray> lines = { "SendYes=1", "ServerAddress=192.168.1.20", "Account=allarmi", "Domain=esempio.it",
        "nametoview=Impianto", "Password=segreta1", "GatewayAddress=192.168.1.1", "Mask=255.255.255.0",
        "SenderAddress=impianto@esempio.it", "ReceiverAddress=custode@esempio.it", "Authentication=0" };
    for (const QByteArray &line : lines) {
        if (without.isEmpty() || !line.startsWith(without + '='))
            text += line + '\n';
    }
    return text;
}

} // namespace

// Each datagram string starts with the receiving adapter's index and a space. The counts are read
// back for one adapter, in the order that the comment on the counts column gives.
void TstDiagnosis::frameTally_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("datagrams"); // "ADAPTER TEXT"
    QTest::addColumn<int>("adapter");
    // datagrams, answers, devices, other family, other family's devices, not replies
    QTest::addColumn<QList<int>>("counts");

    const QString mac1 = QStringLiteral("10.20.30.40.0.1");
    const QString mac2 = QStringLiteral("10.20.30.40.0.2");
    // Three answers from two MACs: devices counts each MAC once.
    QTest::newRow("answers, one device twice")
        << 1
        << QStringList { QStringLiteral("3 ") + IAm(1, mac1), QStringLiteral("3 ") + IAm(1, mac2),
               QStringLiteral("3 ") + IAm(1, mac1) }
        << 3 << QList<int> { 3, 3, 2, 0, 0, 0 };
    // "010", "000" and "07" read as 10, 0 and 7, so both spellings are one device.
    QTest::newRow("one MAC however written")
        << 1
        << QStringList { QStringLiteral("3 ") + IAm(1, QStringLiteral("10.20.30.40.0.7")),
               QStringLiteral("3 ") + IAm(1, QStringLiteral("010.20.30.40.000.07")) }
        << 3 << QList<int> { 2, 2, 1, 0, 0, 0 };
    // Frames with the other family's prefix count as that family whatever their keyword: three of
    // them, coming from two devices.
    QTest::newRow("the other family, any keyword")
        << 1
        << QStringList { QStringLiteral("3 ") + IAm(2, mac1), QStringLiteral("3 ") + IAm(2, mac2),
               QStringLiteral("3 [:]QuenT|NMOK%10.20.30.40.0.1[#]") }
        << 3 << QList<int> { 3, 0, 0, 3, 2, 0 };
    // With family 0 no family is preferred, so both announcements count as answers and devices.
    QTest::newRow("no family in force: both count")
        << 0 << QStringList { QStringLiteral("3 ") + IAm(1, mac1), QStringLiteral("3 ") + IAm(2, mac2) } << 3
        << QList<int> { 2, 2, 2, 0, 0, 0 };
    // A family-1 reply that is not an announcement counts only as a datagram.
    QTest::newRow("this family's other replies are neither")
        << 1 << QStringList { QStringLiteral("3 [:]K7341|NMOK%10.20.30.40.0.1[#]") } << 3
        << QList<int> { 1, 0, 0, 0, 0, 0 };
    // Plain text, a query that carries the request head, and a frame with an unknown prefix each
    // count as a datagram that is not a reply.
    QTest::newRow("strangers") << 1
                               << QStringList { QStringLiteral("3 hello"), QStringLiteral("3 [:]LUMS|?WHORU[#]"),
                                      QStringLiteral("3 [:]XXXXX|I AM%10.20.30.40.0.1,1,2,3,4[#]") }
                               << 3 << QList<int> { 3, 0, 0, 0, 0, 3 };
    const QString whole = IAm(1, mac1);
    // The first nine characters and the rest arrive on the same adapter and join into one answer
    // across two datagrams.
    QTest::newRow("a frame over two datagrams")
        << 1 << QStringList { QStringLiteral("3 ") + whole.left(9), QStringLiteral("3 ") + whole.mid(9) } << 3
        << QList<int> { 2, 1, 1, 0, 0, 0 };
    // Halves that arrive on adapters 3 and 4 never join: adapter 3 keeps an unfinished head and
    // counts nothing but the datagram.
    QTest::newRow("halves on two adapters make no frame: the first")
        << 1 << QStringList { QStringLiteral("3 ") + whole.left(9), QStringLiteral("4 ") + whole.mid(9) } << 3
        << QList<int> { 1, 0, 0, 0, 0, 0 };
    // On adapter 4, the tail with no head before it counts as not a reply.
    QTest::newRow("halves on two adapters make no frame: the second")
        << 1 << QStringList { QStringLiteral("3 ") + whole.left(9), QStringLiteral("4 ") + whole.mid(9) } << 4
        << QList<int> { 1, 0, 0, 0, 0, 1 };
    // The junk before each frame is skipped, so one datagram yields an answer of this family and
    // one of the other.
    QTest::newRow("packed with junk") << 1
                                      << QStringList { QStringLiteral("3 rumore%,junk ") + IAm(1, mac1)
                                             + QStringLiteral("rumore%,junk ") + IAm(2, mac2) }
                                      << 3 << QList<int> { 1, 1, 1, 1, 1, 0 };
    // An adapter that received nothing gets all zeros.
    QTest::newRow("nothing on this adapter")
        << 1 << QStringList { QStringLiteral("3 ") + IAm(1, mac1) } << 5 << QList<int> { 0, 0, 0, 0, 0, 0 };
}

void TstDiagnosis::frameTally()
{
    QFETCH(int, family);
    QFETCH(QStringList, datagrams);
    QFETCH(int, adapter);
    QFETCH(QList<int>, counts);

    FrameTally tally(family);
    for (const QString &datagram : datagrams)
        tally.Add(datagram.section(QLatin1Char(' '), 1), datagram.section(QLatin1Char(' '), 0, 0).toInt());
    const FrameTally::Counts got = tally.For(adapter);
    QCOMPARE((QList<int> {
                 got.Datagrams, got.Answers, got.Devices, got.OtherFamily, got.OtherFamilyDevices, got.NotReplies }),
        counts);
}

// Line numbers in the ignored entries count from 1 in the file as written. fileFamily is 0 when no
// family can be read. The missing mail keys are those of the file's family.
void TstDiagnosis::configCheck_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QStringList>("ignored"); // "LINE REASON [SECTION] KEY"
    QTest::addColumn<int>("fileFamily");
    QTest::addColumn<QStringList>("missingMailKeys");

    // Both mail sections are present, so the valid file is complete for either family.
    const QByteArray valid = "[application]\nType=1\n" + MailSection(1) + MailSection(2);
    QTest::newRow("a valid file") << valid << QStringList() << 1 << QStringList();
    // Section and key names match in any case and with spaces around them. The ";" line is a
    // comment, so its Typ=2 is neither read nor reported.
    QTest::newRow("names in any case, comments, blanks")
        << QByteArray("; Typ=2\n\n  [ APPLICATION ]  \n  tYpE = 1 \n" + MailSection(1)) << QStringList() << 1
        << QStringList();
    QTest::newRow("the language, which may be there")
        << QByteArray("[application]\nType=1\nLanguage=en\n" + MailSection(1)) << QStringList() << 1 << QStringList();
    QTest::newRow("the language written twice")
        << QByteArray("[application]\nLanguage=en\nType=1\nlanguage=it\n" + MailSection(1))
        << QStringList { QStringLiteral("4 repeated_key [application] language") } << 1 << QStringList();
    QTest::newRow("the language in a mail section")
        << QByteArray("[application]\nType=1\n" + MailSection(1) + "Language=en\n")
        << QStringList { QStringLiteral("15 unknown_key [mail_1] Language") } << 1 << QStringList();
    QTest::newRow("a misspelt key") << QByteArray("[application]\nType=1\nTyp=2\n" + MailSection(1))
                                    << QStringList { QStringLiteral("3 unknown_key [application] Typ") } << 1
                                    << QStringList();
    QTest::newRow("an unknown section") << QByteArray(
        "[application]\nType=1\n" + MailSection(1) + "[applicazione]\nType=2\nextra=1\n")
                                        << QStringList { QStringLiteral("16 unknown_section [applicazione] Type"),
                                               QStringLiteral("17 unknown_section [applicazione] extra") }
                                        << 1 << QStringList();
    // The first Type wins, so the family stays 1 and the second one is reported as repeated.
    QTest::newRow("a key written twice: the first counts")
        << QByteArray("[application]\nType=1\ntype=2\n" + MailSection(1))
        << QStringList { QStringLiteral("3 repeated_key [application] type") } << 1 << QStringList();
    QTest::newRow("a section written twice: the first counts")
        << QByteArray("[application]\nType=1\n" + MailSection(1) + "[Application]\nType=2\n")
        << QStringList { QStringLiteral("16 repeated_section [Application] Type") } << 1 << QStringList();
    QTest::newRow("an empty first section hides the second")
        << QByteArray("[application]\n" + MailSection(1) + "[application]\nType=1\n")
        << QStringList { QStringLiteral("15 repeated_section [application] Type") } << 0 << QStringList();
    // A key before any section is reported with an empty section name and has no effect.
    QTest::newRow("before every section")
        << QByteArray("Type=1\n[application]\nType=1\n" + MailSection(1))
        << QStringList { QStringLiteral("1 outside_section [] Type") } << 1 << QStringList();
    // A line without "=" is reported whole as its key; since it was meant as Type, no family is
    // read.
    QTest::newRow("a line without =") << QByteArray("[application]\nType 1\n" + MailSection(1))
                                      << QStringList { QStringLiteral("2 no_equals [application] Type 1") } << 0
                                      << QStringList();
    QTest::newRow("a mail key missing") << QByteArray("[application]\nType=1\n" + MailSection(1, "Password"))
                                        << QStringList() << 1 << QStringList { QStringLiteral("Password") };
    // Family 2 with only [mail_1] present: every key of mail_2 is missing.
    QTest::newRow("family 2 without its mail section") << QByteArray("[application]\nType=2\n" + MailSection(1))
                                                       << QStringList() << 2 << KeysOfSection(QStringLiteral("mail_2"));
    QByteArray utf16("\xff\xfe");
    for (const QChar c : QStringLiteral("[application]\r\nType=1\r\nTipo=1\r\n"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    QTest::newRow("UTF-16 with its mark") << utf16 << QStringList { QStringLiteral("3 unknown_key [application] Tipo") }
                                          << 1 << KeysOfSection(QStringLiteral("mail_1"));
    QTest::newRow("no file") << QByteArray() << QStringList() << 0 << QStringList();
}

void TstDiagnosis::configCheck()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, ignored);
    QFETCH(int, fileFamily);
    QFETCH(QStringList, missingMailKeys);

    QTemporaryDir dir;
    // An empty row leaves the path unwritten, so CheckConfig finds no file.
    const QString path = content.isEmpty() ? dir.filePath(QStringLiteral("config.ini")) : Write(dir, content);
    const ConfigReport report = CheckConfig(path);
    QCOMPARE(report.Path, path);
    QCOMPARE(report.Found, !content.isEmpty());
    QStringList got;
    for (const IgnoredKey &key : report.Ignored) {
        // These names follow the order of IgnoredKey::Reason, since each is indexed by that enum's
        // value.
        static const char *const reasons[]
            = { "unknown_section", "unknown_key", "repeated_key", "repeated_section", "outside_section", "no_equals" };
        got << QStringLiteral("%1 %2 [%3] %4")
                   .arg(key.Line)
                   .arg(QLatin1String(reasons[int(key.Why)]), key.Section, key.Key);
    }
    QCOMPARE(got, ignored);
    QCOMPARE(report.FileFamily, fileFamily);
    // The program's own verdict on the file, word for word.
    Configuration family;
    // The report's error must equal, word for word, the message start-up's ReadFamily gives for
    // the same file.
    QCOMPARE(report.Error, ReadFamily(path, family).Message());
    QCOMPARE(report.MissingMailKeys, missingMailKeys);
    // The mail check runs only when the file gives a family, because LoadMailDefaults reads that
    // family's section.
    if (fileFamily != 0) {
        MailSettings defaults;
        QCOMPARE(report.MailError, LoadMailDefaults(path, qint16(fileFamily), defaults).Message());
    }
}

void TstDiagnosis::keysAreTheOnesTheProgramReads()
{
    // A file of exactly the listed keys starts the program and has nothing ignored; without any
    // one of them it stops: the list is what start-up reads, no more and no less.
    for (const int family : { 1, 2 }) {
        // The complete file for this family has both mail sections, so any key reported as ignored
        // would be a key that start-up does not read.
        QByteArray full = "[application]\nType=" + QByteArray::number(family) + "\n" + MailSection(1) + MailSection(2);
        QTemporaryDir dir;
        const QString path = Write(dir, full);
        QVERIFY(CheckConfig(path).Ignored.isEmpty());
        Configuration settings;
        QVERIFY(!ReadFamily(path, settings).IsError());
        MailSettings defaults;
        QVERIFY(!LoadMailDefaults(path, qint16(family), defaults).IsError());

        // Without [application], start-up cannot read the family.
        QVERIFY(ReadFamily(Write(dir, MailSection(1) + MailSection(2)), settings).IsError());
        const QString section = QStringLiteral("mail_%1").arg(family);
        // Only the section of the family in use loses a key, one key at a time; the other section
        // stays complete, so that key alone is the cause.
        for (const QString &key : KeysOfSection(section)) {
            const QByteArray without = "[application]\nType=" + QByteArray::number(family) + "\n"
                + MailSection(1, family == 1 ? key.toUtf8() : QByteArray())
                + MailSection(2, family == 2 ? key.toUtf8() : QByteArray());
            const QString changed = Write(dir, without);
            // Each key's absence must be a read error for LoadMailDefaults and the only missing
            // key CheckConfig names.
            QVERIFY2(LoadMailDefaults(changed, qint16(family), defaults).kind == ConfigError::Kind::ReadError,
                qPrintable(key));
            QCOMPARE(CheckConfig(changed).MissingMailKeys, QStringList { key });
        }
    }
    // The sections start-up reads are exactly these three, so this list changes if start-up reads
    // another section.
    QCOMPARE(ReadSections(),
        (QStringList { QStringLiteral("application"), QStringLiteral("mail_1"), QStringLiteral("mail_2") }));

    // The example shipped beside the programs reads cleanly.
    const ConfigReport example = CheckConfig(QStringLiteral(LUMISCAN_SOURCE_DIR "/config.ini"));
    QVERIFY(example.Found);
    QCOMPARE(example.Ignored.size(), 0);
    QCOMPARE(example.Error, QString());
}

// Each row names an arrangement and the verdicts it must give, in order, as "level:code".
void TstDiagnosis::verdicts_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char *name, const QStringList &expected) {
        QTest::newRow(name) << QString::fromLatin1(name) << expected;
    };
    row("working", { QStringLiteral("ok:ok") });
    row("no answers", { QStringLiteral("problem:no_answers") });
    row("other family only", { QStringLiteral("problem:other_family") });
    // Answers of the other family beside this family's own draw a note, not a problem.
    row("other family beside this one", { QStringLiteral("note:other_family"), QStringLiteral("ok:ok") });
    row("port taken", { QStringLiteral("problem:port_taken") });
    row("port taken by someone unknown", { QStringLiteral("problem:port_taken") });
    // When this program holds the port, there is nothing to report.
    row("port of this program", { QStringLiteral("ok:ok") });
    row("no address, answers", { QStringLiteral("note:no_address"), QStringLiteral("ok:ok") });
    // With no address and no answers, both are problems.
    row("no address, nothing", { QStringLiteral("problem:no_address"), QStringLiteral("problem:no_answers") });
    row("send refused", { QStringLiteral("problem:send_failed") });
    // Answers from loopback alone are reported as a note alongside ok.
    row("loopback only", { QStringLiteral("note:no_adapter"), QStringLiteral("ok:ok") });
    row("loopback only, nothing sent",
        { QStringLiteral("problem:search_failed"), QStringLiteral("note:adapter_down") });
    row("adapter down, nothing", { QStringLiteral("note:adapter_down"), QStringLiteral("problem:no_answers") });
    // An adapter that is not running draws no note when answers came elsewhere.
    row("adapter down, answers", { QStringLiteral("ok:ok") });
    row("a tunnel", { QStringLiteral("note:vpn"), QStringLiteral("ok:ok") });
    row("strangers on the port", { QStringLiteral("note:not_replies"), QStringLiteral("ok:ok") });
    row("rp_filter strict", { QStringLiteral("note:rp_filter"), QStringLiteral("ok:ok") });
    row("config missing", { QStringLiteral("problem:config_missing"), QStringLiteral("note:family_hint") });
    row("config missing, --family given", { QStringLiteral("note:config_missing"), QStringLiteral("ok:ok") });
    row("config missing, both families answer",
        { QStringLiteral("problem:config_missing"), QStringLiteral("note:family_hint") });
    row("config invalid", { QStringLiteral("problem:config_error"), QStringLiteral("note:family_hint") });
    row("mail key missing", { QStringLiteral("problem:config_mail") });
    row("ignored keys", { QStringLiteral("note:config_ignored"), QStringLiteral("ok:ok") });
    row("window started with another family", { QStringLiteral("note:config_changed"), QStringLiteral("ok:ok") });
    row("--family overrides config.ini", { QStringLiteral("note:family_option"), QStringLiteral("ok:ok") });
    row("Windows, rule missing, nothing",
        { QStringLiteral("problem:no_answers"), QStringLiteral("problem:firewall_rule_missing") });
    row("Windows, rule missing, answers", { QStringLiteral("note:firewall_rule_missing"), QStringLiteral("ok:ok") });
    row("Windows, rule off, nothing",
        { QStringLiteral("problem:no_answers"), QStringLiteral("problem:firewall_rule_disabled") });
    row("Windows, rule unknown, nothing",
        { QStringLiteral("problem:no_answers"), QStringLiteral("note:firewall_unknown") });
    // With every profile off, the missing rule draws no verdict.
    row("Windows, firewall off, rule missing, nothing", { QStringLiteral("problem:no_answers") });
    row("Windows, public network, nothing",
        { QStringLiteral("problem:no_answers"), QStringLiteral("note:network_public") });
    row("Linux, ufw on, nothing", { QStringLiteral("problem:no_answers"), QStringLiteral("problem:local_firewall") });
    // A local firewall with answers arriving gives only ok.
    row("Linux, ufw on, answers", { QStringLiteral("ok:ok") });
}

void TstDiagnosis::verdicts()
{
    QFETCH(QString, arrangement);
    QFETCH(QStringList, expected);
    DiagnosisReport report = Arrangement(arrangement);
    // The verdicts are stored in the report because HasProblems reads them from it.
    report.Verdicts = DiagnosisVerdicts(report);
    QCOMPARE(Codes(report.Verdicts), expected);
    // HasProblems is true exactly when a problem verdict is among them.
    QCOMPARE(report.HasProblems(), expected.join(QLatin1Char(' ')).contains(QLatin1String("problem:")));
    // Every text either ends in a period or contains ": ", as the firewall text does when it ends
    // with a command to type.
    for (const Verdict &verdict : report.Verdicts)
        QVERIFY2(verdict.Text.endsWith(QLatin1Char('.')) || verdict.Text.contains(QLatin1String(": ")),
            qPrintable(verdict.Text));
}

void TstDiagnosis::verdictsSayWhatToDo()
{
    // Returns the text of the first verdict with the code, or an empty string when none has it.
    const auto text = [](const QString &arrangement, const QString &code) {
        const QList<Verdict> verdicts = DiagnosisVerdicts(Arrangement(arrangement));
        for (const Verdict &verdict : verdicts) {
            if (verdict.Code == code)
                return verdict.Text;
        }
        return QString();
    };
    // The commonest mistake, in plain words, with the file and the key to change.
    QCOMPARE(text(QStringLiteral("other family only"), QStringLiteral("other_family")),
        QStringLiteral("Su wlan0 hanno risposto dispositivi della famiglia 2 (2), ma si cercano quelli della "
                       "famiglia 1: \u00e8 l'errore pi\u00f9 comune. Se sono i dispositivi da configurare, scrivere "
                       "Type=2 nella sezione [application] di /home/tecnico/config.ini e riavviare Lumiscan."));
    // With the family given through --family, the advice names the option instead of the file; the
    // other_family verdict comes first.
    DiagnosisReport byOption = Arrangement(QStringLiteral("other family only"));
    byOption.Config.Source = ConfigReport::FamilySource::Option;
    QVERIFY(DiagnosisVerdicts(byOption).constFirst().Text.endsWith(QLatin1String("usare --family 2.")));
    QCOMPARE(text(QStringLiteral("port taken"), QStringLiteral("port_taken")),
        QStringLiteral("La porta UDP 65530 \u00e8 occupata da lumiscan (PID 4242): chiudere quel programma "
                       "(un'altra copia di Lumiscan o di lumiscan-cli?) e ripetere la diagnosi."));
    QCOMPARE(text(QStringLiteral("Windows, rule missing, nothing"), QStringLiteral("firewall_rule_missing")),
        QStringLiteral("La regola del firewall \u00abLumiscan CLI (UDP 65530)\u00bb manca: Windows Firewall scarta "
                       "le risposte dei dispositivi. Reinstallare Lumiscan, oppure in un prompt dei comandi aperto "
                       "come amministratore: netsh advfirewall firewall add rule name=\"Lumiscan CLI (UDP 65530)\" "
                       "dir=in action=allow program=\"C:\\Program Files\\Lumiscan\\lumiscan-cli.exe\" protocol=UDP "
                       "localport=65530 profile=any"));
    // The no_answers text gives the wait from Search in seconds and names the adapter searched.
    QVERIFY(text(QStringLiteral("no answers"), QStringLiteral("no_answers")).contains(QLatin1String("entro 2 s")));
    QVERIFY(text(QStringLiteral("no answers"), QStringLiteral("no_answers")).contains(QLatin1String("(wlan0)")));
    QVERIFY(text(QStringLiteral("ignored keys"), QStringLiteral("config_ignored"))
                .contains(QLatin1String("riga 7, [application] Typ (chiave sconosciuta)")));
    // Milliseconds become seconds with a decimal comma, and whole seconds have no decimals: 500
    // gives "0,5" and 2000 gives "2".
    QCOMPARE(SecondsText(500), QStringLiteral("0,5"));
    QCOMPARE(SecondsText(2000), QStringLiteral("2"));
}

void TstDiagnosis::jsonIsValidAndKeyed()
{
    DiagnosisReport report = Arrangement(QStringLiteral("port taken"));
    // An adapter's name is the operator's to choose on Windows: whatever it holds, the JSON stays valid and exact.
    const QString oddName = QStringLiteral("Rete \"ufficio\"\t\\ \u00e8\x01 \U0001F600 ") + QChar(0xd800);
    // The name holds a quote, a tab, a backslash, a control character, a character outside the
    // basic plane and a lone surrogate; the JSON must still parse and give the same string back.
    Wlan(report).Name = oddName;
    report.Config.Ignored
        = { { QStringLiteral("mail_1"), QStringLiteral("Acount"), 9, IgnoredKey::Reason::UnknownKey } };
    report.Verdicts = DiagnosisVerdicts(report);

    QJsonParseError error;
    // Any parse error leaves error.error different from NoError and fails the comparison below.
    const QJsonDocument document = QJsonDocument::fromJson(DiagnosisJson(report).toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    for (const char *key : { "config", "port", "search", "adapters", "firewall", "verdicts" })
        QVERIFY2(root.contains(QLatin1String(key)), key);

    const QJsonObject port = root.value(QStringLiteral("port")).toObject();
    // The default true means a missing "free" key would also fail the check.
    QCOMPARE(port.value(QStringLiteral("free")).toBool(true), false);
    QCOMPARE(port.value(QStringLiteral("holder")).toObject().value(QStringLiteral("pid")).toInt(), 4242);
    QCOMPARE(port.value(QStringLiteral("holder")).toObject().value(QStringLiteral("program")).toString(),
        QStringLiteral("lumiscan"));

    const QJsonObject config = root.value(QStringLiteral("config")).toObject();
    QCOMPARE(config.value(QStringLiteral("family")).toInt(), 1);
    QCOMPARE(config.value(QStringLiteral("family_source")).toString(), QStringLiteral("config.ini"));
    const QJsonObject ignored = config.value(QStringLiteral("ignored")).toArray().at(0).toObject();
    QCOMPARE(ignored.value(QStringLiteral("key")).toString(), QStringLiteral("Acount"));
    QCOMPARE(ignored.value(QStringLiteral("reason")).toString(), QStringLiteral("unknown_key"));

    const QJsonArray adapters = root.value(QStringLiteral("adapters")).toArray();
    QCOMPARE(adapters.size(), 2);
    const QJsonObject wlan = adapters.at(1).toObject();
    for (const char *key : { "name", "addresses", "searched", "sent", "answers", "other_family" })
        QVERIFY2(wlan.contains(QLatin1String(key)), key);
    QCOMPARE(wlan.value(QStringLiteral("name")).toString(), oddName);
    // Each address is written as the address, a slash and the prefix length from its pair.
    QCOMPARE(wlan.value(QStringLiteral("addresses")).toArray(), QJsonArray { QStringLiteral("10.77.0.1/16") });
    QCOMPARE(
        adapters.at(0).toObject().value(QStringLiteral("not_searched_reason")).toString(), QStringLiteral("loopback"));

    const QJsonArray verdicts = root.value(QStringLiteral("verdicts")).toArray();
    QCOMPARE(verdicts.size(), report.Verdicts.size());
    // The ignored key adds a config_ignored verdict, and port_taken stays last.
    QCOMPARE(verdicts.at(verdicts.size() - 1).toObject().value(QStringLiteral("code")).toString(),
        QStringLiteral("port_taken"));
    QCOMPARE(verdicts.at(verdicts.size() - 1).toObject().value(QStringLiteral("level")).toString(),
        QStringLiteral("problem"));

    // Free: no holder at all.
    DiagnosisReport free = WorkingReport();
    const QJsonObject freePort
        = QJsonDocument::fromJson(DiagnosisJson(free).toUtf8()).object().value(QStringLiteral("port")).toObject();
    QVERIFY(freePort.value(QStringLiteral("free")).toBool());
    // With the port free, the holder is written as null.
    QVERIFY(freePort.value(QStringLiteral("holder")).isNull());
}

void TstDiagnosis::textIsAligned()
{
    // This arrangement has three adapters, lo, wlan0 and eth0, which fill the three table rows
    // checked below.
    DiagnosisReport report = Arrangement(QStringLiteral("send refused"));
    // The name ends in an escape character, which must not reach the text as it is.
    Wlan(report).Name = QStringLiteral("Wi-Fi\x1b[31m");
    report.Verdicts = DiagnosisVerdicts(report);
    const QStringList lines = DiagnosisText(report).split(QLatin1Char('\n'));

    // Every row of the adapters' table has its answers under the header's "Risposte".
    const qsizetype header = lines.indexOf(QStringLiteral("Schede di rete")) + 1;
    QVERIFY(header > 0);
    // A digit at this column with a space before it means each count starts exactly under the
    // header word, not shifted by a longer name.
    const qsizetype column = lines.at(header).indexOf(QLatin1String("Risposte"));
    QVERIFY(column > 0);
    for (qsizetype i = header + 1; i <= header + 3; ++i) {
        const QString line = lines.at(i);
        QVERIFY2(line.size() > column && line.at(column).isDigit() && line.at(column - 1) == QLatin1Char(' '),
            qPrintable(line));
    }
    // The escape character comes out as "?", and wlan0 is the second row.
    QVERIFY2(lines.at(header + 2).startsWith(QLatin1String("  Wi-Fi?[31m")), qPrintable(lines.at(header + 2)));
    QVERIFY(lines.at(header + 3).contains(QLatin1String("non partita: Network is unreachable")));
    // Labels and values in two columns.
    QVERIFY(lines.contains(QStringLiteral("  Famiglia in uso  1, da config.ini")));
    QVERIFY(lines.contains(QStringLiteral("  File             /home/tecnico/config.ini")));
    // The verdicts close it.
    const qsizetype verdicts = lines.indexOf(QStringLiteral("Esito"));
    QVERIFY(verdicts > header);
    // The first verdict after the heading is the problem of eth0's failed send.
    QVERIFY2(lines.at(verdicts + 1).startsWith(QStringLiteral("  PROBLEMA: La ricerca non \u00e8 partita da eth0")),
        qPrintable(lines.mid(verdicts).join(QLatin1Char('\n'))));
}

// Each row gives netsh's output and exit code, with the expected presence and enabled state as the
// int values of FirewallRule::State.
void TstDiagnosis::netshRule_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("enabled");

    // Builds one rule block as netsh prints it: the name field, a dashed line, the enabled field
    // with its value, and Direction, with labels in the row's language.
    const auto rule = [](const char *name, const char *enabled, const char *yes) {
        return QStringLiteral("\r\n%1:                            Lumiscan CLI (UDP 65530)\r\n"
                              "----------------------------------------------------------------------\r\n"
                              "%2:                              %3\r\nDirection:                            In\r\n")
            .arg(QString::fromUtf8(name), QString::fromUtf8(enabled), QString::fromUtf8(yes));
    };
    const int unknown = int(FirewallRule::State::Unknown);
    const int yes = int(FirewallRule::State::Yes);
    const int no = int(FirewallRule::State::No);
    QTest::newRow("English, on") << rule("Rule Name", "Enabled", "Yes") + QStringLiteral("Ok.\r\n") << 0 << yes << yes;
    QTest::newRow("Italian, off") << rule("Nome regola", "Abilitata", "No") << 0 << yes << no;
    QTest::newRow("Italian, on") << rule("Nome regola", "Abilitata", "S\u00ec") << 0 << yes << yes;
    // Two rules with one name, the first off and the second on: enabled is Yes when any of them is
    // on.
    QTest::newRow("two of one name, one on")
        << rule("Rule Name", "Enabled", "No") + rule("Rule Name", "Enabled", "Yes") << 0 << yes << yes;
    // The rule's name line is found, so it is present, but the enabled value is in no known
    // language, so enabled stays unknown.
    QTest::newRow("a language not known") << rule("Regelname", "Aktiviert", "Vielleicht") << 0 << yes << unknown;
    // Exit code 1 with the no-match text means the rule is absent; enabled cannot be known.
    QTest::newRow("missing") << QStringLiteral("\r\nNo rules match the specified criteria.\r\n") << 1 << no << unknown;
    // Empty output with exit code 0 tells nothing either way.
    QTest::newRow("Wine's stub: nothing said") << QString() << 0 << unknown << unknown;
    // Only a rule with a different name is listed; the name must match whole, so nothing is known.
    QTest::newRow("another rule's name only")
        << rule("Rule Name", "Enabled", "Yes").replace(QStringLiteral("Lumiscan CLI"), QStringLiteral("Lumiscan")) << 0
        << unknown << unknown;
}

void TstDiagnosis::netshRule()
{
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(int, present);
    QFETCH(int, enabled);
    // The presence, enabled and detail fields start out empty, and ReadShowRule fills them.
    FirewallRule rule { FirewallRuleNames::Cli, true, {}, {}, {} };
    WindowsFirewallText::ReadShowRule(output, exitCode, rule);
    QCOMPARE(int(rule.Present), present);
    QCOMPARE(int(rule.Enabled), enabled);
    // Detail explains only an undetermined result: it is empty when the rule is known to be
    // missing or its enabled state was read.
    QCOMPARE(
        rule.Detail.isEmpty(), present == int(FirewallRule::State::No) || enabled != int(FirewallRule::State::Unknown));
    // The name, spaces included, is one list item after "name=" with no quotes of its own.
    QCOMPARE(WindowsFirewallText::ShowRuleArguments(FirewallRuleNames::Cli),
        (QStringList { QStringLiteral("advfirewall"), QStringLiteral("firewall"), QStringLiteral("show"),
            QStringLiteral("rule"), QStringLiteral("name=Lumiscan CLI (UDP 65530)") }));
}

void TstDiagnosis::powerShellProfiles()
{
    // Lines are "profile|index|category|name" or "firewall|profile|enabled"; any other line, such
    // as the warning, is skipped.
    const WindowsFirewallText::Profiles profiles = WindowsFirewallText::ReadProfiles(
        QStringLiteral("profile|12|Public|Ethernet 2\r\nprofile|7|Private|Wi-Fi | casa\r\nprofile|x|Public|\r\n"
                       "WARNING: something\r\nfirewall|Domain|True\r\nfirewall|Public|False\r\n"));
    QCOMPARE(profiles.ByIndex.value(12), QStringLiteral("Public"));
    QCOMPARE(profiles.ByIndex.value(7), QStringLiteral("Private"));
    // The line whose index is "x" is not a number, so ByIndex holds only two entries.
    QCOMPARE(profiles.ByIndex.size(), 2);
    // The name is everything after the third "|", so a name that itself contains " | " is kept
    // whole.
    QCOMPARE(profiles.ByName.value(QStringLiteral("Wi-Fi | casa")), QStringLiteral("Private"));
    // The firewall lines are kept in their order, with True and False read as booleans.
    QCOMPARE(profiles.Firewall,
        (QList<QPair<QString, bool>> { { QStringLiteral("Domain"), true }, { QStringLiteral("Public"), false } }));
    // The profiles come from a script that queries Get-NetConnectionProfile.
    QVERIFY(WindowsFirewallText::ProfilesScript().contains(QLatin1String("Get-NetConnectionProfile")));
}

// Fails when the rule names in the installer script and the names the diagnosis looks for drift
// apart.
void TstDiagnosis::installerRuleNames()
{
    // The rules the diagnosis looks for are the ones the installer adds.
    QFile script(QStringLiteral(LUMISCAN_SOURCE_DIR "/packaging/windows/lumiscan.nsi"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    // The port is read from its own define and then put in place of ${TOOL_PORT} in each name.
    const QString port = QRegularExpression(QStringLiteral("!define TOOL_PORT (\\d+)")).match(text).captured(1);
    // Finds the quoted value of the named define; a define that is missing gives an empty string,
    // which then fails the comparison.
    const auto defined = [&](const char *name) {
        return QRegularExpression(QStringLiteral("!define %1 \"([^\"]*)\"").arg(QLatin1String(name)))
            .match(text)
            .captured(1)
            .replace(QStringLiteral("${TOOL_PORT}"), port);
    };
    QCOMPARE(defined("RULE_GUI"), FirewallRuleNames::Window);
    QCOMPARE(defined("RULE_CLI"), FirewallRuleNames::Cli);
}

// QTEST_APPLESS_MAIN runs these tests without creating any application object.
QTEST_APPLESS_MAIN(TstDiagnosis)
#include "tst_diagnosis.moc"
