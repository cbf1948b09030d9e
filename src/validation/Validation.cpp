#include "Validation.h"

#include "core/Windows1252.h"
#include "core/DottedAddress.h"
#include "core/MailSettings.h"

#include <functional>

const QString NameForbiddenChars = QStringLiteral("|?*#%@<>[].,;:");
const QString LoginForbiddenChars = QStringLiteral("|?*%#@<>[] .,;:");
const QString MailForbiddenChars = QStringLiteral("|?*%#<>[] ,;:\\/()\u00a3$");

namespace LengthPrefix {
const QString MinUserName = QStringLiteral("Nome non valido: lunghezza minima UserName=");
const QString MaxUserName = QStringLiteral("Nome non valido: lunghezza massima UserName=");
const QString MinPassword = QStringLiteral("Nome non valido: lunghezza minima Password=");
const QString MaxPassword = QStringLiteral("Nome non valido: lunghezza massima Password=");
const QString MaxAccount = QStringLiteral("Nome non valido: lunghezza massima Account=");
const QString MaxDomain = QStringLiteral("Nome non valido: lunghezza massima Dominio=");
const QString MaxAddress = QStringLiteral("Nome non valido: lunghezza massima indirizzo=");
} // namespace LengthPrefix

namespace {

constexpr int LoginMinLength = 5;
constexpr int LoginMaxLength = 18;
constexpr int MailAccountMaxLength = 40;
constexpr int MailDomainMaxLength = 40;
constexpr int MailPasswordMaxLength = 18;
constexpr int MailAddressMaxLength = 50;
constexpr int MailNameToViewMaxLength = 40;

using Problem = std::optional<ValueProblem>;

Problem Refused(ValueField field, const QString &message)
{
    return ValueProblem { field, message, 0 };
}

// The last rule of every free-text field: a character the devices' code page has no byte for
// would reach them as something else, so it is refused rather than sent.
Problem CheckEncodable(ValueField field, const QString &text)
{
    int position = 0;
    const std::optional<char32_t> refused = Windows1252::FirstUnencodable(text, &position);
    if (!refused)
        return std::nullopt;
    return ValueProblem { field,
        IsSecret(field) ? UnencodableSecretMessage(position) : UnencodableCharMessage(*refused), position };
}

// One login value: minimum length, maximum length, then the characters.
Problem CheckLoginValue(ValueField field, const QString &text, const QString &minPrefix, const QString &maxPrefix)
{
    if (text.size() < LoginMinLength)
        return Refused(field, LengthMessage(minPrefix, LoginMinLength));
    if (text.size() > LoginMaxLength)
        return Refused(field, LengthMessage(maxPrefix, LoginMaxLength));
    if (ContainsForbiddenChar(text, LoginForbiddenChars))
        return Refused(field, ForbiddenCharsMessage(LoginForbiddenChars));
    return CheckEncodable(field, text);
}

// One free-text mail value: maximum length, then the characters. No minimum.
Problem CheckMailText(ValueField field, const QString &text, const QString &maxPrefix, int maxLength)
{
    if (text.size() > maxLength)
        return Refused(field, LengthMessage(maxPrefix, maxLength));
    if (ContainsForbiddenChar(text, MailForbiddenChars))
        return Refused(field, ForbiddenCharsMessage(MailForbiddenChars));
    return CheckEncodable(field, text);
}

Problem CheckAddress(ValueField field, const QString &text)
{
    return IsDottedAddress(text, 4) ? std::nullopt : Refused(field, AddressMessage());
}

// A secret's box as its message names it: the dialogs' own words for it.
QString SecretBoxName(ValueField field)
{
    switch (field) {
    case ValueField::OldUserName:
        return QStringLiteral("UserName attuale");
    case ValueField::OldPassword:
        return QStringLiteral("Password attuale");
    case ValueField::NewUserName:
        return QStringLiteral("Nuovo UserName");
    case ValueField::NewPassword:
        return QStringLiteral("Nuova Password");
    case ValueField::MailPassword:
        return QStringLiteral("Password");
    default:
        return QString();
    }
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
    return QStringLiteral("Nome non valido: i caratteri ") + set + QStringLiteral(" non sono consentiti");
}

QString LengthMessage(const QString &prefix, int limit)
{
    return prefix + QString::number(limit) + QStringLiteral("caratteri");
}

QString AddressMessage()
{
    return QStringLiteral("Il formato \u00e8: X.Y.Z.W\r\n"
                          "con X,Y,Z,W numeri con valore da 0 a 255\r\n"
                          "(indirizzo 0.0.0.0 e 255.255.255.255 non consentiti)");
}

QString UnencodableCharMessage(char32_t codePoint)
{
    // The character itself as it stands, a lone surrogate included: the code point beside it
    // names what the box may not be able to draw.
    const QString character
        = QChar::requiresSurrogates(codePoint) ? QString::fromUcs4(&codePoint, 1) : QString(QChar(char16_t(codePoint)));
    return QStringLiteral("Nome non valido: il carattere \"") + character + QStringLiteral("\" (U+")
        + QString::number(codePoint, 16).toUpper().rightJustified(4, QLatin1Char('0'))
        + QStringLiteral(") non pu\u00f2 essere inviato al dispositivo");
}

QString UnencodableSecretMessage(int position, const QString &field)
{
    const QString where
        = field.isEmpty() ? QString::number(position) : QStringLiteral("%1 di %2").arg(position).arg(field);
    return QStringLiteral("Nome non valido: il carattere in posizione ") + where
        + QStringLiteral(" non pu\u00f2 essere inviato al dispositivo");
}

bool IsSecret(ValueField field)
{
    return !SecretBoxName(field).isEmpty();
}

QString DialogMessage(const std::optional<ValueProblem> &problem)
{
    if (!problem)
        return QString();
    if (problem->Position > 0 && IsSecret(problem->Field))
        return UnencodableSecretMessage(problem->Position, SecretBoxName(problem->Field));
    return problem->Message;
}

std::optional<ValueProblem> NewValueProblem(int changeMode, const QString &text)
{
    switch (changeMode) {
    case 1:
    case 4: {
        const ValueField field = changeMode == 1 ? ValueField::DeviceName : ValueField::AlarmName;
        if (ContainsForbiddenChar(text, NameForbiddenChars))
            return Refused(field, ForbiddenCharsMessage(NameForbiddenChars));
        return CheckEncodable(field, text);
    }
    case 2:
        return CheckAddress(ValueField::IpAddress, text);
    default:
        return std::nullopt;
    }
}

QString CheckNewValue(int changeMode, const QString &text)
{
    return DialogMessage(NewValueProblem(changeMode, text));
}

int NewValueInputLimit(int changeMode)
{
    switch (changeMode) {
    case 1:
        return 20;
    case 2:
        return 15;
    case 4:
        return 40;
    default:
        return 0;
    }
}

std::optional<ValueProblem> CredentialsProblem(
    const QString &oldUser, const QString &oldPassword, const QString &newUser, const QString &newPassword)
{
    using namespace LengthPrefix;
    // The same texts serve the present and the new value.
    for (const Problem &problem : { CheckLoginValue(ValueField::OldUserName, oldUser, MinUserName, MaxUserName),
             CheckLoginValue(ValueField::OldPassword, oldPassword, MinPassword, MaxPassword),
             CheckLoginValue(ValueField::NewUserName, newUser, MinUserName, MaxUserName),
             CheckLoginValue(ValueField::NewPassword, newPassword, MinPassword, MaxPassword) }) {
        if (problem)
            return problem;
    }
    return std::nullopt;
}

QString CheckCredentials(
    const QString &oldUser, const QString &oldPassword, const QString &newUser, const QString &newPassword)
{
    return DialogMessage(CredentialsProblem(oldUser, oldPassword, newUser, newPassword));
}

std::optional<ValueProblem> MailSettingsProblem(const MailSettingsTexts &texts)
{
    using namespace LengthPrefix;
    // Evaluated one at a time, so a later field is never looked at once one has failed.
    const std::function<Problem()> rules[] = {
        [&] { return CheckAddress(ValueField::MailServer, texts.ServerAddress); },
        [&] { return CheckMailText(ValueField::MailAccount, texts.Account, MaxAccount, MailAccountMaxLength); },
        [&] { return CheckMailText(ValueField::MailDomain, texts.Domain, MaxDomain, MailDomainMaxLength); },
        [&] { return CheckMailText(ValueField::MailPassword, texts.Password, MaxPassword, MailPasswordMaxLength); },
        [&] { return CheckAddress(ValueField::MailGateway, texts.GatewayAddress); },
        [&] { return CheckAddress(ValueField::MailMask, texts.Mask); },
        [&] { return CheckMailText(ValueField::MailSender, texts.SenderAddress, MaxAddress, MailAddressMaxLength); },
        [&] {
            return CheckMailText(ValueField::MailReceiver, texts.ReceiverAddress, MaxAddress, MailAddressMaxLength);
        },
        [&] {
            return CheckMailText(ValueField::MailNameToView, texts.NameToView, MaxAddress, MailNameToViewMaxLength);
        },
    };
    for (const auto &rule : rules) {
        if (Problem problem = rule())
            return problem;
    }
    return std::nullopt;
}

QString CheckMailSettings(const MailSettingsTexts &texts)
{
    return DialogMessage(MailSettingsProblem(texts));
}
