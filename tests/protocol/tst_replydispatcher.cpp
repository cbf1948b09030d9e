/*
 * Feeds reply frames, each with the adapter it arrived on, to a ReplyDispatcher that shares a
 * DeviceTable, a PendingChanges list and a FakeLink with the Fixture, then checks the table's rows
 * and the signals emitted. An "I AM%" reply of the configured family adds a row for a MAC not yet
 * listed on that adapter, and a MAC without six numbers gets a new row every time. ChangeAnswered
 * reports an acknowledgement only when it matches a change sent to that device on that adapter,
 * and the first answer consumes that change. "SMTP%" and "IONM%" replies fill the replying row and
 * emit SettingRead, and TableFull comes at most once per search.
 */
#include "FakeLink.h"
#include "devices/DeviceTable.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"

#include <QTest>

// Readable failure messages for QCOMPARE.
char *toString(const MailSettings &settings)
{
    return QTest::toString(settings.ToWireFields().join(QLatin1Char(',')));
}

namespace {

// All three have six dot-separated numbers, unlike the five-number MACs some rows use to fail the
// dispatcher's check.
const QString Mac1 = QStringLiteral("10.20.30.40.50.60");
const QString Mac2 = QStringLiteral("10.20.30.40.50.61");
const QString Mac3 = QStringLiteral("10.20.30.40.50.62");

// One row as "MAC|IP|firmware|software|name", the form the frames rows use to spell out the
// devices they expect; the adapter is left out.
QString Describe(const DeviceRecord &record)
{
    return QStringList { record.Mac, record.IpAddress, record.Firmware, record.Software, record.Name }.join(
        QLatin1Char('|'));
}

// A value outside these five cases gives an empty name.
QString Name(Setting setting)
{
    switch (setting) {
    case Setting::Name:
        return QStringLiteral("Name");
    case Setting::Ip:
        return QStringLiteral("Ip");
    case Setting::Login:
        return QStringLiteral("Login");
    case Setting::AlarmName:
        return QStringLiteral("AlarmName");
    case Setting::Mail:
        return QStringLiteral("Mail");
    }
    return QString();
}

// One dispatcher, and what it said, in order: "full", "accepted Name 0" (the setting and the
// device's row), "refused Ip 1", "read Mail 0".
struct Fixture
{
    explicit Fixture(int family) : prefix(Protocol::FamilyPrefixFor(family))
    {
        // Each signal becomes one event string as it arrives, so events keeps the order in which
        // the dispatcher emitted them.
        QObject::connect(&dispatcher, &ReplyDispatcher::TableFull, [this] { events << QStringLiteral("full"); });
        QObject::connect(&dispatcher, &ReplyDispatcher::ChangeAnswered, [this](const ChangeAnswer &answer) {
            events << (answer.Accepted ? QStringLiteral("accepted ") : QStringLiteral("refused "))
                    + Name(answer.Change.Kind) + QLatin1Char(' ') + QString::number(answer.DeviceIndex);
        });
        QObject::connect(&dispatcher, &ReplyDispatcher::SettingRead, [this](Setting setting, int index) {
            events << QStringLiteral("read ") + Name(setting) + QLatin1Char(' ') + QString::number(index);
        });
    }

    // Rows are added in the order given, so the first MAC is row 0. Every row gets the same IP,
    // firmware, software and name, which listed1 and listed2 spell out. A failed QVERIFY returns
    // from this helper only, so the calling test goes on after recording it.
    void List(const QStringList &macs, int adapterIndex = 0)
    {
        for (const QString &mac : macs) {
            DeviceRecord record;
            record.Mac = mac;
            record.AdapterIndex = adapterIndex;
            record.IpAddress = QStringLiteral("192.168.1.10");
            record.Firmware = QStringLiteral("fw");
            record.Software = QStringLiteral("sw");
            record.Name = QStringLiteral("name");
            QVERIFY(devices.AddDevice(record));
        }
    }

    // A reply frame of the configured family, as the cutter hands it over.
    QString Reply(const QString &keyword, const QString &payload) const
    {
        return QStringLiteral("[:]") + prefix + keyword + payload;
    }

    QStringList Devices() const
    {
        QStringList listed;
        for (int i = 0; i < devices.DeviceCount(); ++i)
            listed << Describe(*devices.Record(i));
        return listed;
    }

    // One change of every setting sent to each of these devices, as if each had been asked.
    void SentEveryChangeTo(const QStringList &macs)
    {
        for (const QString &mac : macs) {
            // Marking every setting as sent to each MAC gives any acknowledgement from these
            // devices a change to answer; without it the frames rows would see no events.
            for (const Setting setting : Settings::All())
                changes.Sent(setting, { mac });
        }
    }

    QString prefix;
    FakeLink link;
    DeviceTable devices;
    PendingChanges changes;
    // Members are built in declaration order, so prefix, link, devices and changes already exist
    // when the dispatcher is built from them; declaring dispatcher earlier would hand it unbuilt
    // members.
    ReplyDispatcher dispatcher { devices, changes, link, prefix };
    QStringList events;
};

// "adapter text": a frame, or an answering MAC, with the adapter it arrives on.
QString At(int adapter, const QString &text)
{
    // At(4, Mac1) gives "4 10.20.30.40.50.60", which the tests split back at the first space into
    // adapter and text.
    return QString::number(adapter) + QLatin1Char(' ') + text;
}

// The eleven mail fields after the MAC, in the order mailSettings maps them: server, account,
// domain, password, sender, receiver, gateway, mask, send flag, authentication flag and name to
// view. The spaces in " allarmi " and " Impianto " check that values are stored untrimmed.
QStringList MailFields(const QString &sendYes, const QString &authentication)
{
    return { QStringLiteral("192.168.1.20"), QStringLiteral(" allarmi "), QString(), QStringLiteral("segreta"),
        QStringLiteral("a@b.it"), QStringLiteral("c@d.it"), QStringLiteral("192.168.1.1"),
        QStringLiteral("255.255.255.0"), sendYes, authentication, QStringLiteral(" Impianto ") };
}

} // namespace

class TestReplyDispatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frames_data();
    void frames();

    void fullTableReportedOncePerSearch();
    void deviceIsMacOnAdapter_data();
    void deviceIsMacOnAdapter();
    void answersCountOnlyFromDeviceAdapter_data();
    void answersCountOnlyFromDeviceAdapter();

    void acknowledgementAnswersChangeSent_data();
    void acknowledgementAnswersChangeSent();

    void mailSettings_data();
    void mailSettings();

    void alarmName_data();
    void alarmName();
};

void TestReplyDispatcher::frames_data()
{
    // Two devices are listed before the frames arrive: Mac1 and Mac2.
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("events");

    const QString k = QStringLiteral("[:]K7341|");
    const QString q = QStringLiteral("[:]QuenT|");
    const QString listed1 = Mac1 + QStringLiteral("|192.168.1.10|fw|sw|name");
    const QString listed2 = Mac2 + QStringLiteral("|192.168.1.10|fw|sw|name");
    const QStringList listed { listed1, listed2 };
    const QString newMac = QStringLiteral("10.20.30.40.50.99");
    QTest::newRow("new device, family 1, fields exactly as received")
        << 1
        << QStringList { k + QStringLiteral("I AM%") + newMac
               + QStringLiteral(", 192.168.1.99 ,FW 1.0 ,SW 2, Caldaia ") }
        << (listed + QStringList { newMac + QStringLiteral("| 192.168.1.99 |FW 1.0 |SW 2| Caldaia ") })
        << QStringList();
    QTest::newRow("new device, family 2")
        << 2 << QStringList { q + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|nm") }) << QStringList();
    // A header with the other family's prefix is not taken as a reply, so nothing is added.
    QTest::newRow("family 2 reply ignored by family 1")
        << 1 << QStringList { q + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") } << listed
        << QStringList();
    QTest::newRow("family 1 reply ignored by family 2")
        << 2 << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") } << listed
        << QStringList();
    // Only the letter case differs from family 1's header, and still nothing is added.
    QTest::newRow("header compared case-sensitively")
        << 1 << QStringList { QStringLiteral("[:]k7341|I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") } << listed
        << QStringList();
    // Mac1 already has row 0 on the same adapter, so the new name "other" does not overwrite the
    // listed one.
    QTest::newRow("listed device answers again: record unchanged")
        << 1 << QStringList { k + QStringLiteral("I AM%") + Mac1 + QStringLiteral(",ip,fw,sw,other") } << listed
        << QStringList();
    QTest::newRow("new device answering twice: first answer stands")
        << 1
        << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,first"),
               k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,second") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|first") }) << QStringList();
    // "1.2.3.4.5" has five numbers, so it is never matched against listed rows, and each answer
    // adds another row.
    QTest::newRow("MAC failing the six-field check added each time")
        << 1
        << QStringList { k + QStringLiteral("I AM%1.2.3.4.5,ip,fw,sw,nm"),
               k + QStringLiteral("I AM%1.2.3.4.5,ip,fw,sw,nm") }
        << (listed + QStringList { QStringLiteral("1.2.3.4.5|ip|fw|sw|nm"), QStringLiteral("1.2.3.4.5|ip|fw|sw|nm") })
        << QStringList();
    QTest::newRow("fields after the fifth ignored")
        << 1 << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm,extra") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|nm") }) << QStringList();
    // The payload ends at the next "%", so "nm%x,y" leaves "nm" as the name and ",y" never becomes
    // a sixth field.
    QTest::newRow("payload cut at the second %")
        << 1 << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm%x,y") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|nm") }) << QStringList();

    // Each keyword pair names one setting, with OK meaning accepted and NK refused. The number is
    // the answering device's row: Mac1 is row 0 and Mac2 is row 1.
    QTest::newRow("NMOK%") << 1 << QStringList { k + QStringLiteral("NMOK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("accepted Name 0") };
    QTest::newRow("NMNK%") << 1 << QStringList { k + QStringLiteral("NMNK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("refused Name 0") };
    QTest::newRow("IPOK%") << 1 << QStringList { k + QStringLiteral("IPOK%") + Mac2 } << listed
                           << QStringList { QStringLiteral("accepted Ip 1") };
    QTest::newRow("IPNK%") << 1 << QStringList { k + QStringLiteral("IPNK%") + Mac2 } << listed
                           << QStringList { QStringLiteral("refused Ip 1") };
    QTest::newRow("LGOK%") << 1 << QStringList { k + QStringLiteral("LGOK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("accepted Login 0") };
    QTest::newRow("LGNK%") << 1 << QStringList { k + QStringLiteral("LGNK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("refused Login 0") };
    QTest::newRow("SMOK%") << 2 << QStringList { q + QStringLiteral("SMOK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("accepted Mail 0") };
    QTest::newRow("SMNK%") << 2 << QStringList { q + QStringLiteral("SMNK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("refused Mail 0") };
    QTest::newRow("IOOK%") << 2 << QStringList { q + QStringLiteral("IOOK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("accepted AlarmName 0") };
    QTest::newRow("IONK%") << 2 << QStringList { q + QStringLiteral("IONK%") + Mac1 } << listed
                           << QStringList { QStringLiteral("refused AlarmName 0") };
    // After the MAC of an acknowledgement, further fields and a second % are ignored.
    QTest::newRow("acknowledgement with further fields")
        << 1 << QStringList { k + QStringLiteral("NMOK%") + Mac1 + QStringLiteral(",x,y%z") } << listed
        << QStringList { QStringLiteral("accepted Name 0") };

    QTest::newRow("acknowledgement from an unlisted device")
        << 1 << QStringList { k + QStringLiteral("NMOK%") + newMac } << listed << QStringList();
    QTest::newRow("acknowledgement with a MAC failing the check")
        << 1 << QStringList { k + QStringLiteral("NMNK%1.2.3.4.5") } << listed << QStringList();
    QTest::newRow("acknowledgement of the other family")
        << 1 << QStringList { q + QStringLiteral("NMOK%") + Mac1 } << listed << QStringList();
    QTest::newRow("unknown keyword from a listed device")
        << 1 << QStringList { k + QStringLiteral("XXOK%") + Mac1 } << listed << QStringList();

    // In order: empty, an incomplete start, a bare start, a keyword without %, an empty MAC, a
    // second % before the MAC, an I AM% with four fields, an IONM% without its name field, and a
    // frame without its start marker.
    QTest::newRow("malformed frames dropped silently")
        << 1
        << QStringList { QString(), QStringLiteral("[:"), QStringLiteral("[:]"), k + QStringLiteral("NMOK") + Mac1,
               k + QStringLiteral("NMOK%"), k + QStringLiteral("NMOK%%") + Mac1,
               k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw"), k + QStringLiteral("IONM%") + Mac1,
               QStringLiteral("K7341|NMOK%") + Mac1 }
        << listed << QStringList();
}

void TestReplyDispatcher::frames()
{
    QFETCH(int, family);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, events);

    // Mac1 and Mac2 become rows 0 and 1 on adapter 0, before any frame arrives.
    Fixture f(family);
    f.List({ Mac1, Mac2 });
    f.SentEveryChangeTo({ Mac1, Mac2 });
    for (const QString &frame : frames)
        f.dispatcher.HandleFrame(frame);

    QCOMPARE(f.Devices(), devices);
    QCOMPARE(f.events, events);
}

void TestReplyDispatcher::fullTableReportedOncePerSearch()
{
    Fixture f(1);
    const auto iAm = [&](int i) {
        // i / 200 and i % 200 give each i its own MAC: i = 254 gives "10.0.0.1.54.1", the last row
        // checked below.
        const QString mac = QStringLiteral("10.0.0.%1.%2.1").arg(i / 200).arg(i % 200);
        f.dispatcher.HandleFrame(f.Reply(Protocol::IAm, mac + QStringLiteral(",ip,fw,sw,nm")));
    };
    const QStringList fullOnce { QStringLiteral("full") };

    // Filling the table with MaxDevices distinct MACs raises no event, and the count check pins
    // MaxDevices at 255.
    for (int i = 0; i < DeviceTable::MaxDevices; ++i)
        iAm(i);
    QCOMPARE(f.devices.DeviceCount(), 255);
    QCOMPARE(f.devices.Record(254)->Mac, QStringLiteral("10.0.0.1.54.1"));
    QVERIFY(f.events.isEmpty());

    // All 45 answers past capacity are refused, yet TableFull is emitted only once.
    for (int i = DeviceTable::MaxDevices; i < 300; ++i)
        iAm(i);
    QCOMPARE(f.devices.DeviceCount(), 255);
    QCOMPARE(f.events, fullOnce);

    // A listed device answering again is no new device.
    iAm(0);
    QCOMPARE(f.events, fullOnce);

    // The next search may report the full table once more.
    f.dispatcher.SearchStarted();
    // After SearchStarted, two new MACs past capacity raise just one more "full".
    iAm(300);
    iAm(301);
    QCOMPARE(f.events, fullOnce + fullOnce);
    QCOMPARE(f.devices.DeviceCount(), 255);
}

void TestReplyDispatcher::deviceIsMacOnAdapter_data()
{
    QTest::addColumn<bool>("scoped"); // the search went out of adapters (else as on loopback only)
    QTest::addColumn<QList<int>>("searched"); // those it left by
    QTest::addColumn<QStringList>("answers"); // "adapter MAC" of each "I AM%", in order
    QTest::addColumn<QStringList>("rows"); // "MAC adapter-name" of each row

    const QString bad = QStringLiteral("10.20.30.40.50"); // five numbers: no device identity at all
    QTest::newRow("one MAC on two adapters: two devices")
        << true << QList<int> { 4, 7 } << QStringList { At(4, Mac1), At(7, Mac1) }
        << QStringList { Mac1 + QStringLiteral(" eth0"), Mac1 + QStringLiteral(" wlan0") };
    QTest::newRow("heard twice on one adapter: one device, its first answer")
        << true << QList<int> { 4, 7 } << QStringList { At(4, Mac1), At(4, Mac1), At(7, Mac2) }
        << QStringList { Mac1 + QStringLiteral(" eth0"), Mac2 + QStringLiteral(" wlan0") };
    QTest::newRow("a MAC that is no MAC: a row at every answer")
        << true << QList<int> { 4 } << QStringList { At(4, bad), At(4, bad) }
        << QStringList { bad + QStringLiteral(" eth0"), bad + QStringLiteral(" eth0") };
    // Scoped to adapter 4, answers on 9 and 7 are dropped even though the link names both
    // adapters.
    QTest::newRow("an adapter the search never went out of: nothing")
        << true << QList<int> { 4 } << QStringList { At(9, Mac1), At(7, Mac2), At(4, Mac3) }
        << QStringList { Mac3 + QStringLiteral(" eth0") };
    // A scoped search with an empty adapter list accepts no answer at all, even from loopback.
    QTest::newRow("a search that left by no adapter: nothing")
        << true << QList<int> {} << QStringList { At(4, Mac1), At(1, Mac2) } << QStringList {};
    // Unscoped, answers on adapter 1 are taken as usual, and two answers from one MAC on one
    // adapter become one row.
    QTest::newRow("loopback only, unscoped: as always")
        << false << QList<int> {} << QStringList { At(1, Mac1), At(1, Mac1), At(1, Mac2) }
        << QStringList { Mac1 + QStringLiteral(" lo"), Mac2 + QStringLiteral(" lo") };
}

void TestReplyDispatcher::deviceIsMacOnAdapter()
{
    QFETCH(bool, scoped);
    QFETCH(QList<int>, searched);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, rows);

    Fixture f(1);
    f.link.adapterNames = { { 1, QStringLiteral("lo") }, { 4, QStringLiteral("eth0") }, { 7, QStringLiteral("wlan0") },
        { 9, QStringLiteral("tun0") } };
    // The scope is set on the link before any frame is handled, because it decides which answers
    // count.
    f.link.scope = SearchScope { scoped, searched };
    for (const QString &answer : answers) {
        // section(' ', 1) gives the MAC and section(' ', 0, 0) the adapter number, splitting the
        // strings built by At.
        const QString mac = answer.section(QLatin1Char(' '), 1);
        f.dispatcher.HandleFrame(f.Reply(Protocol::IAm, mac + QStringLiteral(",ip,fw,sw,nm")),
            answer.section(QLatin1Char(' '), 0, 0).toInt());
    }

    QStringList listed;
    for (int i = 0; i < f.devices.DeviceCount(); ++i) {
        const DeviceRecord &record = *f.devices.Record(i);
        // Each row's AdapterName must match the link's name for its AdapterIndex.
        QCOMPARE(f.link.adapterNames.value(record.AdapterIndex), record.AdapterName);
        listed << record.Mac + QLatin1Char(' ') + record.AdapterName;
    }
    QCOMPARE(listed, rows);
    // I AM% answers emit no signal, whether or not they add a row.
    QVERIFY(f.events.isEmpty());
}

void TestReplyDispatcher::answersCountOnlyFromDeviceAdapter_data()
{
    // Mac1 is listed on adapter 4 (the plant, row 0) and, answered by a host on the other network,
    // on 7 (row 2); Mac2 on adapter 4 only (row 1). Every change went to the devices on adapter 4.
    QTest::addColumn<QStringList>("frames"); // "adapter frame"
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("plantServer"); // Mac1's mail server on adapter 4 afterwards
    QTest::addColumn<QString>("plantAlarmName");

    const QString ack = QStringLiteral("[:]K7341|NMOK%");
    const QString mail = QStringLiteral("[:]K7341|SMTP%") + Mac1 + QStringLiteral(",6.6.6.6")
        + QStringLiteral(",a,b,c,d,spia@altrove.it,g,h,1,0,i");
    const QString alarm = QStringLiteral("[:]K7341|IONM%") + Mac1 + QStringLiteral(",Spia");

    // Mac1 is listed on 7 too, but its Name change went out on 4, so this answer is not reported.
    QTest::newRow("acknowledgement from the twin's adapter: dropped")
        << QStringList { At(7, ack + Mac1) } << QStringList {} << QString() << QString();
    QTest::newRow("acknowledgement from an adapter where the MAC is unlisted: dropped")
        << QStringList { At(7, ack + Mac2) } << QStringList {} << QString() << QString();
    // The earlier answer from 7 did not use up the change, so the later one from 4 is still
    // reported.
    QTest::newRow("acknowledgement from the device's own adapter: told")
        << QStringList { At(7, ack + Mac1), At(4, ack + Mac1) } << QStringList { QStringLiteral("accepted Name 0") }
        << QString() << QString();
    // Row 2 is Mac1 on adapter 7, so the settings go there and row 0's server stays empty.
    QTest::newRow("mail settings from the twin: kept with the twin")
        << QStringList { At(7, mail) } << QStringList { QStringLiteral("read Mail 2") } << QString() << QString();
    QTest::newRow("mail settings from the device")
        << QStringList { At(4, mail) } << QStringList { QStringLiteral("read Mail 0") } << QStringLiteral("6.6.6.6")
        << QString();
    QTest::newRow("alarm name from the twin: kept with the twin")
        << QStringList { At(7, alarm) } << QStringList { QStringLiteral("read AlarmName 2") } << QString() << QString();
    QTest::newRow("alarm name from the device")
        << QStringList { At(4, alarm) } << QStringList { QStringLiteral("read AlarmName 0") } << QString()
        << QStringLiteral("Spia");
}

void TestReplyDispatcher::answersCountOnlyFromDeviceAdapter()
{
    QFETCH(QStringList, frames);
    QFETCH(QStringList, events);
    QFETCH(QString, plantServer);
    QFETCH(QString, plantAlarmName);

    Fixture f(1);
    // The order of List calls sets the rows: Mac1 and Mac2 on 4 are rows 0 and 1, and Mac1 on 7 is
    // row 2.
    f.List({ Mac1, Mac2 }, 4);
    f.List({ Mac1 }, 7);
    // These changes name the adapter as well as the MAC, which is what lets an answer on 7 be told
    // apart from one on 4.
    f.changes.Sent(Setting::Name, { Mac1, 4 });
    f.changes.Sent(Setting::Name, { Mac2, 4 });
    for (const QString &frame : frames)
        f.dispatcher.HandleFrame(frame.section(QLatin1Char(' '), 1), frame.section(QLatin1Char(' '), 0, 0).toInt());

    QCOMPARE(f.events, events);
    // What the other network sent stays with its own row, never shown as the plant device's.
    QCOMPARE(f.devices.Record(0)->Mail.ServerAddress, plantServer);
    QCOMPARE(f.devices.Record(0)->AlarmName, plantAlarmName);
}

void TestReplyDispatcher::acknowledgementAnswersChangeSent_data()
{
    QTest::addColumn<QStringList>("sent"); // "setting mac": the changes that left, in order
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("stillPending");

    const auto ack
        = [](const QString &keyword, const QString &mac) { return QStringLiteral("[:]K7341|") + keyword + mac; };
    const QString name1 = QStringLiteral("name ") + Mac1;
    const QString done = QStringLiteral("accepted Name 0");

    QTest::newRow("the answer to a change sent: told once")
        << QStringList { name1 } << QStringList { ack(QStringLiteral("NMOK%"), Mac1) } << QStringList { done } << 0;
    QTest::newRow("refused") << QStringList { name1 } << QStringList { ack(QStringLiteral("NMNK%"), Mac1) }
                             << QStringList { QStringLiteral("refused Name 0") } << 0;
    // With no change sent, answers from listed devices are still dropped and nothing is left
    // pending.
    QTest::newRow("nothing sent: spoofed answer dropped")
        << QStringList() << QStringList { ack(QStringLiteral("NMOK%"), Mac1), ack(QStringLiteral("LGNK%"), Mac2) }
        << QStringList() << 0;
    // Answers for other settings of the same device leave the Name change waiting, hence one is
    // still pending.
    QTest::newRow("answer of another setting dropped, the change still awaits its own")
        << QStringList { name1 }
        << QStringList { ack(QStringLiteral("IPOK%"), Mac1), ack(QStringLiteral("IONK%"), Mac1) } << QStringList() << 1;
    QTest::newRow("answer from another device dropped")
        << QStringList { name1 } << QStringList { ack(QStringLiteral("NMOK%"), Mac2) } << QStringList() << 1;
    // The first answer consumes the change, so the repeat and the later refusal find nothing to
    // answer.
    QTest::newRow("late duplicate: told once")
        << QStringList { name1 }
        << QStringList { ack(QStringLiteral("NMOK%"), Mac1), ack(QStringLiteral("NMOK%"), Mac1),
               ack(QStringLiteral("NMNK%"), Mac1) }
        << QStringList { done } << 0;
    // The answers arrive in the reverse order of the sends, and each is reported with its own
    // device's row.
    QTest::newRow("two changes, two answers")
        << QStringList { name1, QStringLiteral("login ") + Mac2 }
        << QStringList { ack(QStringLiteral("LGOK%"), Mac2), ack(QStringLiteral("NMNK%"), Mac1) }
        << QStringList { QStringLiteral("accepted Login 1"), QStringLiteral("refused Name 0") } << 0;
    QStringList burst;
    // The burst alternates between the two listed devices while nothing was sent, so none of the
    // 50 answers is reported.
    for (int i = 0; i < 50; ++i)
        burst << ack(QStringLiteral("NMOK%"), i % 2 ? Mac1 : Mac2);
    QTest::newRow("burst of 50 spoofed answers") << QStringList() << burst << QStringList() << 0;
}

void TestReplyDispatcher::acknowledgementAnswersChangeSent()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, events);
    QFETCH(int, stillPending);

    Fixture f(1);
    f.List({ Mac1, Mac2 });
    QList<quint64> tickets;
    for (const QString &change : sent) {
        const QStringList words = change.split(QLatin1Char(' '));
        // Any word other than "name" counts as a Login change; Sent returns the ticket that a
        // later answer must carry.
        tickets << f.changes.Sent(
            words.at(0) == QLatin1String("name") ? Setting::Name : Setting::Login, { words.at(1) });
    }
    QList<quint64> answered;
    // This handler is connected after the Fixture's, so both see every answer.
    QObject::connect(&f.dispatcher, &ReplyDispatcher::ChangeAnswered,
        [&](const ChangeAnswer &answer) { answered << answer.Change.Ticket; });
    for (const QString &frame : frames)
        f.dispatcher.HandleFrame(frame);

    QCOMPARE(f.events, events);
    // Count is the number of changes that PendingChanges still holds after the frames, those not
    // yet answered.
    QCOMPARE(f.changes.Count(), qsizetype(stillPending));
    // Each answer names the change it answers.
    for (const quint64 ticket : std::as_const(answered))
        QVERIFY(tickets.contains(ticket));
}

void TestReplyDispatcher::mailSettings_data()
{
    QTest::addColumn<QStringList>("fields"); // payload fields after the MAC
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("sendYes");
    QTest::addColumn<bool>("authentication");

    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    QTest::newRow("1 and 0") << MailFields(one, zero) << true << true << false;
    QTest::newRow("0 and 1") << MailFields(zero, one) << true << false << true;
    // Only an exact "1" sets a flag, so " 1" reads as false.
    QTest::newRow("space before 1") << MailFields(QStringLiteral(" 1"), one) << true << false << true;
    // "2", an empty field and "true" below all read as false.
    QTest::newRow("2") << MailFields(QStringLiteral("2"), QStringLiteral("2")) << true << false << false;
    QTest::newRow("empty") << MailFields(QString(), QString()) << true << false << false;
    QTest::newRow("true") << MailFields(QStringLiteral("true"), QStringLiteral("true")) << true << false << false;
    // Twelve fields after the MAC: the extra one is dropped and the reply is still stored.
    QTest::newRow("thirteen fields: the last ignored")
        << (MailFields(one, one) << QStringLiteral("extra")) << true << true << true;
    // mid(0, 10) keeps ten fields after the MAC, so nothing is stored and no event is emitted.
    QTest::newRow("eleven fields: reply ignored") << MailFields(one, one).mid(0, 10) << false << false << false;
}

void TestReplyDispatcher::mailSettings()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, stored);
    QFETCH(bool, sendYes);
    QFETCH(bool, authentication);

    Fixture f(1);
    f.List({ Mac1, Mac2, Mac3 });
    // The MAC and the fields are joined with commas into one SMTP% payload from Mac1, which is row
    // 0.
    f.dispatcher.HandleFrame(f.Reply(QStringLiteral("SMTP%"), (QStringList { Mac1 } + fields).join(QLatin1Char(','))));

    MailSettings expected;
    if (stored) {
        // The expected values are the sent fields as they stand, spaces kept, with the two flags
        // taken from the row's columns.
        const QStringList base = MailFields(QString(), QString());
        expected.ServerAddress = base.at(0);
        expected.Account = base.at(1);
        expected.Domain = base.at(2);
        expected.Password = base.at(3);
        expected.SenderAddress = base.at(4);
        expected.ReceiverAddress = base.at(5);
        expected.GatewayAddress = base.at(6);
        expected.Mask = base.at(7);
        expected.SendYes = sendYes;
        expected.Authentication = authentication;
        expected.NameToView = base.at(10);
    }
    // Stored with the device that replied; the last record keeps its own.
    QCOMPARE(f.devices.Record(0)->Mail, expected);
    QCOMPARE(f.devices.Record(1)->Mail, MailSettings());
    QCOMPARE(f.devices.Record(2)->Mail, MailSettings());
    QCOMPARE(f.events, stored ? QStringList { QStringLiteral("read Mail 0") } : QStringList());
}

void TestReplyDispatcher::alarmName_data()
{
    QTest::addColumn<QString>("field"); // what follows the MAC and its comma
    QTest::addColumn<QString>("alarmName");

    QTest::newRow("spaces around trimmed") << QStringLiteral("  Allarme 1  ") << QStringLiteral("Allarme 1");
    // Only spaces are removed from the ends, so the tabs inside them stay.
    QTest::newRow("only spaces are trimmed") << QStringLiteral(" \tAllarme\t ") << QStringLiteral("\tAllarme\t");
    QTest::newRow("text after the second % ignored") << QStringLiteral("Allarme%altro,x") << QStringLiteral("Allarme");
    // An empty field still emits read AlarmName and leaves an empty name.
    QTest::newRow("empty alarm name") << QString() << QString();
}

void TestReplyDispatcher::alarmName()
{
    QFETCH(QString, field);
    QFETCH(QString, alarmName);

    // This is family 2, while the adapter case reads IONM% under family 1, so the keyword is
    // handled in both families.
    Fixture f(2);
    f.List({ Mac1, Mac2, Mac3 });
    f.dispatcher.HandleFrame(f.Reply(QStringLiteral("IONM%"), Mac2 + QLatin1Char(',') + field));

    // The replying device's record, whichever row is selected.
    QCOMPARE(f.devices.Record(1)->AlarmName, alarmName);
    // Mac3's row stays empty, so only the replying device's record is written.
    QCOMPARE(f.devices.Record(2)->AlarmName, QString());
    QCOMPARE(f.events, QStringList { QStringLiteral("read AlarmName 1") });
}

QTEST_GUILESS_MAIN(TestReplyDispatcher)
#include "tst_replydispatcher.moc"
