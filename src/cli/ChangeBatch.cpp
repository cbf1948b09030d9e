#include "ChangeBatch.h"
#include "core/MacAddress.h"

#include "SessionLoop.h"
#include "protocol/ChangeSender.h"
#include "protocol/DeviceLink.h"
#include "protocol/RequestSender.h"
#include "validation/Validation.h"

ChangeBatch::ChangeBatch(SessionLoop &loop, Settings settings) : m_loop(loop), m_settings(settings) { }

int ChangeBatch::Add(const ChangeJob &job)
{
    m_jobs.append(job);
    m_states.append(State::Waiting);
    m_deadlines.append(0);
    m_keys.append(MacAddress::Canonical(job.Mac));
    return int(m_jobs.size()) - 1;
}

int ChangeBatch::SentCount() const
{
    int sent = 0;
    for (const ChangeJob &job : m_jobs)
        sent += job.Attempts > 0 ? 1 : 0;
    return sent;
}

int ChangeBatch::DoneCount() const
{
    return int(std::count(m_states.cbegin(), m_states.cend(), State::Done));
}

bool ChangeBatch::DeviceShows(const DeviceRecord &record, const ChangeJob &job)
{
    switch (job.Kind) {
    case ChangeKind::Name:
        return record.Name == PreparedNewValue(job.ChangeMode, job.Text4);
    case ChangeKind::Ip:
        return IsDottedAddress(record.IpAddress, 4)
            && NormalizeDotted(record.IpAddress, 4) == PreparedNewValue(job.ChangeMode, job.Text4);
    default:
        return false;
    }
}

bool ChangeBatch::Run(const std::function<void()> &progress)
{
    m_clock.start();
    ReplyDispatcher::Hooks hooks;
    hooks.ChangeAnswered
        = [this](ChangeKind kind, int deviceIndex, bool accepted) { Answered(kind, deviceIndex, accepted); };
    m_loop.Session().Dispatcher().SetHooks(hooks);

    m_loop.RunUntil(
        [&] {
            const bool done = Step();
            if (progress)
                progress();
            return done;
        },
        -1);
    m_loop.Session().Dispatcher().SetHooks({});

    if (!m_loop.LinkFailed())
        return m_goneAdapters.isEmpty();
    for (int i = 0; i < m_jobs.size(); ++i) {
        if (m_states.at(i) != State::Done)
            Finish(i, m_jobs.at(i).Attempts > 0 ? ChangeJob::Outcome::NoAnswer : ChangeJob::Outcome::NotSent);
    }
    return false;
}

void ChangeBatch::Finish(int index, ChangeJob::Outcome outcome)
{
    m_jobs[index].Result = outcome;
    m_states[index] = State::Done;
}

bool ChangeBatch::Ready(int index) const
{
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
    const int deviceIndex = m_loop.IndexOf(job.Mac, job.AdapterIndex);
    const DeviceRecord *record = m_loop.State().Devices.Record(deviceIndex);
    if (!record) {
        Finish(index, ChangeJob::Outcome::NoAnswer);
        return true;
    }
    if (DeviceShows(*record, job)) {
        Finish(index, job.Attempts == 0 ? ChangeJob::Outcome::Unchanged : ChangeJob::Outcome::Ok);
        return true;
    }
    // A device whose adapter has gone since the search cannot be reached, but the others may be:
    // its change is not sent (nor sent by another adapter), and the batch goes on.
    if (!m_loop.Session().Sender().Link().AdapterAvailable(record->AdapterIndex, record->AdapterName)) {
        if (!m_goneAdapters.contains(record->AdapterName)) {
            m_goneAdapters.append(record->AdapterName);
            m_loop.Messages().DeviceUnreachable(AdapterGoneMessage(record->AdapterName));
        }
        Finish(index, ChangeJob::Outcome::NotSent);
        return true;
    }

    if (job.Kind == ChangeKind::Mail) {
        SendMailSettings(m_loop.Session().Sender(), *record, job.Mail);
    } else {
        m_loop.State().ChangeMode = job.ChangeMode;
        SendChange(m_loop.State(), m_loop.Session().Sender(), deviceIndex, job.Text1, job.Text2, job.Text3, job.Text4);
    }
    if (m_loop.LinkFailed())
        return false;
    ++job.Attempts;
    m_states[index] = State::InFlight;
    m_deadlines[index] = m_clock.elapsed() + m_settings.TimeoutMs;
    return true;
}

bool ChangeBatch::Step()
{
    if (m_lookingUp) {
        bool allListed = true;
        for (int i = 0; i < m_jobs.size() && allListed; ++i)
            allListed = m_states.at(i) != State::NeedsRetry
                || m_loop.IndexOf(m_jobs.at(i).Mac, m_jobs.at(i).AdapterIndex) >= 0;
        if (!allListed && m_clock.elapsed() < m_lookupDeadline)
            return false;
        EndLookup();
    }

    int sent = 0;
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
            const bool retryable = m_jobs.at(i).Kind != ChangeKind::Login;
            if (retryable && m_jobs.at(i).Attempts <= m_settings.Retries)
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
    if (retry) {
        // Nothing is in flight, so the new search loses no answer: the table it empties is only
        // needed again for the devices that were silent.
        if (!m_loop.Search())
            return true;
        m_lookingUp = true;
        m_lookupDeadline = now + m_settings.LookupMs;
        return false;
    }
    return DoneCount() == m_jobs.size();
}

void ChangeBatch::EndLookup()
{
    m_lookingUp = false;
    for (int i = 0; i < m_jobs.size(); ++i) {
        if (m_states.at(i) != State::NeedsRetry)
            continue;
        const DeviceRecord *record
            = m_loop.State().Devices.Record(m_loop.IndexOf(m_jobs.at(i).Mac, m_jobs.at(i).AdapterIndex));
        if (!record)
            Finish(i, ChangeJob::Outcome::NoAnswer);
        else if (DeviceShows(*record, m_jobs.at(i)))
            Finish(i, ChangeJob::Outcome::Ok);
        else
            m_states[i] = State::Waiting;
    }
}

void ChangeBatch::Answered(ChangeKind kind, int deviceIndex, bool accepted)
{
    const DeviceRecord *record = m_loop.State().Devices.Record(deviceIndex);
    if (!record)
        return;
    const QString key = MacAddress::Canonical(record->Mac);
    // The job this answers: one in flight first; else a late answer to an attempt given up on.
    int found = -1;
    for (int i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs.at(i).Kind != kind || m_keys.at(i) != key || m_jobs.at(i).AdapterIndex != record->AdapterIndex
            || m_jobs.at(i).Attempts == 0)
            continue;
        const State state = m_states.at(i);
        if (state == State::InFlight) {
            found = i;
            break;
        }
        // Waiting with an attempt behind it: queued again after a lookup, and the first answer came after all.
        if (found < 0
            && (state == State::NeedsRetry || state == State::Waiting
                || (state == State::Done && m_jobs.at(i).Result == ChangeJob::Outcome::NoAnswer)))
            found = i;
    }
    if (found >= 0)
        Finish(found, accepted ? ChangeJob::Outcome::Ok : ChangeJob::Outcome::Refused);
}
