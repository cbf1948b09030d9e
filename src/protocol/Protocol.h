#pragma once

#include <QString>
#include <QtGlobal>

// The wire vocabulary shared by the tool and the devices: one frame per request,
// "[:]" + header + keyword + body + "[#]", plain Windows-1252 text, no escaping.
namespace Protocol {

inline constexpr quint16 ToolPort = 65530;
inline constexpr quint16 DevicePort = 65531;
inline constexpr char BroadcastAddress[] = "255.255.255.255";

inline const QString StartMarker = QStringLiteral("[:]");
inline const QString EndMarker = QStringLiteral("[#]");
inline const QString ToolTag = QStringLiteral("LUMS|");

inline const QString Family1Prefix = QStringLiteral("K7341|");
inline const QString Family2Prefix = QStringLiteral("QuenT|");

// Request keywords (tool to devices).
inline const QString WhoAreYou = QStringLiteral("?WHORU");
inline const QString AskMailSettings = QStringLiteral("?WSMTP");
inline const QString AskAlarmName = QStringLiteral("?WIONM");
inline const QString ChangeName = QStringLiteral("NMCNG%");
inline const QString ChangeIp = QStringLiteral("IPCNG%");
inline const QString ChangeLogin = QStringLiteral("LGCNG%");
inline const QString ChangeAlarmName = QStringLiteral("IOCNG%");
inline const QString ChangeMail = QStringLiteral("SMTCG%");

// Reply keywords (devices to tool), each including its closing "%".
inline const QString IAm = QStringLiteral("I AM%");
inline const QString NameOk = QStringLiteral("NMOK%");
inline const QString NameRefused = QStringLiteral("NMNK%");
inline const QString IpOk = QStringLiteral("IPOK%");
inline const QString IpRefused = QStringLiteral("IPNK%");
inline const QString LoginOk = QStringLiteral("LGOK%");
inline const QString LoginRefused = QStringLiteral("LGNK%");
inline const QString MailSettingsReply = QStringLiteral("SMTP%");
inline const QString MailOk = QStringLiteral("SMOK%");
inline const QString MailRefused = QStringLiteral("SMNK%");
inline const QString AlarmNameReply = QStringLiteral("IONM%");
inline const QString AlarmNameOk = QStringLiteral("IOOK%");
inline const QString AlarmNameRefused = QStringLiteral("IONK%");

// The reply prefix of a device family (1 or 2); empty for any other number.
QString FamilyPrefixFor(int applicationType);

// "[:]" + ToolTag + keyword + body + "[#]".
QString BuildRequest(const QString &keyword, const QString &body = QString());

// The 17-byte search request.
QString WhoAreYouRequest();
// "?WSMTP" / "?WIONM" with the MAC directly after the keyword.
QString MailSettingsRequest(const QString &mac);
QString AlarmNameRequest(const QString &mac);

} // namespace Protocol
