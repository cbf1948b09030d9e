// What the system does to the tool: a port already taken, a send the network stack refuses, and
// config.ini files that cannot be read or are not what they should be.

#include "ConfigFixture.h"
#include "FakeMessageBoxes.h"
#include "IsolatedNetwork.h"
#include "UnreadableFile.h"
#include "config/Configuration.h"
#include "config/Startup.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainFrm.h"
#include "protocol/Protocol.h"
#include "protocol/UdpLink.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The expected texts in portHeldByAnotherSocket and sendWithoutRoute name port 65530 literally, so
// changing this value means changing those strings as well.
constexpr quint16 ToolPort = 65530;
// The link sends here. The second half of portHeldByAnotherSocket binds a plain socket on this
// port so that it can catch the request.
constexpr quint16 DevicePort = 65531;

using Icon = FakeMessageBoxes::Icon;

// The main window on a real socket, for the socket faults.
struct Station
{
    // The members are built in declaration order before this body runs, so config, state, messages
    // and link already exist here. The window is built last, after state has its type and prefix,
    // because MainFrm takes state when it is constructed.
    Station()
    {
        state.ApplicationType = 1;
        state.FamilyPrefix = Protocol::FamilyPrefixFor(1);
        window = std::make_unique<MainFrm>(state, link, messages, config.Path());
    }

    ConfigFixture config { 1 };
    Configuration state;
    FakeMessageBoxes messages;
    UdpLink link { QStringLiteral("127.0.0.1"), DevicePort, ToolPort };
    // It is declared last, so it is destroyed first, before the link and the message boxes it was
    // given.
    std::unique_ptr<MainFrm> window;
};

// Runs ip(8) inside the private namespace; false when it could not.
bool RunIp(const QStringList &arguments)
{
    // With explicit directories, findExecutable searches only these and not PATH. An empty result
    // makes the caller skip the test instead of failing it.
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin") });
    if (ip.isEmpty())
        return false;
    QProcess process;
    process.start(ip, arguments);
    // A timeout after 10 s, a crash or a non-zero exit all count as failure. The caller then skips
    // rather than testing a route that may still be in place.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// This tells whether making the file unreadable really took effect for this process. A process
// with enough privilege may still open the file.
bool CanOpen(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// A complete file with Type=2, Account=allarmi and Authentication=0. configContent checks exactly
// these three values whenever start-up passes.
const QByteArray ValidConfig = "[application]\nType=2\n[mail_2]\nSendYes=1\nServerAddress=192.168.1.20\n"
                               "Account=allarmi\nDomain=esempio.it\nnametoview=Impianto\nPassword=segreta1\n"
                               "GatewayAddress=192.168.1.1\nMask=255.255.255.0\nSenderAddress=a@esempio.it\n"
                               "ReceiverAddress=b@esempio.it\nAuthentication=0\n";

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void portHeldByAnotherSocket();
    void sendWithoutRoute();
    void configUnreadable();
    void configIsADirectory();
    void configContent_data();
    void configContent();
};

// A QSKIP in initTestCase skips every test function of the class, so nothing here touches ports or
// routes outside the namespace.
void TestFaults::initTestCase()
{
    REQUIRE_ISOLATED_NETWORK();
}

void TestFaults::portHeldByAnotherSocket()
{
    // The holder binds first with DontShareAddress, so the station's own bind on ToolPort must
    // fail. It lives in a unique_ptr so the test can free the port halfway through with reset().
    auto holder = std::make_unique<QUdpSocket>();
    QVERIFY(holder->bind(QHostAddress::AnyIPv4, ToolPort, QAbstractSocket::DontShareAddress));

    Station station;
    QVERIFY(station.window->Load());
    // Search is where the bind is attempted. It must end with exactly one critical message and a
    // closed link.
    station.window->Search();
    QCOMPARE(station.messages.shown.size(), 1);
    QCOMPARE(station.messages.shown.first().icon, Icon::Critical);
    QVERIFY2(station.messages.LastText().startsWith(QStringLiteral("Impossibile usare la porta UDP 65530: ")),
        qPrintable(station.messages.LastText()));
    QVERIFY(station.link.IsClosed());
    station.window->MainTimTick(); // the tick goes on as if nothing happened
    QVERIFY(station.window->MainTim().isActive());

    // Once the port is free, the next search binds it and the request goes out.
    holder.reset();
    // The device socket is bound before the second Search so the request is not sent to a port
    // that nobody holds.
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress::AnyIPv4, DevicePort));
    station.messages.Clear();
    station.window->Search();
    QVERIFY2(station.messages.shown.isEmpty(), qPrintable(station.messages.LastText()));
    QVERIFY(!station.link.IsClosed());
    // QTRY_VERIFY keeps processing events until a datagram arrives or its timeout runs out.
    QTRY_VERIFY(device.hasPendingDatagrams());
    QCOMPARE(device.receiveDatagram().data(), Protocol::WhoAreYouRequest().toLatin1());
}

void TestFaults::sendWithoutRoute()
{
    // The namespace keeps the broadcast address on loopback by one route: without it, no route.
    if (!RunIp({ QStringLiteral("route"), QStringLiteral("del"), QStringLiteral("255.255.255.255/32"),
            QStringLiteral("dev"), QStringLiteral("lo") }))
        QSKIP("cannot remove the broadcast route inside the namespace");
    // The guard puts the route back however the test leaves, including through a failing QVERIFY,
    // which returns early. Later tests in the same namespace then still have broadcast on
    // loopback.
    const auto restore = qScopeGuard([] {
        RunIp({ QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("255.255.255.255/32"),
            QStringLiteral("dev"), QStringLiteral("lo") });
    });

    Station station;
    QVERIFY(station.window->Load());
    station.window->Search();
    QCOMPARE(station.messages.shown.size(), 1);
    QCOMPARE(station.messages.shown.first().icon, Icon::Critical);
    // This text differs from the bind failure, which shows the socket was bound and only the send
    // was refused.
    QVERIFY2(station.messages.LastText().startsWith(QStringLiteral("Impossibile inviare dalla porta UDP 65530: ")),
        qPrintable(station.messages.LastText()));
    // The port stays bound: replies could still be heard, and the next tick runs.
    QVERIFY(!station.link.IsClosed());
    station.window->MainTimTick();
    QVERIFY(station.window->MainTim().isActive());
}

void TestFaults::configUnreadable()
{
    // The file is written and closed inside its own scope before its permissions change. The only
    // fault left is then that it cannot be read.
    QTemporaryDir dir;
    const QString path = ConfigPath(dir.path());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ValidConfig);
    }

    const UnreadableFile unreadable(path);
    // If the file can still be opened, the scenario cannot happen in this process, so the test
    // skips instead of failing.
    if (CanOpen(path))
        QSKIP("this process reads the file all the same");

    FakeMessageBoxes messages;
    Program program;
    QVERIFY(!Main(program, messages, dir.path()));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, Icon::Critical);
    QCOMPARE(messages.LastText(), QStringLiteral("Impossibile leggere il file ") + path);
    // Either no window was created or it was never shown.
    QVERIFY(!program.Window || !program.Window->isVisible());
}

void TestFaults::configIsADirectory()
{
    QTemporaryDir dir;
    const QString path = ConfigPath(dir.path());
    // The directory takes the place of the file only if ConfigPath points at config.ini inside
    // dir. The expected message relies on that, since it ends with path.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("config.ini")));

    FakeMessageBoxes messages;
    Program program;
    QVERIFY(!Main(program, messages, dir.path()));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, Icon::Critical);
    QCOMPARE(messages.LastText(), QStringLiteral("Impossibile leggere il file ") + path);
    QVERIFY(!program.Window || !program.Window->isVisible());
}

void TestFaults::configContent_data()
{
    // Each row runs configContent, which writes the bytes verbatim as config.ini and starts the
    // program on them.
    QTest::addColumn<QByteArray>("content");
    // Whether start-up may pass (then with the file's own values), and which errors it may report
    // instead. A size limit may refuse a huge file, but it must never misread it.
    QTest::addColumn<bool>("mayStart");
    QTest::addColumn<QStringList>("errors");

    const QString read = QStringLiteral("Impossibile leggere il file ");
    const QString parameter = QStringLiteral("Errore nei parametri del file ");

    QByteArray nulAfterValues = ValidConfig;
    // The explicit length is needed because a QByteArray built from a plain literal stops at the
    // first NUL. "Type=2" is 6 bytes, the two NULs add 2 and "junk=1\n" adds 7, giving 15. In the
    // same way "Authentication=0" is 16 bytes, plus NUL and newline gives 18.
    nulAfterValues.replace("Type=2\n", QByteArray("Type=2\0\0junk=1\n", 15));
    nulAfterValues.replace("Authentication=0\n", QByteArray("Authentication=0\0\n", 18));
    // mayStart is true and the list of errors is empty, so any failure fails the row: this file
    // must load.
    QTest::newRow("NUL bytes after values") << nulAfterValues << true << QStringList();
    // "Ty\0pe=" is 6 bytes. A NUL inside a key name must be refused with the read error.
    QTest::newRow("NUL byte in a key name")
        << QByteArray(ValidConfig).replace("Type=", QByteArray("Ty\0pe=", 6)) << false << QStringList { read };
    QTest::newRow("only NUL bytes") << QByteArray(4096, '\0') << false << QStringList { read };

    // Each comment line is 1 + 98 + 1 = 100 bytes, and 102400 copies give 10,240,000 bytes.
    const QByteArray padding = QByteArray(";" + QByteArray(98, 'x') + "\n").repeated(100 * 1024); // 10 MB
    QTest::newRow("10 MB of comments before the sections") << padding + ValidConfig << true << QStringList { read };
    QTest::newRow("10 MB line") << QByteArray(10 * 1024 * 1024, 'x') << false << QStringList { read };
    // A huge value may be refused as a parameter error or as a read error, but it must never
    // start.
    QTest::newRow("10 MB value")
        << QByteArray(ValidConfig).replace("Account=allarmi", "Account=" + QByteArray(10 * 1024 * 1024, 'a')) << false
        << QStringList { parameter, read };
}

void TestFaults::configContent()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, mayStart);
    QFETCH(QStringList, errors);

    QTemporaryDir dir;
    const QString path = ConfigPath(dir.path());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Comparing with content.size() catches a short write. The file closes at the end of the
        // scope, before Main reads it.
        QCOMPARE(file.write(content), content.size());
    }

    FakeMessageBoxes messages;
    Program program;
    // On success, the loaded values must be those of ValidConfig. A truncated or misread file
    // would fail here even though start-up passed. The window is closed so that none stays open
    // after the row.
    if (Main(program, messages, dir.path())) {
        QVERIFY2(mayStart, "start-up accepted a file it must refuse");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.LastText()));
        QCOMPARE(program.Config.ApplicationType, qint16(2));
        QCOMPARE(program.Config.MailDefaults.Account, QStringLiteral("allarmi"));
        QCOMPARE(program.Config.MailDefaults.Authentication, false);
        program.Window->close();
        return;
    }
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, Icon::Critical);
    const QString text = messages.LastText();
    // The message must equal one of the row's allowed prefixes followed by the full path.
    QVERIFY2(std::any_of(errors.cbegin(), errors.cend(), [&](const QString &error) { return text == error + path; }),
        qPrintable(text));
    QVERIFY(!program.Window || !program.Window->isVisible());
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
