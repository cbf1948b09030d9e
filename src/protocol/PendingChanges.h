#pragma once

#include "devices/DeviceKey.h"
#include "validation/Settings.h"

#include <QList>
#include <optional>

// Who sent a change: the operator from a dialog, whom the window tells of the answer in a box, or
// a batch of changes, which follows its own.
enum class ChangeOrigin { Operator, Batch };

// One change sent and not yet answered.
struct PendingChange
{
    quint64 Ticket = 0; // given when it left, never twice in a run
    Setting Kind = Setting::Name;
    DeviceKey Device;
    ChangeOrigin Origin = ChangeOrigin::Operator;
};

// The changes sent and not yet answered. An acknowledgement counts only against a change of its
// setting sent to its device, its MAC on the adapter the change left by: anyone on any network of
// the computer can send "NMOK%", and a late duplicate must not report (or refresh) twice. One
// change sent, one answer taken.
class PendingChanges
{
public:
    // A guard against a caller that never hears back: far more than any operator sends in one run.
    static constexpr qsizetype MaxPending = 4096;

    // Remembers a change that left; its ticket.
    quint64 Sent(Setting setting, const DeviceKey &device, ChangeOrigin origin = ChangeOrigin::Operator);
    // The oldest change of this setting sent to this device and not yet answered, now answered.
    std::optional<PendingChange> Answer(Setting setting, const DeviceKey &device);
    bool IsPending(Setting setting, const DeviceKey &device) const;
    qsizetype Count() const { return m_pending.size(); }
    void Clear() { m_pending.clear(); }

private:
    QList<PendingChange> m_pending; // oldest first
    quint64 m_lastTicket = 0;
};
