#pragma once

#include <QString>
#include <optional>

struct AppState;
struct DeviceRecord;
struct MailSettingsTexts;
class RequestSender;

// The new value a change command carries for ChangeMode 1, 2 or 4, from the text as typed:
// spaces trimmed, then a name cut to 20 characters, an IP address normalised, an alarm name cut
// to 40. Empty for any other mode.
QString PreparedNewValue(qint16 changeMode, const QString &text4);

// The change command for ChangeMode 1 to 4 aimed at record; nullopt for any other mode.
std::optional<QString> BuildChangeRequest(qint16 changeMode, const DeviceRecord &record, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4);

// Sends the change the current ChangeMode names to the device at deviceIndex in the table: the one
// the dialog was opened for. Sends nothing when the mode is unknown or the index names no record
// (a search may have emptied the table).
void SendChange(const AppState &state, RequestSender &sender, int deviceIndex, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4);

// "[:]LUMS|SMTCG%" + MAC + "," + the eleven texts joined by "," + "[#]".
QString BuildMailChangeRequest(const QString &mac, const MailSettingsTexts &texts);

// Sends "SMTCG%" with the eleven texts to this device.
void SendMailSettings(RequestSender &sender, const DeviceRecord &device, const MailSettingsTexts &texts);
