#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

class DeviceSession;
class DeviceTable;

// A device the operator named by its MAC as typed, and, when more than one network might answer
// for it, by the adapter it must answer on (its name, as the list shows it); empty for any.
struct WantedDevice
{
    QString Mac;
    QString Adapter;
};

// What the search found for a WantedDevice.
struct DeviceMatch
{
    // The device's table index, when it answered on the adapter asked for or, with none asked for,
    // on one adapter only; -1 otherwise.
    int Index = -1;
    // Every adapter its MAC answered on, listed or not, in the order of their first answers.
    QStringList Adapters;

    // Heard on more than one adapter and none was asked for: a host on another network can answer
    // with any MAC, so nothing may be sent until the operator says which one is meant.
    bool Ambiguous = false;
    // Heard on the adapter asked for, but only once the table was full: it could not be listed.
    bool Unlisted = false;

    bool Found() const { return Index >= 0; }
};

// The listed device whose MAC names the same six numbers as wanted's.
DeviceMatch MatchDevice(const DeviceTable &devices, const WantedDevice &wanted);
// The listed device whose MAC names the same six numbers as mac, on this adapter; -1 for none. The
// first of them: the one the session's answers are matched to.
int DeviceIndexOf(const DeviceTable &devices, const QString &mac, int adapterIndex);

// A search of the session, over when the caller's condition says: SettleMs after every wanted device
// has answered (on its adapter, when one is named), or when the wait is up. It handles what
// arrives on a short timer of its own, so that it is limited by the devices' answers and not by a
// slower tick; and it never blocks: Finished says when it is over.
class DeviceLookup : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 10;
    // Listening on once every device looked up has answered, so that the same MAC answering on a
    // second adapter is heard too.
    static constexpr int DefaultSettleMs = 300;

    explicit DeviceLookup(DeviceSession &session, QObject *parent = nullptr);

    // A new search that ends settleMs after every device of wanted has answered, or after
    // timeoutMs. False, with Finished never emitted, when the search could not leave (the session
    // has said why).
    bool Start(const QList<WantedDevice> &wanted, int timeoutMs, int settleMs = DefaultSettleMs);
    // A new search whose answers are gathered for the whole of waitMs.
    bool Listen(int waitMs);
    // Ends it now, as if its time were up.
    void Stop();
    bool IsRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void Finished();

private:
    void Tick();
    bool AllAnswered() const;

    DeviceSession &m_session;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_settling;
    QList<WantedDevice> m_wanted;
    int m_timeoutMs = 0;
    int m_settleMs = 0;
};
