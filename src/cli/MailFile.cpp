#include "MailFile.h"

#include "InputText.h"
#include "TextFile.h"
#include "config/Profile.h"

#include <QRegularExpression>

namespace {

bool IsFlag(const QString &key)
{
    return key == QLatin1String("SendYes") || key == QLatin1String("Authentication");
}

// Only the password is a secret: a message names its faulty character's position, never the
// character.
bool IsSecret(const QString &key)
{
    return key == QLatin1String("Password");
}

// What a value of a file's line is read as: blanks around it dropped, then one pair of enclosing
// quotes, as config.ini is read.
QString Unquoted(const QString &text)
{
    const QString value = text.trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

const QStringList &MailKeys()
{
    static const QStringList keys { QStringLiteral("ServerAddress"), QStringLiteral("Account"),
        QStringLiteral("Domain"), QStringLiteral("Password"), QStringLiteral("SenderAddress"),
        QStringLiteral("ReceiverAddress"), QStringLiteral("GatewayAddress"), QStringLiteral("Mask"),
        QStringLiteral("SendYes"), QStringLiteral("Authentication"), QStringLiteral("nametoview") };
    return keys;
}

QStringList MailValues(const MailSettings &settings)
{
    return settings.ToWireFields();
}

MailSettingsTexts MailTextsOf(const QStringList &values)
{
    MailSettingsTexts texts;
    QString *const fields[] = { &texts.ServerAddress, &texts.Account, &texts.Domain, &texts.Password,
        &texts.SenderAddress, &texts.ReceiverAddress, &texts.GatewayAddress, &texts.Mask, &texts.SendYes,
        &texts.Authentication, &texts.NameToView };
    for (int i = 0; i < MailSettings::FieldCount && i < values.size(); ++i)
        *fields[i] = values.at(i);
    return texts;
}

QStringList MailFile::MergedOver(const MailSettings &base) const
{
    QStringList values = MailValues(base);
    for (int i = 0; i < MailKeys().size(); ++i) {
        const auto found = Values.constFind(MailKeys().at(i));
        if (found != Values.cend())
            values[i] = *found;
    }
    return values;
}

QString CheckMailControlCharacters(const QStringList &values)
{
    for (int i = 0; i < MailKeys().size() && i < values.size(); ++i) {
        const QString message = CheckControlCharacters(values.at(i), IsSecret(MailKeys().at(i)));
        if (!message.isEmpty())
            return MailKeys().at(i) + QStringLiteral(": ") + message;
    }
    return QString();
}

MailFile ReadMailFile(const QByteArray &bytes)
{
    MailFile file;
    const DecodedText decoded = DecodeTextFile(bytes);
    if (!decoded.IsWhole()) {
        file.Errors.append(QStringLiteral("riga %1: %2").arg(decoded.FaultLine()).arg(TextFileFault(decoded)));
        return file;
    }
    // Whatever the editor ends lines with: LF, CRLF, or CR alone.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = decoded.Text.split(lineEnd);
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines.at(number - 1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))
            || (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))))
            continue;

        const auto error = [&](const QString &message) {
            file.Errors.append(QStringLiteral("riga %1: %2").arg(number).arg(message));
        };
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            error(QStringLiteral("manca \"=\" (le righe sono chiave=valore)"));
            continue;
        }
        const QString name = line.left(equals).trimmed();
        const auto known = std::find_if(MailKeys().cbegin(), MailKeys().cend(),
            [&](const QString &key) { return key.compare(name, Qt::CaseInsensitive) == 0; });
        if (known == MailKeys().cend()) {
            error(QStringLiteral("chiave sconosciuta \"%1\" (ammesse: %2)")
                      .arg(EscapedText(name), MailKeys().join(QStringLiteral(", "))));
            continue;
        }
        if (file.Values.contains(*known)) {
            error(QStringLiteral("chiave %1 ripetuta").arg(*known));
            continue;
        }
        QString value = Unquoted(line.mid(equals + 1));
        if (const QString message = CheckControlCharacters(value, IsSecret(*known)); !message.isEmpty()) {
            file.Errors.append(QStringLiteral("riga %1, chiave %2: %3").arg(number).arg(*known, message));
            continue;
        }
        if (IsFlag(*known)) {
            if (value.isEmpty()) {
                error(QStringLiteral("%1 vuole un valore (1 attivo, 0 no)").arg(*known));
                continue;
            }
            value = NumberOfText(value) == 1.0 ? QStringLiteral("1") : QStringLiteral("0");
        }
        file.Values.insert(*known, value);
    }
    return file;
}

QString WriteMailFile(const QStringList &values, const QString &comment)
{
    QString text = QStringLiteral("; ") + EscapedText(comment) + QLatin1Char('\n');
    for (int i = 0; i < MailKeys().size() && i < values.size(); ++i) {
        QString value = EscapedControlCharacters(values.at(i));
        // Quoted whole, a value reads back as it is, whatever it begins or ends with.
        if (Unquoted(value) != value)
            value = QLatin1Char('"') + value + QLatin1Char('"');
        text += MailKeys().at(i) + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    return text;
}
