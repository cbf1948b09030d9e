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
};
