#pragma once

#include "Settings.h"
#include "core/DottedAddress.h"

#include <QString>
#include <QStringList>
#include <optional>

struct MailSettingsTexts;

// The rules every value passes before a command leaves for a device, as the setting table gives
// them. Pure functions: each returns the problem found, or the message to show.

// True when some character of text occurs in set.
bool ContainsForbiddenChar(const QString &text, const QString &set);

// The message builders.
QString ForbiddenCharsMessage(const QString &set);
QString LengthMessage(const QString &prefix, int limit);
QString AddressMessage();
// A character the devices' code page cannot carry, named with its code point (U+0141, U+1F600).
QString UnencodableCharMessage(char32_t codePoint);
// The same about a secret, whose characters no message shows: the position of the character (in
// characters from 1), and the box it is in when field is given ("Nuova Password").
QString UnencodableSecretMessage(int position, const QString &field = QString());
// "MAC non valido" and what a MAC is, after the text refused when it is given.
QString InvalidMacMessage(const QString &shownText = QString());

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

// One value by its field's rules: an address by IsDottedAddress; a text by its length (minimum,
// then maximum), its forbidden characters, then what the devices' code page carries.
std::optional<ValueProblem> CheckField(ValueField field, const QString &text);

// The values of a setting, in the order of its row's fields (one for the name, the address and the
// alarm name; four for the credentials): the first that fails. Nothing is trimmed.
std::optional<ValueProblem> CheckValues(Setting setting, const QStringList &values);

// The mail dialog's texts, in its order: server, account, domain, password, gateway, mask, sender,
// receiver, display name. The flags are not checked.
std::optional<ValueProblem> CheckMailTexts(const MailSettingsTexts &texts);
// The text of one field of the mail settings.
QString MailText(const MailSettingsTexts &texts, ValueField field);

// What a dialog shows: the rule's text, and for a secret's character that the code page cannot
// carry, the message that names the box and the position. Empty when there is no problem.
QString DialogMessage(const std::optional<ValueProblem> &problem);
