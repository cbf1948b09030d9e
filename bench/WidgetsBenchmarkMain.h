#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// main() of a benchmark that builds windows: an offscreen QApplication around Google Benchmark.
inline int RunWidgetsBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
