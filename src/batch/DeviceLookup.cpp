/*
 * Matches wanted MACs against the session's device table, and runs a search that never blocks:
 * Start asks the session to search, then a short timer drives Tick. Each Tick handles what has
 * arrived, checks every wanted device through MatchDevice, and starts the settle clock the first
 * time all have answered. Stop ends the timer and emits Finished. A link failure that ends the
 * conversation also calls Stop.
 */
#include "DeviceLookup.h"

#include "devices/DeviceTable.h"
#include "protocol/DeviceSession.h"

DeviceMatch MatchDevice(const DeviceTable &devices, const WantedDevice &wanted)
{
    DeviceMatch match;
    const QList<HeardAdapter> adapters = devices.AdaptersOf(wanted.Mac);
    for (const HeardAdapter &adapter : adapters)
        match.Adapters.append(adapter.Name);
    if (wanted.Adapter.isEmpty()) {
        match.Ambiguous = adapters.size() > 1;
        // A MAC heard on one adapter only was listed there: only its twins can go unlisted.
        if (adapters.size() == 1)
            match.Index = DeviceIndexOf(devices, wanted.Mac, adapters.constFirst().Index);
        return match;
    }
    for (const HeardAdapter &adapter : adapters) {
        if (adapter.Name != wanted.Adapter)
            continue;
        if (adapter.Listed)
            match.Index = DeviceIndexOf(devices, wanted.Mac, adapter.Index);
        else
            match.Unlisted = true;
        // Only the first adapter with the wanted name is looked at.
        break;
    }
    return match;
}

int DeviceIndexOf(const DeviceTable &devices, const QString &mac, int adapterIndex)
{
    for (const int row : devices.RowsOf(mac)) {
        if (devices.Record(row)->AdapterIndex == adapterIndex)
            return row;
    }
    return -1;
}

DeviceLookup::DeviceLookup(DeviceSession &session, QObject *parent) : QObject(parent), m_session(session)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &DeviceLookup::Tick);
    // Nothing more will be heard.
    connect(&m_session, &DeviceSession::LinkFailed, this, [this](const LinkFailure &failure) {
        if (failure.EndsTheConversation())
            Stop();
    });
}

bool DeviceLookup::Start(const QList<WantedDevice> &wanted, int timeoutMs, int settleMs)
{
    m_wanted = wanted;
    m_timeoutMs = timeoutMs;
    m_settleMs = settleMs;
    // A settle clock left from an earlier search would otherwise end this one early.
    m_settling.invalidate();
    // Returning here, before the timer starts, is why Finished is never emitted for a search that
    // could not leave.
    if (!m_session.Search())
        return false;
    m_clock.start();
    m_timer.start();
    return true;
}

bool DeviceLookup::Listen(int waitMs)
{
    // Nobody is wanted, so nobody settles it: the whole wait is heard out.
    return Start({}, waitMs, 0);
}

void DeviceLookup::Stop()
{
    // The guard keeps Finished to once per search, when both a link failure and Tick try to stop
    // it.
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Q_EMIT Finished();
}

bool DeviceLookup::AllAnswered() const
{
    if (m_wanted.isEmpty())
        return false;
    for (const WantedDevice &device : m_wanted) {
        const DeviceMatch match = MatchDevice(m_session.Devices(), device);
        // An ambiguous device counts as answered, so the search can settle while it is still
        // unresolved.
        if (!match.Found() && !match.Ambiguous)
            return false;
    }
    return true;
}

void DeviceLookup::Tick()
{
    m_session.HandleReceived();
    if (!m_settling.isValid() && AllAnswered())
        m_settling.start();
    // Found just before the time was up: the settling still gets its time.
    const bool settled = m_settling.isValid() && m_settling.elapsed() >= m_settleMs;
    // Once settling has begun, the timeout no longer ends the search: with a 2000 ms wait, all
    // answered at 1900 ms and a 300 ms settle, it ends at about 2200 ms.
    const bool timeUp = m_clock.elapsed() >= m_timeoutMs && !m_settling.isValid();
    if (settled || timeUp)
        Stop();
}
