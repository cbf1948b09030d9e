#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

// One IPv4 address of a network adapter with its prefix length (10.77.0.1/16): the subnet a device
// must be on for the computer to reach it through that adapter.
struct AdapterSubnet
{
    QHostAddress Address;
    int PrefixLength = 32;

    bool Contains(const QHostAddress &address) const { return address.isInSubnet(Address, PrefixLength); }
    // The subnet as people write it: its network address and prefix, "10.77.0.0/16".
    QString Text() const
    {
        const quint32 mask = PrefixLength <= 0 ? 0 : ~quint32(0) << (32 - qMin(PrefixLength, 32));
        return QHostAddress(Address.toIPv4Address() & mask).toString() + QLatin1Char('/')
            + QString::number(PrefixLength);
    }
};

// An adapter's subnets as people write them: "10.77.0.0/16, 192.168.5.0/24".
inline QString SubnetsText(const QList<AdapterSubnet> &subnets)
{
    QStringList shown;
    for (const AdapterSubnet &subnet : subnets)
        shown.append(subnet.Text());
    return shown.join(QStringLiteral(", "));
}
