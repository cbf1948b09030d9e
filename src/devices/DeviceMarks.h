#pragma once

#include "DeviceRecord.h"
#include "core/MacAddress.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

// What the list tells the technician of each row before anything is changed: an address that
// another device claims too (devices fresh from the factory all answer with the same one), and an
// address that no subnet of the adapter it answered on holds, so that the device cannot be reached
// until it is given another. Kept up to date as rows arrive: each addition touches only the rows
// of its own address.
class DeviceMarks
{
public:
    struct Row
    {
        // The MACs of the other devices behind the same adapter that claim the same address, in the
        // order they answered. Two plants behind two adapters may well use the same addresses; and
        // the same MAC, however its numbers are written, is the same device, and no clash.
        QStringList ClashingMacs;
        // The address lies in no subnet of its adapter (never for loopback, nor for an adapter
        // without an address).
        bool Foreign = false;
    };

    // Marks the next row; returns the earlier rows whose marks it changed.
    QList<int> Add(const DeviceRecord &record);
    void Clear();
    // The marks of row; none for a row never added.
    Row Of(int row) const { return m_rows.value(row); }

    // The IPv4 address a text names, leading zeros aside: what two devices clash on. nullopt for a
    // text that is no address (no clash, and nothing foreign, can be told from it).
    static std::optional<quint32> Address(const QString &ip);
    // The address is one, the adapter has subnets, and none holds it.
    static bool OutsideSubnets(const QString &ip, const QList<AdapterSubnet> &subnets);

private:
    QList<Row> m_rows;
    QStringList m_macs; // the MAC of each row, as it came
    QList<MacKey> m_devices; // who the device of each row is, however it writes its MAC
    // By adapter and address: the adapter's index in the high half, the address in the low one.
    QHash<quint64, QList<int>> m_rowsOfAddress;
};

namespace DeviceMarkTexts {
// "Indirizzo IP duplicato: anche 10.20.30.40.0.2, 10.20.30.40.0.3"
QString Clash(const QStringList &otherMacs);
// "Indirizzo fuori dalla rete della scheda eth0 (10.78.0.0/16): il dispositivo non è raggiungibile ..."
QString Foreign(const QString &adapter, const QList<AdapterSubnet> &subnets);
} // namespace DeviceMarkTexts
