#pragma once

#include "core/DottedAddress.h"

#include <QString>
#include <optional>

struct MailSettingsTexts;

// The rules every typed value passes before a command leaves for a device. Pure functions:
// each returns true/false, the problem found, or the message to show (empty when the value passes).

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
// The same about a secret, whose characters no message shows: the position of the character (in
// characters from 1), and the box it is in when field is given ("Nuova Password").
QString UnencodableSecretMessage(int position, const QString &field = QString());

// The values the rules speak of: the dialogs' boxes.
enum class ValueField {
    DeviceName, // the single-value dialog, ChangeMode 1
    IpAddress, // ChangeMode 2
    AlarmName, // ChangeMode 4
    OldUserName, // the credentials dialog, TxtOld 0
    OldPassword, // TxtOld 1
    NewUserName, // TxtNew 0
    NewPassword, // TxtNew 1
    MailServer, // the mail dialog, TxtServer
    MailAccount,
    MailDomain,
    MailPassword,
    MailGateway,
    MailMask,
    MailSender,
    MailReceiver,
    MailNameToView,
};

// The four credentials and the mail password: no message ever shows one of their characters.
bool IsSecret(ValueField field);

// A value that a rule refused.
struct ValueProblem
{
    ValueField Field;
    // The rule's text, as the dialogs show it for any box of this kind; it names no box. For a
    // secret's character that the code page cannot carry, UnencodableSecretMessage without a box.
    QString Message;
    // Where that character is, in characters from 1; 0 for every other rule.
    int Position = 0;
};

// What a dialog shows: the rule's text, and for a secret's character that the code page cannot
// carry, the message that names the box and the position. Empty when there is no problem.
QString DialogMessage(const std::optional<ValueProblem> &problem);

namespace LengthPrefix {
extern const QString MinUserName;
extern const QString MaxUserName;
extern const QString MinPassword;
extern const QString MaxPassword;
extern const QString MaxAccount;
extern const QString MaxDomain;
extern const QString MaxAddress;
} // namespace LengthPrefix

// The single-value dialog's rule for ChangeMode 1, 2 or 4; none for any other mode.
std::optional<ValueProblem> NewValueProblem(int changeMode, const QString &text);
// Its message as the dialog shows it.
QString CheckNewValue(int changeMode, const QString &text);

// The most characters the single-value dialog's box takes for ChangeMode 1, 2 or 4 (the name, the
// IP address, the alarm name); 0 for any other mode. The box enforces it by refusing the next
// character, so CheckNewValue never sees a longer text from the dialog.
int NewValueInputLimit(int changeMode);

// The credentials dialog's four values, in order: present user name, present password,
// new user name, new password. The first failing rule.
std::optional<ValueProblem> CredentialsProblem(
    const QString &oldUser, const QString &oldPassword, const QString &newUser, const QString &newPassword);
// Its message as the dialog shows it.
QString CheckCredentials(
    const QString &oldUser, const QString &oldPassword, const QString &newUser, const QString &newPassword);

// The mail dialog's fields in validation order: server, account, domain, password, gateway, mask,
// sender, receiver, display name. The first failing rule.
std::optional<ValueProblem> MailSettingsProblem(const MailSettingsTexts &texts);
// Its message as the dialog shows it.
QString CheckMailSettings(const MailSettingsTexts &texts);
