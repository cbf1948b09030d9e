/*
 * Sends a list of change jobs to devices through a DeviceSession, driven by a timer. Each tick
 * first handles received data and then lets Step do its work: it sends up to Burst ready jobs,
 * times out jobs that get no answer, and starts a fresh search before resending to silent devices.
 * m_states and m_deadlines run parallel to m_jobs, and a job waits until every job in its After
 * list is Done. Answers from the session finish jobs by ticket. Stop lets jobs already sent keep
 * their time for an answer.
 */
#include "ChangeBatch.h"

#include "DeviceLookup.h"
#include "core/DottedAddress.h"
#include "protocol/DeviceSession.h"

#include <algorithm>

ChangeBatch::ChangeBatch(DeviceSession &session, Settings settings, QObject *parent)
    : QObject(parent), m_session(session), m_settings(settings)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &ChangeBatch::Tick);
    connect(&m_session, &DeviceSession::ChangeAnswered, this, &ChangeBatch::Answered);
    // Failures while no batch runs are ignored. A failure that ends the conversation stops the
    // batch at the next Step. A lost adapter is noted only during this batch's own send, and the
    // batch goes on.
    connect(&m_session, &DeviceSession::LinkFailed, this, [this](const LinkFailure &failure) {
        if (!IsRunning())
            return;
        if (failure.EndsTheConversation())
            m_linkFailed = true;
        else if (failure.kind == LinkFailure::Kind::AdapterGone && m_sending)
            m_adapterGone = true;
    });
}

// Adds the job to all three parallel lists. The index returned is the one used in After and in
// JobChanged.
int ChangeBatch::Add(const ChangeJob &job)
{
    m_jobs.append(job);
    m_states.append(State::Waiting);
    m_deadlines.append(0);
    return int(m_jobs.size()) - 1;
}

int ChangeBatch::SentCount() const
{
    return int(std::count_if(m_jobs.cbegin(), m_jobs.cend(), [](const ChangeJob &job) { return job.Attempts > 0; }));
}

int ChangeBatch::DoneCount() const
{
    return int(std::count(m_states.cbegin(), m_states.cend(), State::Done));
}

// Compares the device's current value with the job's first value, prepared the way the device
// would hold it. Addresses are compared in normalized dotted form. A setting with no current value
// never shows, so it is always sent.
bool ChangeBatch::DeviceShows(const DeviceRecord &record, const ChangeJob &job)
{
    const QString wanted = ::Settings::Prepared(job.Kind, job.Values.value(0));
    switch (::Settings::Row(job.Kind).Current) {
    case CurrentValue::Name:
        return record.Name == wanted;
    case CurrentValue::IpAddress:
        return IsDottedAddress(record.IpAddress, 4) && NormalizeDotted(record.IpAddress, 4) == wanted;
    case CurrentValue::None:
        break;
    }
    return false;
}

void ChangeBatch::Start()
{
    m_clock.start();
    m_stopping = false;
    m_linkFailed = false;
    m_adapterGone = false;
    m_timer.start();
    // The first changes leave at once, not a tick later.
    Tick();
}

void ChangeBatch::Stop()
{
    m_stopping = true;
}

void ChangeBatch::Tick()
{
    // Receiving first lets answers that have already arrived finish their jobs before Step decides
    // what to resend.
    m_session.HandleReceived();
    const bool done = Step();
    Q_EMIT Progressed();
    if (done)
        End(!m_linkFailed && !m_adapterGone);
}

void ChangeBatch::End(bool linkOk)
{
    m_timer.stop();
    // After a link failure every unfinished job is closed: NoAnswer if it was sent at least once,
    // NotSent otherwise.
    if (m_linkFailed) {
        for (int i = 0; i < m_jobs.size(); ++i) {
            if (m_states.at(i) != State::Done)
                Finish(i, m_jobs.at(i).Attempts > 0 ? ChangeJob::Outcome::NoAnswer : ChangeJob::Outcome::NotSent);
        }
    }
    Q_EMIT Finished(linkOk);
}

void ChangeBatch::Finish(int index, ChangeJob::Outcome outcome)
{
    m_jobs[index].Result = outcome;
    m_states[index] = State::Done;
    Q_EMIT JobChanged(index);
}

bool ChangeBatch::Ready(int index) const
{
    // A job is ready when it is Waiting and every job in its After list is Done, whatever that
    // job's outcome.
    if (m_states.at(index) != State::Waiting)
        return false;
    for (const int before : m_jobs.at(index).After) {
        if (m_states.at(before) != State::Done)
            return false;
    }
    return true;
}

bool ChangeBatch::SendOne(int index)
{
    ChangeJob &job = m_jobs[index];
    const int deviceIndex = DeviceIndexOf(m_session.Devices(), job.Mac, job.AdapterIndex);
    const DeviceRecord *record = m_session.Devices().Record(deviceIndex);
    if (!record) {
        Finish(index, ChangeJob::Outcome::NoAnswer);
        return true;
    }
    if (DeviceShows(*record, job)) {
        // The device already shows the value. The outcome is Unchanged if nothing was sent, or Ok
        // if an earlier, unanswered attempt took effect.
        Finish(index, job.Attempts == 0 ? ChangeJob::Outcome::Unchanged : ChangeJob::Outcome::Ok);
        return true;
    }

    // A device whose adapter has gone since the search cannot be reached, but the others may be:
    // its change is not sent (nor sent by another adapter), and the batch goes on.
    m_sending = true;
    const std::optional<quint64> ticket = job.Kind == Setting::Mail
        ? m_session.SendMailSettings(deviceIndex, job.Mail, ChangeOrigin::Batch)
        : m_session.SendChange(job.Kind, deviceIndex, job.Values, ChangeOrigin::Batch);
    m_sending = false;
    // A link failure during the send makes Step end the batch at once, before any other job is
    // touched.
    if (m_linkFailed)
        return false;
    if (!ticket) {
        Finish(index, ChangeJob::Outcome::NotSent);
        return true;
    }
    ++job.Attempts;
    job.Tickets.append(*ticket);
    m_states[index] = State::InFlight;
    m_deadlines[index] = m_clock.elapsed() + m_settings.TimeoutMs;
    Q_EMIT JobChanged(index);
    return true;
}

bool ChangeBatch::Step()
{
    if (m_linkFailed)
        return true;
    if (m_lookingUp) {
        bool allListed = true;
        for (int i = 0; i < m_jobs.size() && allListed; ++i) {
            allListed = m_states.at(i) != State::NeedsRetry
                || DeviceIndexOf(m_session.Devices(), m_jobs.at(i).Mac, m_jobs.at(i).AdapterIndex) >= 0;
        }
        if (!allListed && m_clock.elapsed() < m_lookupDeadline)
            return false;
        EndLookup();
    }

    if (m_stopping) {
        // What has not left stays behind; what has left keeps its time for an answer.
        for (int i = 0; i < m_jobs.size(); ++i) {
            if (m_states.at(i) == State::Waiting || m_states.at(i) == State::NeedsRetry)
                Finish(i, m_jobs.at(i).Attempts > 0 ? ChangeJob::Outcome::NoAnswer : ChangeJob::Outcome::NotSent);
        }
    }

    int sent = 0;
    // Burst limits only the jobs actually sent. Jobs that finish without sending do not count, so
    // with Burst 2 a tick may close one unchanged job and send two more.
    for (int i = 0; i < m_jobs.size() && sent < m_settings.Burst; ++i) {
        if (!Ready(i))
            continue;
        if (!SendOne(i))
            return true; // the link failed
        sent += m_states.at(i) == State::InFlight ? 1 : 0;
    }

    const qint64 now = m_clock.elapsed();
    bool inFlight = false;
    bool waiting = false;
    bool retry = false;
    for (int i = 0; i < m_jobs.size(); ++i) {
        if (m_states.at(i) == State::InFlight && now >= m_deadlines.at(i)) {
            const bool retryable = ::Settings::Row(m_jobs.at(i).Kind).MayRepeat;
            // A job is resent while Attempts <= Retries, so Retries 2 allows three attempts in
            // all. Settings that may not repeat get NoAnswer at their first timeout.
            if (!m_stopping && retryable && m_jobs.at(i).Attempts <= m_settings.Retries)
                m_states[i] = State::NeedsRetry;
            else
                Finish(i, ChangeJob::Outcome::NoAnswer);
        }
        inFlight = inFlight || m_states.at(i) == State::InFlight;
        waiting = waiting || Ready(i);
        retry = retry || m_states.at(i) == State::NeedsRetry;
    }
    if (inFlight || waiting)
        return false;
    if (retry && !m_stopping) {
        // Nothing is in flight, so the new search loses no answer: the table it empties is only
        // needed again for the devices that were silent.
        if (!m_session.Search())
            return true;
        m_lookingUp = true;
        m_lookupDeadline = now + m_settings.LookupMs;
        return false;
    }
    // The batch is done only when every job is Done.
    return DoneCount() == m_jobs.size();
}

// For each job awaiting a retry: if its device is no longer listed the job gets NoAnswer, and if
// the device already shows the value it gets Ok. Otherwise the job waits to be sent again.
void ChangeBatch::EndLookup()
{
    m_lookingUp = false;
    for (int i = 0; i < m_jobs.size(); ++i) {
        if (m_states.at(i) != State::NeedsRetry)
            continue;
        const ChangeJob &job = m_jobs.at(i);
        const DeviceRecord *record
            = m_session.Devices().Record(DeviceIndexOf(m_session.Devices(), job.Mac, job.AdapterIndex));
        if (!record)
            Finish(i, ChangeJob::Outcome::NoAnswer);
        else if (DeviceShows(*record, job))
            Finish(i, ChangeJob::Outcome::Ok);
        else
            m_states[i] = State::Waiting;
    }
}

void ChangeBatch::Answered(const ChangeAnswer &answer)
{
    // The job of the attempt answered: in flight; waiting again after a lookup (the first answer
    // came after all); or given up on, and answered late.
    for (int i = 0; i < m_jobs.size(); ++i) {
        // Any ticket of any attempt matches, so a late answer to an earlier attempt still counts.
        // A late answer replaces NoAnswer, but any other final outcome is kept.
        if (!m_jobs.at(i).Tickets.contains(answer.Change.Ticket))
            continue;
        const State state = m_states.at(i);
        if (state != State::Done || m_jobs.at(i).Result == ChangeJob::Outcome::NoAnswer)
            Finish(i, answer.Accepted ? ChangeJob::Outcome::Ok : ChangeJob::Outcome::Refused);
        return;
    }
}
