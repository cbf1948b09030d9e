// "Messa in servizio" as the operator runs it, timed: the window lists the simulated devices, the
// dialog gives every one a new name and address (consecutive addresses, names from a pattern),
// "Applica", and the clock stops when every row has its outcome. Meanwhile a 1 ms timer notes the
// longest time the event loop went without turning: how long the window could not answer the
// operator. bench/commissioning runs it inside scripts/isolated-net beside lumiscan-cli apply.
// Usage: bench_commissioning DEVICES RUNS   (devsim must be answering for DEVICES devices)

#include "ConfigFixture.h"
#include "FakeMessageBoxes.h"
#include "batch/CommissioningModel.h"
#include "config/Configuration.h"
#include "dialogs/CommissioningFrm.h"
#include "mainwindow/MainFrm.h"
#include "protocol/Protocol.h"
#include "protocol/UdpLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int devices = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 255;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    ConfigFixture config(1);
    Configuration configuration;
    configuration.ApplicationType = 1;
    configuration.FamilyPrefix = Protocol::FamilyPrefixFor(1);
    UdpLink link;
    FakeMessageBoxes messages;
    MainFrm window(configuration, link, messages, config.Path());
    if (!window.Load())
        return 1;
    window.show();
    window.Search();
    if (!WaitFor([&] { return window.Session().Devices().DeviceCount() == devices; }, 10000)) {
        std::fprintf(stderr, "bench_commissioning: %d of %d devices listed\n", window.Session().Devices().DeviceCount(),
            devices);
        return 1;
    }

    // The longest wait between two turns of the event loop, while a run is going on.
    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    bool measuring = false;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (measuring)
            longestGap = std::max(longestGap, sinceTurn.elapsed());
        sinceTurn.restart();
    });
    sinceTurn.start();
    turns.start();

    for (int run = 1; run <= runs; ++run) {
        CommissioningFrm dialog(window.Session(), messages, 1, configuration.MailDefaults, &window);
        dialog.SetSearch([&window] { window.Search(); });
        dialog.open();
        CommissioningModel &model = dialog.Model();
        model.SetAllChecked(true);
        // Every run new values, so that every change is really sent.
        dialog.TxtFirstAddress()->setText(QStringLiteral("10.%1.0.1").arg(100 + run));
        dialog.FillAddressesButton()->click();
        dialog.TxtNamePattern()->setText(QStringLiteral("Nodo-%1-{n}").arg(run));
        dialog.FillNamesButton()->click();
        if (!dialog.ApplyButton()->isEnabled()) {
            std::fprintf(
                stderr, "bench_commissioning: \"Applica\" is not enabled: %s\n", qPrintable(dialog.Summary()->text()));
            return 1;
        }

        QElapsedTimer clock;
        clock.start();
        sinceTurn.restart();
        measuring = true;
        dialog.ApplyButton()->click();
        const bool finished = WaitFor([&] { return !model.IsRunning(); }, 60000);
        measuring = false;
        const qint64 elapsed = clock.elapsed();

        int done = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            done += model.State(row) == CommissioningModel::RowState::Done ? 1 : 0;
        if (!finished || done != devices) {
            std::fprintf(stderr, "bench_commissioning: run %d: %d of %d rows done\n", run, done, devices);
            return 1;
        }
        std::printf("run %d %.3f s\n", run, elapsed / 1000.0);
        std::fflush(stdout);
        dialog.reject();
        // The window's own search after the run lists every device again before the next.
        if (!WaitFor([&] { return window.Session().Devices().DeviceCount() == devices; }, 10000))
            return 1;
    }
    std::printf("longest gap %lld ms\n", static_cast<long long>(longestGap));
    return 0;
}
