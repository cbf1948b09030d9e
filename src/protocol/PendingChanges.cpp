#include "PendingChanges.h"

#include <algorithm>

quint64 PendingChanges::Sent(Setting setting, const DeviceKey &device, ChangeOrigin origin)
{
    if (m_pending.size() >= MaxPending)
        m_pending.removeFirst();
    m_pending.append({ ++m_lastTicket, setting, device, origin });
    return m_lastTicket;
}

std::optional<PendingChange> PendingChanges::Answer(Setting setting, const DeviceKey &device)
{
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
        [&](const PendingChange &change) { return change.Kind == setting && change.Device == device; });
    if (found == m_pending.end())
        return std::nullopt;
    const PendingChange answered = *found;
    m_pending.erase(found);
    return answered;
}

bool PendingChanges::IsPending(Setting setting, const DeviceKey &device) const
{
    return std::any_of(m_pending.cbegin(), m_pending.cend(),
        [&](const PendingChange &change) { return change.Kind == setting && change.Device == device; });
}
