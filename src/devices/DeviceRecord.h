#pragma once

#include "protocol/MailSettings.h"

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
    // The network adapter of the device's first answer: every request meant for it leaves there.
    // Index 0 means none in particular (the system routes the datagram as it would a broadcast).
    int AdapterIndex = 0;
    QString AdapterName;
};
