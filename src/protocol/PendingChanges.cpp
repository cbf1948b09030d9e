#include "PendingChanges.h"

#include <algorithm>

void PendingChanges::Sent(ChangeKind kind, const DeviceKey &device)
{
    if (m_pending.size() >= MaxPending)
        m_pending.removeFirst();
    m_pending.append({ kind, device });
}

bool PendingChanges::Answer(ChangeKind kind, const DeviceKey &device)
{
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
        [&](const Entry &entry) { return entry.kind == kind && entry.device == device; });
    if (found == m_pending.end())
        return false;
    m_pending.erase(found);
    return true;
}

bool PendingChanges::IsPending(ChangeKind kind, const DeviceKey &device) const
{
    return std::any_of(m_pending.cbegin(), m_pending.cend(),
        [&](const Entry &entry) { return entry.kind == kind && entry.device == device; });
}

bool ChangeKindOfMode(qint16 changeMode, ChangeKind &kind)
{
    switch (changeMode) {
    case 1:
        kind = ChangeKind::Name;
        return true;
    case 2:
        kind = ChangeKind::Ip;
        return true;
    case 3:
        kind = ChangeKind::Login;
        return true;
    case 4:
        kind = ChangeKind::AlarmName;
        return true;
    default:
        return false;
    }
}
