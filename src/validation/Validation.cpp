#include "Validation.h"

#include "core/MailSettings.h"
#include "core/Windows1252.h"

#include <QCoreApplication>

namespace {

using Problem = std::optional<ValueProblem>;

Problem Refused(ValueField field, const QString &message)
{
    return ValueProblem { field, message, 0 };
}

QString Translated(const char *text)
{
    return QCoreApplication::translate("Settings", text);
}

} // namespace

bool ContainsForbiddenChar(const QString &text, const QString &set)
{
    for (const QChar c : text) {
        if (set.contains(c))
            return true;
    }
    return false;
}

QString ForbiddenCharsMessage(const QString &set)
{
    return QCoreApplication::translate("Validation", "Nome non valido: i caratteri %1 non sono consentiti").arg(set);
}

QString LengthMessage(const QString &prefix, int limit)
{
    return prefix + QString::number(limit) + QCoreApplication::translate("Validation", "caratteri");
}

QString AddressMessage()
{
    return QCoreApplication::translate("Validation",
        "Il formato \u00e8: X.Y.Z.W\r\n"
        "con X,Y,Z,W numeri con valore da 0 a 255\r\n"
        "(indirizzo 0.0.0.0 e 255.255.255.255 non consentiti)");
}

QString UnencodableCharMessage(char32_t codePoint)
{
    // The character itself as it stands, a lone surrogate included: the code point beside it
    // names what the box may not be able to draw.
    const QString character
        = QChar::requiresSurrogates(codePoint) ? QString::fromUcs4(&codePoint, 1) : QString(QChar(char16_t(codePoint)));
    return QCoreApplication::translate(
        "Validation", "Nome non valido: il carattere \"%1\" (U+%2) non pu\u00f2 essere inviato al dispositivo")
        .arg(character, QString::number(codePoint, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString UnencodableSecretMessage(int position, const QString &field)
{
    return field.isEmpty()
        ? QCoreApplication::translate(
            "Validation", "Nome non valido: il carattere in posizione %1 non pu\u00f2 essere inviato al dispositivo")
              .arg(position)
        : QCoreApplication::translate("Validation",
            "Nome non valido: il carattere in posizione %1 di %2 non pu\u00f2 essere inviato al dispositivo")
              .arg(position)
              .arg(field);
}

QString InvalidMacMessage(const QString &shownText)
{
    return shownText.isNull()
        ? QCoreApplication::translate("Validation", "MAC non valido: sei numeri da 0 a 255 separati da punti")
        : QCoreApplication::translate("Validation", "MAC non valido: \"%1\" (sei numeri da 0 a 255 separati da punti)")
              .arg(shownText);
}

std::optional<ValueProblem> CheckField(ValueField field, const QString &text)
{
    const FieldRow &row = Settings::Field(field);
    if (row.Rule == ValueRule::Address)
        return IsDottedAddress(text, 4) ? std::nullopt : Refused(field, AddressMessage());
    if (row.MinLength > 0 && text.size() < row.MinLength)
        return Refused(field, LengthMessage(Translated(row.MinPrefix), row.MinLength));
    if (row.MaxLength > 0 && text.size() > row.MaxLength)
        return Refused(field, LengthMessage(Translated(row.MaxPrefix), row.MaxLength));
    if (row.Forbidden && ContainsForbiddenChar(text, *row.Forbidden))
        return Refused(field, ForbiddenCharsMessage(*row.Forbidden));
    // The last rule of every text: a character the devices' code page has no byte for would reach
    // them as something else, so it is refused rather than sent.
    int position = 0;
    const std::optional<char32_t> refused = Windows1252::FirstUnencodable(text, &position);
    if (!refused)
        return std::nullopt;
    return ValueProblem { field, row.Secret ? UnencodableSecretMessage(position) : UnencodableCharMessage(*refused),
        position };
}

std::optional<ValueProblem> CheckValues(Setting setting, const QStringList &values)
{
    const QList<ValueField> &fields = Settings::Row(setting).Fields;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (Problem problem = CheckField(fields.at(i), values.value(i)))
            return problem;
    }
    return std::nullopt;
}

QString MailText(const MailSettingsTexts &texts, ValueField field)
{
    switch (field) {
    case ValueField::MailServer:
        return texts.ServerAddress;
    case ValueField::MailAccount:
        return texts.Account;
    case ValueField::MailDomain:
        return texts.Domain;
    case ValueField::MailPassword:
        return texts.Password;
    case ValueField::MailGateway:
        return texts.GatewayAddress;
    case ValueField::MailMask:
        return texts.Mask;
    case ValueField::MailSender:
        return texts.SenderAddress;
    case ValueField::MailReceiver:
        return texts.ReceiverAddress;
    case ValueField::MailNameToView:
        return texts.NameToView;
    default:
        return QString();
    }
}

std::optional<ValueProblem> CheckMailTexts(const MailSettingsTexts &texts)
{
    // One at a time, so a later field is never looked at once one has failed.
    for (const ValueField field : Settings::Row(Setting::Mail).Fields) {
        if (Problem problem = CheckField(field, MailText(texts, field)))
            return problem;
    }
    return std::nullopt;
}

QString DialogMessage(const std::optional<ValueProblem> &problem)
{
    if (!problem)
        return QString();
    if (problem->Position > 0 && Settings::Field(problem->Field).Secret)
        return UnencodableSecretMessage(problem->Position, Settings::Label(problem->Field));
    return problem->Message;
}
