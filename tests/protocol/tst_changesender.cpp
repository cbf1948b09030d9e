/*
 * Tests how DeviceSession turns a requested change into one datagram on a FakeLink, and the pure
 * helpers it relies on. A Fixture lists one device at index 0 and collects every LinkFailure the
 * session emits; each test calls SendChange, SendMailSettings or Search and then checks the link's
 * recorded sends, bind calls, destination and adapter, the PendingChanges left behind and the
 * failures told. NormalizeDotted, BuildMailChangeRequest and the MailSettings wire fields are also
 * checked on their own against a 98-character example datagram, which the sends must match byte
 * for byte.
 */
#include "FakeLink.h"
#include "core/MailSettings.h"
#include "protocol/ChangeSender.h"
#include "protocol/DeviceSession.h"
#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QTest>

namespace {

// Appears verbatim after the command's % in every expected datagram.
const QString Mac = QStringLiteral("10.20.30.40.50.60");

// A session with one listed device, and what it said of the link's failures.
struct Fixture
{
    Fixture()
    {
        DeviceRecord record;
        record.Mac = Mac;
        record.IpAddress = QStringLiteral("192.168.001.020");
        record.Name = QStringLiteral(" Caldaia ");
        session.Devices().AddDevice(record);
        // Connected in the constructor so every failure, including those emitted inside SendChange
        // or Search, is collected in emission order.
        QObject::connect(
            &session, &DeviceSession::LinkFailed, [this](const LinkFailure &failure) { failures << failure; });
    }

    PendingChanges &Changes() { return session.Changes(); }
    QStringList Told() const
    {
        QStringList texts;
        for (const LinkFailure &failure : failures)
            texts << failure.Message;
        return texts;
    }

    FakeLink link;
    // Declared after link, and members are built in declaration order, so the link exists when the
    // session takes it.
    DeviceSession session { link, Protocol::FamilyPrefixFor(1) };
    QList<LinkFailure> failures;
};

// The 98-character example: sending on, authentication off, four empty texts.
MailSettingsTexts ExampleTexts()
{
    MailSettingsTexts texts;
    texts.ServerAddress = QStringLiteral("192.168.1.20");
    texts.Account = QStringLiteral("allarmi");
    texts.GatewayAddress = QStringLiteral("192.168.1.1");
    texts.Mask = QStringLiteral("255.255.255.0");
    texts.SendYes = QStringLiteral("1");
    texts.Authentication = QStringLiteral("0");
    texts.NameToView = QStringLiteral("Impianto");
    return texts;
}

const QByteArray ExampleDatagram(
    "[:]LUMS|SMTCG%10.20.30.40.50.60,192.168.1.20,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,"
    "Impianto[#]");

} // namespace

class TestChangeSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendChange_data();
    void sendChange();
    void boundLinkIsNotBoundAgain();
    void noRecordAtIndexSendsNothing_data();
    void noRecordAtIndexSendsNothing();
    void linkFailure_data();
    void linkFailure();
    void changeLeavesByTheDeviceAdapter();
    void searchFailingOnSomeAdapters();

    void normalizeDotted_data();
    void normalizeDotted();

    void mailChangeRequest();
    void mailChangeRequestWithEmptyTexts();
    void sendMailSettings();
    void mailWireFields();
};

void TestChangeSender::sendChange_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("datagram");

    const QString prefix = QStringLiteral("[:]LUMS|");

    // For a name, the current name goes first exactly as listed, then the new one trimmed of
    // spaces.
    QTest::newRow("name with two spaces each side")
        << int(Setting::Name) << QStringList { QStringLiteral("  Caldaia nuova  ") }
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,Caldaia nuova[#]");
    // Cut to 20 characters: 25 letters keep A through T.
    QTest::newRow("name of 25 characters")
        << int(Setting::Name) << QStringList { QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY") }
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,ABCDEFGHIJKLMNOPQRST[#]");
    // Three spaces, 23 letters and three spaces give A through T only if trimming comes first;
    // cutting first would keep three spaces and 17 letters.
    QTest::newRow("name trimmed before the cut")
        << int(Setting::Name) << QStringList { QStringLiteral("   ABCDEFGHIJKLMNOPQRSTUVW   ") }
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,ABCDEFGHIJKLMNOPQRST[#]");
    // Tabs survive, so the trimming removes spaces only.
    QTest::newRow("only spaces are trimmed")
        << int(Setting::Name) << QStringList { QStringLiteral("\tNome\t") }
        << prefix + QStringLiteral("NMCNG%") + Mac + QStringLiteral(", Caldaia ,\tNome\t[#]");
    // The new address goes through NormalizeDotted, so 001.010 becomes 1.10, while the current one
    // is left with its zeros.
    QTest::newRow("IP address normalised, current one as listed")
        << int(Setting::Ip) << QStringList { QStringLiteral("192.168.001.010") }
        << prefix + QStringLiteral("IPCNG%") + Mac + QStringLiteral(",192.168.001.020,192.168.1.10[#]");
    QTest::newRow("IP address with spaces around")
        << int(Setting::Ip) << QStringList { QStringLiteral("  10.0.0.1 ") }
        << prefix + QStringLiteral("IPCNG%") + Mac + QStringLiteral(",192.168.001.020,10.0.0.1[#]");
    // The four login values are neither trimmed nor cut, and the comma inside the password is sent
    // as it is.
    QTest::newRow("credentials sent as typed")
        << int(Setting::Login)
        << QStringList { QStringLiteral(" admin"), QStringLiteral("vecchia "), QStringLiteral(" nuovo utente "),
               QStringLiteral("una password molto lunga, oltre ogni limite ") }
        << prefix + QStringLiteral("LGCNG%") + Mac
            + QStringLiteral(", admin,vecchia , nuovo utente ,una password molto lunga, oltre ogni limite [#]");
    // An alarm name carries no current value: only the MAC and the trimmed new name.
    QTest::newRow("alarm name: MAC and name only")
        << int(Setting::AlarmName) << QStringList { QStringLiteral("  Allarme cucina  ") }
        << prefix + QStringLiteral("IOCNG%") + Mac + QStringLiteral(",Allarme cucina[#]");
    // Alarm names are cut at 40 characters, not 20.
    QTest::newRow("alarm name of 45 characters")
        << int(Setting::AlarmName) << QStringList { QString(45, QLatin1Char('A')) }
        << prefix + QStringLiteral("IOCNG%") + Mac + QLatin1Char(',') + QString(40, QLatin1Char('A'))
            + QStringLiteral("[#]");
}

void TestChangeSender::sendChange()
{
    QFETCH(int, setting);
    QFETCH(QStringList, values);
    QFETCH(QString, datagram);

    Fixture f;
    // Index 0 is the fixture's only device; the optional holds a value only when a change was
    // sent.
    const std::optional<quint64> ticket = f.session.SendChange(Setting(setting), 0, values);

    QCOMPARE(f.link.sent, QStringList { datagram });
    // The change that left awaits an answer, under its own setting.
    QVERIFY(ticket);
    QCOMPARE(f.Changes().Count(), 1);
    // Pending changes are found by setting and the MAC list, so an answer for another setting
    // would not match this one.
    QVERIFY(f.Changes().IsPending(Setting(setting), { Mac }));
    // The link is prepared as for any change.
    QCOMPARE(f.link.destination, QStringLiteral("255.255.255.255"));
    QCOMPARE(f.link.bindCalls, 1);
    QVERIFY(f.failures.isEmpty());
}

void TestChangeSender::boundLinkIsNotBoundAgain()
{
    Fixture f;
    // Marked bound beforehand, so SendChange must still send but skip the bind.
    f.link.bound = true;
    f.session.SendChange(Setting::Name, 0, { QStringLiteral("Nome") });
    QCOMPARE(f.link.sent.size(), 1);
    QCOMPARE(f.link.bindCalls, 0);
}

void TestChangeSender::noRecordAtIndexSendsNothing_data()
{
    QTest::addColumn<int>("deviceIndex");
    QTest::addColumn<bool>("emptied");

    // With one listed device, -1 and 1 are both outside the table; the last row empties it so
    // index 0 no longer names a record.
    QTest::newRow("no device") << -1 << false;
    QTest::newRow("index past the end") << 1 << false;
    QTest::newRow("table emptied by a search") << 0 << true;
}

void TestChangeSender::noRecordAtIndexSendsNothing()
{
    QFETCH(int, deviceIndex);
    QFETCH(bool, emptied);

    Fixture f;
    if (emptied)
        f.session.Devices().ClearDevices();
    // Four values satisfy even a login change, so the only reason left for refusing is the missing
    // record.
    const QStringList four { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") };
    for (const Setting setting : Settings::All())
        QVERIFY(!f.session.SendChange(setting, deviceIndex, four));
    QVERIFY(!f.session.SendMailSettings(deviceIndex, ExampleTexts()));
    QVERIFY(f.link.sent.isEmpty());
    QVERIFY(f.failures.isEmpty());
    QCOMPARE(f.Changes().Count(), 0);
}

void TestChangeSender::linkFailure_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");

    // The fake link reports port 65530 with the error text "errore simulato" when told to fail.
    QTest::newRow("port taken") << QStringLiteral("bind")
                                << BindFailureMessage(65530, QStringLiteral("errore simulato"))
                                << int(LinkFailure::Kind::PortUnavailable);
    QTest::newRow("send refused") << QStringLiteral("send")
                                  << SendFailureMessage(65530, QStringLiteral("errore simulato"))
                                  << int(LinkFailure::Kind::SendFailed);
    // The device's adapter unplugged since the search: not sent by any other instead.
    QTest::newRow("adapter gone") << QStringLiteral("adapter") << AdapterGoneMessage(QStringLiteral("eth1"))
                                  << int(LinkFailure::Kind::AdapterGone);
    // Unplugged, and its index given to another adapter since: the index alone would send there.
    QTest::newRow("index reused by another adapter")
        << QStringLiteral("renamed") << AdapterGoneMessage(QStringLiteral("eth1"))
        << int(LinkFailure::Kind::AdapterGone);
}

void TestChangeSender::linkFailure()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(int, kind);

    Fixture f;
    f.link.failBind = failure == QLatin1String("bind");
    f.link.failSend = failure == QLatin1String("send");
    // The fixture's device is tied to adapter 3, named eth1, so sending must go through that
    // adapter.
    DeviceRecord &device = *f.session.Devices().Record(0);
    device.AdapterIndex = 3;
    device.AdapterName = QStringLiteral("eth1");
    // In the "renamed" row index 3 now carries another name, so the session must compare the name
    // and not only the index.
    f.link.adapterNames.insert(3, failure == QLatin1String("renamed") ? QStringLiteral("evil0") : device.AdapterName);
    if (failure == QLatin1String("adapter"))
        f.link.goneAdapters << 3;
    // Every row fails before anything is sent, so no value comes back.
    QVERIFY(!f.session.SendChange(Setting::Name, 0, { QStringLiteral("Nome") }));

    QVERIFY(f.link.sent.isEmpty());
    // A change that never left awaits no answer: a spoofed one must not be taken for it.
    QCOMPARE(f.Changes().Count(), 0);
    QCOMPARE(f.failures.size(), 1);
    QCOMPARE(int(f.failures.first().kind), kind);
    QCOMPARE(f.failures.first().Message, message);
    // Link errors quote the port and the error; a missing adapter is named in quotes.
    QVERIFY(message.contains(
        f.link.failBind || f.link.failSend ? QStringLiteral("65530: errore simulato") : QStringLiteral("\"eth1\"")));
}

void TestChangeSender::changeLeavesByTheDeviceAdapter()
{
    Fixture f;
    // sentVia records each send as a pair of adapter index and text.
    f.session.Devices().Record(0)->AdapterIndex = 3;
    f.session.SendChange(Setting::Login, 0,
        { QStringLiteral("admin"), QStringLiteral("vecchia"), QStringLiteral("utente"), QStringLiteral("nuova") });
    f.session.SendMailSettings(0, ExampleTexts());

    // Credentials and mail settings go to the device's own adapter only, never to every network.
    QCOMPARE(f.link.sentVia.size(), 2);
    QCOMPARE(f.link.sentVia.at(0).first, 3);
    QVERIFY(f.link.sentVia.at(0).second.startsWith(QStringLiteral("[:]LUMS|LGCNG%")));
    QCOMPARE(f.link.sentVia.at(1).first, 3);
    QCOMPARE(f.link.sentVia.at(1).second.toLatin1(), ExampleDatagram);
}

void TestChangeSender::searchFailingOnSomeAdapters()
{
    Fixture f;
    f.link.bound = true;
    // Failures are listed by adapter name with the text each one gave.
    f.link.failures = { { QStringLiteral("eth1"), QStringLiteral("Network is unreachable") },
        { QStringLiteral("Wi-Fi"), QStringLiteral("No buffer space available") } };
    // Left by the others: the search goes on, and the operator hears once of the adapters it missed.
    QVERIFY(f.session.Search());
    QCOMPARE(f.Told(),
        QStringList { QStringLiteral("Impossibile inviare dalla porta UDP 65530 su queste schede di rete:\n"
                                     "eth1: Network is unreachable\nWi-Fi: No buffer space available") });
    QCOMPARE(int(f.failures.constLast().kind), int(LinkFailure::Kind::SomeAdaptersFailed));
    // A partial failure is told but lets the conversation go on.
    QVERIFY(!f.failures.constLast().EndsTheConversation());

    // Left by none: the message of a send that failed.
    f.link.failSend = true;
    f.session.Search();
    QCOMPARE(f.Told().constLast(), SendFailureMessage(65530, QStringLiteral("errore simulato")));
    QVERIFY(f.failures.constLast().EndsTheConversation());
}

void TestChangeSender::normalizeDotted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");

    // Each piece is read as a number and written without leading zeros; only the first n pieces
    // are kept.
    QTest::newRow("leading zeros") << QStringLiteral("192.168.001.010") << 4 << QStringLiteral("192.168.1.10");
    QTest::newRow("pieces after the fourth dropped") << QStringLiteral("10.0.0.1.5") << 4 << QStringLiteral("10.0.0.1");
    QTest::newRow("all zeros written once") << QStringLiteral("000.00.0.001") << 4 << QStringLiteral("0.0.0.1");
    QTest::newRow("spaces around pieces") << QStringLiteral(" 10 . 1.2 .3") << 4 << QStringLiteral("10.1.2.3");
    // An empty piece between two dots reads as 0 instead of being dropped.
    QTest::newRow("empty piece reads 0") << QStringLiteral("10..2.3") << 4 << QStringLiteral("10.0.2.3");
    QTest::newRow("already plain") << QStringLiteral("255.255.255.0") << 4 << QStringLiteral("255.255.255.0");
    // With n of 6 the same routine normalises a MAC in dotted form.
    QTest::newRow("six pieces") << QStringLiteral("010.020.030.040.050.060") << 6
                                << QStringLiteral("10.20.30.40.50.60");
}

void TestChangeSender::normalizeDotted()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, result);
    // The cast matches the qint16 that NormalizeDotted takes for the piece count.
    QCOMPARE(NormalizeDotted(text, static_cast<qint16>(n)), result);
}

void TestChangeSender::mailChangeRequest()
{
    const QByteArray bytes = BuildMailChangeRequest(Mac, ExampleTexts()).toLatin1();
    QCOMPARE(bytes, ExampleDatagram);
    QCOMPARE(bytes.size(), 98);
}

void TestChangeSender::mailChangeRequestWithEmptyTexts()
{
    MailSettingsTexts texts;
    texts.SendYes = QStringLiteral("0");
    texts.Authentication = QStringLiteral("0");
    // Empty texts still keep their places: eight empty fields, the two flags and an empty last
    // field, eleven in all after the MAC.
    QCOMPARE(BuildMailChangeRequest(Mac, texts), QStringLiteral("[:]LUMS|SMTCG%10.20.30.40.50.60,,,,,,,,,0,0,[#]"));
}

void TestChangeSender::sendMailSettings()
{
    Fixture f;
    f.session.SendMailSettings(0, ExampleTexts());
    QCOMPARE(f.link.sent.size(), 1);
    QCOMPARE(f.link.sent.first().toLatin1(), ExampleDatagram);
    QCOMPARE(f.link.destination, QStringLiteral("255.255.255.255"));
    QCOMPARE(f.link.bindCalls, 1);

    // The second send reuses the binding but leaves its own pending entry, so two answers for the
    // same MAC each match one entry and a third finds none.
    f.session.SendMailSettings(0, ExampleTexts());
    QCOMPARE(f.link.sent.size(), 2);
    QCOMPARE(f.link.bindCalls, 1);
    QCOMPARE(f.Changes().Count(), 2);
    QVERIFY(f.Changes().Answer(Setting::Mail, { Mac }));
    QVERIFY(f.Changes().Answer(Setting::Mail, { Mac }));
    QVERIFY(!f.Changes().Answer(Setting::Mail, { Mac }));
}

void TestChangeSender::mailWireFields()
{
    MailSettings settings;
    settings.ServerAddress = QStringLiteral("192.168.1.20");
    settings.Account = QStringLiteral("allarmi");
    settings.GatewayAddress = QStringLiteral("192.168.1.1");
    settings.Mask = QStringLiteral("255.255.255.0");
    // SendYes true is written "1", and Authentication left at its default is written "0", as in
    // the expected fields.
    settings.SendYes = true;
    settings.NameToView = QStringLiteral("Impianto");

    const QStringList wire = settings.ToWireFields();
    QCOMPARE(
        wire.join(QLatin1Char(',')), QStringLiteral("192.168.1.20,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,Impianto"));
    // What the tool writes, it reads back unchanged.
    QCOMPARE(MailSettings::FromReplyFields(QStringList { Mac } + wire), std::optional<MailSettings>(settings));
}

// No window is shown here, unlike the start-up test, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestChangeSender)
#include "tst_changesender.moc"
