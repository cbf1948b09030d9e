// The simulator's options and its devices' answers, without sockets: device numbers, addresses
// and MACs for the segments of a test LAN, devices that refuse or ignore changes, and packing
// that must fit into one datagram.

#include "DeviceBank.h"
#include "SimOptions.h"
#include "Simulator.h"

#include <QtTest>

namespace {

// Prefix of every query sent to the bank in these tests; the keyword and its body are appended
// straight after it, with no separator.
const QString Head = QStringLiteral("[:]LUMS|");

// Builds options as the program receives them, with a program name first because Parse reads the
// whole argument list. On a refusal it prints the parser's message and goes on with a
// default-constructed SimOptions, so a mistyped row shows up as that warning followed by
// mismatches against the defaults.
SimOptions Options(const QStringList &arguments)
{
    QString error;
    const std::optional<SimOptions> options
        = SimOptions::Parse(QStringList { QStringLiteral("devsim") } + arguments, &error);
    if (!options)
        qWarning("%s", qPrintable(error));
    return options.value_or(SimOptions {});
}

// MAC of device `number` as the simulator forms it, so change bodies and expected replies name the
// device exactly as the bank does.
QString Mac(int number)
{
    return SimDevice::MacFor(number);
}

} // namespace

// Most tests build a SimOptions, hand it to a DeviceBank and compare its replies to queries built
// from Head. The packing tests also start a Simulator on a free port, and the last test runs the
// built program as a separate process.
class TestDevSim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesBadOptions_data();
    void refusesBadOptions();
    void numbersAndAddresses_data();
    void numbersAndAddresses();
    void answersToAChange_data();
    void answersToAChange();
    void ignoringDeviceStillAnswersReads();
    void packThatCannotBeSentIsRefused_data();
    void packThatCannotBeSentIsRefused();
    void datagramsStayWithinOneUdpDatagram_data();
    void datagramsStayWithinOneUdpDatagram();
    void programRefusesOutsideTheIsolatedNetwork_data();
    void programRefusesOutsideTheIsolatedNetwork();
};

// Each row gives a command line and the parser's exact message, empty when the line must be
// accepted. List options take comma-separated device numbers, checked against the range that
// --first and --devices set; the messages show 1 to 3 when neither is given.
void TestDevSim::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // empty: accepted

    // Splits on single spaces, so no argument in these rows may contain a space, or it would reach
    // the parser cut in two.
    const auto row = [](const char *name, const QString &arguments, const QString &error) {
        QTest::newRow(name) << arguments.split(QLatin1Char(' ')) << error;
    };
    // With --first 6 and 3 devices the valid numbers are 6, 7 and 8, so every list in this row is
    // in range.
    row("numbers from --first", QStringLiteral("--first 6 --devices 3 --silent 6,8 --refuse 7"), QString());
    row("list below --first", QStringLiteral("--first 6 --devices 3 --silent 5"),
        QStringLiteral("--silent: \"5\" is not a device number from 6 to 8"));
    row("list past the last", QStringLiteral("--first 6 --devices 3 --foreign 9"),
        QStringLiteral("--foreign: \"9\" is not a device number from 6 to 8"));
    row("refuse not a number", QStringLiteral("--refuse 1,x"),
        QStringLiteral("--refuse: \"x\" is not a device number from 1 to 3"));
    row("ignore out of range", QStringLiteral("--ignore 4"),
        QStringLiteral("--ignore: \"4\" is not a device number from 1 to 3"));
    row("first 0", QStringLiteral("--first 0"),
        QStringLiteral("--first must be a whole number from 1 to 60000, not \"0\""));
    // The last device number is first + devices - 1: 59998 + 3 - 1 = 60000 is the limit itself and
    // passes, while 59999 + 3 - 1 = 60001 goes past it.
    row("last number at the limit", QStringLiteral("--first 59998 --devices 3"), QString());
    row("last number past the limit", QStringLiteral("--first 59999 --devices 3"),
        QStringLiteral("--first 59999 with 3 devices goes past device number 60000"));
    // The prefix must be exactly three dot-separated fields of plain digits, each from 0 to 255;
    // two or four fields, a sign or an empty field all get the same message.
    row("prefix of two fields", QStringLiteral("--ip-prefix 10.77"),
        QStringLiteral("--ip-prefix must be three numbers from 0 to 255 joined by dots, not \"10.77\""));
    row("prefix of four fields", QStringLiteral("--ip-prefix 10.77.1.5"),
        QStringLiteral("--ip-prefix must be three numbers from 0 to 255 joined by dots, not \"10.77.1.5\""));
    row("prefix field over 255", QStringLiteral("--ip-prefix 10.77.256"),
        QStringLiteral("--ip-prefix must be three numbers from 0 to 255 joined by dots, not \"10.77.256\""));
    row("prefix field with a sign", QStringLiteral("--ip-prefix 10.+7.1"),
        QStringLiteral("--ip-prefix must be three numbers from 0 to 255 joined by dots, not \"10.+7.1\""));
    row("prefix empty field", QStringLiteral("--ip-prefix 10..1"),
        QStringLiteral("--ip-prefix must be three numbers from 0 to 255 joined by dots, not \"10..1\""));
    // Each third-field value holds 240 addresses starting at .10. From 254 the third field can
    // still reach 255, which gives two blocks: 480 devices fit, and the 481st would need a third
    // field of 256.
    row("prefix room for 480", QStringLiteral("--ip-prefix 10.77.254 --devices 480"), QString());
    row("prefix no room for 481", QStringLiteral("--ip-prefix 10.77.254 --devices 481"),
        QStringLiteral("--ip-prefix 10.77.254 leaves no room for 481 devices (240 addresses from .10 for each third "
                       "number up to 255)"));
}

// Parse must return a value exactly when the row expects no message, and must leave the error text
// empty on success, since the text is compared too.
void TestDevSim::refusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QString said;
    const std::optional<SimOptions> options
        = SimOptions::Parse(QStringList { QStringLiteral("devsim") } + arguments, &said);
    QCOMPARE(options.has_value(), error.isEmpty());
    QCOMPARE(said, error);
}

// Without a prefix the address follows the device number n: third field 1 + (n - 1) / 240, fourth
// 10 + (n - 1) % 240, so number 2 gets fourth field 11. With --ip-prefix it follows the position p
// in the bank: the prefix's third field + p / 240, and fourth 10 + p % 240.
void TestDevSim::numbersAndAddresses_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("position"); // in the bank, from 0
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("ip");

    QTest::newRow("default") << QStringLiteral("--devices 2") << 1 << 2 << QStringLiteral("192.168.1.11");
    QTest::newRow("from 6") << QStringLiteral("--first 6 --devices 3") << 0 << 6 << QStringLiteral("192.168.1.15");
    // 241 - 1 = 240 is one full block, so the third field moves up to 2 and the fourth starts
    // again at 10.
    QTest::newRow("past 240 by number") << QStringLiteral("--first 241 --devices 1") << 0 << 241
                                        << QStringLiteral("192.168.2.10");
    // Number 6 sits at position 0, so with a prefix it gets fourth field 10, not the 15 it would
    // get by number.
    QTest::newRow("prefix, first of the simulator")
        << QStringLiteral("--first 6 --devices 3 --ip-prefix 10.78.1") << 0 << 6 << QStringLiteral("10.78.1.10");
    // Position 239 gives 10 + 239 = 249, the last address of the prefix's own third field.
    QTest::newRow("prefix, 240th") << QStringLiteral("--devices 242 --ip-prefix 10.77.1") << 239 << 240
                                   << QStringLiteral("10.77.1.249");
    QTest::newRow("prefix, 241st goes on")
        << QStringLiteral("--devices 242 --ip-prefix 10.77.1") << 240 << 241 << QStringLiteral("10.77.2.10");
    // A foreign device ignores the prefix and uses the number rule on a base of its own: number 8
    // gives fourth field 10 + 7 = 17.
    QTest::newRow("foreign beats the prefix") << QStringLiteral("--first 6 --devices 3 --ip-prefix 10.78.1 --foreign 8")
                                              << 2 << 8 << QStringLiteral("172.31.1.17");
    // Devices listed together in --same-ip all take the address of the lowest number in the list.
    // Here that is 7, at position 1, so device 8 gets fourth field 11 whatever the list's order.
    QTest::newRow("one address for several, the lowest's")
        << QStringLiteral("--first 6 --devices 3 --ip-prefix 10.78.1 --same-ip 8,7") << 2 << 8
        << QStringLiteral("10.78.1.11");
    // Number 300: (300 - 1) / 240 = 1 moves the third field up by one, and 10 + 299 % 240 = 69.
    QTest::newRow("foreign by number") << QStringLiteral("--first 300 --devices 1 --foreign 300") << 0 << 300
                                       << QStringLiteral("172.31.2.69");
    // The MAC holds the number as two fields, number / 256 and number % 256, so 256 gives 1 and 0.
    // The address rule gives 10 + 255 % 240 = 25.
    QTest::newRow("number past 255 in the MAC")
        << QStringLiteral("--first 256 --devices 1") << 0 << 256 << QStringLiteral("192.168.2.25");
}

void TestDevSim::numbersAndAddresses()
{
    QFETCH(QString, arguments);
    QFETCH(int, position);
    QFETCH(int, number);
    QFETCH(QString, ip);

    const SimOptions options = Options(arguments.split(QLatin1Char(' ')));
    DeviceBank bank(options);
    // The bank holds exactly the devices asked for, in number order, so a row's position indexes
    // it directly.
    QCOMPARE(bank.Devices().size(), options.Devices);
    const SimDevice &device = bank.Devices().at(position);
    QCOMPARE(device.Number, number);
    QCOMPARE(device.Mac, QStringLiteral("10.20.30.40.%1.%2").arg(number / 256).arg(number % 256));
    QCOMPARE(device.Name, QStringLiteral("Dispositivo %1").arg(number));
    QCOMPARE(device.IpAddress, ip);

    // The announcement carries it as well.
    const QStringList replies = bank.Answer(Head + QStringLiteral("?WHORU"));
    QCOMPARE(replies.size(), options.Devices);
    // The announcement carries the MAC, the address, two fields ending in the device number, and
    // the name. In "%%1" the first percent sign stays literal and the second begins the
    // placeholder for the MAC.
    QCOMPARE(replies.at(position),
        QStringLiteral("[:]K7341|I AM%%1,%2,3.2.%3,1.7.%3,Dispositivo %3[#]").arg(device.Mac, ip).arg(number));
}

// Each row names a device number, the change keyword sent to it, the reply expected after the
// reply prefix (empty when no reply may come), and whether its name, address or alarm name may
// change.
void TestDevSim::answersToAChange_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("keyword"); // the change command
    QTest::addColumn<QString>("answer"); // empty: none
    QTest::addColumn<bool>("made");

    // In this LAN device 6 accepts changes, 7 refuses them and 8 ignores them.
    const QString lan = QStringLiteral("--first 6 --devices 3 --refuse 7 --ignore 8");
    QTest::newRow("name, accepted") << lan << 6 << QStringLiteral("NMCNG%") << QStringLiteral("NMOK%") << true;
    QTest::newRow("name, refused") << lan << 7 << QStringLiteral("NMCNG%") << QStringLiteral("NMNK%") << false;
    QTest::newRow("name, ignored") << lan << 8 << QStringLiteral("NMCNG%") << QString() << false;
    QTest::newRow("ip, accepted") << lan << 6 << QStringLiteral("IPCNG%") << QStringLiteral("IPOK%") << true;
    QTest::newRow("ip, refused") << lan << 7 << QStringLiteral("IPCNG%") << QStringLiteral("IPNK%") << false;
    QTest::newRow("ip, ignored") << lan << 8 << QStringLiteral("IPCNG%") << QString() << false;
    QTest::newRow("alarm name, refused") << lan << 7 << QStringLiteral("IOCNG%") << QStringLiteral("IONK%") << false;
    QTest::newRow("alarm name, ignored") << lan << 8 << QStringLiteral("IOCNG%") << QString() << false;
    // --fail-changes makes every device refuse, so device 1 answers with the refusal although no
    // list names it.
    QTest::newRow("every device refuses") << QStringLiteral("--devices 2 --fail-changes") << 1
                                          << QStringLiteral("NMCNG%") << QStringLiteral("NMNK%") << false;
    // A device that is both silent and refusing sends nothing and keeps its values.
    QTest::newRow("silent beats refuse") << QStringLiteral("--devices 2 --silent 2 --refuse 2") << 2
                                         << QStringLiteral("NMCNG%") << QString() << false;
}

void TestDevSim::answersToAChange()
{
    QFETCH(QString, arguments);
    QFETCH(int, number);
    QFETCH(QString, keyword);
    QFETCH(QString, answer);
    QFETCH(bool, made);

    const SimOptions options = Options(arguments.split(QLatin1Char(' ')));
    DeviceBank bank(options);
    // This holds because the bank's devices run from --first upward in order.
    const int position = number - options.First;
    const SimDevice before = bank.Devices().at(position);
    const QString mac = Mac(number);
    QString body;
    // A name or address change carries the MAC, the device's current value and the new one; the
    // alarm-name change carries only the MAC and the new name. The current value is taken from the
    // device itself.
    if (keyword == QLatin1String("NMCNG%"))
        body = mac + QStringLiteral(",") + before.Name + QStringLiteral(",Nuovo");
    else if (keyword == QLatin1String("IPCNG%"))
        body = mac + QStringLiteral(",") + before.IpAddress + QStringLiteral(",10.1.2.3");
    else
        body = mac + QStringLiteral(",Nuovo");

    const QStringList replies = bank.Answer(Head + keyword + body);
    // The unexpected replies are joined into the failure message so they can be read.
    if (answer.isEmpty())
        QVERIFY2(replies.isEmpty(), qPrintable(replies.join(QLatin1Char(' '))));
    else
        QCOMPARE(replies, QStringList { QStringLiteral("[:]K7341|") + answer + mac + QStringLiteral("[#]") });

    const SimDevice &after = bank.Devices().at(position);
    // A difference in any of the three values counts as a change, so a refusal or silence must
    // leave all three as they were.
    const bool changed
        = after.Name != before.Name || after.IpAddress != before.IpAddress || after.AlarmName != before.AlarmName;
    QCOMPARE(changed, made);
}

// A device in --ignore drops only changes: it still announces itself and still answers the mail
// and alarm-name reads.
void TestDevSim::ignoringDeviceStillAnswersReads()
{
    DeviceBank bank(
        Options({ QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--ignore"), QStringLiteral("2") }));
    QCOMPARE(bank.Answer(Head + QStringLiteral("?WHORU")).size(), 2);
    const QStringList mail = bank.Answer(Head + QStringLiteral("?WSMTP") + Mac(2));
    QCOMPARE(mail.size(), 1);
    // Only the start of the mail reply is checked; the settings after the MAC are not compared.
    QVERIFY(mail.constFirst().startsWith(QStringLiteral("[:]K7341|SMTP%") + Mac(2) + QStringLiteral(",")));
    // The alarm-name read gives the default name built from the device number.
    QCOMPARE(bank.Answer(Head + QStringLiteral("?WIONM") + Mac(2)),
        QStringList { QStringLiteral("[:]K7341|IONM%") + Mac(2) + QStringLiteral(",Allarme 2[#]") });
}

// Every row makes datagrams too long at a pack of 2000 frames. The first has many devices, and the
// others add options that lengthen each frame: junk, frames of the other family, or long display
// names.
void TestDevSim::packThatCannotBeSentIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringList { QStringLiteral("--devices"), QStringLiteral("1000") };
    QTest::newRow("junk and the other family") << QStringList { QStringLiteral("--devices"), QStringLiteral("1000"),
        QStringLiteral("--junk"), QStringLiteral("--mix-other-family") };
    QTest::newRow("long display names") << QStringList { QStringLiteral("--devices"), QStringLiteral("600"),
        QStringLiteral("--long-name-to-view"), QStringLiteral("--junk") };
}

void TestDevSim::packThatCannotBeSentIsRefused()
{
    QFETCH(QStringList, arguments);
    SimOptions options = Options(arguments);
    options.Port = 0; // any free port, for the packs that are accepted
    // With 2000 frames per datagram, none of these rows can stay under the UDP limit.
    options.Pack = 2000;

    QString error;
    // Start refuses before sending anything. Its message gives the largest datagram size and how
    // many frames of that kind fit, and the second number is what the rest of the test builds on.
    QVERIFY(!Simulator(options).Start(&error));
    const QRegularExpression said(QStringLiteral(
        "^--pack 2000 makes datagrams of up to (\\d+) bytes, more than the 65507 one UDP datagram can carry; "
        "at most (\\d+) of these frames fit$"));
    const QRegularExpressionMatch match = said.match(error);
    QVERIFY2(match.hasMatch(), qPrintable(error));
    const int fits = match.captured(2).toInt();
    // More than one frame must fit, or the pack named in the message would not test packing at
    // all.
    QVERIFY(fits > 1);

    // The pack it names is accepted, and every reply the devices can give then fits; one more is not.
    options.Pack = fits + 1;
    QVERIFY(!Simulator(options).Start(&error));
    options.Pack = fits;
    Simulator simulator(options);
    QVERIFY2(simulator.Start(&error), qPrintable(error));
    // The bank is built from the same options as the simulator just started, so its replies are
    // the frames that pack would have to carry.
    DeviceBank bank(options);
    // The announcements plus each device's mail and alarm-name replies are the frames to pack.
    QStringList frames = bank.Answer(Head + QStringLiteral("?WHORU"));
    for (const SimDevice &device : bank.Devices()) {
        frames += bank.Answer(Head + QStringLiteral("?WSMTP") + device.Mac);
        frames += bank.Answer(Head + QStringLiteral("?WIONM") + device.Mac);
    }
    // Every datagram holds `fits` frames but the last, so none was cut short by the size.
    const QList<QByteArray> datagrams = Simulator::Shape(frames, fits, false, options.Junk);
    // Every datagram holds `fits` frames except the last, which holds the rest. For example, 3000
    // frames with fits = 7 give (3000 + 6) / 7 = 429 datagrams; if the size limit had cut any
    // datagram short, there would be more.
    QCOMPARE(datagrams.size(), (frames.size() + fits - 1) / fits);
    for (const QByteArray &datagram : datagrams)
        QVERIFY(datagram.size() <= Simulator::MaxDatagram);

    // Cut in two, frames never fill a datagram, whatever the pack.
    options.Pack = 2000;
    // With Split set, the same pack of 2000 that was refused above is accepted.
    options.Split = true;
    QVERIFY2(Simulator(options).Start(&error), qPrintable(error));
}

// Each row packs three frames of frameSize bytes and lists the sizes of the datagrams expected. Up
// to `pack` frames go together, and a frame starts a new datagram when adding it would take the
// current one past the 65507-byte limit.
void TestDevSim::datagramsStayWithinOneUdpDatagram_data()
{
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("pack");
    QTest::addColumn<bool>("junk");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("three fit") << 20000 << 3 << false << QList<int> { 60000 };
    // Junk adds 13 bytes to each frame: 3 × 21013 = 63039, still under the limit.
    QTest::newRow("three fit, with junk") << 21000 << 3 << true << QList<int> { 63039 };
    // 3 × 22000 = 66000 is over the limit, so the third frame goes into a datagram of its own.
    QTest::newRow("the third would not fit") << 22000 << 3 << false << QList<int> { 44000, 22000 };
    // 3 × 21830 = 65490 would fit, but with junk 3 × 21843 = 65529 does not, so two frames go
    // together and the third goes alone.
    QTest::newRow("the junk makes it too long") << 21830 << 3 << true << QList<int> { 43686, 21843 };
    // Two frames would make 80000 bytes, over the limit, so each frame goes alone although the
    // pack allows two.
    QTest::newRow("two by two") << 40000 << 2 << false << QList<int> { 40000, 40000, 40000 };
}

void TestDevSim::datagramsStayWithinOneUdpDatagram()
{
    QFETCH(int, frameSize);
    QFETCH(int, pack);
    QFETCH(bool, junk);
    QFETCH(QList<int>, sizes);

    QStringList frames;
    // The 14-byte head and the 3-byte end marker plus frameSize - 17 filler letters make each
    // frame exactly frameSize bytes. Each frame is filled with its own letter.
    for (int i = 0; i < 3; ++i)
        frames << QStringLiteral("[:]K7341|I AM%") + QString(frameSize - 17, QLatin1Char('a' + i))
                + QStringLiteral("[#]");
    const QList<QByteArray> datagrams = Simulator::Shape(frames, pack, false, junk);
    QList<int> got;
    for (const QByteArray &datagram : datagrams)
        got << int(datagram.size());
    QCOMPARE(got, sizes);
    // Nothing lost, nothing twice, frames whole.
    QByteArray stream;
    for (const QByteArray &datagram : datagrams)
        stream += datagram;
    QCOMPARE(stream.count("[:]K7341|I AM%"), 3);
    // Joined again, the datagrams hold the three whole frames, plus 13 bytes for each frame when
    // junk is on.
    QCOMPARE(stream.size(), 3 * (frameSize + (junk ? 13 : 0)));
}

// Each row is one way of being outside: the marker variable unset, or the marker set while the
// current network namespace is the one given as the machine's own.
void TestDevSim::programRefusesOutsideTheIsolatedNetwork_data()
{
    QTest::addColumn<QString>("isolated");
    QTest::addColumn<bool>("inHostNamespace");

    QTest::newRow("not marked isolated") << QString() << false;
    QTest::newRow("marked, in the machine's own namespace") << QStringLiteral("1") << true;
}

// The program itself, Windows build included: its replies are broadcasts.
void TestDevSim::programRefusesOutsideTheIsolatedNetwork()
{
    QFETCH(QString, isolated);
    QFETCH(bool, inHostNamespace);
    // The path of the built program comes from the environment; outside ctest it is unset and the
    // test is skipped.
    const QString program = qEnvironmentVariable("LUMISCAN_DEVSIM");
    if (program.isEmpty())
        QSKIP("LUMISCAN_DEVSIM is unset: run through ctest");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A marker inherited from the environment running the tests is removed, so only the row
    // decides whether it is set.
    environment.remove(QStringLiteral("LUMISCAN_ISOLATED"));
    if (!isolated.isEmpty())
        environment.insert(QStringLiteral("LUMISCAN_ISOLATED"), isolated);
    if (inHostNamespace) {
        // As if this namespace were the machine's own: where namespaces have names (Linux).
        const QString here = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/ns/net"))).fileName();
        if (here.isEmpty())
            QSKIP("no network namespace to name here (Windows): loopback alone lets the program run");
        environment.insert(QStringLiteral("LUMISCAN_HOST_NETNS"), here);
    }
    QProcess devsim;
    devsim.setProcessEnvironment(environment);
    devsim.start(program, { QStringLiteral("--devices"), QStringLiteral("1") });
    // The program must end by itself within 10 seconds with exit code 3 and the refusal on
    // standard error, instead of starting to answer.
    QVERIFY(devsim.waitForFinished(10000));
    QCOMPARE(devsim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(devsim.exitCode(), 3);
    QVERIFY(devsim.readAllStandardError().contains("refusing to start outside the isolated network"));
}

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestDevSim)
#include "tst_devsim.moc"
