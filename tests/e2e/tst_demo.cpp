// scripts/demo as a newcomer runs it: devsim with N devices of the family in the repository's
// config.ini, and the tool on the same private network. ctest runs this test inside its own
// isolated network, and the demo joins it, so the test sees the demo's ports.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QString Demo = QStringLiteral(LUMISCAN_SOURCE_DIR "/scripts/demo");
constexpr quint16 DevicePort = 65531;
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

// Looked up in the kernel's table, so that looking does not take the port from the demo.
bool SomeoneListensOn(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    return table.readAll().contains(QStringLiteral(":%1 ").arg(port, 4, 16, QLatin1Char('0')).toUpper().toLatin1());
}

// The programs whose parent is pid, by the path of their executable.
QHash<QString, qint64> ChildrenOf(qint64 pid)
{
    QHash<QString, qint64> children;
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

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheDevicesAndStops();
    void terminatingStopsBothPrograms();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void TestDemo::listsTheDevicesAndStops()
{
    QProcess demo;
    QProcessEnvironment environment = DemoEnvironment(QStringLiteral(DEMO_PROBE));
    environment.insert(QStringLiteral("LUMISCAN_PROBE_DEVICES"), QStringLiteral("5"));
    demo.setProcessEnvironment(environment);
    demo.start(Demo, { QStringLiteral("--demo"), QStringLiteral("5") });
    QVERIFY(demo.waitForFinished(60000));
    QVERIFY2(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0, demo.readAllStandardError());

    const QStringList rows
        = QString::fromLatin1(demo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 5);
    for (int n = 1; n <= 5; ++n) {
        const QString expected
            = QStringLiteral("%1\t10.20.30.40.0.%1\t192.168.1.%2\tDispositivo %1\t3.2.%1\t1.7.%1\tlo")
                  .arg(n)
                  .arg(9 + n);
        QCOMPARE(rows.at(n - 1), expected);
    }
    // The tool closing its window ended the demo, and the simulator with it.
    QVERIFY(!PortInUse(DevicePort));
    QVERIFY(!PortInUse(ToolPort));
}

void TestDemo::terminatingStopsBothPrograms()
{
    QProcess demo;
    demo.setProcessEnvironment(DemoEnvironment());
    demo.start(Demo, { QStringLiteral("--demo"), QStringLiteral("5") });
    QVERIFY(demo.waitForStarted());

    // The real tool, started once the simulator listens.
    const QString tool = QFileInfo(QStringLiteral(LUMISCAN_TOOL)).canonicalFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(SomeoneListensOn(DevicePort), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(ChildrenOf(demo.processId()).contains(tool), 10000);
    const QList<qint64> programs = ChildrenOf(demo.processId()).values();
    QCOMPARE(programs.size(), 2);

    demo.terminate();
    QVERIFY(demo.waitForFinished(10000));
    QCOMPARE(demo.exitCode(), 143);
    for (const qint64 pid : programs)
        QVERIFY2(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), "a program of the demo outlived it");
    QVERIFY(!PortInUse(DevicePort));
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
    QVERIFY(!SomeoneListensOn(DevicePort));
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
