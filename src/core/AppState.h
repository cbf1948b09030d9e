#pragma once

#include "devices/DeviceTable.h"
#include "core/MailSettings.h"

#include <QString>

// The program-wide state: created once by main and handed to every window that reads it.
struct AppState
{
    qint16 ApplicationType = 0;
    QString FamilyPrefix;
    MailSettings MailDefaults;

    DeviceTable Devices;
    // 1-based number of the last clicked row; -1 for none.
    qint16 SelectedDevice = -1;
    // 1 name, 2 IP address, 3 credentials, 4 alarm name.
    qint16 ChangeMode = 0;
    // A change succeeded: the next tick searches again so the list shows it.
    bool RefreshPending = false;
};
