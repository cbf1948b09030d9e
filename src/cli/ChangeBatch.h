#pragma once

#include "core/MailSettings.h"
#include "protocol/PendingChanges.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>

class SessionLoop;
struct DeviceRecord;

// One change for one device, and what became of it.
struct ChangeJob
{
    enum class Outcome {
        Pending,
        Ok, // the device accepted it, or showed the new value when looked up again after silence
        Refused, // the device answered with its refusal
        NoAnswer, // no answer to any attempt, or the device was no longer found
        Unchanged, // the device already had this value: nothing was sent
        NotSent, // the network failed before it could leave
    };

    int Row = 0; // the plan's row; 0 outside a plan
    QString Mac; // as the operator gave it
    // The adapter the device was found on when it was looked up: every attempt goes to the device
    // with this MAC on this adapter, and only its answer counts.
    int AdapterIndex = 0;
    QString AdapterName;
    ChangeKind Kind = ChangeKind::Name;
    // ChangeMode for SendChange (1 name, 2 IP address, 3 credentials, 4 alarm name) with its four
    // texts as typed; unused for the mail settings, which go as Mail.
    qint16 ChangeMode = 0;
    QString Text1, Text2, Text3, Text4;
    MailSettingsTexts Mail;
    // Jobs (indexes in the batch) that must have their outcome before this one leaves.
    QList<int> After;

    Outcome Result = Outcome::Pending;
    int Attempts = 0;
};

// Sends a set of changes the way the window sends one, through SendChange / SendMailSettings and
// the session's acknowledgement matching, but without waiting for each answer in turn: answers
// are matched by kind and device (MAC and adapter) as they come. A change that stays unanswered is tried again a
// bounded number of times. Since "NMCNG%" and "IPCNG%" carry the value the device reported
// before, a retry first looks the devices up again: one that already shows the new value took
// the first attempt (only its answer was lost) and is done; the others are sent again with their
// fresh current values. Credentials are never retried: a change that was applied but whose answer
// was lost would be refused on the retry, and no request reads them back.
class ChangeBatch
{
public:
    struct Settings
    {
        int TimeoutMs = 2000; // per attempt
        int Retries = 2; // attempts after the first
        int LookupMs = 2000; // looking the devices up, at first and again before a retry
        int SettleMs = 300; // listening on once they have answered, for the same MAC on another adapter
        int Burst = 32; // changes sent per tick: the devices' receive buffers are small
    };

    ChangeBatch(SessionLoop &loop, Settings settings);

    int Add(const ChangeJob &job);
    const QList<ChangeJob> &Jobs() const { return m_jobs; }

    // Sends every job and waits for their outcomes; progress is told after every tick. False when
    // the link failed (what had not left is NotSent, what had is NoAnswer), or when some device's
    // adapter had gone: its changes are NotSent, and the other devices' changes went on.
    bool Run(const std::function<void()> &progress = {});

    int SentCount() const;
    int DoneCount() const;

    // The device's record already shows what job would set (only a name or an IP address can be
    // read back from the search).
    static bool DeviceShows(const DeviceRecord &record, const ChangeJob &job);

private:
    enum class State { Waiting, InFlight, NeedsRetry, Done };

    bool Step();
    bool Ready(int index) const;
    bool SendOne(int index);
    void Finish(int index, ChangeJob::Outcome outcome);
    void Answered(ChangeKind kind, int deviceIndex, bool accepted);
    void EndLookup();

    SessionLoop &m_loop;
    Settings m_settings;
    QList<ChangeJob> m_jobs;
    QList<State> m_states;
    QList<qint64> m_deadlines;
    QStringList m_keys; // canonical MAC of each job
    QElapsedTimer m_clock;
    QStringList m_goneAdapters; // told once each
    bool m_lookingUp = false;
    qint64 m_lookupDeadline = 0;
};
