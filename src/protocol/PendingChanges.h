#pragma once

#include "devices/DeviceKey.h"

#include <QList>

// The five kinds of change a device acknowledges, each with its own pair of answers.
enum class ChangeKind { Name, Ip, Login, AlarmName, Mail };

// The changes sent and not yet answered. An acknowledgement counts only against a change of its
// kind sent to its device, its MAC on the adapter the change left by: anyone on any network of the
// computer can send "NMOK%", and a late duplicate must not report (or refresh) twice. One change
// sent, one answer taken.
class PendingChanges
{
public:
    // A guard against a caller that never hears back: far more than any operator sends in one run.
    static constexpr qsizetype MaxPending = 4096;

    void Sent(ChangeKind kind, const DeviceKey &device);
    // True, and the change is no longer pending, when one was sent and not yet answered.
    bool Answer(ChangeKind kind, const DeviceKey &device);
    bool IsPending(ChangeKind kind, const DeviceKey &device) const;
    qsizetype Count() const { return m_pending.size(); }
    void Clear() { m_pending.clear(); }

private:
    struct Entry
    {
        ChangeKind kind;
        DeviceKey device;
    };
    QList<Entry> m_pending; // oldest first
};

// The change a dialog's ChangeMode (1 name, 2 IP address, 3 credentials, 4 alarm name) makes;
// false for any other mode.
bool ChangeKindOfMode(qint16 changeMode, ChangeKind &kind);
