// Start-up: reading config.ini, building, loading and showing the main window, against building and
// showing a bare QWidget of the same size in the same process. Goal: ratio under 1.5.
// (Peak memory of the whole program against a minimal Widgets program: bench/peak-memory.)

#include "ConfigFixture.h"
#include "FakeMessageBoxes.h"
#include "WidgetsBenchmarkMain.h"
#include "config/Startup.h"
#include "mainwindow/Main.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

template<typename Build> void TimeBuildAndShow(benchmark::State &state, Build &&build)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto shown = build();
        Settle();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!shown)
            state.SkipWithError("nothing was shown");
    }
}

// What the tool does from main() on: config.ini read, window built, loaded and shown.
void BM_StartupMainFrm(benchmark::State &state)
{
    const ConfigFixture config(1);
    FakeMessageBoxes messages;
    TimeBuildAndShow(state, [&] {
        auto program = std::make_unique<Program>();
        if (!Main(*program, messages, config.Directory()) || !program->Window->isVisible())
            program.reset();
        return program;
    });
}
BENCHMARK(BM_StartupMainFrm)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Of that, reading config.ini: the family, then the eleven mail keys.
void BM_StartupReadConfig(benchmark::State &state)
{
    const ConfigFixture config(1);
    for (auto _ : state) {
        Configuration family;
        MailSettings defaults;
        if (ReadFamily(config.Path(), family).IsError() || LoadMailDefaults(config.Path(), 1, defaults).IsError())
            state.SkipWithError("config.ini refused");
        benchmark::DoNotOptimize(defaults);
    }
}
BENCHMARK(BM_StartupReadConfig)->Unit(benchmark::kMicrosecond);

void BM_StartupBareWidget(benchmark::State &state)
{
    TimeBuildAndShow(state, [] {
        auto widget = std::make_unique<QWidget>();
        widget->setFixedSize(708, 222);
        widget->show();
        return widget;
    });
}
BENCHMARK(BM_StartupBareWidget)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetsBenchmarks(argc, argv);
}
