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
    return m_session.Search() && !LinkFailed();
}

bool SessionLoop::Listen(int waitMs)
{
    if (!Search())
        return false;
    // Unknown devices may answer at any moment: the whole wait is sat out.
    RunUntil([] { return false; }, waitMs);
    return !LinkFailed();
}

QStringList SessionLoop::SearchedAdapters() const
{
    QStringList names;
    const SearchScope scope = m_link.LastSendScope();
    if (scope.Scoped) {
        for (const int adapter : scope.Adapters)
            names.append(m_link.AdapterName(adapter));
    }
    return names;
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

DeviceMatch SessionLoop::Match(const WantedDevice &wanted) const
{
    DeviceMatch match;
    const QList<HeardAdapter> adapters = m_state.Devices.AdaptersOf(wanted.Mac);
    for (const HeardAdapter &adapter : adapters)
        match.Adapters.append(adapter.Name);
    if (wanted.Adapter.isEmpty()) {
        match.Ambiguous = adapters.size() > 1;
        // A MAC heard on one adapter only was listed there: only its twins can go unlisted.
        if (adapters.size() == 1)
            match.Index = IndexOf(wanted.Mac, adapters.constFirst().Index);
        return match;
    }
    for (const HeardAdapter &adapter : adapters) {
        if (adapter.Name != wanted.Adapter)
            continue;
        if (adapter.Listed)
            match.Index = IndexOf(wanted.Mac, adapter.Index);
        else
            match.Unlisted = true;
        break;
    }
    return match;
}

int SessionLoop::IndexOf(const QString &mac, int adapterIndex) const
{
    // The first device of a MAC on an adapter is the one the dispatcher answers for.
    for (const int row : m_state.Devices.RowsOf(mac)) {
        if (m_state.Devices.Record(row)->AdapterIndex == adapterIndex)
            return row;
    }
    return -1;
}
