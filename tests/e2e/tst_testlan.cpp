// The test LAN that multi-adapter paths are tested on: segments behind adapters (scripts/lan-segment,
// tests/support/TestLan.h), each with its own devsim, this namespace routed like a laptop. Real
// sockets, inside the test's isolated network.

#include "TestLan.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Runs a command inside a segment: adapter name, index, then the command. Exit 77 makes the test
// skip, 2 means bad arguments, 3 a refusal outside the isolated network, and 143 a TERM.
const QString LanSegment = QStringLiteral(LUMISCAN_SOURCE_DIR "/scripts/lan-segment");
// Prints the adapters the tool would search, comma-separated, or "none".
const QString LanAdapters = QStringLiteral(LUMISCAN_SOURCE_DIR "/scripts/lan-adapters");
const QByteArray WhoAreYou = QByteArrayLiteral("[:]LUMS|?WHORU[#]");
constexpr quint16 ToolPort = 65530;
constexpr quint16 DevicePort = 65531;
// How long to wait before concluding that nothing more will arrive.
constexpr int SettleMs = 300;

QString Mac(int number)
{
    return QStringLiteral("10.20.30.40.0.%1").arg(number);
}

// The MAC in an "I AM%" reply.
QString MacOf(const QNetworkDatagram &reply)
{
    // The text after the first '%' up to the next ','; "X%A,B" gives "A".
    const QString text = QString::fromLatin1(reply.data());
    return text.section(QLatin1Char('%'), 1).section(QLatin1Char(','), 0, 0);
}

// The datagrams that arrive within timeoutMs, once `count` have or the time is up.
QList<QNetworkDatagram> Collect(QUdpSocket &socket, int count, int timeoutMs = 5000)
{
    // Polls in 50 ms steps and drains every pending datagram each time, so it may return more than
    // count, or fewer when timeoutMs runs out; callers compare the size themselves.
    QList<QNetworkDatagram> datagrams;
    QElapsedTimer clock;
    clock.start();
    while (datagrams.size() < count && clock.elapsed() < timeoutMs) {
        if (!socket.hasPendingDatagrams())
            socket.waitForReadyRead(50);
        while (socket.hasPendingDatagrams())
            datagrams << socket.receiveDatagram();
    }
    return datagrams;
}

QByteArray Routes()
{
    QByteArray routes;
    // With -o, each route is on one line, so whole-route substrings can be searched.
    TestLan::RunIp({ QStringLiteral("-o"), QStringLiteral("route"), QStringLiteral("show") }, &routes);
    return routes;
}

QString OwnNetworkNamespace()
{
    // The link reads as "net:[N]", and its file name is that string; the result is empty when the
    // link cannot be read.
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/net"));
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

bool Exists(const QString &adapter)
{
    return QNetworkInterface::interfaceFromName(adapter).isValid();
}

} // namespace

class TestTestLan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachAdapterReachesOnlyItsSegment();
    void unscopedBroadcastTakesTheDefaultRoute();
    void adapterDownUpAndDeleted();
    void segmentGoesWithItsCommand();
    void refusesOutsideTheIsolatedNetwork_data();
    void refusesOutsideTheIsolatedNetwork();
    void devsimRefusesBesideTheAdapters();
    void adaptersTheToolWillSearch();
};

// A broadcast scoped to one adapter by its interface index must reach only that adapter's segment.
// Replies must come back on the same index from that segment's MACs, and the simulator must log
// the adapter's own address with ToolPort as the sender.
void TestTestLan::eachAdapterReachesOnlyItsSegment()
{
    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("wlan0"), { QStringLiteral("--devices"), QStringLiteral("2") }, true);
    ADD_SEGMENT(lan, QStringLiteral("eth0"),
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--first"), QStringLiteral("3") });
    QUdpSocket tool;
    QVERIFY(tool.bind(QHostAddress::AnyIPv4, ToolPort));

    const QMap<QString, QStringList> macs { { QStringLiteral("wlan0"), { Mac(1), Mac(2) } },
        { QStringLiteral("eth0"), { Mac(3), Mac(4) } } };
    for (const QString &adapter : { QStringLiteral("wlan0"), QStringLiteral("eth0") }) {
        const QString other = adapter == QLatin1String("wlan0") ? QStringLiteral("eth0") : QStringLiteral("wlan0");
        // Counted before sending, so the later comparison covers only this round.
        const qsizetype otherHeard = lan.Received(other).size();
        const int index = TestLan::InterfaceIndex(adapter);
        QVERIFY(index > 0);

        QNetworkDatagram request(WhoAreYou, QHostAddress::Broadcast, DevicePort);
        request.setInterfaceIndex(uint(index));
        QCOMPARE(tool.writeDatagram(request), qint64(WhoAreYou.size()));

        const QList<QNetworkDatagram> replies = Collect(tool, 2);
        QCOMPARE(replies.size(), 2);
        QStringList answered;
        for (const QNetworkDatagram &reply : replies) {
            QCOMPARE(reply.interfaceIndex(), uint(index));
            answered << MacOf(reply);
        }
        // Sorted because the devices answer in no fixed order; with single-digit numbers the
        // string order matches the map's lists.
        answered.sort();
        QCOMPARE(answered, macs.value(adapter));
        QVERIFY(!lan.Received(adapter).isEmpty());
        QCOMPARE(lan.Received(adapter).constLast(), QString::fromLatin1(WhoAreYou));
        // It left with the adapter's own address.
        const QStringList log = lan.Log(adapter);
        // Searched from the end to find the simulator's most recent receipt.
        const auto heard = std::find_if(log.crbegin(), log.crend(),
            [](const QString &line) { return line.startsWith(QLatin1String("devsim: recv ")); });
        QVERIFY(heard != log.crend());
        QVERIFY2(heard->startsWith(
                     QStringLiteral("devsim: recv %1:%2 ").arg(lan.AdapterAddress(adapter).toString()).arg(ToolPort)),
            qPrintable(*heard));

        QTest::qWait(SettleMs);
        QCOMPARE(lan.Received(other).size(), otherHeard);
        QVERIFY(!tool.hasPendingDatagrams());
    }
}

// Without an interface index the broadcast follows the default route out of wlan0, so only wlan0's
// two devices answer and eth0's segment hears nothing.
void TestTestLan::unscopedBroadcastTakesTheDefaultRoute()
{
    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("wlan0"), { QStringLiteral("--devices"), QStringLiteral("2") }, true);
    ADD_SEGMENT(lan, QStringLiteral("eth0"),
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--first"), QStringLiteral("3") });
    // As on a laptop: the default route goes out of the first adapter, and nothing keeps the
    // broadcast address on loopback any longer.
    QVERIFY2(Routes().contains("default via 10.77.0.2 dev wlan0"), Routes());
    QVERIFY2(!Routes().contains("255.255.255.255 dev lo"), Routes());

    QUdpSocket tool;
    QVERIFY(tool.bind(QHostAddress::AnyIPv4, ToolPort));
    QCOMPARE(tool.writeDatagram(WhoAreYou, QHostAddress::Broadcast, DevicePort), qint64(WhoAreYou.size()));

    const QList<QNetworkDatagram> replies = Collect(tool, 2);
    QCOMPARE(replies.size(), 2);
    for (const QNetworkDatagram &reply : replies)
        QCOMPARE(reply.interfaceIndex(), uint(TestLan::InterfaceIndex(QStringLiteral("wlan0"))));
    QCOMPARE(lan.Received(QStringLiteral("wlan0")), QStringList { QString::fromLatin1(WhoAreYou) });
    // The devices behind eth0 never hear it: only a search made on every adapter finds them.
    QTest::qWait(SettleMs);
    QVERIFY(lan.Received(QStringLiteral("eth0")).isEmpty());
    QVERIFY(!tool.hasPendingDatagrams());
}

void TestTestLan::adapterDownUpAndDeleted()
{
    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("wlan0"), { QStringLiteral("--devices"), QStringLiteral("1") }, true);
    ADD_SEGMENT(lan, QStringLiteral("eth0"),
        { QStringLiteral("--devices"), QStringLiteral("1"), QStringLiteral("--first"), QStringLiteral("2") });
    // Read afresh at each call, since flags change as the link goes down and up.
    const auto flags = [](const QString &adapter) { return QNetworkInterface::interfaceFromName(adapter).flags(); };
    // Waited for with QTRY because a link reports running only some time after it is set up.
    QTRY_VERIFY(flags(QStringLiteral("eth0")).testFlag(QNetworkInterface::IsRunning));
    QVERIFY(flags(QStringLiteral("eth0")).testFlag(QNetworkInterface::CanBroadcast));

    QVERIFY(lan.SetLinkUp(QStringLiteral("eth0"), false));
    QVERIFY(!flags(QStringLiteral("eth0")).testFlag(QNetworkInterface::IsUp));
    QVERIFY(flags(QStringLiteral("wlan0")).testFlag(QNetworkInterface::IsUp));

    QVERIFY(lan.SetLinkUp(QStringLiteral("eth0"), true));
    QTRY_VERIFY(flags(QStringLiteral("eth0")).testFlag(QNetworkInterface::IsRunning));
    // Its address comes back with it: a scoped search reaches the segment again.
    QUdpSocket tool;
    QVERIFY(tool.bind(QHostAddress::AnyIPv4, ToolPort));
    QNetworkDatagram request(WhoAreYou, QHostAddress::Broadcast, DevicePort);
    request.setInterfaceIndex(uint(TestLan::InterfaceIndex(QStringLiteral("eth0"))));
    QCOMPARE(tool.writeDatagram(request), qint64(WhoAreYou.size()));
    const QList<QNetworkDatagram> replies = Collect(tool, 1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(MacOf(replies.constFirst()), Mac(2));

    // Once deleted, the adapter is gone and InterfaceIndex returns 0, while wlan0 stays.
    QVERIFY(lan.DeleteAdapter(QStringLiteral("eth0")));
    QVERIFY(!Exists(QStringLiteral("eth0")));
    QCOMPARE(TestLan::InterfaceIndex(QStringLiteral("eth0")), 0);
    QVERIFY(Exists(QStringLiteral("wlan0")));
}

void TestTestLan::segmentGoesWithItsCommand()
{
    // The command runs inside the segment, with the segment's end and its address.
    QProcess segment;
    segment.start(LanSegment,
        { QStringLiteral("eth0"), QStringLiteral("5"), QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("ip -o -4 addr show dev lumseg5 | grep -q 10.81.0.2/16 && ! ip link show eth0 && exit 7") });
    QVERIFY(segment.waitForFinished(15000));
    // 77 means the machine cannot build segments; the script's own reason is used as the skip
    // text.
    if (segment.exitCode() == 77)
        QSKIP(segment.readAllStandardError().trimmed().constData());
    QCOMPARE(segment.exitCode(), 7);
    QVERIFY(!Exists(QStringLiteral("eth0")));

    // Stopped by TERM, with the default route: the loopback route of the broadcast address comes back.
    QVERIFY(Routes().contains("255.255.255.255 dev lo"));
    // A segment that outlives the checks, set with the default route through wlan0.
    segment.start(LanSegment,
        { QStringLiteral("--default-route"), QStringLiteral("wlan0"), QStringLiteral("6"), QStringLiteral("sleep"),
            QStringLiteral("60") });
    const auto routedLikeALaptop = [] {
        const QByteArray routes = Routes();
        return routes.contains("default via 10.82.0.2 dev wlan0") && !routes.contains("255.255.255.255 dev lo");
    };
    // The second alternative ends the wait early when the script quits, so the next check reports
    // its routes and error output at once instead of after the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(routedLikeALaptop() || segment.state() == QProcess::NotRunning, 10000);
    QVERIFY2(routedLikeALaptop(), Routes() + segment.readAllStandardError());
    segment.terminate();
    QVERIFY(segment.waitForFinished(15000));
    // 143 is the exit status of a process ended by TERM.
    QCOMPARE(segment.exitCode(), 143);
    QVERIFY(!Exists(QStringLiteral("wlan0")));
    QVERIFY2(Routes().contains("255.255.255.255 dev lo"), Routes());
    QVERIFY2(!Routes().contains("default"), Routes());
}

// Rows expecting 3 are refused by the isolation checks. The others pass "net:[1]" as a host
// namespace other than this one, so they get past those checks, and their arguments are refused
// with 2.
void TestTestLan::refusesOutsideTheIsolatedNetwork_data()
{
    QTest::addColumn<QString>("isolated");
    QTest::addColumn<QString>("hostNamespace");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    const QString here = OwnNetworkNamespace();
    const QStringList good { QStringLiteral("eth0"), QStringLiteral("1"), QStringLiteral("true") };
    QTest::newRow("not marked isolated") << QString() << QStringLiteral("net:[1]") << good << 3;
    QTest::newRow("host namespace unknown") << QStringLiteral("1") << QString() << good << 3;
    QTest::newRow("in the host namespace") << QStringLiteral("1") << here << good << 3;
    // Names the segment ends use and loopback's name are refused as adapter names, as are indexes
    // 0 and 100 and a missing command.
    QTest::newRow("segment end's name") << QStringLiteral("1") << QStringLiteral("net:[1]")
                                        << QStringList { QStringLiteral("lumseg2"), QStringLiteral("1"),
                                               QStringLiteral("true") }
                                        << 2;
    QTest::newRow("loopback's name") << QStringLiteral("1") << QStringLiteral("net:[1]")
                                     << QStringList { QStringLiteral("lo"), QStringLiteral("1"),
                                            QStringLiteral("true") }
                                     << 2;
    QTest::newRow("index 0") << QStringLiteral("1") << QStringLiteral("net:[1]")
                             << QStringList { QStringLiteral("eth0"), QStringLiteral("0"), QStringLiteral("true") }
                             << 2;
    QTest::newRow("index 100") << QStringLiteral("1") << QStringLiteral("net:[1]")
                               << QStringList { QStringLiteral("eth0"), QStringLiteral("100"), QStringLiteral("true") }
                               << 2;
    QTest::newRow("no command") << QStringLiteral("1") << QStringLiteral("net:[1]")
                                << QStringList { QStringLiteral("eth0"), QStringLiteral("1") } << 2;
}

void TestTestLan::refusesOutsideTheIsolatedNetwork()
{
    QFETCH(QString, isolated);
    QFETCH(QString, hostNamespace);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    // The "in the host namespace" row needs a non-empty name; an empty one would make it the same
    // as the "unknown" row.
    QVERIFY(!OwnNetworkNamespace().isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both removed first, so each row runs with exactly the variables it sets and nothing
    // inherited from the runner.
    environment.remove(QStringLiteral("LUMISCAN_ISOLATED"));
    environment.remove(QStringLiteral("LUMISCAN_HOST_NETNS"));
    if (!isolated.isEmpty())
        environment.insert(QStringLiteral("LUMISCAN_ISOLATED"), isolated);
    if (!hostNamespace.isEmpty())
        environment.insert(QStringLiteral("LUMISCAN_HOST_NETNS"), hostNamespace);
    QProcess segment;
    segment.setProcessEnvironment(environment);
    segment.start(LanSegment, arguments);
    QVERIFY(segment.waitForFinished(10000));
    QCOMPARE(segment.exitCode(), exitCode);
    // Nothing was made.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    QCOMPARE(interfaces.size(), 1);
    QVERIFY(interfaces.constFirst().flags().testFlag(QNetworkInterface::IsLoopBack));
}

void TestTestLan::devsimRefusesBesideTheAdapters()
{
    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("wlan0"), { QStringLiteral("--devices"), QStringLiteral("1") }, true);
    // Here wlan0 cannot be told from a real adapter: the simulator stays out of this namespace.
    QProcess devsim;
    // Started directly in the test's namespace, where wlan0 now exists, rather than inside a
    // segment.
    devsim.start(qEnvironmentVariable("LUMISCAN_DEVSIM"), { QStringLiteral("--devices"), QStringLiteral("1") });
    QVERIFY(devsim.waitForFinished(10000));
    QCOMPARE(devsim.exitCode(), 3);
    QVERIFY(devsim.readAllStandardError().contains("refusing to start outside the isolated network"));
}

void TestTestLan::adaptersTheToolWillSearch()
{
    QProcess adapters;
    adapters.start(LanAdapters);
    QVERIFY(adapters.waitForFinished(10000));
    QCOMPARE(adapters.exitCode(), 0);
    // With loopback alone, the script prints "none" and still exits with 0.
    QCOMPARE(adapters.readAllStandardOutput(), QByteArray("none\n"));

    TestLan lan;
    ADD_SEGMENT(lan, QStringLiteral("wlan0"), { QStringLiteral("--devices"), QStringLiteral("1") }, true);
    ADD_SEGMENT(lan, QStringLiteral("eth0"),
        { QStringLiteral("--devices"), QStringLiteral("1"), QStringLiteral("--first"), QStringLiteral("2") });
    // Waited for so that eth0 is running when the list is taken; otherwise it could be left out.
    QTRY_VERIFY(
        QNetworkInterface::interfaceFromName(QStringLiteral("eth0")).flags().testFlag(QNetworkInterface::IsRunning));
    adapters.start(LanAdapters);
    QVERIFY(adapters.waitForFinished(10000));
    QCOMPARE(adapters.readAllStandardOutput(), QByteArray("wlan0 10.77.0.1/16, eth0 10.78.0.1/16\n"));

    QVERIFY(lan.SetLinkUp(QStringLiteral("eth0"), false));
    adapters.start(LanAdapters);
    QVERIFY(adapters.waitForFinished(10000));
    // An adapter whose link is down is left out of the list.
    QCOMPARE(adapters.readAllStandardOutput(), QByteArray("wlan0 10.77.0.1/16\n"));

    // One without an address is searched all the same.
    ADD_SEGMENT(
        lan, QStringLiteral("eth1"), { QStringLiteral("--devices"), QStringLiteral("1") }, TestLan::Adapter::NoAddress);
    QTRY_VERIFY(
        QNetworkInterface::interfaceFromName(QStringLiteral("eth1")).flags().testFlag(QNetworkInterface::IsRunning));
    adapters.start(LanAdapters);
    QVERIFY(adapters.waitForFinished(10000));
    // eth1 is listed without an address, while eth0 is still down and stays out of the list.
    QCOMPARE(adapters.readAllStandardOutput(), QByteArray("wlan0 10.77.0.1/16, eth1 (no IPv4 address)\n"));
}

QTEST_GUILESS_MAIN(TestTestLan)
#include "tst_testlan.moc"
