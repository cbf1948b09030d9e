#pragma once

#include <QString>
#include <optional>

struct MailSettingsTexts;

// The rules every typed value passes before a command leaves for a device. Pure functions:
// each returns true/false or the message to show (empty when the value passes).

// Dot-separated decimal numbers 0..255, exactly fieldCount of them, not all 0 and not all 255.
// Never fails: any text at all yields true or false.
bool IsDottedAddress(const QString &text, int fieldCount);

// Reads each piece as a decimal number and writes it back plainly: "192.168.001.010" gives
// "192.168.1.10". Only the first n pieces are kept.
QString NormalizeDotted(const QString &text, qint16 n);

// The numbers of a dotted address (IsDottedAddress with fieldCount fields) as one number, the
// first field the most significant: addresses sorted by it are in the order of their fields.
// nullopt for a text that is no such address.
std::optional<quint64> DottedValue(const QString &text, int fieldCount);

// A MAC as typed by the operator and a MAC as a device reported it are the same device when they
// name the same six numbers: "10.20.30.40.0.07" finds the device that says "10.20.30.40.0.7".
// The device's own text is still what every request carries.
QString CanonicalMac(const QString &mac);

// True when some character of text occurs in set.
bool ContainsForbiddenChar(const QString &text, const QString &set);

extern const QString NameForbiddenChars;
extern const QString LoginForbiddenChars;
extern const QString MailForbiddenChars;

// The message builders.
QString ForbiddenCharsMessage(const QString &set);
QString LengthMessage(const QString &prefix, int limit);
QString AddressMessage();
// A character the devices' code page cannot carry, named with its code point (U+0141, U+1F600).
QString UnencodableCharMessage(char32_t codePoint);

namespace LengthPrefix {
extern const QString MinUserName;
extern const QString MaxUserName;
extern const QString MinPassword;
extern const QString MaxPassword;
extern const QString MaxAccount;
extern const QString MaxDomain;
extern const QString MaxAddress;
} // namespace LengthPrefix

// The single-value dialog's rule for ChangeMode 1, 2 or 4; empty for any other mode.
QString CheckNewValue(int changeMode, const QString &text);

// The most characters the single-value dialog's box takes for ChangeMode 1, 2 or 4 (the name, the
// IP address, the alarm name); 0 for any other mode. The box enforces it by refusing the next
// character, so CheckNewValue never sees a longer text from the dialog.
int NewValueInputLimit(int changeMode);

// The credentials dialog's four values, in order: present user name, present password,
// new user name, new password. The message of the first failing rule.
QString CheckCredentials(
    const QString &oldUser, const QString &oldPassword, const QString &newUser, const QString &newPassword);

// The mail dialog's fields in validation order: server, account, domain, password, gateway, mask,
// sender, receiver, display name. The message of the first failing rule.
QString CheckMailSettings(const MailSettingsTexts &texts);
