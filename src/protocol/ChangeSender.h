#pragma once

#include "validation/Settings.h"

#include <QString>
#include <QStringList>

struct DeviceRecord;
struct MailSettingsTexts;

// The requests that change a device's settings or read them, built as the setting table says.

// The change request for a setting of the name, address, alarm-name or credentials kind, aimed at
// record: its MAC, the listed current value where the setting carries one, then the values as
// typed, made ready as the setting's row says (trimmed, cut, an address written plainly). The
// credentials' four values go exactly as typed.
QString BuildChangeRequest(Setting setting, const DeviceRecord &record, const QStringList &values);

// "[:]LUMS|SMTCG%" + MAC + "," + the eleven texts joined by "," + "[#]".
QString BuildMailChangeRequest(const QString &mac, const MailSettingsTexts &texts);

// The read request of a setting the tool reads first ("?WSMTP", "?WIONM"), with the MAC directly
// after the keyword.
QString BuildReadRequest(Setting setting, const QString &mac);
