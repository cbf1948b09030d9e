#pragma once

#include <QString>
#include <QtGlobal>

// The wire vocabulary shared by the tool and the devices: one frame per request,
// "[:]" + header + keyword + body + "[#]", plain Windows-1252 text, no escaping. The keywords of
// the settings themselves, with their replies, are rows of the setting table (validation/Settings.h).
namespace Protocol {

inline constexpr quint16 ToolPort = 65530;
inline constexpr quint16 DevicePort = 65531;
inline constexpr char BroadcastAddress[] = "255.255.255.255";

inline const QString StartMarker = QStringLiteral("[:]");
inline const QString EndMarker = QStringLiteral("[#]");
inline const QString ToolTag = QStringLiteral("LUMS|");

inline const QString Family1Prefix = QStringLiteral("K7341|");
inline const QString Family2Prefix = QStringLiteral("QuenT|");

// The search, and every device's answer to it.
inline const QString WhoAreYou = QStringLiteral("?WHORU");
inline const QString IAm = QStringLiteral("I AM%");

// The reply prefix of a device family (1 or 2); empty for any other number.
QString FamilyPrefixFor(int applicationType);

// "[:]" + ToolTag + keyword + body + "[#]".
QString BuildRequest(const QString &keyword, const QString &body = QString());

// The 17-byte search request.
QString WhoAreYouRequest();

} // namespace Protocol
