/*
 * Tests the network diagnosis dialog: the "in corso" text and disabled Copy and Save before a
 * report, accessible names, copying the report to the clipboard, saving it as text or, by a .json
 * suffix even in upper case, as JSON, and a critical box naming the path when saving fails.
 * Report() builds a fixed report by hand and runs DiagnosisVerdicts over it. The last two cases
 * open the window's own diagnosis from its list menu through ToolRig; OnDialog schedules the
 * checks inside the modal loop and then clicks "Chiudi" so trigger() returns. One of them binds
 * the tool port first, to see both the window's error and the report naming who holds the port.
 */
#include "DevSim.h"
#include "FakeMessageBoxes.h"
#include "ToolRig.h"
#include "diagnosis/DiagnosisFormat.h"
#include "diagnosis/DiagnosisVerdicts.h"
#include "dialogs/DiagnosisDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

// "Diagnosi di rete…": the dialog that shows a report, copies it and saves it whole; and the
// window's own diagnosis, opened from the list's menu, whose search refreshes the list.
class TstDiagnosisDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inProgressThenTheReport();
    void copyAndSave();
    void saveFailureSaysWhy();
    void fromTheListMenu();
    void fromTheListMenuWithThePortTaken();
};

namespace {

DiagnosisReport Report()
{
    // The PID 1234 and the name lumiscan set in Port are what inProgressThenTheReport looks for in
    // the report's text.
    DiagnosisReport report;
    report.Program = QStringLiteral("lumiscan");
    report.Version = QStringLiteral("2.7.0");
    report.Config.Path = QStringLiteral("/home/tecnico/config.ini");
    report.Config.Found = true;
    // The file's family and the one in use agree, both 1.
    report.Config.FileFamily = report.Config.Family = 1;
    report.Config.Source = ConfigReport::FamilySource::Running;
    report.Port = { 65530, false, true, { true, 1234, QStringLiteral("lumiscan"), {}, {} }, {} };
    report.Search = { true, true, true, {}, 2000 };
    AdapterReport eth;
    eth.Index = 2;
    eth.Name = QStringLiteral("eth0");
    eth.Up = eth.Running = eth.Searched = eth.Sent = true;
    eth.Addresses = { { QHostAddress(QStringLiteral("10.78.0.1")), 16 } };
    // Chained assignment: all three counts are 2.
    eth.OtherFamily = eth.OtherFamilyDevices = eth.Family2Answers = 2;
    report.Adapters = { eth };
    // Computed last, so the verdicts see every field filled above.
    report.Verdicts = DiagnosisVerdicts(report);
    return report;
}

// Runs act on the diagnosis dialog once its exec() turns, then closes it with "Chiudi".
void OnDialog(std::function<void(DiagnosisDialog *)> act)
{
    // act is captured by value: the timer fires after OnDialog has returned, when a reference
    // would dangle.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<DiagnosisDialog *>(QApplication::activeModalWidget());
        // Without a modal diagnosis dialog nothing is done and nothing is closed.
        if (!dialog)
            return;
        act(dialog);
        QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    });
}

QAction *DiagnoseAction(MainFrm &window)
{
    // Looked up by object name; may be null, which the caller checks.
    return window.ListMenu()->findChild<QAction *>(QStringLiteral("DiagnoseNetwork"));
}

} // namespace

void TstDiagnosisDialog::inProgressThenTheReport()
{
    FakeMessageBoxes messages;
    DiagnosisDialog dialog(messages);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Diagnosi di rete"));
    // The placeholder before any report, with Copy and Save disabled.
    QCOMPARE(dialog.TxtReport()->toPlainText(), QStringLiteral("Diagnosi di rete in corso\u2026"));
    QVERIFY(dialog.TxtReport()->isReadOnly());
    QVERIFY(!dialog.CopyButton()->isEnabled());
    QVERIFY(!dialog.SaveButton()->isEnabled());
    QVERIFY(dialog.CloseButton()->isEnabled());
    QCOMPARE(dialog.CopyButton()->text(), QStringLiteral("Copia"));
    QCOMPARE(dialog.SaveButton()->text(), QStringLiteral("Salva\u2026"));
    QCOMPARE(dialog.CloseButton()->text(), QStringLiteral("Chiudi"));
    // Read aloud as they read.
    for (QWidget *control : std::initializer_list<QWidget *> {
             dialog.TxtReport(), dialog.CopyButton(), dialog.SaveButton(), dialog.CloseButton() }) {
        // The dialog is shown before each query; showing it again does nothing more.
        dialog.show();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // A failure names the control by its object name.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }

    const DiagnosisReport report = Report();
    dialog.ShowReport(report);
    QVERIFY(dialog.HasReport());
    // The text shown is exactly DiagnosisText of the report.
    QCOMPARE(dialog.TxtReport()->toPlainText(), DiagnosisText(report));
    QVERIFY(
        dialog.TxtReport()->toPlainText().contains(QLatin1String("usata da questo programma, lumiscan (PID 1234)")));
    QVERIFY(dialog.CopyButton()->isEnabled());
    QVERIFY(dialog.SaveButton()->isEnabled());
}

void TstDiagnosisDialog::copyAndSave()
{
    FakeMessageBoxes messages;
    DiagnosisDialog dialog(messages);
    const DiagnosisReport report = Report();
    dialog.ShowReport(report);

    // Cleared first so a text left from before cannot pass the comparison.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(dialog.CopyButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), DiagnosisText(report));

    QTemporaryDir dir;
    QString proposed;
    QString chosen = dir.filePath(QStringLiteral("diagnosi.txt"));
    // Records the proposed name and returns chosen by reference, so changing chosen below changes
    // the next save's path.
    dialog.SetSaveFileChooser([&](const QString &name) {
        proposed = name;
        return chosen;
    });
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    // The proposed name carries the program name from the report.
    QCOMPARE(proposed, QStringLiteral("diagnosi-lumiscan.txt"));
    QFile text(chosen);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(text.readAll()), DiagnosisText(report));

    // By its suffix: the JSON support reads.
    chosen = dir.filePath(QStringLiteral("diagnosi.JSON"));
    // Saved as JSON because of the suffix, read back through the key port.this_program.
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    QFile json(chosen);
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(json.readAll()).object();
    QCOMPARE(saved.value(QStringLiteral("port")).toObject().value(QStringLiteral("this_program")).toBool(), true);

    // Cancelled: nothing written, nothing said.
    chosen.clear();
    // An empty path counts as cancelled.
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    // Still the two files saved above, and no box shown.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(messages.shown.isEmpty());
}

void TstDiagnosisDialog::saveFailureSaysWhy()
{
    FakeMessageBoxes messages;
    DiagnosisDialog dialog(messages);
    dialog.ShowReport(Report());
    QTemporaryDir dir;
    // The folder "manca" does not exist in the temporary directory, so the save cannot succeed.
    const QString path = dir.filePath(QStringLiteral("manca/diagnosi.txt"));
    dialog.SetSaveFileChooser([&](const QString &) { return path; });
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    // The path is named with native separators, followed by the reason after the colon.
    QVERIFY2(messages.LastText().startsWith(
                 QStringLiteral("Impossibile salvare la diagnosi in \"%1\": ").arg(QDir::toNativeSeparators(path))),
        qPrintable(messages.LastText()));
}

void TstDiagnosisDialog::fromTheListMenu()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    ToolRig rig;
    QVERIFY(rig.Load());
    // A list from an earlier search, and a selection: the diagnosis searches as "Cerca Dispositivi" does.
    DeviceRecord old;
    old.Mac = QStringLiteral("1.2.3.4.5.6");
    old.IpAddress = QStringLiteral("10.0.0.9");
    old.Name = QStringLiteral("Vecchio");
    // A stale row the window's search should drop.
    rig.window->Session().Devices().AddDevice(old);
    QAction *diagnose = DiagnoseAction(*rig.window);
    QVERIFY(diagnose);
    QCOMPARE(diagnose->text(), QStringLiteral("Diagnosi di rete\u2026"));

    QString before;
    QString after;
    bool copyBefore = true;
    int listedMeanwhile = -1;
    OnDialog([&](DiagnosisDialog *dialog) {
        // On screen before anything is sent: it says the diagnosis is running.
        before = dialog->TxtReport()->toPlainText();
        copyBefore = dialog->CopyButton()->isEnabled();
        // The window keeps working underneath: its ticks list the answers while the dialog waits.
        QElapsedTimer clock;
        clock.start();
        // Up to 10 s, ticking the window as its timer would, so answers are listed while the
        // dialog waits.
        while (!dialog->HasReport() && clock.elapsed() < 10000) {
            QTest::qWait(50);
            rig.Tick();
        }
        // Three, not four: the search dropped the stale row.
        listedMeanwhile = rig.window->Session().Devices().DeviceCount();
        after = dialog->TxtReport()->toPlainText();
    });
    diagnose->trigger();

    QCOMPARE(before, QStringLiteral("Diagnosi di rete in corso\u2026"));
    QVERIFY(!copyBefore);
    QCOMPARE(listedMeanwhile, 3);
    // The rig's window runs in this test process, so the port is used by its name and PID.
    QVERIFY2(after.contains(QStringLiteral("  Stato  usata da questo programma, %1 (PID %2)")
                                .arg(QCoreApplication::applicationName())
                                .arg(QCoreApplication::applicationPid())),
        qPrintable(after));
    QVERIFY2(after.contains(QLatin1String("Famiglia in uso  1, letta da config.ini all'avvio")), qPrintable(after));
    QVERIFY2(after.contains(QStringLiteral("  OK: Nessun problema trovato. Dispositivi che hanno risposto: 3.")),
        qPrintable(after));
    // One search, the window's; the old row gone as after "Cerca Dispositivi".
    // (devsim.exe ends its log's lines in CRLF.)
    QStringList received = sim.Received();
    // Trimmed because the simulator ends its lines in CRLF.
    for (QString &datagram : received)
        datagram = datagram.trimmed();
    // Exactly one datagram reached the devices: the diagnosis did not send a search of its own.
    QCOMPARE(received, QStringList { Protocol::WhoAreYouRequest() });
    QCOMPARE(rig.Listed().size(), 3);
    QVERIFY(!rig.Listed().join(QLatin1Char(' ')).contains(QLatin1String("1.2.3.4.5.6")));
    QVERIFY(rig.messages.shown.isEmpty());
    QVERIFY(!rig.window->ButtonModalOpen());
}

void TstDiagnosisDialog::fromTheListMenuWithThePortTaken()
{
    QUdpSocket other;
    // Holds the tool port before the window loads; the expected texts name port 65530.
    QVERIFY(other.bind(QHostAddress::AnyIPv4, Protocol::ToolPort));
    ToolRig rig;
    QVERIFY(rig.Load());
    QString after;
    OnDialog([&](DiagnosisDialog *dialog) {
        QElapsedTimer clock;
        clock.start();
        // No tick here: with the port taken there is nothing to list.
        while (!dialog->HasReport() && clock.elapsed() < 10000)
            QTest::qWait(20);
        after = dialog->TxtReport()->toPlainText();
    });
    DiagnoseAction(*rig.window)->trigger();

    // The window's search says what it always says; the report says who has the port.
    QCOMPARE(rig.messages.shown.size(), 1);
    QVERIFY(rig.messages.LastText().startsWith(QLatin1String("Impossibile usare la porta UDP 65530: ")));
    QVERIFY2(after.contains(QLatin1String("  Stato      occupata: ")), qPrintable(after));
    // The port is held by this test's own socket, so the report names this executable and its PID.
    QVERIFY2(after.contains(QStringLiteral("PROBLEMA: La porta UDP 65530 \u00e8 occupata da %1 (PID %2)")
                                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                .arg(QCoreApplication::applicationPid())),
        qPrintable(after));
}

QTEST_MAIN(TstDiagnosisDialog)
#include "tst_diagnosisdialog.moc"
