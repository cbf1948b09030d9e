// "Messa in servizio" on the test LAN: a plan imported and applied to simulated devices, one of
// which refuses, one stays silent and one answers behind a second adapter with the same MAC; and a
// run interrupted half way, then finished with "Riprova".

#include "DevSim.h"
#include "FakeMessageBoxes.h"
#include "TestLan.h"
#include "ToolRig.h"
#include "batch/CommissioningModel.h"
#include "batch/DeviceLookup.h"
#include "dialogs/CommissioningFrm.h"
#include "protocol/DeviceSession.h"
#include "protocol/Protocol.h"
#include "protocol/UdpLink.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The window's side: a session on a real socket, its list filled by one search.
struct Window
{
    // The link is declared before the session, so it is built first and the session is handed an
    // already constructed socket; the second argument is the prefix for family 1.
    Window() : session(link, Protocol::FamilyPrefixFor(1)) { }

    // True only when the listen starts, Finished arrives within 5 s and the session then lists
    // exactly this many devices; a failed Listen skips the wait. For example, Search(6) expects
    // three devices behind each of two adapters.
    bool Search(int devices)
    {
        DeviceLookup lookup(session);
        // The spy exists before Listen is called, so a Finished emitted early is still recorded.
        QSignalSpy done(&lookup, &DeviceLookup::Finished);
        return lookup.Listen(1500) && done.wait(5000) && session.Devices().DeviceCount() == devices;
    }

    // Must stay declared above session, which is constructed from it.
    UdpLink link;
    DeviceSession session;
    // Collects the boxes the dialog would show; the tests expect its texts to stay empty.
    FakeMessageBoxes messages;
};

// Short waits: a silent device costs a fraction of a second, not the operator's two.
CommissioningModel::Waits ShortWaits(int burst = 32)
{
    // With Retries = 1 a silent device is tried twice per run, so its tooltip reads "2 tentativi"
    // and the report counts 4 after "Riprova". Burst defaults to 32; interruptedHalfWay passes 1.
    CommissioningModel::Waits waits;
    waits.LookupMs = 2000;
    waits.SettleMs = 200;
    waits.Batch.TimeoutMs = 400;
    waits.Batch.Retries = 1;
    waits.Batch.LookupMs = 800;
    waits.Batch.Burst = burst;
    return waits;
}

QString State(const CommissioningModel &model, int row)
{
    // The display text of the state column; rows outside the plan give an empty string.
    return model.index(row, CommissioningModel::StateColumn).data().toString();
}

// The row of this MAC behind this adapter; -1 for none.
int RowOf(const CommissioningModel &model, const QString &mac, const QString &adapter)
{
    // A MAC alone is not unique here, since the same MAC answers on two adapters, so the adapter
    // column is compared too; the first match wins.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, CommissioningModel::MacColumn).data().toString() == mac
            && model.index(row, CommissioningModel::AdapterColumn).data().toString() == adapter)
            return row;
    }
    return -1;
}

} // namespace

// QtTest runs each private slot as a separate test case.
class TestCommissioningFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planWithRefusalSilenceAndTwin();
    void interruptedHalfWay();
    void fromTheListMenu();
};

void TestCommissioningFrm::planWithRefusalSilenceAndTwin()
{
    // Devices 1 to 3 behind wlan0 and behind eth0: every MAC answers on both adapters.
    TestLan lan;
    // Device 2 refuses and device 3 ignores on this segment.
    ADD_SEGMENT(lan, QStringLiteral("wlan0"),
        { QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--ip-prefix"), QStringLiteral("10.77.1"),
            QStringLiteral("--refuse"), QStringLiteral("2"), QStringLiteral("--ignore"), QStringLiteral("3") },
        true);
    // The same three MACs on eth0 under another prefix, all answering.
    ADD_SEGMENT(lan, QStringLiteral("eth0"),
        { QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--ip-prefix"), QStringLiteral("10.78.1") });
    Window window;
    // Six rows: each of the three MACs once per adapter.
    QVERIFY(window.Search(6));

    QTemporaryDir dir;
    const QString planPath = dir.filePath(QStringLiteral("piano.csv"));
    const QString reportPath = dir.filePath(QStringLiteral("rapporto.json"));
    {
        QFile plan(planPath);
        QVERIFY(plan.open(QIODevice::WriteOnly));
        // Rows are keyed by mac and adapter; an empty ip leaves the address as it is. The plan
        // makes 5 changes: name and ip for Ingresso, then one name each for Magazzino, Sala and
        // Cucina.
        plan.write(QStringLiteral("mac,adapter,name,ip\r\n"
                                  "%1,wlan0,Ingresso,10.77.2.1\r\n"
                                  "%1,eth0,Magazzino,\r\n"
                                  "%2,wlan0,Sala,\r\n"
                                  "%3,wlan0,Cucina,\r\n")
                       .arg(SimMac(1), SimMac(2), SimMac(3))
                       .toUtf8());
    }

    CommissioningFrm dialog(window.session, window.messages, 1, MailSettings());
    int searches = 0;
    // Counts the searches the dialog asks for; the retry below expects one more.
    dialog.SetSearch([&] { ++searches; });
    // Stands in for the file dialog: the plan path for an import, the report path for anything
    // else.
    dialog.SetFileChooser([&](CommissioningFrm::FileUse use, const QString &) {
        return use == CommissioningFrm::FileUse::ImportPlan ? planPath : reportPath;
    });
    CommissioningModel &model = dialog.Model();
    // Set before any run, so both runs use the short waits.
    model.SetWaits(ShortWaits());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Messa in servizio"));
    // Nothing is checked before the import, so there is nothing to apply.
    QVERIFY(!dialog.ApplyButton()->isEnabled());

    QTest::mouseClick(dialog.ImportButton(), Qt::LeftButton);
    QCOMPARE(window.messages.Texts(), QStringList());
    const int home = RowOf(model, SimMac(1), QStringLiteral("wlan0"));
    const int twin = RowOf(model, SimMac(1), QStringLiteral("eth0"));
    const int refusing = RowOf(model, SimMac(2), QStringLiteral("wlan0"));
    const int silent = RowOf(model, SimMac(3), QStringLiteral("wlan0"));
    // Four rows checked, one per plan line; the eth0 rows of devices 2 and 3 stay unchecked.
    QCOMPARE(model.CheckedRows().size(), 4);
    QCOMPARE(model.Value(home, CommissioningModel::NewIpColumn), QStringLiteral("10.77.2.1"));
    QCOMPARE(model.Value(twin, CommissioningModel::NewNameColumn), QStringLiteral("Magazzino"));
    // The twin's row says where its changes go.
    QVERIFY(model.index(twin, CommissioningModel::MacColumn)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("vanno solo al dispositivo che risponde su eth0")));
    QVERIFY(dialog.ApplyButton()->isEnabled());

    // The spy is made before the click so a fast finish is not missed.
    QSignalSpy finished(&model, &CommissioningModel::RunFinished);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    // The click returns with the run still going, and the buttons reflect it: only Stop enabled.
    QVERIFY(model.IsRunning()); // nothing waited for inside the click
    QVERIFY(!dialog.ApplyButton()->isEnabled());
    QVERIFY(dialog.StopButton()->isEnabled());
    QVERIFY(!dialog.CloseButton()->isEnabled());
    QCOMPARE(State(model, home), QStringLiteral("In attesa"));
    QVERIFY(finished.wait(20000));

    QCOMPARE(State(model, home), QStringLiteral("Eseguito"));
    QCOMPARE(State(model, twin), QStringLiteral("Eseguito"));
    QCOMPARE(State(model, refusing), QStringLiteral("Rifiutato"));
    QCOMPARE(State(model, silent), QStringLiteral("Nessuna risposta"));
    // A row outside the plan gets no state at all.
    QCOMPARE(State(model, RowOf(model, SimMac(2), QStringLiteral("eth0"))), QString());
    QCOMPARE(model.index(silent, CommissioningModel::StateColumn).data(Qt::ToolTipRole).toString(),
        QStringLiteral("nome: Nessuna risposta (2 tentativi)"));
    QCOMPARE(dialog.Progress()->value(), dialog.Progress()->maximum());
    // One search per run so far.
    QCOMPARE(searches, 1);
    QVERIFY(dialog.RetryButton()->isEnabled());
    QVERIFY(dialog.SaveReportButton()->isEnabled());
    QVERIFY(dialog.CloseButton()->isEnabled());
    // 5 changes: Ingresso's name and ip and Magazzino's name done, Sala refused, Cucina
    // unanswered.
    QVERIFY2(dialog.Summary()->text().contains(
                 QStringLiteral("Variazioni: 5; eseguite: 3, invariate: 0, rifiutate: 1, senza risposta: 1.")),
        qPrintable(dialog.Summary()->text()));

    // Each device got its own row's changes, by its own adapter; the twin nothing of the other's.
    const QString wlan = lan.Received(QStringLiteral("wlan0")).join(QLatin1Char('\n'));
    // The twin shares the MAC, so only the per-adapter logs tell the two deliveries apart.
    const QString eth = lan.Received(QStringLiteral("eth0")).join(QLatin1Char('\n'));
    QVERIFY2(wlan.contains(QStringLiteral("Ingresso")) && wlan.contains(QStringLiteral("10.77.2.1")), qPrintable(wlan));
    QVERIFY2(!wlan.contains(QStringLiteral("Magazzino")), qPrintable(wlan));
    QVERIFY2(eth.contains(QStringLiteral("Magazzino")), qPrintable(eth));
    QVERIFY2(!eth.contains(QStringLiteral("Ingresso")) && !eth.contains(QStringLiteral("IPCNG")), qPrintable(eth));

    // "Riprova": the refused and the silent rows again, and nothing else.
    QTest::mouseClick(dialog.RetryButton(), Qt::LeftButton);
    // Reuses the same spy; the retry emits RunFinished again.
    QVERIFY(finished.wait(20000));
    QCOMPARE(State(model, home), QStringLiteral("Eseguito"));
    QCOMPARE(State(model, refusing), QStringLiteral("Rifiutato"));
    QCOMPARE(State(model, silent), QStringLiteral("Nessuna risposta"));
    // Ingresso arrived only once: rows already done are not resent.
    QCOMPARE(lan.Received(QStringLiteral("wlan0")).join(QLatin1Char('\n')).count(QStringLiteral("Ingresso")), 1);
    // The retry asked for a second search.
    QCOMPARE(searches, 2);

    // The report: every change once, its last outcome and all its attempts.
    QTest::mouseClick(dialog.SaveReportButton(), Qt::LeftButton);
    QCOMPARE(window.messages.Texts(), QStringList());
    QFile report(reportPath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    QStringList changes;
    // Each change becomes one string, "mac@adapter change before>after result attempts", and the
    // list is sorted so the file's order does not matter.
    for (const QJsonValue &change :
        QJsonDocument::fromJson(report.readAll()).object()[QStringLiteral("changes")].toArray())
        changes << QStringLiteral("%1@%2 %3 %4>%5 %6 %7")
                       .arg(change[QStringLiteral("mac")].toString(), change[QStringLiteral("adapter")].toString(),
                           change[QStringLiteral("change")].toString(), change[QStringLiteral("before")].toString(),
                           change[QStringLiteral("after")].toString(), change[QStringLiteral("result")].toString())
                       .arg(change[QStringLiteral("attempts")].toInt());
    changes.sort();
    // Done changes show 1 attempt because the retry skipped them; the refused one 2, one per run;
    // the silent one 4, two per run. For both failures after equals before: the device kept its
    // old name.
    QCOMPARE(changes,
        QStringList({ SimMac(1) + QStringLiteral("@eth0 name Dispositivo 1>Magazzino ok 1"),
            SimMac(1) + QStringLiteral("@wlan0 ip 10.77.1.10>10.77.2.1 ok 1"),
            SimMac(1) + QStringLiteral("@wlan0 name Dispositivo 1>Ingresso ok 1"),
            SimMac(2) + QStringLiteral("@wlan0 name Dispositivo 2>Dispositivo 2 refused 2"),
            SimMac(3) + QStringLiteral("@wlan0 name Dispositivo 3>Dispositivo 3 no_answer 4") }));
}

void TestCommissioningFrm::interruptedHalfWay()
{
    // Enough rows that a run with a burst of 1 is still going when Stop is clicked.
    constexpr int Devices = 40;
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QString::number(Devices) }));
    Window window;
    QVERIFY(window.Search(Devices));

    CommissioningFrm dialog(window.session, window.messages, 1, MailSettings());
    CommissioningModel &model = dialog.Model();
    // One change leaves per turn of the engine: there is a half way to stop at.
    model.SetWaits(ShortWaits(1));
    dialog.show();
    // Checks all 40 rows.
    dialog.AllRows()->click();
    QCOMPARE(model.CheckedRows().size(), Devices);
    // Two-digit numbering gives row 0 "Nodo 01" and row 39 "Nodo 40", so no name is a prefix of
    // another and the search for a comma plus the name below matches one row only.
    QTest::keyClicks(dialog.TxtNamePattern(), QStringLiteral("Nodo {n:02}"));
    QTest::mouseClick(dialog.FillNamesButton(), Qt::LeftButton);
    QCOMPARE(model.Value(Devices - 1, CommissioningModel::NewNameColumn), QStringLiteral("Nodo 40"));

    QSignalSpy finished(&model, &CommissioningModel::RunFinished);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    // Wait until at least 5 rows are done, then stop.
    QTRY_VERIFY_WITH_TIMEOUT(model.RunDone() >= 5, 10000);
    QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);
    // Stop does not end the run at once; RunFinished marks the end.
    QVERIFY(finished.wait(10000));

    // Every row done or left behind, none in between; what was left behind never left.
    const QStringList received = sim.Received();
    int done = 0;
    int notSent = 0;
    for (int row = 0; row < Devices; ++row) {
        const QString name = model.Value(row, CommissioningModel::NewNameColumn);
        // The name follows a comma in the logged datagram.
        const bool arrived = received.join(QLatin1Char('\n')).contains(QLatin1Char(',') + name);
        if (State(model, row) == QLatin1String("Eseguito")) {
            ++done;
            QVERIFY2(arrived, qPrintable(name));
        } else {
            QCOMPARE(State(model, row), QStringLiteral("Non inviato"));
            ++notSent;
            QVERIFY2(!arrived, qPrintable(name));
        }
    }
    QVERIFY(done >= 5);
    // Without a row left unsent the stop came too late and the test proves nothing.
    QVERIFY2(notSent > 0, "stopped after the last change had left");
    // The summary counts the rows left behind.
    QVERIFY(dialog.Summary()->text().contains(QStringLiteral("non inviate: %1").arg(notSent)));

    // The rest, after a fresh look: every row done, none twice.
    QTest::mouseClick(dialog.RetryButton(), Qt::LeftButton);
    // The retry sends only the rows left behind.
    QVERIFY(finished.wait(20000));
    for (int row = 0; row < Devices; ++row)
        QCOMPARE(State(model, row), QStringLiteral("Eseguito"));
    const QString all = sim.Received().join(QLatin1Char('\n'));
    // Each name exactly once across both runs: no row was sent twice.
    for (int row = 0; row < Devices; ++row)
        QCOMPARE(all.count(QLatin1Char(',') + model.Value(row, CommissioningModel::NewNameColumn)), 1);
}

void TestCommissioningFrm::fromTheListMenu()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    ToolRig rig;
    QVERIFY(rig.Load());
    // The window's own search; WaitForFrames waits for the three answers and Tick lets the window
    // list them.
    rig.window->Search();
    QVERIFY(rig.WaitForFrames(3));
    rig.Tick();
    QCOMPARE(rig.Listed().size(), 3);
    // Found by object name, not by its text.
    QAction *commission = rig.window->ListMenu()->findChild<QAction *>(QStringLiteral("Commission"));
    QVERIFY(commission);
    QCOMPARE(commission->text(), QStringLiteral("Messa in servizio\u2026"));

    int rows = 0;
    bool modalMeanwhile = false;
    QString stateAfter;
    // trigger() below blocks in the dialog's exec, so the checks run from this zero-delay timer
    // once that modal loop turns; without a modal dialog nothing is done.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CommissioningFrm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        CommissioningModel &model = dialog->Model();
        model.SetWaits(ShortWaits());
        rows = model.rowCount();
        // Only row 0 gets a new name.
        model.SetValue(0, CommissioningModel::NewNameColumn, QStringLiteral("Centrale"));
        QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton);
        // The window's tick goes on underneath, as it does every second.
        QElapsedTimer clock;
        clock.start();
        // Waits up to 10 s, calling the window's tick meanwhile as its timer would.
        while (model.IsRunning() && clock.elapsed() < 10000) {
            QTest::qWait(50);
            rig.Tick();
        }
        // Still true here: the dialog is open until Close below.
        modalMeanwhile = rig.window->ButtonModalOpen();
        stateAfter = model.index(0, CommissioningModel::StateColumn).data().toString();
        // The window's own search refreshes its list.
        QTest::qWait(300);
        rig.Tick();
        // Closing ends exec and lets trigger() return to the checks below.
        QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    });
    commission->trigger();

    // The dialog opened with one row per listed device.
    QCOMPARE(rows, 3);
    QVERIFY(modalMeanwhile);
    QCOMPARE(stateAfter, QStringLiteral("Eseguito"));
    QVERIFY(!rig.window->ButtonModalOpen());
    QCOMPARE(rig.Listed().size(), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row)
        names << rig.Cell(row, DeviceTable::NameColumn);
    QVERIFY2(names.contains(QStringLiteral("Centrale")), qPrintable(names.join(QLatin1Char(','))));
    QVERIFY(rig.messages.shown.isEmpty()); // a batch's answers get no boxes of the single changes
    // Nothing selected in the window after the dialog.
    QCOMPARE(rig.window->SelectedDevice(), -1);
}

QTEST_MAIN(TestCommissioningFrm)
#include "tst_commissioningfrm.moc"
