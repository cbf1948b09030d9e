#include "MailFile.h"

#include "config/Profile.h"
#include "core/TextEscaping.h"
#include "core/TextFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

struct FileText
{
    Q_DECLARE_TR_FUNCTIONS(MailFile)
};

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

// A key as a file writes it (any case, blanks around it), as MailKeys spells it.
std::optional<QString> KnownKey(const QString &written)
{
    const QString name = written.trimmed();
    for (const QString &key : MailKeys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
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

QString MailProblemText(const ValueProblem &problem)
{
    // The dialog's fields by their place in MailKeys; the flags have no rule.
    const std::pair<ValueField, int> keys[]
        = { { ValueField::MailServer, 0 }, { ValueField::MailAccount, 1 }, { ValueField::MailDomain, 2 },
              { ValueField::MailPassword, 3 }, { ValueField::MailSender, 4 }, { ValueField::MailReceiver, 5 },
              { ValueField::MailGateway, 6 }, { ValueField::MailMask, 7 }, { ValueField::MailNameToView, 10 } };
    const auto found = std::find_if(std::begin(keys), std::end(keys),
        [&](const std::pair<ValueField, int> &key) { return key.first == problem.Field; });
    const QString name = found != std::end(keys) ? MailKeys().at(found->second) : QString();
    return name + QStringLiteral(": ") + problem.Message;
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
    // Whatever the editor ends lines with: LF, CRLF, or CR alone.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    if (!decoded.IsWhole()) {
        // A fault in a value is told with its key; its bytes are shown only when the key is known
        // and not the password: a mistyped key may well hold one.
        const QString before = decoded.Text.split(lineEnd).constLast();
        const qsizetype equals = before.indexOf(QLatin1Char('='));
        QString where = FileText::tr("riga %1").arg(decoded.FaultLine());
        bool showBytes = equals < 0;
        if (equals >= 0) {
            if (const std::optional<QString> key = KnownKey(before.left(equals))) {
                where += FileText::tr(", chiave %1").arg(*key);
                showBytes = !IsSecret(*key);
            }
        }
        file.Errors.append(where + QStringLiteral(": ") + TextFileFault(decoded, showBytes));
        return file;
    }
    const QStringList lines = decoded.Text.split(lineEnd);
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines.at(number - 1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))
            || (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))))
            continue;

        const auto error
            = [&](const QString &message) { file.Errors.append(FileText::tr("riga %1: %2").arg(number).arg(message)); };
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            error(FileText::tr("manca \"=\" (le righe sono chiave=valore)"));
            continue;
        }
        const std::optional<QString> known = KnownKey(line.left(equals));
        if (!known) {
            error(FileText::tr("chiave sconosciuta \"%1\" (ammesse: %2)")
                      .arg(EscapedText(line.left(equals).trimmed()), MailKeys().join(QStringLiteral(", "))));
            continue;
        }
        if (file.Values.contains(*known)) {
            error(FileText::tr("chiave %1 ripetuta").arg(*known));
            continue;
        }
        QString value = Unquoted(line.mid(equals + 1));
        if (const QString message = CheckControlCharacters(value, IsSecret(*known)); !message.isEmpty()) {
            file.Errors.append(FileText::tr("riga %1, chiave %2: %3").arg(number).arg(*known, message));
            continue;
        }
        if (IsFlag(*known)) {
            if (value.isEmpty()) {
                error(FileText::tr("%1 vuole un valore (1 attivo, 0 no)").arg(*known));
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
