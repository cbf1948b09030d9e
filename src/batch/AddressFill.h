#pragma once

#include "devices/AdapterSubnet.h"

#include <QList>
#include <QSet>
#include <optional>

// Consecutive addresses for several devices at once, as the commissioning dialog gives them: within
// a subnet of the adapter the devices answer on, never its network or its broadcast address, and
// never an address that the adapter itself or a listed device holds.
namespace AddressFill {

// The first free address of the subnet, counting up from its first host; nullopt when none is free.
std::optional<quint32> FirstFree(const AdapterSubnet &subnet, const QSet<quint32> &held);

// count addresses from first (itself when free) upward, skipping every held one, within the
// subnet of subnets that holds first. Fewer when that subnet runs out; with no such subnet, within
// the whole range of addresses, never one whose last number is 0 or 255.
QList<quint32> Consecutive(quint32 first, int count, const QList<AdapterSubnet> &subnets, const QSet<quint32> &held);

} // namespace AddressFill
