// Saves the tool's windows as PNG files. scripts/screenshots runs it inside the demo, in the
// tool's place: it starts up as the tool does, in the language the tool would speak (config.ini's
// Language, else the system's: LANG), searches, selects a device, opens every dialog the operator
// can reach and one message box, then the network diagnosis once its report is in, and the
// commissioning of the devices behind wlan0 once it has run, and grabs each of them.
// LUMISCAN_SCREENSHOTS_DIR: where the files go. LUMISCAN_SCREENSHOT_DEVICES: the rows to wait for.
// LUMISCAN_SCREENSHOT_NAMES: the windows to save ("mainfrm commissioning"), every one when unset;
// LUMISCAN_SCREENSHOT_SUFFIX: added to each file's name ("-en").

#include "mainwindow/Main.h"

#include "batch/CommissioningModel.h"
#include "config/Language.h"
#include "config/Translations.h"
#include "dialogs/Ch2Frm.h"
#include "dialogs/ChFrm.h"
#include "dialogs/CommissioningFrm.h"
#include "dialogs/DiagnosisDialog.h"
#include "dialogs/QtMessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int StepTimeoutMs = 10000;
// A hung step (a dialog that never opened, a click that never returned) ends the run.
constexpr int RunTimeoutMs = 60000;
// Time for a window that has just appeared to be laid out and painted.
constexpr int SettleMs = 200;

QString g_outputDirectory;
QStringList g_names;
QString g_suffix;
int g_failures = 0;

void Fail(const QString &what)
{
    ++g_failures;
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(what));
}

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > StepTimeoutMs)
            return false;
        Pause(50);
    }
    return true;
}

void Save(QWidget *window, const QString &name)
{
    if (!g_names.isEmpty() && !g_names.contains(name))
        return;
    const QString path = QDir(g_outputDirectory).filePath(name + g_suffix + QStringLiteral(".png"));
    if (window->grab().save(path))
        std::printf("%s\n", qPrintable(path));
    else
        Fail(QStringLiteral("cannot write ") + path);
}

// Runs act on the next modal window of the given class, once it is on screen; the caller then
// opens it. act must close it.
void OnModal(const char *className, std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, className, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->inherits(className) && modal->isVisible()) {
            poll->stop();
            Pause(SettleMs);
            act(modal);
        } else if (clock->elapsed() > StepTimeoutMs) {
            poll->stop();
            Fail(QStringLiteral("no %1 was opened").arg(QLatin1String(className)));
        } else {
            return;
        }
        poll->deleteLater();
        delete clock;
    });
    poll->start(50);
}

void ClickRow(QTreeView *list, int row)
{
    QWidget *viewport = list->viewport();
    const QPointF at = list->visualRect(list->model()->index(row, 1)).center();
    const QPointF global = viewport->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
}

void Tour(Program &program)
{
    MainFrm &window = *program.Window;
    const DeviceTable &devices = window.Session().Devices();
    const int expected = qMax(1, qEnvironmentVariableIntValue("LUMISCAN_SCREENSHOT_DEVICES"));

    window.BtnSearch()->click();
    if (!WaitFor([&] { return devices.rowCount() >= expected; })) {
        Fail(QStringLiteral("%1 of %2 devices listed").arg(devices.rowCount()).arg(expected));
        return;
    }
    // Sorted by address, as a click on its header does: the two devices on one address stand
    // together, each with its warning, and the one outside eth0's network with its own icon.
    window.Elenco()->sortByColumn(DeviceTable::IpColumn, Qt::AscendingOrder);
    ClickRow(window.Elenco(), 1);
    Pause(SettleMs);
    Save(&window, QStringLiteral("mainfrm"));

    OnModal("ChFrm", [](QWidget *modal) {
        auto *dialog = static_cast<ChFrm *>(modal);
        dialog->TxtNew()->setText(QStringLiteral("Centrale nord"));
        Save(dialog, QStringLiteral("chfrm"));
        dialog->reject();
    });
    window.BtnName()->click();

    // An address out of range: OK refuses it with the address message.
    OnModal("ChFrm", [](QWidget *modal) {
        auto *dialog = static_cast<ChFrm *>(modal);
        dialog->TxtNew()->setText(QStringLiteral("192.168.1.300"));
        OnModal("QMessageBox", [](QWidget *box) {
            Save(box, QStringLiteral("messagebox"));
            box->close();
        });
        dialog->OKButton()->click();
        dialog->reject();
    });
    window.BtnIP()->click();

    OnModal("Ch2Frm", [](QWidget *dialog) {
        const QStringList values = { QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("operatore"),
            QStringLiteral("Nuova2024") };
        const QStringList boxes = { QStringLiteral("TxtOld_0"), QStringLiteral("TxtOld_1"), QStringLiteral("TxtNew_0"),
            QStringLiteral("TxtNew_1") };
        for (int i = 0; i < boxes.size(); ++i) {
            if (auto *box = dialog->findChild<QLineEdit *>(boxes.at(i)))
                box->setText(values.at(i));
        }
        Save(dialog, QStringLiteral("ch2frm"));
        static_cast<QDialog *>(dialog)->reject();
    });
    window.BtnLogin()->click();

    // The mail dialog opens when the device's answer arrives, at a later tick.
    bool mailShown = false;
    OnModal("MailFrm", [&mailShown](QWidget *dialog) {
        Save(dialog, QStringLiteral("mailfrm"));
        mailShown = true;
        static_cast<QDialog *>(dialog)->reject();
    });
    window.BtnMail()->click();
    if (!WaitFor([&] { return mailShown; }))
        Fail(QStringLiteral("the mail dialog did not open"));

    // "Diagnosi di rete…" from the list's menu, grabbed once its report has come.
    OnModal("DiagnosisDialog", [](QWidget *modal) {
        auto *dialog = static_cast<DiagnosisDialog *>(modal);
        if (WaitFor([dialog] { return dialog->HasReport(); })) {
            Pause(SettleMs);
            Save(dialog, QStringLiteral("diagnosis"));
        } else {
            Fail(QStringLiteral("the diagnosis did not finish"));
        }
        dialog->reject();
    });
    if (QAction *diagnose = window.ListMenu()->findChild<QAction *>(QStringLiteral("DiagnoseNetwork")))
        diagnose->trigger();
    else
        Fail(QStringLiteral("the list's menu has no \"Diagnosi di rete\u2026\""));

    // "Messa in servizio…": the devices behind wlan0 given consecutive addresses from the one
    // proposed and numbered names, then applied; grabbed once every row has its outcome.
    OnModal("CommissioningFrm", [](QWidget *modal) {
        auto *dialog = static_cast<CommissioningFrm *>(modal);
        CommissioningModel &model = dialog->Model();
        for (int row = 0; row < model.rowCount(); ++row)
            model.SetChecked(
                row, model.index(row, CommissioningModel::AdapterColumn).data() == QStringLiteral("wlan0"));
        dialog->FillAddressesButton()->click();
        // The pattern the dialog proposes, in its language ("Sensore {n}"), with two digits.
        dialog->TxtNamePattern()->setText(
            dialog->TxtNamePattern()->placeholderText().replace(QStringLiteral("{n}"), QStringLiteral("{n:02}")));
        dialog->FillNamesButton()->click();
        dialog->ApplyButton()->click();
        if (WaitFor([&model] { return !model.IsRunning(); })) {
            Pause(SettleMs);
            Save(dialog, QStringLiteral("commissioning"));
        } else {
            Fail(QStringLiteral("the commissioning did not finish"));
            model.Stop();
            WaitFor([&model] { return !model.IsRunning(); });
        }
        dialog->reject();
    });
    if (QAction *commission = window.ListMenu()->findChild<QAction *>(QStringLiteral("Commission")))
        commission->trigger();
    else
        Fail(QStringLiteral("the list's menu has no \"Messa in servizio\u2026\""));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // As the tool names itself: the diagnosis's report says which program made it.
    QApplication::setApplicationName(QStringLiteral("Lumiscan"));
    g_outputDirectory = qEnvironmentVariable("LUMISCAN_SCREENSHOTS_DIR", QDir::currentPath());
    g_names = qEnvironmentVariable("LUMISCAN_SCREENSHOT_NAMES").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    g_suffix = qEnvironmentVariable("LUMISCAN_SCREENSHOT_SUFFIX");

    Translations translations;
    translations.Install(WindowLanguage(QDir::currentPath()));
    QtMessageBoxes messages;
    Program program;
    if (!Main(program, messages, QDir::currentPath()))
        return 1;

    QTimer::singleShot(RunTimeoutMs, [] {
        std::fprintf(stderr, "screenshots: no progress for %d s, giving up\n", RunTimeoutMs / 1000);
        std::_Exit(1);
    });
    QTimer::singleShot(0, [&] {
        Tour(program);
        program.Window->close();
    });
    QApplication::exec();
    return g_failures == 0 ? 0 : 1;
}
