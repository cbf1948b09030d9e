#include "AddressFill.h"

namespace {

// The host addresses of a subnet, first to last. A /31 has two and no network or broadcast
// address; a /32 only the adapter's own.
struct HostRange
{
    quint32 First;
    quint32 Last;
};

HostRange HostsOf(const AdapterSubnet &subnet)
{
    const int prefix = qBound(0, subnet.PrefixLength, 32);
    const quint32 mask = prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
    const quint32 network = subnet.Address.toIPv4Address() & mask;
    const quint32 broadcast = network | ~mask;
    if (prefix >= 31)
        return { network, broadcast };
    return { network + 1, broadcast - 1 };
}

} // namespace

namespace AddressFill {

std::optional<quint32> FirstFree(const AdapterSubnet &subnet, const QSet<quint32> &held)
{
    const HostRange hosts = HostsOf(subnet);
    for (quint64 address = hosts.First; address <= hosts.Last; ++address) {
        if (!held.contains(quint32(address)))
            return quint32(address);
    }
    return std::nullopt;
}

QList<quint32> Consecutive(quint32 first, int count, const QList<AdapterSubnet> &subnets, const QSet<quint32> &held)
{
    HostRange hosts { 1, 0xfffffffe };
    bool known = false;
    for (const AdapterSubnet &subnet : subnets) {
        if (subnet.Contains(QHostAddress(first))) {
            hosts = HostsOf(subnet);
            known = true;
            break;
        }
    }
    QList<quint32> addresses;
    for (quint64 address = qMax(quint64(first), quint64(hosts.First));
         address <= hosts.Last && addresses.size() < count; ++address) {
        // In a network the computer does not know, x.x.x.0 and x.x.x.255 may well be its own
        // network and broadcast addresses: no device is given them.
        const quint32 last = quint32(address) & 0xff;
        if (!known && (last == 0 || last == 255))
            continue;
        if (!held.contains(quint32(address)))
            addresses.append(quint32(address));
    }
    return addresses;
}

} // namespace AddressFill
