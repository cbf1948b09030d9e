// scripts/demo as a newcomer runs it: a test LAN of two segments, each with devsim playing its
// share of the N devices of the family in the repository's config.ini, and the tool routed like a
// laptop. ctest runs this test inside its own isolated network, and the demo joins it, so the
// test sees the demo's adapters, routes and programs.

#include "TestLan.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QString Demo = QStringLiteral(LUMISCAN_SOURCE_DIR "/scripts/demo");
constexpr quint16 ToolPort = 65530;

QProcessEnvironment DemoEnvironment(const QString &tool = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMISCAN_BUILD_DIR"), QStringLiteral(LUMISCAN_BUILD_DIR));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (tool.isEmpty())
        environment.remove(QStringLiteral("LUMISCAN_DEMO_TOOL"));
    else
        environment.insert(QStringLiteral("LUMISCAN_DEMO_TOOL"), tool);
    return environment;
}

// True while some program holds the port: a socket that does not share it cannot bind then.
bool PortInUse(quint16 port)
{
    QUdpSocket socket;
    return !socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
}

// The programs whose parent is pid, by the path of their executable.
QMultiHash<QString, qint64> ChildrenOf(qint64 pid)
{
    QMultiHash<QString, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so count from its closing bracket.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid) {
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry));
            children.insert(exe, entry.toLongLong());
        }
    }
    return children;
}

// Every program started under pid, however deep.
QMultiHash<QString, qint64> DescendantsOf(qint64 pid)
{
    QMultiHash<QString, qint64> all;
    QList<qint64> parents { pid };
    while (!parents.isEmpty()) {
        const QMultiHash<QString, qint64> children = ChildrenOf(parents.takeFirst());
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            all.insert(it.key(), it.value());
            parents << it.value();
        }
    }
    return all;
}

// The demo's LAN is gone again: loopback alone, and the broadcast address back on it.
bool OnlyLoopbackLeft()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    QByteArray routes;
    TestLan::RunIp({ QStringLiteral("-o"), QStringLiteral("route"), QStringLiteral("show") }, &routes);
    return interfaces.size() == 1 && interfaces.constFirst().flags().testFlag(QNetworkInterface::IsLoopBack)
        && routes.trimmed() == "255.255.255.255 dev lo scope link";
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheDevicesAndStops_data();
    void listsTheDevicesAndStops();
    void terminatingStopsEveryProgram();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void TestDemo::listsTheDevicesAndStops_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("behindWlan"); // the first devices; the others are behind eth0, the last on a foreign subnet

    QTest::newRow("default") << QStringList() << 8 << 5;
    QTest::newRow("one device") << QStringList { QStringLiteral("--demo"), QStringLiteral("1") } << 1 << 1;
    QTest::newRow("twenty") << QStringList { QStringLiteral("--demo"), QStringLiteral("20") } << 20 << 13;
}

void TestDemo::listsTheDevicesAndStops()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, count);
    QFETCH(int, behindWlan);

    QProcess demo;
    QProcessEnvironment environment = DemoEnvironment(QStringLiteral(DEMO_PROBE));
    environment.insert(QStringLiteral("LUMISCAN_PROBE_DEVICES"), QString::number(count));
    demo.setProcessEnvironment(environment);
    demo.start(Demo, arguments);
    QVERIFY(demo.waitForFinished(60000));
    const QByteArray said = demo.readAllStandardError();
    if (said.contains("cannot build the test LAN"))
        QSKIP("this machine cannot build the test LAN");
    QVERIFY2(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0, said);
    // The last two devices behind wlan0 answer with one address, as from the factory.
    const bool sameAddress = behindWlan >= 3;
    QVERIFY2(said.startsWith(
                 QStringLiteral("demo: %1 device(s) behind wlan0 (10.77.0.1/16, default route)%2, %3 behind "
                                "eth0 (10.78.0.1/16)")
                     .arg(behindWlan)
                     .arg(sameAddress
                             ? QStringLiteral(", devices %1 and %2 on one address").arg(behindWlan - 1).arg(behindWlan)
                             : QString())
                     .arg(count - behindWlan)
                     .toLatin1()),
        said);

    // Every device, through whichever adapter it answered on; the segments answer in no fixed order.
    const QStringList rows
        = QString::fromLatin1(demo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), count);
    QSet<QString> numbers;
    QSet<QString> rowNumbers;
    for (int n = 1; n <= count; ++n) {
        rowNumbers.insert(QString::number(n));
        const QString mac = QStringLiteral("10.20.30.40.0.%1").arg(n);
        QString ip = QStringLiteral("10.77.1.%1").arg(9 + (sameAddress && n == behindWlan ? n - 1 : n));
        if (n > behindWlan)
            ip = n == count ? QStringLiteral("172.31.1.%1").arg(9 + n)
                            : QStringLiteral("10.78.1.%1").arg(9 + n - behindWlan);
        const QString adapter = n > behindWlan ? QStringLiteral("eth0") : QStringLiteral("wlan0");

        const auto row = std::find_if(rows.cbegin(), rows.cend(),
            [&](const QString &line) { return line.split(QLatin1Char('\t')).contains(mac); });
        QVERIFY2(row != rows.cend(), qPrintable(mac + QStringLiteral(" is not listed")));
        const QStringList cells = row->split(QLatin1Char('\t'));
        numbers.insert(cells.constFirst());
        for (const QString &cell : { ip, QStringLiteral("Dispositivo %1").arg(n), QStringLiteral("3.2.%1").arg(n),
                 QStringLiteral("1.7.%1").arg(n) })
            QVERIFY2(cells.contains(cell), qPrintable(*row + QStringLiteral(" lacks ") + cell));
        // Where the list names the adapter a device answered on, it is that device's segment.
        if (cells.size() > 6) {
            QVERIFY2(
                std::any_of(cells.cbegin(), cells.cend(), [&](const QString &cell) { return cell.contains(adapter); }),
                qPrintable(*row + QStringLiteral(" does not name ") + adapter));
        }
    }
    QCOMPARE(numbers, rowNumbers);
    // The tool closing its window ended the demo, the simulators and the LAN with it.
    QVERIFY(!PortInUse(ToolPort));
    QVERIFY(OnlyLoopbackLeft());
}

void TestDemo::terminatingStopsEveryProgram()
{
    QProcess demo;
    demo.setProcessEnvironment(DemoEnvironment());
    demo.start(Demo, { QStringLiteral("--demo"), QStringLiteral("5") });
    QVERIFY(demo.waitForStarted());

    // The real tool, started once both simulators listen, each in its segment.
    const QString tool = QFileInfo(QStringLiteral(LUMISCAN_TOOL)).canonicalFilePath();
    const QString devsim = QFileInfo(QStringLiteral(LUMISCAN_BUILD_DIR "/tools/devsim/devsim")).canonicalFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(ChildrenOf(demo.processId()).contains(tool), 15000);
    if (demo.readAllStandardError().contains("cannot build the test LAN")) {
        demo.terminate();
        demo.waitForFinished(15000);
        QSKIP("this machine cannot build the test LAN");
    }
    const QMultiHash<QString, qint64> programs = DescendantsOf(demo.processId());
    QCOMPARE(programs.count(tool), 1);
    QCOMPARE(programs.count(devsim), 2);
    QVERIFY(TestLan::InterfaceIndex(QStringLiteral("wlan0")) > 0);
    QVERIFY(TestLan::InterfaceIndex(QStringLiteral("eth0")) > 0);

    demo.terminate();
    QVERIFY(demo.waitForFinished(15000));
    QCOMPARE(demo.exitCode(), 143);
    for (const qint64 pid : programs)
        QVERIFY2(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), "a program of the demo outlived it");
    QVERIFY(!PortInUse(ToolPort));
    QVERIFY(OnlyLoopbackLeft());
}

void TestDemo::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no devices") << QStringList { QStringLiteral("--demo"), QStringLiteral("0") };
    QTest::newRow("too many devices") << QStringList { QStringLiteral("--demo"), QStringLiteral("1001") };
    QTest::newRow("not a number") << QStringList { QStringLiteral("--demo"), QStringLiteral("otto") };
    QTest::newRow("extra argument") << QStringList { QStringLiteral("--demo"), QStringLiteral("3"),
        QStringLiteral("4") };
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--devices") };
    QTest::newRow("the real network is not the demo's") << QStringList { QStringLiteral("--lan") };
}

void TestDemo::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QProcess demo;
    demo.setProcessEnvironment(DemoEnvironment());
    demo.start(Demo, arguments);
    QVERIFY(demo.waitForFinished(10000));
    QCOMPARE(demo.exitCode(), 2);
    QVERIFY(demo.readAllStandardError().startsWith("usage: "));
    QVERIFY(OnlyLoopbackLeft());
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
