/*
 * Tests the diagnosis engine against a FakeLink that records what is sent and lets the test
 * deliver datagrams to chosen adapter indexes. Each test builds a config file with ConfigFixture,
 * sets Options and starts the engine through Run. Run delivers the test's datagrams while the wait
 * is still open, then pumps the event loop until Finished hands over a DiagnosisReport. The
 * report's port, search, config and per-adapter counts are then checked. One case uses TestLan to
 * set up two named adapters so that a send can fail on one of them.
 */
#include "ConfigFixture.h"
#include "FakeLink.h"
#include "TestLan.h"
#include "diagnosis/NetworkDiagnosis.h"
#include "protocol/Protocol.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>
#include <optional>

// The engine against a fake link: it sends the search and nothing else, returns at once, counts
// what arrives per adapter for the length of the wait, and reports the port, the family and the
// adapters as they are.
class TstNetworkDiagnosis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void searchesOnceAndCountsWhileItWaits();
    void familyInForce_data();
    void familyInForce();
    void portTakenNamesItsHolder();
    void theWindowsSearchOwnsThePort();
    void adapterThatRefusedTheSearch();
};

namespace {

// The window's link after a search that left: its error cleared, as UdpLink clears it.
class SentLink : public FakeLink
{
public:
    QString ErrorString() const override { return QString(); }
};

QString IAm(int family, int device)
{
    return QStringLiteral("[:]%1I AM%10.20.30.40.0.%2,10.0.0.%2,3.2,1.7,Dispositivo %2[#]")
        .arg(Protocol::FamilyPrefixFor(family))
        .arg(device);
}

// Starts the diagnosis and returns its report, or nullopt if none came within 10 seconds.
// meanwhile runs after Start() has returned, while the engine is still waiting, so what it
// delivers falls inside the counting window.
std::optional<DiagnosisReport> Run(NetworkDiagnosis &diagnosis, const std::function<void()> &meanwhile = {})
{
    // The lambda captures report by reference, so the connection must not outlive this call; each
    // test makes a fresh NetworkDiagnosis.
    std::optional<DiagnosisReport> report;
    QObject::connect(
        &diagnosis, &NetworkDiagnosis::Finished, [&report](const DiagnosisReport &finished) { report = finished; });
    diagnosis.Start();
    // Nothing is decided inside Start(): the report comes through the event loop.
    if (report)
        return std::nullopt;
    if (meanwhile)
        meanwhile();
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms so queued signals and timers can run, giving up after 10 seconds.
    while (!report && clock.elapsed() < 10000)
        QTest::qWait(10);
    return report;
}

// The loopback adapter's index, whatever the system calls it ("lo" here, another name under Wine).
int LoopbackIndex()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            return interface.index();
    }
    // No loopback adapter gives 0, and the Adapter lookups that follow then find nothing.
    return 0;
}

// Finds an adapter's entry by system index, or returns nullptr if the report does not list it.
const AdapterReport *Adapter(const DiagnosisReport &report, int index)
{
    for (const AdapterReport &adapter : report.Adapters) {
        if (adapter.Index == index)
            return &adapter;
    }
    return nullptr;
}

} // namespace

void TstNetworkDiagnosis::initTestCase()
{
    // DiagnosisReport travels through QSignalSpy, which needs the type registered with the
    // meta-type system.
    qRegisterMetaType<DiagnosisReport>();
}

void TstNetworkDiagnosis::searchesOnceAndCountsWhileItWaits()
{
    ConfigFixture config(1);
    FakeLink link;
    NetworkDiagnosis::Options options;
    options.ConfigPath = config.Path();
    options.WaitMs = 300;
    NetworkDiagnosis diagnosis(link, options);
    QSignalSpy finished(&diagnosis, &NetworkDiagnosis::Finished);

    const int loopback = LoopbackIndex();
    const std::optional<DiagnosisReport> report = Run(diagnosis, [&] {
        QCOMPARE(link.sent, QStringList { Protocol::WhoAreYouRequest() });
        QCOMPARE(link.destination, QLatin1String(Protocol::BroadcastAddress));
        // One datagram holding two family-1 answers counts as one datagram, two answers and two
        // devices.
        link.Deliver(IAm(1, 1) + IAm(1, 2), loopback);
        link.Deliver(IAm(2, 3), loopback);
        link.Deliver(QStringLiteral("rumore"), loopback);
        // Index 999 is not on the report's adapter list, so this answer lands in
        // UnattributedAnswers and not on loopback.
        link.Deliver(IAm(1, 4), 999); // an adapter the system no longer lists
    });
    QVERIFY(report);
    // Late: the wait is over.
    link.Deliver(IAm(1, 5), loopback);
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(link.sent.size(), 1);
    QCOMPARE(link.bindCalls, 1);

    QVERIFY(report->Port.Free);
    QVERIFY(!report->Port.ThisProgram);
    QVERIFY(report->Search.Attempted);
    QVERIFY(report->Search.Sent);
    QCOMPARE(report->Search.WaitMs, 300);
    const AdapterReport *lo = Adapter(*report, loopback);
    QVERIFY(lo);
    QVERIFY(lo->Loopback);
    QVERIFY(!lo->Searched);
    QCOMPARE(lo->SkipReason, AdapterReport::Skip::Loopback);
    // Worked count: three datagrams reached loopback. The first gave 2 answers and 2 devices, the
    // second 1 other-family answer, the third 1 non-reply. TotalAnswers is 3, the 2 loopback
    // answers plus 1 unattributed.
    QCOMPARE(lo->Datagrams, 3);
    QCOMPARE(lo->Answers, 2);
    QCOMPARE(lo->Devices, 2);
    QCOMPARE(lo->OtherFamily, 1);
    QCOMPARE(lo->NotReplies, 1);
    QCOMPARE(report->UnattributedAnswers, 1);
    QCOMPARE(report->TotalAnswers(), 3);
    QVERIFY(!report->Verdicts.isEmpty());
    QVERIFY(!report->HasProblems());
}

void TstNetworkDiagnosis::familyInForce_data()
{
    QTest::addColumn<int>("fileFamily"); // 0: no config.ini
    QTest::addColumn<int>("given"); // the caller's family, 0 for none
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("source");
    // With a family in force, the other device's answer counts under OtherFamily instead of
    // Answers.
    QTest::addColumn<int>("answers"); // of one family-1 and one family-2 device
    QTest::addColumn<int>("otherFamily");

    const int none = int(ConfigReport::FamilySource::None);
    const int file = int(ConfigReport::FamilySource::ConfigFile);
    const int option = int(ConfigReport::FamilySource::Option);
    QTest::newRow("config.ini's") << 2 << 0 << 2 << file << 1 << 1;
    QTest::newRow("--family over config.ini's") << 2 << 1 << 1 << option << 1 << 1;
    QTest::newRow("no config.ini, --family") << 0 << 2 << 2 << option << 1 << 1;
    // With no family from file or option, both devices are answers and nothing counts as other
    // family.
    QTest::newRow("none at all: both families count") << 0 << 0 << 0 << none << 2 << 0;
}

void TstNetworkDiagnosis::familyInForce()
{
    QFETCH(int, fileFamily);
    QFETCH(int, given);
    QFETCH(int, family);
    QFETCH(int, source);
    QFETCH(int, answers);
    QFETCH(int, otherFamily);

    // The fixture always needs a family. For the "no config.ini" rows the path gets a suffix so
    // that no file is found there.
    ConfigFixture config(fileFamily == 0 ? 1 : fileFamily);
    const QString path = fileFamily == 0 ? config.Path() + QStringLiteral(".missing") : config.Path();
    FakeLink link;
    NetworkDiagnosis::Options options;
    options.ConfigPath = path;
    options.Family = given;
    // Source is always Option, but the rows expect ConfigFile or None when given is 0. The
    // report's source follows where the family actually came from.
    options.Source = ConfigReport::FamilySource::Option;
    options.WaitMs = 100;
    NetworkDiagnosis diagnosis(link, options);
    const int loopback = LoopbackIndex();
    const std::optional<DiagnosisReport> report
        = Run(diagnosis, [&] { link.Deliver(IAm(1, 1) + IAm(2, 2), loopback); });
    QVERIFY(report);
    QVERIFY(Adapter(*report, loopback));
    QCOMPARE(report->Config.Found, fileFamily != 0);
    QCOMPARE(report->Config.FileFamily, fileFamily);
    QCOMPARE(report->Config.Family, family);
    QCOMPARE(int(report->Config.Source), source);
    QCOMPARE(Adapter(*report, loopback)->Answers, answers);
    QCOMPARE(Adapter(*report, loopback)->OtherFamily, otherFamily);
    // The per-family tallies stay at one each whatever family is in force.
    QCOMPARE(Adapter(*report, loopback)->Family1Answers, 1);
    QCOMPARE(Adapter(*report, loopback)->Family2Answers, 1);
}

void TstNetworkDiagnosis::portTakenNamesItsHolder()
{
    // Another program's socket, played by this test: the system names it.
    QUdpSocket other;
    // This process holds the port, so the holder the system names must be this test's own pid and
    // program.
    QVERIFY(other.bind(QHostAddress::AnyIPv4, Protocol::ToolPort));
    ConfigFixture config(1);
    FakeLink link;
    // The fake link's bind fails. Its error text is what the report must carry in Port.Error.
    link.failBind = true;
    NetworkDiagnosis::Options options;
    options.ConfigPath = config.Path();
    NetworkDiagnosis diagnosis(link, options);
    QElapsedTimer clock;
    clock.start();
    const std::optional<DiagnosisReport> report = Run(diagnosis);
    QVERIFY(report);
    // Nothing to wait for without the port.
    QVERIFY2(clock.elapsed() < options.WaitMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(link.sent.isEmpty());
    QVERIFY(!report->Port.Free);
    QVERIFY(!report->Port.ThisProgram);
    QCOMPARE(report->Port.Number, Protocol::ToolPort);
    QCOMPARE(report->Port.Error, QStringLiteral("errore simulato"));
    QVERIFY(!report->Search.Attempted);
    QVERIFY(report->Port.Holder.Found);
    QCOMPARE(report->Port.Holder.Pid, QCoreApplication::applicationPid());
    QCOMPARE(report->Port.Holder.Program, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QCOMPARE(report->Verdicts.constLast().Code, QStringLiteral("port_taken"));

    // Nobody at all: the system lists no socket there, and says so.
    other.close();
    NetworkDiagnosis again(link, options);
    const std::optional<DiagnosisReport> none = Run(again);
    QVERIFY(none);
    QVERIFY(!none->Port.Holder.Found);
    QVERIFY(!none->Port.Holder.Note.isEmpty());
}

void TstNetworkDiagnosis::theWindowsSearchOwnsThePort()
{
    ConfigFixture config(1);
    SentLink link;
    NetworkDiagnosis::Options options;
    options.ConfigPath = config.Path();
    options.Family = 1;
    options.Source = ConfigReport::FamilySource::Running;
    options.WaitMs = 100;
    NetworkDiagnosis diagnosis(link, options);
    int searches = 0;
    // SetSearch swaps the engine's own send for the window's search. The engine only observes the
    // bind and the send that the callback makes.
    diagnosis.SetSearch([&] {
        ++searches;
        link.Bind();
        link.Send(QStringLiteral("the window's own search"));
    });
    const std::optional<DiagnosisReport> report = Run(diagnosis);
    QVERIFY(report);
    QCOMPARE(searches, 1);
    // The diagnosis sent nothing of its own.
    QCOMPARE(link.sent, QStringList { QStringLiteral("the window's own search") });
    QVERIFY(report->Port.ThisProgram);
    QVERIFY(!report->Port.Free);
    QCOMPARE(report->Port.Holder.Pid, QCoreApplication::applicationPid());
    QVERIFY(report->Search.Sent);
    QCOMPARE(report->Config.Source, ConfigReport::FamilySource::Running);

    // A search that could not bind: the port is someone else's.
    FakeLink closed;
    NetworkDiagnosis refused(closed, options);
    refused.SetSearch([&] { closed.Bind(); });
    // Set after SetSearch but before Run, so the bind inside the callback fails. The port then
    // counts as someone else's and no search is recorded.
    closed.failBind = true;
    const std::optional<DiagnosisReport> taken = Run(refused);
    QVERIFY(taken);
    QVERIFY(!taken->Port.Free);
    QVERIFY(!taken->Port.ThisProgram);
    QVERIFY(!taken->Search.Attempted);
}

void TstNetworkDiagnosis::adapterThatRefusedTheSearch()
{
    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("eth0"), { QStringLiteral("--devices"), QStringLiteral("1") });
    ADD_SEGMENT(lan, QStringLiteral("eth1"), { QStringLiteral("--devices"), QStringLiteral("1") });
    ConfigFixture config(1);
    FakeLink link;
    const int eth0 = TestLan::InterfaceIndex(QStringLiteral("eth0"));
    const int eth1 = TestLan::InterfaceIndex(QStringLiteral("eth1"));
    // The link reports a scoped search, and the failure map makes the send on eth0 fail with the
    // given text.
    link.scope = SearchScope { true, { eth1 } };
    link.failures = { { QStringLiteral("eth0"), QStringLiteral("Network is unreachable") } };
    NetworkDiagnosis::Options options;
    options.ConfigPath = config.Path();
    options.WaitMs = 100;
    NetworkDiagnosis diagnosis(link, options);
    const std::optional<DiagnosisReport> report = Run(diagnosis);
    QVERIFY(report);
    QVERIFY(report->Search.Scoped);
    QVERIFY(Adapter(*report, eth0) && Adapter(*report, eth1));
    // eth0 was meant to be searched but the send failed there, so Searched holds while Sent does
    // not.
    QVERIFY(Adapter(*report, eth0)->Searched);
    QVERIFY(!Adapter(*report, eth0)->Sent);
    QCOMPARE(Adapter(*report, eth0)->SendError, QStringLiteral("Network is unreachable"));
    QVERIFY(Adapter(*report, eth1)->Sent);
    QCOMPARE(Adapter(*report, eth1)->Addresses.size(), 1);
    // The TestLan segment gives eth1 one address with a 16-bit prefix.
    QCOMPARE(Adapter(*report, eth1)->Addresses.constFirst().PrefixLength, 16);
    bool refused = false;
    // Scans every verdict: it is enough that one send_failed verdict names eth0.
    for (const Verdict &verdict : report->Verdicts)
        refused
            = refused || (verdict.Code == QLatin1String("send_failed") && verdict.Text.contains(QLatin1String("eth0")));
    QVERIFY(refused);
}

QTEST_GUILESS_MAIN(TstNetworkDiagnosis)
#include "tst_networkdiagnosis.moc"
