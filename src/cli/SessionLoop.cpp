#include "SessionLoop.h"

#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

SessionLoop::SessionLoop(qint16 applicationType, Console &console)
    : m_messages(console), m_session(m_state, m_link, m_messages)
{
    m_state.ApplicationType = applicationType;
    m_state.FamilyPrefix = Protocol::FamilyPrefixFor(applicationType);
}

bool SessionLoop::RunUntil(const std::function<bool()> &step, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    QEventLoop loop;
    const auto tick = [&] {
        if (done)
            return true;
        m_session.HandleReceived();
        if (LinkFailed())
            return true;
        done = step();
        return done || (timeoutMs >= 0 && clock.elapsed() >= timeoutMs);
    };
    if (tick())
        return done;

    QTimer timer;
    timer.setInterval(TickMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (tick())
            loop.quit();
    });
    timer.start();
    loop.exec();
    return done;
}

bool SessionLoop::Search()
{
    m_index.clear();
    m_indexed = 0;
    return m_session.Search() && !LinkFailed();
}

bool SessionLoop::Lookup(const QList<WantedDevice> &wanted, int timeoutMs, int settleMs)
{
    if (!Search())
        return false;
    QElapsedTimer settling;
    const bool found = RunUntil(
        [&] {
            if (!settling.isValid()) {
                for (const WantedDevice &device : wanted) {
                    const DeviceMatch match = Match(device);
                    if (!match.Found() && !match.Ambiguous)
                        return false;
                }
                if (wanted.isEmpty())
                    return false;
                settling.start();
            }
            return settling.elapsed() >= settleMs;
        },
        timeoutMs);
    // Found just before the time was up: the settling still gets its time.
    if (!found && settling.isValid() && !LinkFailed())
        RunUntil([&] { return settling.elapsed() >= settleMs; }, -1);
    return !LinkFailed();
}

QList<int> SessionLoop::RowsOf(const QString &mac) const
{
    const DeviceTable &table = m_state.Devices;
    if (table.DeviceCount() < m_indexed) {
        m_index.clear();
        m_indexed = 0;
    }
    for (; m_indexed < table.DeviceCount(); ++m_indexed)
        m_index[CanonicalMac(table.Record(m_indexed)->Mac)].append(m_indexed);
    return m_index.value(CanonicalMac(mac));
}

DeviceMatch SessionLoop::Match(const WantedDevice &wanted) const
{
    DeviceMatch match;
    const DeviceTable &table = m_state.Devices;
    int first = -1;
    for (const int row : RowsOf(wanted.Mac)) {
        const DeviceRecord *record = table.Record(row);
        if (match.Adapters.contains(record->AdapterName))
            continue; // the first device of a MAC on an adapter is the one the dispatcher answers for
        match.Adapters.append(record->AdapterName);
        if (first < 0)
            first = row;
        if (!wanted.Adapter.isEmpty() && record->AdapterName == wanted.Adapter)
            match.Index = row;
    }
    if (wanted.Adapter.isEmpty()) {
        match.Ambiguous = match.Adapters.size() > 1;
        if (match.Adapters.size() == 1)
            match.Index = first;
    }
    return match;
}

int SessionLoop::IndexOf(const QString &mac, int adapterIndex) const
{
    for (const int row : RowsOf(mac)) {
        if (m_state.Devices.Record(row)->AdapterIndex == adapterIndex)
            return row;
    }
    return -1;
}
