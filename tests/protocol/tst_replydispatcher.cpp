#include "FakeMessageBoxes.h"
#include "core/AppState.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"

#include <QTest>

// Readable failure messages for QCOMPARE.
char *toString(const MailSettings &settings)
{
    return QTest::toString(settings.ToWireFields().join(QLatin1Char(',')));
}

namespace {

const QString Mac1 = QStringLiteral("10.20.30.40.50.60");
const QString Mac2 = QStringLiteral("10.20.30.40.50.61");
const QString Mac3 = QStringLiteral("10.20.30.40.50.62");

QString Describe(const DeviceRecord &record)
{
    return QStringList { record.Mac, record.IpAddress, record.Firmware, record.Software, record.Name }.join(
        QLatin1Char('|'));
}

// A window's worth of state around one dispatcher, with hooks that only count.
struct Fixture
{
    explicit Fixture(int family)
    {
        state.ApplicationType = static_cast<qint16>(family);
        state.FamilyPrefix = Protocol::FamilyPrefixFor(family);
        ReplyDispatcher::Hooks hooks;
        hooks.IsModalOpen = [this] { return changeDialogOpen; };
        hooks.ShowAlarmNameDialog = [this](int index) { alarmDialogs << index; };
        hooks.ShowMailDialog = [this](int index) { mailDialogs << index; };
        dispatcher.SetHooks(hooks);
    }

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
            QVERIFY(state.Devices.AddDevice(record));
        }
    }

    // A reply frame of the configured family, as the cutter hands it over.
    QString Reply(const QString &keyword, const QString &payload) const
    {
        return QStringLiteral("[:]") + state.FamilyPrefix + keyword + payload;
    }

    QStringList Devices() const
    {
        QStringList devices;
        for (int i = 0; i < state.Devices.DeviceCount(); ++i)
            devices << Describe(*state.Devices.Record(i));
        return devices;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const FakeMessageBoxes::Shown &shown : messages.shown) {
            switch (shown.icon) {
            case FakeMessageBoxes::Icon::Information:
                texts << QStringLiteral("information: ") + shown.text;
                break;
            case FakeMessageBoxes::Icon::Exclamation:
                texts << QStringLiteral("exclamation: ") + shown.text;
                break;
            default:
                texts << QStringLiteral("other: ") + shown.text;
                break;
            }
        }
        return texts;
    }

    // One change of every kind sent to each of these devices, as if each had been asked.
    void SentEveryChangeTo(const QStringList &macs)
    {
        for (const QString &mac : macs) {
            for (ChangeKind kind :
                { ChangeKind::Name, ChangeKind::Ip, ChangeKind::Login, ChangeKind::AlarmName, ChangeKind::Mail })
                changes.Sent(kind, { mac });
        }
    }

    AppState state;
    FakeMessageBoxes messages;
    PendingRequests pending;
    PendingChanges changes;
    ReplyDispatcher dispatcher { state, messages, pending, changes };
    bool changeDialogOpen = false;
    QList<int> alarmDialogs;
    QList<int> mailDialogs;
};

// "adapter text": a frame, or an answering MAC, with the adapter it arrives on.
QString At(int adapter, const QString &text)
{
    return QString::number(adapter) + QLatin1Char(' ') + text;
}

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
    void answerWaitsForOpenDialog_data();
    void answerWaitsForOpenDialog();

    void acknowledgementAnswersChangeSent_data();
    void acknowledgementAnswersChangeSent();

    void mailSettings_data();
    void mailSettings();
    void mailRequestConsumedOnce();

    void alarmName_data();
    void alarmName();
    void awaitedAnswerComesFromDeviceAsked_data();
    void awaitedAnswerComesFromDeviceAsked();
};

void TestReplyDispatcher::frames_data()
{
    // Two devices are listed before the frames arrive: Mac1 and Mac2.
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("refreshPending");

    const QString k = QStringLiteral("[:]K7341|");
    const QString q = QStringLiteral("[:]QuenT|");
    const QString listed1 = Mac1 + QStringLiteral("|192.168.1.10|fw|sw|name");
    const QString listed2 = Mac2 + QStringLiteral("|192.168.1.10|fw|sw|name");
    const QStringList listed { listed1, listed2 };
    const QString newMac = QStringLiteral("10.20.30.40.50.99");
    const QString done = QStringLiteral("information: ") + ReplyTexts::ChangeDone;
    const QString doneRefresh = QStringLiteral("information: ") + ReplyTexts::ChangeDoneRefresh;
    const QString failed = QStringLiteral("exclamation: ") + ReplyTexts::ChangeFailed;

    QTest::newRow("new device, family 1, fields exactly as received")
        << 1
        << QStringList { k + QStringLiteral("I AM%") + newMac
               + QStringLiteral(", 192.168.1.99 ,FW 1.0 ,SW 2, Caldaia ") }
        << (listed + QStringList { newMac + QStringLiteral("| 192.168.1.99 |FW 1.0 |SW 2| Caldaia ") }) << QStringList()
        << false;
    QTest::newRow("new device, family 2")
        << 2 << QStringList { q + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|nm") }) << QStringList() << false;
    QTest::newRow("family 2 reply ignored by family 1")
        << 1 << QStringList { q + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") } << listed
        << QStringList() << false;
    QTest::newRow("family 1 reply ignored by family 2")
        << 2 << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") } << listed
        << QStringList() << false;
    QTest::newRow("header compared case-sensitively")
        << 1 << QStringList { QStringLiteral("[:]k7341|I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm") } << listed
        << QStringList() << false;
    QTest::newRow("listed device answers again: record unchanged")
        << 1 << QStringList { k + QStringLiteral("I AM%") + Mac1 + QStringLiteral(",ip,fw,sw,other") } << listed
        << QStringList() << false;
    QTest::newRow("new device answering twice: first answer stands")
        << 1
        << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,first"),
               k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,second") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|first") }) << QStringList() << false;
    QTest::newRow("MAC failing the six-field check added each time")
        << 1
        << QStringList { k + QStringLiteral("I AM%1.2.3.4.5,ip,fw,sw,nm"),
               k + QStringLiteral("I AM%1.2.3.4.5,ip,fw,sw,nm") }
        << (listed + QStringList { QStringLiteral("1.2.3.4.5|ip|fw|sw|nm"), QStringLiteral("1.2.3.4.5|ip|fw|sw|nm") })
        << QStringList() << false;
    QTest::newRow("fields after the fifth ignored")
        << 1 << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm,extra") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|nm") }) << QStringList() << false;
    QTest::newRow("payload cut at the second %")
        << 1 << QStringList { k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw,nm%x,y") }
        << (listed + QStringList { newMac + QStringLiteral("|ip|fw|sw|nm") }) << QStringList() << false;

    QTest::newRow("NMOK%") << 1 << QStringList { k + QStringLiteral("NMOK%") + Mac1 } << listed << QStringList { done }
                           << true;
    QTest::newRow("NMNK%") << 1 << QStringList { k + QStringLiteral("NMNK%") + Mac1 } << listed
                           << QStringList { failed } << false;
    QTest::newRow("IPOK%") << 1 << QStringList { k + QStringLiteral("IPOK%") + Mac2 } << listed
                           << QStringList { doneRefresh } << true;
    QTest::newRow("IPNK%") << 1 << QStringList { k + QStringLiteral("IPNK%") + Mac2 } << listed
                           << QStringList { failed } << false;
    QTest::newRow("LGOK% asks no refresh")
        << 1 << QStringList { k + QStringLiteral("LGOK%") + Mac1 } << listed << QStringList { done } << false;
    QTest::newRow("LGNK%") << 1 << QStringList { k + QStringLiteral("LGNK%") + Mac1 } << listed
                           << QStringList { failed } << false;
    QTest::newRow("SMOK%") << 2 << QStringList { q + QStringLiteral("SMOK%") + Mac1 } << listed
                           << QStringList { doneRefresh } << true;
    QTest::newRow("SMNK%") << 2 << QStringList { q + QStringLiteral("SMNK%") + Mac1 } << listed
                           << QStringList { failed } << false;
    QTest::newRow("IOOK%") << 2 << QStringList { q + QStringLiteral("IOOK%") + Mac1 } << listed << QStringList { done }
                           << true;
    QTest::newRow("IONK%") << 2 << QStringList { q + QStringLiteral("IONK%") + Mac1 } << listed
                           << QStringList { failed } << false;
    QTest::newRow("acknowledgement with further fields")
        << 1 << QStringList { k + QStringLiteral("NMOK%") + Mac1 + QStringLiteral(",x,y%z") } << listed
        << QStringList { done } << true;

    QTest::newRow("acknowledgement from an unlisted device")
        << 1 << QStringList { k + QStringLiteral("NMOK%") + newMac } << listed << QStringList() << false;
    QTest::newRow("acknowledgement with a MAC failing the check")
        << 1 << QStringList { k + QStringLiteral("NMNK%1.2.3.4.5") } << listed << QStringList() << false;
    QTest::newRow("acknowledgement of the other family")
        << 1 << QStringList { q + QStringLiteral("NMOK%") + Mac1 } << listed << QStringList() << false;
    QTest::newRow("unknown keyword from a listed device")
        << 1 << QStringList { k + QStringLiteral("XXOK%") + Mac1 } << listed << QStringList() << false;

    QTest::newRow("malformed frames dropped silently")
        << 1
        << QStringList { QString(), QStringLiteral("[:"), QStringLiteral("[:]"), k + QStringLiteral("NMOK") + Mac1,
               k + QStringLiteral("NMOK%"), k + QStringLiteral("NMOK%%") + Mac1,
               k + QStringLiteral("I AM%") + newMac + QStringLiteral(",ip,fw,sw"), k + QStringLiteral("IONM%") + Mac1,
               QStringLiteral("K7341|NMOK%") + Mac1 }
        << listed << QStringList() << false;
}

void TestReplyDispatcher::frames()
{
    QFETCH(int, family);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, messages);
    QFETCH(bool, refreshPending);

    Fixture f(family);
    f.List({ Mac1, Mac2 });
    f.SentEveryChangeTo({ Mac1, Mac2 });
    for (const QString &frame : frames)
        f.dispatcher.HandleFrame(frame);

    QCOMPARE(f.Devices(), devices);
    QCOMPARE(f.Messages(), messages);
    QCOMPARE(f.state.RefreshPending, refreshPending);
    QVERIFY(f.alarmDialogs.isEmpty());
    QVERIFY(f.mailDialogs.isEmpty());
}

void TestReplyDispatcher::fullTableReportedOncePerSearch()
{
    Fixture f(1);
    const auto iAm = [&](int i) {
        const QString mac = QStringLiteral("10.0.0.%1.%2.1").arg(i / 200).arg(i % 200);
        f.dispatcher.HandleFrame(f.Reply(Protocol::IAm, mac + QStringLiteral(",ip,fw,sw,nm")));
    };
    const QStringList fullOnce { QStringLiteral("exclamation: ") + ReplyTexts::TableFull };

    for (int i = 0; i < DeviceTable::MaxDevices; ++i)
        iAm(i);
    QCOMPARE(f.state.Devices.DeviceCount(), 255);
    QCOMPARE(f.state.Devices.Record(254)->Mac, QStringLiteral("10.0.0.1.54.1"));
    QVERIFY(f.messages.shown.isEmpty());

    for (int i = DeviceTable::MaxDevices; i < 300; ++i)
        iAm(i);
    QCOMPARE(f.state.Devices.DeviceCount(), 255);
    QCOMPARE(f.Messages(), fullOnce);

    // A listed device answering again is no new device.
    iAm(0);
    QCOMPARE(f.Messages(), fullOnce);

    // The next search may report the full table once more.
    f.dispatcher.SearchStarted();
    iAm(300);
    iAm(301);
    QCOMPARE(f.Messages(), fullOnce + fullOnce);
    QCOMPARE(f.state.Devices.DeviceCount(), 255);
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
    QTest::newRow("an adapter the search never went out of: nothing")
        << true << QList<int> { 4 } << QStringList { At(9, Mac1), At(7, Mac2), At(4, Mac3) }
        << QStringList { Mac3 + QStringLiteral(" eth0") };
    QTest::newRow("a search that left by no adapter: nothing")
        << true << QList<int> {} << QStringList { At(4, Mac1), At(1, Mac2) } << QStringList {};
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
    const QHash<int, QString> names { { 1, QStringLiteral("lo") }, { 4, QStringLiteral("eth0") },
        { 7, QStringLiteral("wlan0") }, { 9, QStringLiteral("tun0") } };
    f.dispatcher.SetAdapterNames([&](int index) { return names.value(index); });
    f.dispatcher.SetSearchScope([&] { return SearchScope { scoped, searched }; });
    for (const QString &answer : answers) {
        const QString mac = answer.section(QLatin1Char(' '), 1);
        f.dispatcher.HandleFrame(f.Reply(Protocol::IAm, mac + QStringLiteral(",ip,fw,sw,nm")),
            answer.section(QLatin1Char(' '), 0, 0).toInt());
    }

    QStringList listed;
    for (int i = 0; i < f.state.Devices.DeviceCount(); ++i) {
        const DeviceRecord &record = *f.state.Devices.Record(i);
        QCOMPARE(names.value(record.AdapterIndex), record.AdapterName);
        listed << record.Mac + QLatin1Char(' ') + record.AdapterName;
    }
    QCOMPARE(listed, rows);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestReplyDispatcher::answersCountOnlyFromDeviceAdapter_data()
{
    // Mac1 is listed on adapter 4 (the plant) and, answered by a host on the other network, on 7;
    // Mac2 on adapter 4 only. Every change and request went to the devices on adapter 4.
    QTest::addColumn<QStringList>("frames"); // "adapter frame"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("mailDialogs");
    QTest::addColumn<QString>("plantServer"); // Mac1's mail server on adapter 4 afterwards
    QTest::addColumn<QString>("plantAlarmName");

    const QString done = QStringLiteral("information: ") + ReplyTexts::ChangeDone;
    const QString ack = QStringLiteral("[:]K7341|NMOK%");
    const QString mail = QStringLiteral("[:]K7341|SMTP%") + Mac1 + QStringLiteral(",6.6.6.6")
        + QStringLiteral(",a,b,c,d,spia@altrove.it,g,h,1,0,i");
    const QString alarm = QStringLiteral("[:]K7341|IONM%") + Mac1 + QStringLiteral(",Spia");

    QTest::newRow("acknowledgement from the twin's adapter: dropped")
        << QStringList { At(7, ack + Mac1) } << QStringList {} << 0 << QString() << QString();
    QTest::newRow("acknowledgement from an adapter where the MAC is unlisted: dropped")
        << QStringList { At(7, ack + Mac2) } << QStringList {} << 0 << QString() << QString();
    QTest::newRow("acknowledgement from the device's own adapter: told")
        << QStringList { At(7, ack + Mac1), At(4, ack + Mac1) } << QStringList { done } << 0 << QString() << QString();
    QTest::newRow("mail settings from the twin: kept with the twin, no dialog")
        << QStringList { At(7, mail) } << QStringList {} << 0 << QString() << QString();
    QTest::newRow("mail settings from the device: the dialog")
        << QStringList { At(4, mail) } << QStringList {} << 1 << QStringLiteral("6.6.6.6") << QString();
    QTest::newRow("alarm name from the twin: kept with the twin")
        << QStringList { At(7, alarm) } << QStringList {} << 0 << QString() << QString();
    QTest::newRow("alarm name from the device")
        << QStringList { At(4, alarm) } << QStringList {} << 0 << QString() << QStringLiteral("Spia");
}

void TestReplyDispatcher::answersCountOnlyFromDeviceAdapter()
{
    QFETCH(QStringList, frames);
    QFETCH(QStringList, messages);
    QFETCH(int, mailDialogs);
    QFETCH(QString, plantServer);
    QFETCH(QString, plantAlarmName);

    Fixture f(1);
    f.List({ Mac1, Mac2 }, 4);
    f.List({ Mac1 }, 7);
    f.changes.Sent(ChangeKind::Name, { Mac1, 4 });
    f.changes.Sent(ChangeKind::Name, { Mac2, 4 });
    f.pending.AskedMailSettings({ Mac1, 4 });
    for (const QString &frame : frames)
        f.dispatcher.HandleFrame(frame.section(QLatin1Char(' '), 1), frame.section(QLatin1Char(' '), 0, 0).toInt());

    QCOMPARE(f.Messages(), messages);
    QCOMPARE(f.mailDialogs, QList<int>(mailDialogs, 0));
    QCOMPARE(f.state.Devices.Record(0)->Mail.ServerAddress, plantServer);
    QCOMPARE(f.state.Devices.Record(0)->AlarmName, plantAlarmName);
    // What the other network sent stays with its own row, never shown as the plant device's.
    QCOMPARE(f.pending.MailRequestPending, mailDialogs == 0);
}

void TestReplyDispatcher::answerWaitsForOpenDialog_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("searchMeanwhile"); // a search empties the table before the dialog closes
    QTest::newRow("SMTP%") << Protocol::MailSettingsReply << false;
    QTest::newRow("IONM%") << Protocol::AlarmNameReply << false;
    QTest::newRow("SMTP%, then a search") << Protocol::MailSettingsReply << true;
    QTest::newRow("IONM%, then a search") << Protocol::AlarmNameReply << true;
}

void TestReplyDispatcher::answerWaitsForOpenDialog()
{
    QFETCH(QString, keyword);
    QFETCH(bool, searchMeanwhile);
    const bool mail = keyword == Protocol::MailSettingsReply;

    Fixture f(2);
    f.List({ Mac1, Mac2 });
    f.state.ChangeMode = 1; // "Cambia Nome" is on screen
    if (mail)
        f.pending.AskedMailSettings({ Mac2 });
    else
        f.pending.AskedAlarmName({ Mac2 });
    const auto opened = [&] { return mail ? f.mailDialogs : f.alarmDialogs; };
    const auto stillPending = [&] { return mail ? f.pending.MailRequestPending : f.pending.AlarmNameRequestPending; };

    f.changeDialogOpen = true;
    const QString fields = mail ? MailFields(QStringLiteral("1"), QStringLiteral("0")).join(QLatin1Char(','))
                                : QStringLiteral("Allarme");
    f.dispatcher.HandleFrame(f.Reply(keyword, Mac2 + QLatin1Char(',') + fields));
    f.dispatcher.OpenWaitingAnswers();
    QVERIFY(opened().isEmpty());
    QCOMPARE(f.state.ChangeMode, qint16(1)); // the open dialog's mode is left alone
    QVERIFY(stillPending());

    f.changeDialogOpen = false;
    if (searchMeanwhile) {
        f.state.Devices.ClearDevices();
        f.List({ Mac1 });
    }
    f.dispatcher.OpenWaitingAnswers();
    // Once closed, the answer opens its dialog for the device that answered; with that device gone
    // by a search, nothing opens and the request stays as one never answered.
    QCOMPARE(opened(), searchMeanwhile ? QList<int> {} : QList<int> { 1 });
    QCOMPARE(stillPending(), searchMeanwhile);
    if (!mail && !searchMeanwhile)
        QCOMPARE(f.state.ChangeMode, qint16(4));
    f.dispatcher.OpenWaitingAnswers();
    QCOMPARE(opened().size(), searchMeanwhile ? 0 : 1); // once
}

void TestReplyDispatcher::acknowledgementAnswersChangeSent_data()
{
    QTest::addColumn<QStringList>("sent"); // "kind mac": the changes that left, in order
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("refreshPending");
    QTest::addColumn<int>("stillPending");

    const QString done = QStringLiteral("information: ") + ReplyTexts::ChangeDone;
    const QString failed = QStringLiteral("exclamation: ") + ReplyTexts::ChangeFailed;
    const auto ack
        = [](const QString &keyword, const QString &mac) { return QStringLiteral("[:]K7341|") + keyword + mac; };
    const QString name1 = QStringLiteral("name ") + Mac1;

    QTest::newRow("the answer to a change sent: one message")
        << QStringList { name1 } << QStringList { ack(QStringLiteral("NMOK%"), Mac1) } << QStringList { done } << true
        << 0;
    QTest::newRow("refused: one message, no refresh")
        << QStringList { name1 } << QStringList { ack(QStringLiteral("NMNK%"), Mac1) } << QStringList { failed }
        << false << 0;
    QTest::newRow("nothing sent: spoofed answer dropped")
        << QStringList() << QStringList { ack(QStringLiteral("NMOK%"), Mac1), ack(QStringLiteral("LGNK%"), Mac2) }
        << QStringList() << false << 0;
    QTest::newRow("answer of another kind dropped, the change still awaits its own")
        << QStringList { name1 }
        << QStringList { ack(QStringLiteral("IPOK%"), Mac1), ack(QStringLiteral("IONK%"), Mac1) } << QStringList()
        << false << 1;
    QTest::newRow("answer from another device dropped")
        << QStringList { name1 } << QStringList { ack(QStringLiteral("NMOK%"), Mac2) } << QStringList() << false << 1;
    QTest::newRow("late duplicate: no second message, no second refresh")
        << QStringList { name1 }
        << QStringList { ack(QStringLiteral("NMOK%"), Mac1), ack(QStringLiteral("NMOK%"), Mac1),
               ack(QStringLiteral("NMNK%"), Mac1) }
        << QStringList { done } << true << 0;
    QTest::newRow("two changes, two answers")
        << QStringList { name1, QStringLiteral("login ") + Mac2 }
        << QStringList { ack(QStringLiteral("LGOK%"), Mac2), ack(QStringLiteral("NMNK%"), Mac1) }
        << QStringList { done, failed } << false << 0;
    QStringList burst;
    for (int i = 0; i < 50; ++i)
        burst << ack(QStringLiteral("NMOK%"), i % 2 ? Mac1 : Mac2);
    QTest::newRow("burst of 50 spoofed answers") << QStringList() << burst << QStringList() << false << 0;
}

void TestReplyDispatcher::acknowledgementAnswersChangeSent()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, messages);
    QFETCH(bool, refreshPending);
    QFETCH(int, stillPending);

    Fixture f(1);
    f.List({ Mac1, Mac2 });
    for (const QString &change : sent) {
        const QStringList words = change.split(QLatin1Char(' '));
        f.changes.Sent(words.at(0) == QLatin1String("name") ? ChangeKind::Name : ChangeKind::Login, { words.at(1) });
    }
    for (const QString &frame : frames)
        f.dispatcher.HandleFrame(frame);

    QCOMPARE(f.Messages(), messages);
    QCOMPARE(f.state.RefreshPending, refreshPending);
    QCOMPARE(f.changes.Count(), qsizetype(stillPending));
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
    QTest::newRow("space before 1") << MailFields(QStringLiteral(" 1"), one) << true << false << true;
    QTest::newRow("2") << MailFields(QStringLiteral("2"), QStringLiteral("2")) << true << false << false;
    QTest::newRow("empty") << MailFields(QString(), QString()) << true << false << false;
    QTest::newRow("true") << MailFields(QStringLiteral("true"), QStringLiteral("true")) << true << false << false;
    QTest::newRow("thirteen fields: the last ignored")
        << (MailFields(one, one) << QStringLiteral("extra")) << true << true << true;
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
    f.state.SelectedDevice = 2;
    f.pending.AskedMailSettings({ Mac1 });
    f.dispatcher.HandleFrame(
        f.Reply(Protocol::MailSettingsReply, (QStringList { Mac1 } + fields).join(QLatin1Char(','))));

    MailSettings expected;
    if (stored) {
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
    // Stored with the device that replied; the last and the selected records keep theirs.
    QCOMPARE(f.state.Devices.Record(0)->Mail, expected);
    QCOMPARE(f.state.Devices.Record(1)->Mail, MailSettings());
    QCOMPARE(f.state.Devices.Record(2)->Mail, MailSettings());
    QCOMPARE(f.mailDialogs, stored ? QList<int> { 0 } : QList<int>());
    QCOMPARE(f.pending.MailRequestPending, !stored);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestReplyDispatcher::mailRequestConsumedOnce()
{
    Fixture f(2);
    f.List({ Mac1, Mac2 });
    const auto reply = [&](const QString &mac, const QString &server) {
        QStringList fields = MailFields(QStringLiteral("1"), QStringLiteral("0"));
        fields[0] = server;
        f.dispatcher.HandleFrame(
            f.Reply(Protocol::MailSettingsReply, (QStringList { mac } + fields).join(QLatin1Char(','))));
    };

    // Not asked for: stored, no dialog.
    reply(Mac2, QStringLiteral("1.1.1.1"));
    QVERIFY(f.mailDialogs.isEmpty());
    QCOMPARE(f.state.Devices.Record(1)->Mail.ServerAddress, QStringLiteral("1.1.1.1"));

    f.pending.AskedMailSettings({ Mac2 });
    reply(Mac2, QStringLiteral("2.2.2.2"));
    reply(Mac2, QStringLiteral("3.3.3.3"));
    QCOMPARE(f.mailDialogs, QList<int> { 1 });
    QCOMPARE(f.pending.MailRequestPending, false);
    QCOMPARE(f.state.Devices.Record(1)->Mail.ServerAddress, QStringLiteral("3.3.3.3"));
    QCOMPARE(f.state.Devices.Record(0)->Mail, MailSettings());
}

void TestReplyDispatcher::alarmName_data()
{
    QTest::addColumn<QString>("field"); // what follows the MAC and its comma
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<QString>("alarmName");
    QTest::addColumn<int>("dialogs"); // alarm-name dialogs opened, each for the device that answered
    QTest::addColumn<int>("changeMode");
    QTest::addColumn<bool>("pendingAfter");

    // ChangeMode starts at 2: the value a dialog already on screen would hold.
    QTest::newRow("awaited: dialog opens in mode 4")
        << QStringLiteral("  Allarme 1  ") << true << false << QStringLiteral("Allarme 1") << 1 << 4 << false;
    QTest::newRow("not awaited: only stored")
        << QStringLiteral("  Allarme 1  ") << false << false << QStringLiteral("Allarme 1") << 0 << 2 << false;
    QTest::newRow("awaited while a change dialog is open: stored, request kept")
        << QStringLiteral("Allarme 1") << true << true << QStringLiteral("Allarme 1") << 0 << 2 << true;
    QTest::newRow("only spaces are trimmed")
        << QStringLiteral(" \tAllarme\t ") << false << false << QStringLiteral("\tAllarme\t") << 0 << 2 << false;
    QTest::newRow("text after the second % ignored")
        << QStringLiteral("Allarme%altro,x") << false << false << QStringLiteral("Allarme") << 0 << 2 << false;
    QTest::newRow("empty alarm name") << QString() << true << false << QString() << 1 << 4 << false;
}

void TestReplyDispatcher::alarmName()
{
    QFETCH(QString, field);
    QFETCH(bool, pending);
    QFETCH(bool, dialogOpen);
    QFETCH(QString, alarmName);
    QFETCH(int, dialogs);
    QFETCH(int, changeMode);
    QFETCH(bool, pendingAfter);

    Fixture f(2);
    f.List({ Mac1, Mac2, Mac3 });
    f.state.SelectedDevice = 3;
    f.state.ChangeMode = 2;
    if (pending)
        f.pending.AskedAlarmName({ Mac2 });
    f.changeDialogOpen = dialogOpen;
    f.dispatcher.HandleFrame(f.Reply(Protocol::AlarmNameReply, Mac2 + QLatin1Char(',') + field));

    // The replying device's record, whichever row is selected.
    QCOMPARE(f.state.Devices.Record(1)->AlarmName, alarmName);
    QCOMPARE(f.state.Devices.Record(2)->AlarmName, QString());
    QCOMPARE(f.alarmDialogs, QList<int>(dialogs, 1));
    QCOMPARE(f.state.ChangeMode, changeMode);
    QCOMPARE(f.pending.AlarmNameRequestPending, pendingAfter);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestReplyDispatcher::awaitedAnswerComesFromDeviceAsked_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("SMTP%") << Protocol::MailSettingsReply;
    QTest::newRow("IONM%") << Protocol::AlarmNameReply;
}

void TestReplyDispatcher::awaitedAnswerComesFromDeviceAsked()
{
    QFETCH(QString, keyword);
    const bool mail = keyword == Protocol::MailSettingsReply;

    // Device B (Mac2) was asked; A (Mac1) answers first.
    Fixture f(2);
    f.List({ Mac1, Mac2, Mac3 });
    f.state.SelectedDevice = 2;
    if (mail)
        f.pending.AskedMailSettings({ Mac2 });
    else
        f.pending.AskedAlarmName({ Mac2 });
    const auto answer = [&](const QString &mac, const QString &value) {
        QStringList fields = MailFields(QStringLiteral("1"), QStringLiteral("0"));
        fields[0] = value;
        f.dispatcher.HandleFrame(
            f.Reply(keyword, mac + QLatin1Char(',') + (mail ? fields.join(QLatin1Char(',')) : value)));
    };
    const auto stored = [&](int index) {
        const DeviceRecord *record = f.state.Devices.Record(index);
        return mail ? record->Mail.ServerAddress : record->AlarmName;
    };
    const auto opened = [&] { return mail ? f.mailDialogs : f.alarmDialogs; };
    const auto stillPending = [&] { return mail ? f.pending.MailRequestPending : f.pending.AlarmNameRequestPending; };

    answer(Mac1, QStringLiteral("1.1.1.1"));
    QCOMPARE(stored(0), QStringLiteral("1.1.1.1")); // kept with the device that sent it
    QVERIFY(opened().isEmpty());
    QVERIFY(stillPending());

    answer(Mac2, QStringLiteral("2.2.2.2"));
    QCOMPARE(stored(1), QStringLiteral("2.2.2.2"));
    QCOMPARE(opened(), QList<int> { 1 }); // the dialog edits the device that was asked and answered
    QVERIFY(!stillPending());
    QVERIFY(f.messages.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestReplyDispatcher)
#include "tst_replydispatcher.moc"
