#pragma once

#include "devices/AdapterSubnet.h"
#include "devices/DeviceKey.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class DeviceTable;
struct DeviceRecord;

// What new addresses would leave to be done, told before anything leaves: an address another
// device behind the same adapter keeps, which would give two devices one address, and an address
// outside the network of the device's adapter, where the computer could not reach it afterwards.
// Two plants behind two adapters may use the same addresses, as the list's marks have it.
class AddressChecks
{
public:
    // moving: the devices whose address changes; theirs is given up, and may be given to another.
    AddressChecks(const DeviceTable &devices, const QList<DeviceKey> &moving);

    // The device that keeps address behind this adapter; nullptr when none does.
    const DeviceRecord *HeldBy(int adapterIndex, const QString &address) const;
    // The address is one, the device's adapter has subnets, and none holds it.
    static bool Outside(const QString &address, const DeviceRecord &device);

    // The texts of both findings, for the command line's warnings and the window's marks.
    static QString HeldText(const QString &address, const QString &holderMac, const QString &holderAdapter);
    static QString OutsideText(const QString &address, const QString &adapter, const QList<AdapterSubnet> &subnets);
    // The address is one of the adapter's own.
    static bool AdapterHolds(const QString &address, const QList<AdapterSubnet> &subnets);
    static QString AdapterHoldsText(const QString &address, const QString &adapter);

private:
    QHash<quint64, const DeviceRecord *> m_staying; // by adapter (high half) and address
};

// An address as a number, leading zeros aside; nullopt for a text that is no address.
std::optional<quint32> AddressValue(const QString &address);
