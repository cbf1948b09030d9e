#pragma once

#include "core/MailSettings.h"
#include "protocol/ReplyDispatcher.h"
#include "validation/Settings.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class DeviceSession;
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
        NotSent, // the network failed, the adapter had gone, or the batch was stopped, before it left
    };

    int Row = 0; // the plan's row; 0 outside a plan
    QString Mac; // as the operator gave it
    // The adapter the device was found on when it was looked up: every attempt goes to the device
    // with this MAC on this adapter, and only its answer counts.
    int AdapterIndex = 0;
    QString AdapterName;
    Setting Kind = Setting::Name;
    // The setting's values as typed (see BuildChangeRequest); the mail settings go as Mail.
    QStringList Values;
    MailSettingsTexts Mail;
    // Jobs (indexes in the batch) that must have their outcome before this one leaves.
    QList<int> After;

    Outcome Result = Outcome::Pending;
    int Attempts = 0;
    // The tickets of its attempts: an answer to any of them is its answer.
    QList<quint64> Tickets;
};

// Sends a set of changes the way the window sends one, through the session and its
// acknowledgement matching, but without waiting for each answer in turn: answers are matched to
// the attempts sent as they come. A change that stays unanswered is tried again a bounded number
// of times. Since "NMCNG%" and "IPCNG%" carry the value the device reported before, a retry first
// looks the devices up again: one that already shows the new value took the first attempt (only its
// answer was lost) and is done; the others are sent again with their fresh current values.
// Credentials are never retried: a change that was applied but whose answer was lost would be
// refused on the retry, and no request reads them back.
//
// It never blocks: it handles what arrives on a short timer of its own, and tells its progress and
// every outcome by its signals.
class ChangeBatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 10;

    struct Settings
    {
        int TimeoutMs = 2000; // per attempt
        int Retries = 2; // attempts after the first
        int LookupMs = 2000; // looking the devices up again before a retry
        int Burst = 32; // changes sent per tick: the devices' receive buffers are small
    };

    ChangeBatch(DeviceSession &session, Settings settings, QObject *parent = nullptr);

    int Add(const ChangeJob &job);
    const QList<ChangeJob> &Jobs() const { return m_jobs; }

    // Sends every job, in their order and as their After allow, and follows their answers until
    // each has its outcome; then Finished.
    void Start();
    // What has not left yet does not leave (not sent); what has left keeps its time for an answer,
    // without a retry.
    void Stop();
    bool IsRunning() const { return m_timer.isActive(); }

    int SentCount() const;
    int DoneCount() const;
    // A job that has left and awaits its answer.
    bool InFlight(int index) const { return m_states.at(index) == State::InFlight; }

    // The device's record already shows what job would set (only a name or an IP address can be
    // read back from the search).
    static bool DeviceShows(const DeviceRecord &record, const ChangeJob &job);

Q_SIGNALS:
    // A job left, or got its outcome.
    void JobChanged(int index);
    // After every turn of its timer.
    void Progressed();
    // Every job has its outcome. linkOk is false when the port or the network failed (what had
    // not left is NotSent, what had is NoAnswer), or when some device's adapter had gone: its
    // changes are NotSent, and the other devices' changes went on.
    void Finished(bool linkOk);

private:
    enum class State { Waiting, InFlight, NeedsRetry, Done };

    void Tick();
    bool Step();
    bool Ready(int index) const;
    bool SendOne(int index);
    void Finish(int index, ChangeJob::Outcome outcome);
    void Answered(const ChangeAnswer &answer);
    void EndLookup();
    void End(bool linkOk);

    DeviceSession &m_session;
    Settings m_settings;
    QList<ChangeJob> m_jobs;
    QList<State> m_states;
    QList<qint64> m_deadlines;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_lookingUp = false;
    qint64 m_lookupDeadline = 0;
    bool m_stopping = false;
    bool m_linkFailed = false;
    bool m_adapterGone = false;
    bool m_sending = false;
};
