#include "CliSession.h"

#include "Console.h"
#include "batch/ChangeBatch.h"
#include "core/TextEscaping.h"
#include "protocol/Protocol.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

CliSession::CliSession(qint16 applicationType, Console &console)
    : m_console(console), m_session(m_link, Protocol::FamilyPrefixFor(applicationType))
{
    // A search that left by some adapters but not by others is a warning: the devices behind the
    // others still answer. Any other failure ends the command; a device's adapter gone during a
    // batch ends only what was meant for that device, and is told once.
    QObject::connect(&m_session, &DeviceSession::LinkFailed, &m_session, [this](const LinkFailure &failure) {
        const bool oneDevice = failure.kind == LinkFailure::Kind::AdapterGone && m_batchRunning;
        if (failure.kind != LinkFailure::Kind::SomeAdaptersFailed && !oneDevice)
            m_linkFailed = true;
        if (oneDevice) {
            if (m_told.contains(failure.Message))
                return;
            m_told.insert(failure.Message);
        }
        m_console.Err(QStringLiteral("lumiscan-cli: ") + OneLine(failure.Message));
    });
    QObject::connect(&m_session, &DeviceSession::TableFull, &m_session,
        [this] { m_console.Err(QStringLiteral("lumiscan-cli: ") + OneLine(DeviceTableTexts::TableFull())); });
}

namespace {

// Sits out the event loop until done() is emitted by sender, unless it is over already.
template<typename Sender, typename Signal>
void WaitFor(const Sender *sender, Signal done, const std::function<bool()> &running)
{
    if (!running())
        return;
    QEventLoop loop;
    QObject::connect(sender, done, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool CliSession::Lookup(const QList<WantedDevice> &wanted, int timeoutMs, int settleMs)
{
    DeviceLookup lookup(m_session);
    if (!lookup.Start(wanted, timeoutMs, settleMs) || m_linkFailed)
        return false;
    WaitFor(&lookup, &DeviceLookup::Finished, [&] { return lookup.IsRunning(); });
    return !m_linkFailed;
}

bool CliSession::Listen(int waitMs)
{
    DeviceLookup lookup(m_session);
    if (!lookup.Listen(waitMs) || m_linkFailed)
        return false;
    WaitFor(&lookup, &DeviceLookup::Finished, [&] { return lookup.IsRunning(); });
    return !m_linkFailed;
}

QStringList CliSession::SearchedAdapters() const
{
    QStringList names;
    const SearchScope scope = m_link.LastSendScope();
    if (scope.Scoped) {
        for (const int adapter : scope.Adapters)
            names.append(m_link.AdapterName(adapter));
    }
    return names;
}

bool CliSession::Run(ChangeBatch &batch, const std::function<void()> &progress)
{
    bool linkOk = true;
    QObject::connect(&batch, &ChangeBatch::Finished, &batch, [&](bool ok) { linkOk = ok; });
    QMetaObject::Connection shown;
    if (progress)
        shown = QObject::connect(&batch, &ChangeBatch::Progressed, &batch, progress);
    m_batchRunning = true;
    batch.Start();
    WaitFor(&batch, &ChangeBatch::Finished, [&] { return batch.IsRunning(); });
    m_batchRunning = false;
    QObject::disconnect(shown);
    return linkOk;
}

bool CliSession::RunUntil(const std::function<bool()> &step, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    QEventLoop loop;
    const auto tick = [&] {
        if (done)
            return true;
        m_session.HandleReceived();
        if (m_linkFailed)
            return true;
        done = step();
        return done || (timeoutMs >= 0 && clock.elapsed() >= timeoutMs);
    };
    if (tick())
        return done;

    QTimer timer;
    timer.setInterval(DeviceLookup::TickMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (tick())
            loop.quit();
    });
    timer.start();
    loop.exec();
    return done;
}

void CliSession::Notice(const QString &text)
{
    m_console.Err(OneLine(text));
}
