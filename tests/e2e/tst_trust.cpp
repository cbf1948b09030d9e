// Who may steer a device's settings, on a test LAN of namespaces: a device is a MAC on an adapter,
// only its own adapter's answers count, only the adapters searched list devices, and an adapter
// without an address is searched too. Each case runs the window (ToolRig) and then lumiscan-cli,
// one after the other, since both need UDP port 65530.

#include "CliRunner.h"
#include "Modal.h"
#include "TestLan.h"
#include "ToolRig.h"
#include "Tunnel.h"
#include "batch/DeviceLookup.h"
#include "dialogs/MailFrm.h"

#include <QLabel>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>
#include <functional>

namespace {

const QString Wlan = QStringLiteral("wlan0");
const QString Eth = QStringLiteral("eth0");
const QString Marked = QStringLiteral("Lo stesso MAC risponde su pi\u00f9 schede di rete: eth0, wlan0");

QString Mac(int number)
{
    return QStringLiteral("10.20.30.40.0.%1").arg(number);
}

QStringList Words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString Frame(int family, const QString &keywordAndPayload)
{
    return QStringLiteral("[:]") + Protocol::FamilyPrefixFor(family) + keywordAndPayload + QStringLiteral("[#]");
}

// "MAC adapter" of every device discover lists, sorted.
QStringList Discovered(const Cli &cli, const std::function<void()> &meanwhile = {})
{
    const Outcome outcome = cli.RunWhile({ QStringLiteral("discover"), QStringLiteral("--format"),
                                             QStringLiteral("csv"), QStringLiteral("--wait"), QStringLiteral("1") },
        meanwhile);
    if (outcome.status != 0)
        return { QStringLiteral("status %1: %2").arg(outcome.status).arg(outcome.err) };
    const CsvDocument csv = ReadCsv(outcome.out.toUtf8());
    QStringList listed;
    for (qsizetype row = 1; row < csv.Records.size(); ++row)
        listed << csv.Records.at(row).at(0) + QLatin1Char(' ') + csv.Records.at(row).at(5);
    listed.sort();
    return listed;
}

// A search, answers gathered for waitMs (meanwhile() running), then the tick that lists them.
void SearchFor(ToolRig &tool, int waitMs, const std::function<void()> &meanwhile = {})
{
    QTest::mouseClick(tool.window->BtnSearch(), Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        if (meanwhile)
            meanwhile();
        QTest::qWait(50);
    }
    tool.Tick();
}

int RowOn(const ToolRig &tool, const QString &mac, const QString &adapter)
{
    return tool.window->Session().Devices().FindDevice(mac, TestLan::InterfaceIndex(adapter));
}

QString Rename(const QString &mac, const QString &from, const QString &to)
{
    return QStringLiteral("[:]LUMS|NMCNG%") + mac + QLatin1Char(',') + from + QLatin1Char(',') + to
        + QStringLiteral("[#]");
}

// What the segment's devsim received that is not a search.
QStringList Requests(TestLan &lan, const QString &adapter)
{
    QStringList requests = lan.Received(adapter);
    requests.removeAll(QStringLiteral("[:]LUMS|?WHORU[#]"));
    return requests;
}

} // namespace

class TestTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameMacOnTwoAdapters_data();
    void sameMacOnTwoAdapters();
    void credentialsNeverReachATwin_data();
    void credentialsNeverReachATwin();
    void answersFromAnotherAdapterAreDropped_data();
    void answersFromAnotherAdapterAreDropped();
    void forgedFramesCountForNothing_data();
    void forgedFramesCountForNothing();
    void loopbackAloneListsAsItAlwaysDid();
    void adapterWithoutAddressIsSearched_data();
    void adapterWithoutAddressIsSearched();
};

void TestTrust::sameMacOnTwoAdapters_data()
{
    QTest::addColumn<QStringList>("wlanDevices"); // devsim behind wlan0, which has the default route
    QTest::addColumn<QStringList>("ethDevices");
    QTest::addColumn<QStringList>("listed");

    const QString three = Mac(3);
    QTest::newRow("a host on wlan0 answers first as the device behind eth0")
        << Words("--devices 1 --first 3") << Words("--devices 2 --first 3 --delay 100")
        << QStringList { three + QStringLiteral(" eth0"), three + QStringLiteral(" wlan0"),
               Mac(4) + QStringLiteral(" eth0") };
    QTest::newRow("cable and Wi-Fi reach one LAN: every device twice")
        << Words("--devices 2 --first 3") << Words("--devices 2 --first 3")
        << QStringList { three + QStringLiteral(" eth0"), three + QStringLiteral(" wlan0"),
               Mac(4) + QStringLiteral(" eth0"), Mac(4) + QStringLiteral(" wlan0") };
}

void TestTrust::sameMacOnTwoAdapters()
{
    QFETCH(QStringList, wlanDevices);
    QFETCH(QStringList, ethDevices);
    QFETCH(QStringList, listed);
    const QString mac = Mac(3);

    TestLan lan;
    ADD_SEGMENT(lan, Wlan, wlanDevices, true);
    ADD_SEGMENT(lan, Eth, ethDevices);

    {
        ToolRig tool;
        QVERIFY(tool.Load());
        SearchFor(tool, 800);
        QCOMPARE(tool.Listed(), listed);
        // Both rows of the MAC are marked, and each row works on its own network only.
        for (const QString &adapter : { Eth, Wlan }) {
            if (adapter != Eth) {
                tool.Tick(); // the search that refreshes the list after the success
                QTest::qWait(800);
                tool.Tick();
            }
            const int row = RowOn(tool, mac, adapter);
            QVERIFY(row >= 0);
            QCOMPARE(
                tool.window->Session().Devices().index(row, DeviceTable::MacColumn).data(Qt::ToolTipRole).toString(),
                Marked);
            tool.ClickRow(row);
            QVERIFY(tool.Rename(QStringLiteral("Via ") + adapter));
            QCOMPARE(tool.messages.LastText(), QStringLiteral("Variazione eseguita"));
            const QString other = adapter == Eth ? Wlan : Eth;
            QVERIFY(Requests(lan, adapter)
                        .contains(Rename(mac, QStringLiteral("Dispositivo 3"), QStringLiteral("Via ") + adapter)));
            QVERIFY(!Requests(lan, other).join(QLatin1Char('\n')).contains(QStringLiteral("Via ") + adapter));
        }
    }

    const Cli cli;
    const QStringList inventory = Discovered(cli);
    QCOMPARE(inventory, listed);

    // Without a choice nothing leaves; with one, only by the adapter chosen.
    const qsizetype ethHeard = Requests(lan, Eth).size();
    const qsizetype wlanHeard = Requests(lan, Wlan).size();
    const Outcome ambiguous = cli.Run({ QStringLiteral("set-name"), mac, QStringLiteral("Centrale") });
    VERIFY_STATUS(ambiguous, 1);
    QVERIFY2(
        ambiguous.err.contains(QStringLiteral("risponde su pi\u00f9 schede di rete (")), qPrintable(ambiguous.err));
    QVERIFY2(ambiguous.err.contains(Eth) && ambiguous.err.contains(Wlan), qPrintable(ambiguous.err));
    QString plan = cli.Write(QStringLiteral("piano.csv"), "mac,name\n" + mac.toLatin1() + ",Centrale\n");
    const Outcome planWithout = cli.Run({ QStringLiteral("apply"), plan });
    VERIFY_STATUS(planWithout, 2);
    QVERIFY2(planWithout.err.contains(QStringLiteral("colonna adapter")), qPrintable(planWithout.err));
    QCOMPARE(Requests(lan, Eth).size(), ethHeard);
    QCOMPARE(Requests(lan, Wlan).size(), wlanHeard);

    const Outcome chosen
        = cli.Run({ QStringLiteral("set-name"), mac, QStringLiteral("Centrale"), QStringLiteral("--adapter"), Eth });
    VERIFY_STATUS(chosen, 0);
    QCOMPARE(chosen.out, mac + QStringLiteral(" su eth0: Variazione eseguita\n"));
    QVERIFY(Requests(lan, Eth).constLast().contains(QStringLiteral(",Centrale[#]")));
    QCOMPARE(Requests(lan, Wlan).size(), wlanHeard);

    plan = cli.Write(QStringLiteral("piano.csv"), "mac,adapter,name\n" + mac.toLatin1() + ",wlan0,Sala\n");
    const Outcome planWith
        = cli.Run({ QStringLiteral("apply"), plan, QStringLiteral("--format"), QStringLiteral("csv") });
    VERIFY_STATUS(planWith, 0);
    QVERIFY2(planWith.out.contains(mac + QStringLiteral(",wlan0,name,Sala,ok")), qPrintable(planWith.out));
    QVERIFY(Requests(lan, Wlan).constLast().contains(QStringLiteral(",Sala[#]")));
    QVERIFY(!Requests(lan, Eth).constLast().contains(QStringLiteral(",Sala[#]")));
}

void TestTrust::credentialsNeverReachATwin_data()
{
    // Device 3 sits behind eth0. A host on wlan0, which has the default route, answers as device 3
    // too: its MAC written alike or with leading zeros, alone or among 255 answers that fill the
    // table before the device's own; the device answering at once or after the settle time.
    QTest::addColumn<QString>("twinMac"); // empty: no twin at all
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("lateMs");

    for (const char *written : { "10.20.30.40.0.3", "010.20.30.40.0.03" }) {
        for (const bool filled : { false, true }) {
            for (const int late : { 100, 700 })
                QTest::addRow("%s%s, device %d ms late", written, filled ? ", table filled first" : "", late)
                    << QString::fromLatin1(written) << filled << late;
        }
    }
    QTest::newRow("no twin: still only with --adapter") << QString() << false << 100;
}

void TestTrust::credentialsNeverReachATwin()
{
    QFETCH(QString, twinMac);
    QFETCH(bool, filled);
    QFETCH(int, lateMs);
    const QString mac = Mac(3);

    // The host's answers: 254 others first when it fills the table, then device 3 as it writes it.
    QStringList host { QStringLiteral("--devices"), filled ? QStringLiteral("254") : QStringLiteral("0"),
        QStringLiteral("--first"), QStringLiteral("4") };
    if (!twinMac.isEmpty())
        host << QStringLiteral("--send")
             << Frame(1, QStringLiteral("I AM%") + twinMac + QStringLiteral(",10.77.1.3,FW,SW,Intruso"))
             << QStringLiteral("--send-every") << QStringLiteral("20");
    TestLan lan;
    ADD_SEGMENT(lan, Wlan, host, true);
    ADD_SEGMENT(lan, Eth, Words("--devices 1 --first 3 --delay") + QStringList { QString::number(lateMs) });

    const bool twin = !twinMac.isEmpty();
    const QString marked = QStringLiteral("Lo stesso MAC risponde su pi\u00f9 schede di rete: eth0, wlan0");
    {
        ToolRig tool;
        QVERIFY(tool.Load());
        SearchFor(tool, lateMs + 500);
        // Every row of the MAC, listed or not, tells of the other network.
        const QList<int> rows = tool.window->Session().Devices().RowsOf(mac);
        QVERIFY(!rows.isEmpty());
        for (const int row : rows) {
            QCOMPARE(
                tool.window->Session().Devices().index(row, DeviceTable::MacColumn).data(Qt::ToolTipRole).toString(),
                twin ? marked : QString());
        }
    }

    // The host's log of 255 answers a search must be read as the runs go, or its pipe fills and it stops.
    const auto drain = [&] { lan.Log(Wlan); };
    drain();
    const Cli cli;
    const QByteArray credentials = "admin\nadmin123\nnuovo1\nsegreto99\n";
    const QStringList setLogin { QStringLiteral("set-login"), mac, QStringLiteral("--wait"), QStringLiteral("1.2") };
    const Outcome unnamed = cli.Run(setLogin, credentials);
    VERIFY_STATUS(unnamed, 1);
    QVERIFY2(unnamed.err.contains(QStringLiteral("--adapter")), qPrintable(unnamed.err));

    drain();
    const Outcome named = cli.Run(setLogin + QStringList { QStringLiteral("--adapter"), Eth }, credentials);
    const bool ethListed = !filled || !named.err.contains(QStringLiteral("non \u00e8 stato elencato"));
    VERIFY_STATUS(named, ethListed ? 0 : 1);
    if (ethListed)
        QVERIFY(Requests(lan, Eth).join(QLatin1Char('\n')).contains(QStringLiteral("LGCNG%") + mac));

    // A plan's lookup settles soon after every device has answered: a device that answers later is
    // missed, and only its twin is heard (a plan carries no secret). Within the settle time the
    // device's answer makes the MAC ambiguous, listed or, with the table filled first, not.
    if (twin && lateMs < DeviceLookup::DefaultSettleMs) {
        drain();
        const QString plan = cli.Write(QStringLiteral("piano.csv"), "mac,name\n" + mac.toLatin1() + ",Centrale\n");
        const Outcome applied
            = cli.Run({ QStringLiteral("apply"), plan, QStringLiteral("--wait"), QStringLiteral("1.2") });
        VERIFY_STATUS(applied, 2);
        QVERIFY2(applied.err.contains(QStringLiteral("colonna adapter")), qPrintable(applied.err));
    }
    // The credentials, old and new, never went to the host's network.
    QVERIFY2(!Requests(lan, Wlan).join(QLatin1Char('\n')).contains(QStringLiteral("LGCNG%")),
        qPrintable(Requests(lan, Wlan).join(QLatin1Char('\n'))));
}

void TestTrust::answersFromAnotherAdapterAreDropped_data()
{
    // The plant device 1 sits behind eth0; a host on wlan0 sends frames of its own for it.
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("plant");
    QTest::addColumn<QStringList>("host"); // devsim arguments of the host on wlan0, before --send
    QTest::addColumn<bool>("twin"); // the host also answers the search as device 1
    QTest::addColumn<QString>("sends");
    QTest::addColumn<QString>("action"); // rename, mail, alarm

    const QString one = Mac(1);
    const QString ack = Frame(1, QStringLiteral("NMOK%") + one);
    const QString spy = Frame(1,
        QStringLiteral("SMTP%") + one
            + QStringLiteral(",6.6.6.6,spia,altrove.it,x,a@altrove.it,spia@altrove.it,6.6.6.1,255.0.0.0,1,0,Spia"));
    QTest::newRow("a success for a device that ignores the change")
        << 1 << Words("--devices 1 --ignore 1") << Words("--devices 0") << false << ack << QStringLiteral("rename");
    QTest::newRow("a success from a host listed as the device's twin")
        << 1 << Words("--devices 1 --ignore 1") << Words("--devices 1") << true << ack << QStringLiteral("rename");
    QTest::newRow("mail settings with a spy's receiver")
        << 1 << Words("--devices 1") << Words("--devices 0") << false << spy << QStringLiteral("mail");
    QTest::newRow("mail settings from the twin")
        << 1 << Words("--devices 1") << Words("--devices 1") << true << spy << QStringLiteral("mail");
    QTest::newRow("an alarm name") << 2 << Words("--devices 1 --family 2") << Words("--devices 0 --family 2") << false
                                   << Frame(2, QStringLiteral("IONM%") + one + QStringLiteral(",Spia"))
                                   << QStringLiteral("alarm");
}

void TestTrust::answersFromAnotherAdapterAreDropped()
{
    QFETCH(int, family);
    QFETCH(QStringList, plant);
    QFETCH(QStringList, host);
    QFETCH(bool, twin);
    QFETCH(QString, sends);
    QFETCH(QString, action);
    const QString mac = Mac(1);

    TestLan lan;
    ADD_SEGMENT(lan, Wlan,
        host + QStringList { QStringLiteral("--send"), sends, QStringLiteral("--send-every"), QStringLiteral("50") },
        true);
    ADD_SEGMENT(lan, Eth, plant);

    {
        ToolRig tool(family);
        QVERIFY(tool.Load());
        SearchFor(tool, 500);
        const int row = RowOn(tool, mac, Eth);
        QVERIFY(row >= 0);
        tool.ClickRow(row);
        if (action == QLatin1String("rename")) {
            WhenModal([](QWidget *modal) {
                auto *dialog = qobject_cast<ChFrm *>(modal);
                QVERIFY(dialog);
                QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Centrale"));
                QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
            });
            QTest::mouseClick(tool.window->BtnName(), Qt::LeftButton);
            QTest::qWait(600);
            tool.Tick();
            // The host's successes were heard, and told nothing: the change is still unanswered.
            QVERIFY2(tool.messages.shown.isEmpty(), qPrintable(tool.messages.LastText()));
            QCOMPARE(tool.window->Session().Changes().Count(), 1);
        } else {
            const bool mail = action == QLatin1String("mail");
            QTest::mouseClick(mail ? tool.window->BtnMail() : tool.window->BtnIO(), Qt::LeftButton);
            QTRY_VERIFY(tool.window->ReceiveBuffer().Pending().contains(
                mail ? QStringLiteral("operatore@") : QStringLiteral("Allarme 1")));
            QString shown;
            InspectModal([&](QWidget *modal) {
                if (auto *mailDialog = qobject_cast<MailFrm *>(modal))
                    shown = mailDialog->TxtReceiver()->text();
                else if (auto *alarmDialog = qobject_cast<ChFrm *>(modal))
                    shown = alarmDialog->findChild<QLabel *>(QStringLiteral("OldName"))->text();
            });
            tool.Tick();
            // The device's own settings, never the host's.
            QCOMPARE(shown,
                action == QLatin1String("mail") ? QStringLiteral("operatore@esempio.it") : QStringLiteral("Allarme 1"));
        }
    }

    const Cli cli(family);
    const QStringList choose = twin ? QStringList { QStringLiteral("--adapter"), Eth } : QStringList {};
    if (action == QLatin1String("rename")) {
        const Outcome outcome = cli.Run(
            QStringList { QStringLiteral("set-name"), mac, QStringLiteral("Centrale"), QStringLiteral("--timeout"),
                QStringLiteral("0.5"), QStringLiteral("--retries"), QStringLiteral("0") }
            + choose);
        VERIFY_STATUS(outcome, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("nessuna risposta")), qPrintable(outcome.err));
    } else if (action == QLatin1String("mail")) {
        const Outcome shown = cli.Run(QStringList { QStringLiteral("mail"), QStringLiteral("show"), mac,
                                          QStringLiteral("--format"), QStringLiteral("ini") }
            + choose);
        VERIFY_STATUS(shown, 0);
        QVERIFY2(shown.out.contains(QStringLiteral("ReceiverAddress=operatore@esempio.it\n")), qPrintable(shown.out));
        // Only the password changes: what goes out keeps the device's own receiver. A password goes
        // only by the adapter the operator names, when the search went out of more than one.
        const QString file = cli.Write(QStringLiteral("posta.ini"), "Password=nuova12\n");
        const QStringList set { QStringLiteral("mail"), QStringLiteral("set"), mac, file };
        const Outcome unnamed = cli.Run(set);
        VERIFY_STATUS(unnamed, 1);
        QVERIFY2(unnamed.err.contains(QStringLiteral("--adapter")), qPrintable(unnamed.err));
        QVERIFY(!Requests(lan, Eth).join(QLatin1Char('\n')).contains(QStringLiteral("SMTCG%")));
        const Outcome named = cli.Run(set + QStringList { QStringLiteral("--adapter"), Eth });
        VERIFY_STATUS(named, 0);
        const QString sent = Requests(lan, Eth).constLast();
        QVERIFY2(sent.startsWith(QStringLiteral("[:]LUMS|SMTCG%"))
                && sent.contains(QStringLiteral("operatore@esempio.it")) && !sent.contains(QStringLiteral("altrove")),
            qPrintable(sent));
    }
    // Nothing the tool sends for the device ever went to the host's network.
    QVERIFY2(Requests(lan, Wlan).isEmpty(), qPrintable(Requests(lan, Wlan).join(QLatin1Char('\n'))));
}

void TestTrust::forgedFramesCountForNothing_data()
{
    // Device 1 sits behind eth0 (10.78.0.1/16), answers late and never answers a change; wlan0
    // (10.77.0.1/16), with the default route, leads to a segment of its own. A frame for device 1
    // or a device 9 comes from somewhere that is not device 1's network.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("frame"); // iam, ack, mail

    const char *sources[]
        = { "another segment", "a tunnel", "127.0.0.1", "the adapter's own address", "its subnet broadcast" };
    for (const char *source : sources) {
        for (const char *frame : { "iam", "ack", "mail" })
            QTest::addRow("%s, %s", source, frame) << QString::fromLatin1(source) << QString::fromLatin1(frame);
    }
}

void TestTrust::forgedFramesCountForNothing()
{
    QFETCH(QString, source);
    QFETCH(QString, frame);
    const QString mac = Mac(1);
    const bool segment = source == QLatin1String("another segment");

    // On another segment a host may announce itself with any MAC, and is then a device of its own
    // network: a twin of device 1, listed on wlan0, never device 1 itself.
    const QString forged = frame == QLatin1String("iam")
        ? Frame(1, QStringLiteral("I AM%") + (segment ? mac : Mac(9)) + QStringLiteral(",10.77.1.99,FW9,SW9,Intruso"))
        : frame == QLatin1String("ack")
        ? Frame(1, QStringLiteral("NMOK%") + mac)
        : Frame(1,
            QStringLiteral("SMTP%") + mac
                + QStringLiteral(",6.6.6.6,spia,altrove.it,x,a@altrove.it,spia@altrove.it,6.6.6.1,255.0.0.0,1,0,Spia"));

    TestLan lan;
    ADD_SEGMENT(lan, Wlan,
        segment ? QStringList { QStringLiteral("--devices"), QStringLiteral("0"), QStringLiteral("--send"), forged,
            QStringLiteral("--send-every"), QStringLiteral("50") }
                : Words("--devices 0"),
        true);
    ADD_SEGMENT(lan, Eth, Words("--devices 1 --ignore 1 --delay 300"));
    Tunnel tunnel;
    if (source == QLatin1String("a tunnel")) {
        const TestLan::Outcome made = tunnel.Create(QStringLiteral("tun0"), QStringLiteral("10.99.0.1/24"));
        if (made == TestLan::Outcome::Unsupported)
            QSKIP(qPrintable(tunnel.Error()));
        QVERIFY2(made == TestLan::Outcome::Ready, qPrintable(tunnel.Error()));
    }
    QUdpSocket local;
    const auto forge = [&] {
        const QByteArray bytes = forged.toLatin1();
        if (source == QLatin1String("a tunnel"))
            QVERIFY(tunnel.Inject(QHostAddress(QStringLiteral("10.99.0.2")), Protocol::DevicePort,
                QHostAddress(QStringLiteral("10.99.0.1")), Protocol::ToolPort, bytes));
        else if (source == QLatin1String("127.0.0.1"))
            local.writeDatagram(bytes, QHostAddress::LocalHost, Protocol::ToolPort);
        else if (source == QLatin1String("the adapter's own address"))
            local.writeDatagram(bytes, QHostAddress(QStringLiteral("10.78.0.1")), Protocol::ToolPort);
        else if (source == QLatin1String("its subnet broadcast"))
            local.writeDatagram(bytes, QHostAddress(QStringLiteral("10.78.255.255")), Protocol::ToolPort);
    };
    const QStringList plantOnly { mac + QStringLiteral(" eth0") };
    const QStringList listed = segment && frame == QLatin1String("iam")
        ? plantOnly + QStringList { mac + QStringLiteral(" wlan0") }
        : plantOnly;

    {
        ToolRig tool;
        QVERIFY(tool.Load());
        SearchFor(tool, 700, frame == QLatin1String("iam") ? std::function<void()>(forge) : std::function<void()>());
        QCOMPARE(tool.Listed(), listed);
        const int row = RowOn(tool, mac, Eth);
        QVERIFY(row >= 0);
        QCOMPARE(tool.Cell(row, DeviceTable::NameColumn), QStringLiteral("Dispositivo 1"));
        tool.ClickRow(row);
        if (frame == QLatin1String("ack")) {
            WhenModal([](QWidget *modal) {
                auto *dialog = qobject_cast<ChFrm *>(modal);
                QVERIFY(dialog);
                QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Centrale"));
                QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
            });
            QTest::mouseClick(tool.window->BtnName(), Qt::LeftButton);
            for (int i = 0; i < 6; ++i) {
                forge();
                QTest::qWait(60);
            }
            tool.Tick();
            // Heard, and told nothing: the change is still unanswered.
            QVERIFY2(tool.messages.shown.isEmpty(), qPrintable(tool.messages.LastText()));
            QCOMPARE(tool.window->Session().Changes().Count(), 1);
        } else if (frame == QLatin1String("mail")) {
            QTest::mouseClick(tool.window->BtnMail(), Qt::LeftButton);
            // Before the device's own answer, which comes 300 ms late.
            forge();
            QTRY_VERIFY(tool.window->ReceiveBuffer().Pending().contains(QStringLiteral("operatore@")));
            QString shown;
            InspectModal([&](QWidget *modal) {
                if (auto *dialog = qobject_cast<MailFrm *>(modal))
                    shown = dialog->TxtReceiver()->text();
            });
            tool.Tick();
            QCOMPARE(shown, QStringLiteral("operatore@esempio.it"));
        }
    }

    const Cli cli;
    if (frame == QLatin1String("iam")) {
        QCOMPARE(Discovered(cli, forge), listed);
    } else if (frame == QLatin1String("ack")) {
        const Outcome outcome
            = cli.RunWhile({ QStringLiteral("set-name"), mac, QStringLiteral("Centrale"), QStringLiteral("--timeout"),
                               QStringLiteral("0.6"), QStringLiteral("--retries"), QStringLiteral("0") },
                forge);
        VERIFY_STATUS(outcome, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("nessuna risposta")), qPrintable(outcome.err));
    } else {
        const Outcome shown = cli.RunWhile(
            { QStringLiteral("mail"), QStringLiteral("show"), mac, QStringLiteral("--format"), QStringLiteral("ini") },
            forge);
        VERIFY_STATUS(shown, 0);
        QVERIFY2(shown.out.contains(QStringLiteral("ReceiverAddress=operatore@esempio.it\n")), qPrintable(shown.out));
    }
    QVERIFY2(Requests(lan, Wlan).isEmpty(), qPrintable(Requests(lan, Wlan).join(QLatin1Char('\n'))));
}

void TestTrust::loopbackAloneListsAsItAlwaysDid()
{
    // No adapter to search: devices and the tool share the computer, as in the demo without a LAN.
    QUdpSocket local;
    const QByteArray answer
        = Frame(1, QStringLiteral("I AM%") + Mac(9) + QStringLiteral(",10.99.0.2,FW9,SW9,Intruso")).toLatin1();
    const auto answerAsDevice9 = [&] { local.writeDatagram(answer, QHostAddress::LocalHost, Protocol::ToolPort); };
    const QStringList listed { Mac(9) + QStringLiteral(" lo") };
    {
        ToolRig tool;
        QVERIFY(tool.Load());
        SearchFor(tool, 600, answerAsDevice9);
        QCOMPARE(tool.Listed(), listed);
    }
    const Cli cli;
    QCOMPARE(Discovered(cli, answerAsDevice9), listed);
}

void TestTrust::adapterWithoutAddressIsSearched_data()
{
    QTest::addColumn<bool>("wlan"); // wlan0, with an address and the default route, beside it

    QTest::newRow("alone") << false;
    QTest::newRow("beside an adapter with the default route") << true;
}

void TestTrust::adapterWithoutAddressIsSearched()
{
    QFETCH(bool, wlan);
    const QString plain = QStringLiteral("eth1");

    TestLan lan;
    if (wlan)
        ADD_SEGMENT(lan, Wlan, Words("--devices 1"), true);
    ADD_SEGMENT(lan, plain, Words("--devices 2 --first 2"), TestLan::Adapter::NoAddress);
    QStringList listed { Mac(2) + QStringLiteral(" eth1"), Mac(3) + QStringLiteral(" eth1") };
    if (wlan)
        listed.prepend(Mac(1) + QStringLiteral(" wlan0"));

    {
        ToolRig tool;
        QVERIFY(tool.Load());
        SearchFor(tool, 600);
        QCOMPARE(tool.Listed(), listed);
        QVERIFY2(tool.messages.shown.isEmpty(), qPrintable(tool.messages.LastText()));
        tool.ClickRow(RowOn(tool, Mac(3), plain));
        QVERIFY(tool.Rename(QStringLiteral("Quadro")));
        QCOMPARE(tool.messages.LastText(), QStringLiteral("Variazione eseguita"));
        QVERIFY(
            Requests(lan, plain).contains(Rename(Mac(3), QStringLiteral("Dispositivo 3"), QStringLiteral("Quadro"))));
    }

    const Cli cli;
    QCOMPARE(Discovered(cli), listed);
    const Outcome renamed = cli.Run({ QStringLiteral("set-name"), Mac(2), QStringLiteral("Pompe") });
    VERIFY_STATUS(renamed, 0);
    QCOMPARE(renamed.out, Mac(2) + QStringLiteral(" su eth1: Variazione eseguita\n"));
    if (wlan)
        QVERIFY(Requests(lan, Wlan).isEmpty());
}

QTEST_MAIN(TestTrust)
#include "tst_trust.moc"
