// Text on a real socket: what the request builders make leaves the link as Windows-1252 bytes,
// and what a device sends in that code page reaches the device table as the device meant it.

#include "FakeMessageBoxes.h"
#include "IsolatedNetwork.h"
#include "core/MailSettings.h"
#include "core/Windows1252.h"
#include "devices/DeviceTable.h"
#include "protocol/ChangeSender.h"
#include "protocol/FrameCutter.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"
#include "protocol/UdpLink.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Two different ports, so that the device socket and the link can both bind on loopback at the
// same time.
constexpr quint16 ToolPort = 65530;
constexpr quint16 DevicePort = 65531;

const QString Mac = QStringLiteral("10.20.30.40.50.60");

// Bytes 0x80..0x9F, and the characters the devices mean by them.
QByteArray Bytes80To9F()
{
    QByteArray bytes;
    // Runs from 0x80 up to 0x9F: 32 bytes, one for each of the 32 characters in Chars80To9F.
    for (int byte = 0x80; byte < 0xA0; ++byte)
        bytes += char(byte);
    return bytes;
}
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined in Windows-1252, so they are expected to map
// to the control characters with the same numbers.
const QString Chars80To9F = QStringLiteral("\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021"
                                           "\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f"
                                           "\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014"
                                           "\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178");

// Only the MAC, IP address and name are filled in; BuildChangeRequest takes the current name from
// this record.
DeviceRecord Listed(const QString &name)
{
    DeviceRecord record;
    record.Mac = Mac;
    record.IpAddress = QStringLiteral("192.168.1.10");
    record.Name = name;
    return record;
}

// A device on loopback, where the link sends, and the link bound to the tool's port.
struct Loopback
{
    // bound is true only when both binds succeed; because of the &&, the link is not bound at all
    // if the device port is taken.
    Loopback() { bound = device.bind(QHostAddress::LocalHost, DevicePort) && link.Bind(); }

    // The next datagram the device received, as bytes.
    QByteArray Received()
    {
        // The wait only happens when nothing is queued yet. After 5 seconds a marker text is
        // returned, so a failing QCOMPARE shows it rather than an empty array.
        if (!device.hasPendingDatagrams() && !device.waitForReadyRead(5000))
            return "(nothing received)";
        return device.receiveDatagram().data();
    }

    QUdpSocket device;
    UdpLink link { QStringLiteral("127.0.0.1"), DevicePort, ToolPort };
    bool bound = false;
};

} // namespace

class TstUdpLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void namesOnTheWire_data();
    void namesOnTheWire();
    void receivedCodePageReachesTheTable();
};

void TstUdpLink::initTestCase()
{
    REQUIRE_ISOLATED_NETWORK();
}

void TstUdpLink::namesOnTheWire_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("bytes");

    // Wraps each row's request in a Listed record, so a row only names the setting, the current
    // name and the new values.
    const auto change = [](Setting setting, const QString &current, const QStringList &values) {
        return BuildChangeRequest(setting, Listed(current), values);
    };
    const auto typed = [](const QString &text) { return QStringList { text }; };

    // The literal is split after "\x92" because a hex escape would otherwise also take the "a"
    // that follows. "\x96" before "1" and "\x95" before "B" are split the same way.
    QTest::newRow("typographic apostrophe")
        << change(Setting::Name, QStringLiteral("Caldaia"), typed(QStringLiteral("Sala d\u2019attesa")))
        << QByteArray("[:]LUMS|NMCNG%10.20.30.40.50.60,Caldaia,Sala d\x92"
                      "attesa[#]");
    // With this alarm-name change, only the new value follows the MAC; there is no current-name
    // field as in the Name rows.
    QTest::newRow("euro sign") << change(Setting::AlarmName, QString(), typed(QStringLiteral("\u20ac 5")))
                               << QByteArray("[:]LUMS|IOCNG%10.20.30.40.50.60,\x80 5[#]");
    QTest::newRow("Latin-1 letter") << change(
        Setting::Name, QStringLiteral("Caldaia"), typed(QStringLiteral("Caff\u00e8")))
                                    << QByteArray("[:]LUMS|NMCNG%10.20.30.40.50.60,Caldaia,Caff\xe8[#]");
    // The current name goes back exactly as the device reported it, undefined byte and all.
    QTest::newRow("current name with an undefined byte") << change(Setting::Name, QStringLiteral("Nodo\u0081"),
        typed(QStringLiteral("Nodo 2"))) << QByteArray("[:]LUMS|NMCNG%10.20.30.40.50.60,Nodo\x81,Nodo 2[#]");
    QTest::newRow("credentials") << change(Setting::Login, QString(),
        { QStringLiteral("Citt\u00e0"), QStringLiteral("\u20acuro1"), QStringLiteral("utente\u20131"),
            QStringLiteral("chiave\u2019x") })
                                 << QByteArray("[:]LUMS|LGCNG%10.20.30.40.50.60,Citt\xe0,\x80uro1,utente\x96"
                                               "1,chiave\x92x[#]");

    MailSettingsTexts mail;
    mail.ServerAddress = QStringLiteral("192.168.1.20");
    mail.Account = QStringLiteral("Jos\u00e9");
    mail.GatewayAddress = QStringLiteral("192.168.1.1");
    mail.Mask = QStringLiteral("255.255.255.0");
    mail.SendYes = QStringLiteral("1");
    mail.Authentication = QStringLiteral("0");
    mail.NameToView = QStringLiteral("Caff\u00e8\u2022Bar\u2122");
    QTest::newRow("mail settings") << BuildMailChangeRequest(Mac, mail)
                                   << QByteArray("[:]LUMS|SMTCG%10.20.30.40.50.60,192.168.1.20,Jos\xe9,,,,,"
                                                 "192.168.1.1,255.255.255.0,1,0,Caff\xe8\x95"
                                                 "Bar\x99[#]");
}

void TstUdpLink::namesOnTheWire()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, bytes);

    // Encoding is checked first, without a socket, so a wrong byte is told apart from a transport
    // fault.
    QCOMPARE(Windows1252::Encode(request), bytes);

    // A fresh Loopback is made for each row. The previous row's sockets are destroyed when its
    // call returns, which frees the fixed ports again.
    Loopback loopback;
    QVERIFY(loopback.bound);
    QVERIFY2(loopback.link.Send(request), qPrintable(loopback.link.ErrorString()));
    QCOMPARE(loopback.Received(), bytes);
}

void TstUdpLink::receivedCodePageReachesTheTable()
{
    Loopback loopback;
    QVERIFY(loopback.bound);
    // The spy records each DatagramReceived emission; the decoded text is the first argument.
    QSignalSpy received(&loopback.link, &DeviceLink::DatagramReceived);

    const QByteArray nameBytes = "Sala d\x92"
                                 "attesa "
        + Bytes80To9F();
    const QString name = QStringLiteral("Sala d\u2019attesa ") + Chars80To9F;
    const QByteArray announcement = "[:]K7341|I AM%10.20.30.40.50.60,192.168.1.10,1.04,2.10," + nameBytes + "[#]";
    QCOMPARE(loopback.device.writeDatagram(announcement, QHostAddress::LocalHost, ToolPort), announcement.size());
    // Runs the event loop, retrying until the one datagram has arrived or the timeout runs out.
    QTRY_COMPARE(received.size(), 1);
    const QString text = received.first().first().toString();
    // The whole datagram is decoded as Windows-1252, so 0x92 and all 32 bytes from 0x80 to 0x9F
    // come back as the characters in name.
    QCOMPARE(
        text, QStringLiteral("[:]K7341|I AM%10.20.30.40.50.60,192.168.1.10,1.04,2.10,") + name + QStringLiteral("[#]"));

    // On through the receive path, as the tick takes it.
    DeviceTable devices;
    PendingChanges changes;
    // Family 1 gives "K7341|", the prefix the announcement carries, so the dispatcher accepts this
    // frame.
    ReplyDispatcher dispatcher(devices, changes, loopback.link, Protocol::FamilyPrefixFor(1));
    FrameCutter cutter;
    cutter.Append(text);
    const std::optional<QString> frame = cutter.TakeFrame();
    // TakeFrame gives nothing unless a whole frame has been appended.
    QVERIFY(frame);
    dispatcher.HandleFrame(*frame);
    // The announcement has to add exactly one row to the table.
    QCOMPARE(devices.DeviceCount(), 1);
    QCOMPARE(devices.data(devices.index(0, DeviceTable::NameColumn)).toString(), name);

    // And back out as the current name of a change: the device finds its own bytes again.
    QVERIFY(
        loopback.link.Send(BuildChangeRequest(Setting::Name, *devices.Record(0), { QStringLiteral("Sala \u20ac") })));
    // The name has to come back as the exact bytes that arrived, undefined ones included, for the
    // round trip to lose nothing.
    QCOMPARE(loopback.Received(), "[:]LUMS|NMCNG%10.20.30.40.50.60," + nameBytes + ",Sala \x80[#]");
}

// A core application without a GUI provides the event loop that the sockets and QTRY_COMPARE need.
QTEST_GUILESS_MAIN(TstUdpLink)
#include "tst_udplink.moc"
