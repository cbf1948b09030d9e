#pragma once

#include "core/MailSettings.h"
#include "validation/Settings.h"

#include <QString>

// What config.ini fixes for the whole run: the device family, its reply prefix and the mail
// defaults. Read once at start-up and never written.
struct Configuration
{
    qint16 ApplicationType = 0;
    QString FamilyPrefix;
    MailSettings MailDefaults;

    // Whether this family's devices have the setting (the alarm name, family 2's only).
    bool Offers(Setting setting) const { return Settings::OfferedTo(setting, ApplicationType); }
    // The question asked before the setting is read from a device of this family; empty for none.
    QString QuestionBeforeReading(Setting setting) const
    {
        return Settings::QuestionBeforeReading(setting, ApplicationType);
    }
};
