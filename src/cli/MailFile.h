#pragma once

#include "core/MailSettings.h"
#include "validation/Validation.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

// The eleven mail settings under their config.ini key names, in the order they travel:
// ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask,
// SendYes, Authentication, nametoview.
const QStringList &MailKeys();

// The eleven texts of a record, in the order of MailKeys (flags "1" or "0").
QStringList MailValues(const MailSettings &settings);
// The texts the mail dialog would send, from eleven values in the order of MailKeys.
MailSettingsTexts MailTextsOf(const QStringList &values);

// A small key=value file of mail settings (decoded as DecodeTextFile does, and refused whole when
// it does not decode): one "key=value" a line, lines ended by LF, CRLF or CR, keys named as in
// config.ini (without regard to case), blanks around keys and values dropped and one pair of
// enclosing quotes too, as config.ini is read; blank lines, ";" or "#" comments and "[section]"
// lines skipped. An empty value empties that setting; SendYes and Authentication are on when
// their number is 1, as in config.ini. A value holding a control character is refused.
struct MailFile
{
    // By the key's name as MailKeys spells it; the value as it will be sent.
    QHash<QString, QString> Values;
    // "riga 3: chiave sconosciuta ..." for every line that cannot be taken.
    QStringList Errors;

    bool IsComplete() const { return Values.size() == MailKeys().size(); }
    // The values in the order of MailKeys; a key the file does not set comes from base.
    QStringList MergedOver(const MailSettings &base) const;
};

MailFile ReadMailFile(const QByteArray &bytes);

// Eleven values, in the order of MailKeys, as a file that ReadMailFile reads back to the same
// eleven: a comment line ("; " and comment), then one "key=value" line per key. A value that
// reading would change (blanks at either end, one quote of either kind at both ends) is written
// in double quotes, which reading takes off again; "Sala A", ;x, a=b and #1 stay as they are. A
// control character, which no value may hold, is written escaped (\t, \u001b), so that it
// cannot start a line of its own and the value is refused when read back.
QString WriteMailFile(const QStringList &values, const QString &comment);

// A refused mail setting as "KEY: message", the key named as in config.ini.
QString MailProblemText(const ValueProblem &problem);

// The first of eleven values, in the order of MailKeys, that holds a control character: "KEY:
// message" (see CheckControlCharacters; the password's character is not shown). Empty when none.
QString CheckMailControlCharacters(const QStringList &values);
