#include "NetworkAdapters.h"

#include <QNetworkInterface>

namespace {

QHostAddress FirstIPv4Address(const QNetworkInterface &interface)
{
    const QList<QNetworkAddressEntry> entries = interface.addressEntries();
    for (const QNetworkAddressEntry &entry : entries) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip();
    }
    return {};
}

NetworkAdapter FromInterface(const QNetworkInterface &interface)
{
    NetworkAdapter adapter;
    adapter.Index = interface.index();
    adapter.Name = interface.humanReadableName();
    adapter.Address = FirstIPv4Address(interface);
    adapter.IsLoopback = interface.flags().testFlag(QNetworkInterface::IsLoopBack);
    if (!adapter.IsLoopback) {
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && entry.prefixLength() >= 0)
                adapter.Subnets.append({ entry.ip(), entry.prefixLength() });
        }
    }
    return adapter;
}

bool IsUsable(const QNetworkInterface &interface)
{
    const QNetworkInterface::InterfaceFlags flags = interface.flags();
    return interface.isValid() && flags.testFlag(QNetworkInterface::IsUp)
        && flags.testFlag(QNetworkInterface::IsRunning);
}

} // namespace

QList<NetworkAdapter> SearchAdapters()
{
    QList<NetworkAdapter> adapters;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        // With or without an IPv4 address of its own: a cable to a plant switch without DHCP leaves
        // an adapter with none, and its devices still hear a limited broadcast sent out of it.
        if (IsUsable(interface) && flags.testFlag(QNetworkInterface::CanBroadcast)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            adapters.append(FromInterface(interface));
    }
    return adapters;
}

NetworkAdapter AdapterByIndex(int index)
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromIndex(index);
    return interface.isValid() ? FromInterface(interface) : NetworkAdapter {};
}

NetworkAdapter AvailableAdapter(int index)
{
    if (index <= 0)
        return {};
    const QNetworkInterface interface = QNetworkInterface::interfaceFromIndex(index);
    return IsUsable(interface) ? FromInterface(interface) : NetworkAdapter {};
}
