// One tick that handles 255 "I AM%" frames into an empty table: the most a single search can bring.
// The first argument is the number of adapters the answers arrive on (1, or 4 with the devices
// spread over them, each kept with its adapter's name, the search scoped to them); the second, 1
// when every MAC answers on each of the 4 (a laptop whose adapters reach one LAN, or a host
// answering for every device): 255 rows of 64 MACs, each row marked. For the main window a third
// argument, 1: the list sorted by name, every address shared by two devices and half of them
// outside the adapters' subnets, so that every row is marked. Goal: well under 1% of the tick's
// 1000 ms period. "period_%" gives the share of the period.

#include "ConfigFixture.h"
#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "WidgetsBenchmarkMain.h"
#include "config/Configuration.h"
#include "devices/DeviceTable.h"
#include "mainwindow/MainFrm.h"
#include "protocol/FrameCutter.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"

#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr double TickPeriodSeconds = 1.0;

// The answer of row n; with twins, row n is MAC n / adapters heard on adapter n % adapters; with
// clashes, rows 2k and 2k + 1 claim one address.
QStringList Announcements(const QString &prefix, int adapters, bool twins, bool clashes = false)
{
    QStringList datagrams;
    for (int device = 0; device < DeviceTable::MaxDevices; ++device) {
        const int mac = twins ? device / adapters : device;
        datagrams << Protocol::StartMarker + prefix + Protocol::IAm
                + QStringLiteral("10.0.0.1.%1.%2,192.168.1.%3,FW 1.4.2,SW 2.6.0,Nodo %4")
                      .arg(mac / 200)
                      .arg(mac % 200 + 1)
                      .arg((clashes ? device / 2 : device) % 250 + 1)
                      .arg(device)
                + Protocol::EndMarker;
    }
    return datagrams;
}

// Adapter of row n's answer, when its answers arrive on `adapters` adapters.
int AdapterOf(int device, int adapters)
{
    return 2 + device % adapters;
}

// The search went out of every adapter the answers arrive on.
SearchScope ScopeOf(int adapters)
{
    SearchScope scope { true, {} };
    for (int device = 0; device < adapters; ++device)
        scope.Adapters.append(AdapterOf(device, adapters));
    return scope;
}

QString AdapterNameOf(int index)
{
    return QStringLiteral("Ethernet ") + QString::number(index);
}

void ReportShareOfPeriod(benchmark::State &state, double totalSeconds)
{
    state.counters["period_%"] = benchmark::Counter(100.0 * totalSeconds / TickPeriodSeconds / state.iterations());
}

// The core alone: receive buffer, dispatcher and device table, no view.
void BM_TickCore(benchmark::State &state)
{
    const int adapters = static_cast<int>(state.range(0));
    const QStringList datagrams = Announcements(Protocol::Family1Prefix, adapters, state.range(1) != 0);
    double total = 0;
    for (auto _ : state) {
        FakeLink link;
        for (int index = 2; index < 2 + adapters; ++index)
            link.adapterNames.insert(index, AdapterNameOf(index));
        link.scope = ScopeOf(adapters);
        DeviceTable devices;
        PendingChanges changes;
        ReplyDispatcher dispatcher(devices, changes, link, Protocol::Family1Prefix);
        FrameCutter buffer;
        for (int device = 0; device < datagrams.size(); ++device)
            buffer.Append(datagrams.at(device), AdapterOf(device, adapters));

        const auto start = std::chrono::steady_clock::now();
        int adapter = 0;
        while (const std::optional<QString> frame = buffer.TakeFrame(&adapter))
            dispatcher.HandleFrame(*frame, adapter);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (devices.DeviceCount() != DeviceTable::MaxDevices
            || devices.Record(DeviceTable::MaxDevices - 1)->AdapterIndex
                != AdapterOf(DeviceTable::MaxDevices - 1, adapters))
            state.SkipWithError("not every device was listed with its adapter");
    }
    ReportShareOfPeriod(state, total);
}
BENCHMARK(BM_TickCore)->Args({ 1, 0 })->Args({ 4, 0 })->Args({ 4, 1 })->UseManualTime()->Unit(benchmark::kMicrosecond);

// The real main window on screen (offscreen platform): the tick, then the event loop turn that
// lays out and paints the list's new rows.
void BM_TickMainWindow(benchmark::State &state)
{
    ConfigFixture config(1);
    Configuration app;
    app.ApplicationType = 1;
    app.FamilyPrefix = Protocol::Family1Prefix;
    FakeLink link;
    const int adapters = static_cast<int>(state.range(0));
    const bool sortedAndMarked = state.range(2) != 0;
    for (int index = 2; index < 2 + adapters; ++index) {
        link.adapterNames.insert(index, AdapterNameOf(index));
        // 192.168.1.1 to .126 are in the subnet; the rest of the devices' addresses lie outside.
        if (sortedAndMarked)
            link.adapterSubnets.insert(index, { { QHostAddress(QStringLiteral("192.168.1.1")), 25 } });
    }
    link.scope = ScopeOf(adapters);
    FakeMessageBoxes messages;
    MainFrm window(app, link, messages, config.Path());
    if (!window.Load()) {
        state.SkipWithError("config.ini refused");
        return;
    }
    window.MainTim().stop(); // only the ticks below run
    window.show();
    if (sortedAndMarked)
        window.Elenco()->sortByColumn(DeviceTable::NameColumn, Qt::AscendingOrder);
    QCoreApplication::processEvents();

    const QStringList datagrams
        = Announcements(Protocol::Family1Prefix, adapters, state.range(1) != 0, sortedAndMarked);
    double total = 0;
    for (auto _ : state) {
        window.Search(); // empty table and list
        QCoreApplication::processEvents();
        for (int device = 0; device < datagrams.size(); ++device)
            link.Deliver(datagrams.at(device), AdapterOf(device, adapters));

        const auto start = std::chrono::steady_clock::now();
        window.MainTimTick();
        QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (window.Elenco()->model()->rowCount() != DeviceTable::MaxDevices)
            state.SkipWithError("not every device was listed");
        window.MainTim().stop();
    }
    ReportShareOfPeriod(state, total);
}
BENCHMARK(BM_TickMainWindow)
    ->Args({ 1, 0, 0 })
    ->Args({ 4, 0, 0 })
    ->Args({ 4, 1, 0 })
    ->Args({ 4, 1, 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetsBenchmarks(argc, argv);
}
