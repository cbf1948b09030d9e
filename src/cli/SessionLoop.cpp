#include "SessionLoop.h"

#include "MacText.h"
#include "protocol/Protocol.h"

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

bool SessionLoop::Lookup(const QStringList &macs, int timeoutMs)
{
    if (!Search())
        return false;
    RunUntil(
        [&] {
            for (const QString &mac : macs) {
                if (IndexOf(mac) < 0)
                    return false;
            }
            return !macs.isEmpty();
        },
        timeoutMs);
    return !LinkFailed();
}

const DeviceRecord *SessionLoop::Find(const QString &mac) const
{
    return m_state.Devices.Record(IndexOf(mac));
}

int SessionLoop::IndexOf(const QString &mac) const
{
    const DeviceTable &table = m_state.Devices;
    if (table.DeviceCount() < m_indexed) {
        m_index.clear();
        m_indexed = 0;
    }
    for (; m_indexed < table.DeviceCount(); ++m_indexed) {
        // The first device of a MAC is the one the dispatcher answers for: a later twin never wins.
        const QString key = CanonicalMac(table.Record(m_indexed)->Mac);
        if (!m_index.contains(key))
            m_index.insert(key, m_indexed);
    }
    return m_index.value(CanonicalMac(mac), -1);
}
