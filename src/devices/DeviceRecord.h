#pragma once

#include "AdapterSubnet.h"
#include "DeviceKey.h"
#include "core/MailSettings.h"
#include "validation/Settings.h"

#include <QString>

// One listed device. The five "I AM%" members are kept exactly as the device sent them.
struct DeviceRecord
{
    QString Mac;
    QString IpAddress;
    QString Firmware;
    QString Software;
    QString Name;
    QString AlarmName;
    MailSettings Mail;
    // The network adapter the device answers on: with Mac, who the device is (Key). Every request
    // meant for it leaves there, and only what arrives there is its answer. Index 0 means none in
    // particular (the system routes the datagram as it would a broadcast).
    int AdapterIndex = 0;
    QString AdapterName;
    // That adapter's IPv4 subnets when the device answered; none for loopback and for an adapter
    // without an address, where no address can be told foreign.
    QList<AdapterSubnet> AdapterSubnets;

    DeviceKey Key() const { return { Mac, AdapterIndex }; }
};

// What the tools know of a setting of the device: its name and address as it announced them, its
// alarm name once read; empty for the others, which are never shown.
inline QString ValueOf(const DeviceRecord &record, Setting setting)
{
    switch (setting) {
    case Setting::Name:
        return record.Name;
    case Setting::Ip:
        return record.IpAddress;
    case Setting::AlarmName:
        return record.AlarmName;
    case Setting::Login:
    case Setting::Mail:
        break;
    }
    return QString();
}
