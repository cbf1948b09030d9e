// The validation rules on arbitrary text. Each rule is written out once more here, the plain way,
// from its definition, and the fuzzer looks for a text on which the two disagree.
// Input layout: the last bytes pick the text's encoding, the change mode and a field count; the
// rest is the text, split into fields at every line feed.

#include "FuzzCheck.h"
#include "core/MailSettings.h"
#include "validation/Validation.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

// The three forbidden-character sets, written out again by hand. The first check of every run
// requires the library's own sets to equal these, so the messages that Forbidden builds from them
// must match character for character.
const QString NameSet = QStringLiteral("|?*#%@<>[].,;:");
const QString LoginSet = QStringLiteral("|?*%#@<>[] .,;:");
const QString MailSet = QStringLiteral("|?*%#<>[] ,;:\\/()\u00a3$");

bool ReferenceDotted(const QString &text, int fieldCount)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    if (fields.size() != fieldCount)
        return false;
    bool allZero = true;
    bool all255 = true;
    for (const QString &field : fields) {
        if (field.isEmpty())
            return false;
        for (const QChar c : field) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        QString digits = field;
        // Leading zeros go but one digit stays, so "000" counts as 0 and "0000255" counts as 255
        // instead of failing the length test.
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        // The digit count is tested first, so a field too long for int fails here and never
        // reaches toInt, which would give 0 for it.
        if (digits.size() > 3 || digits.toInt() > 255)
            return false;
        allZero = allZero && digits.toInt() == 0;
        all255 = all255 && digits.toInt() == 255;
    }
    return !allZero && !all255;
}

// True when any character of text is in set; an empty text gives false.
bool ReferenceForbidden(const QString &text, const QString &set)
{
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return set.contains(c); });
}

// The message lists the whole set, so it is the same whichever forbidden character was found.
QString Forbidden(const QString &set)
{
    return QStringLiteral("Nome non valido: i caratteri ") + set + QStringLiteral(" non sono consentiti");
}

// The devices' code page from its definition: Latin-1, except that of 0x80..0x9F only the five
// undefined bytes keep their code points, the other 27 standing for the characters listed here.
const QString CodePage80To9F = QStringLiteral("\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039"
                                              "\u0152\u017d\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122"
                                              "\u0161\u203a\u0153\u017e\u0178");

// Accepts code points below 0x80, Latin-1's 0xA0..0xFF, the five undefined bytes, and the 27
// characters of CodePage80To9F. Any other value in 0x80..0x9F is refused, for example 0x80 itself,
// and so is everything above 0xFFFF.
bool ReferenceEncodable(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return true;
    return c >= 0x100 && c <= 0xFFFF && CodePage80To9F.contains(QChar(char16_t(c)));
}

// The message for the first character of text the code page lacks; empty when there is none. A
// secret's box (secretBox not empty) is named with the character's place instead of the character.
QString ReferenceCodePage(const QString &text, const QString &secretBox = QString())
{
    // position counts characters, with a surrogate pair counted once, while i counts UTF-16 units.
    // Example: for "a", a pair, then "b", the "b" sits at i=3 and position 3.
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++position;
        // A lone surrogate is tested as its own unit value, 0xD800..0xDFFF, which the code page
        // never holds.
        const bool pair = i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        // The secret box is tested first, so a password's character never appears in the message.
        if (!ReferenceEncodable(c) && !secretBox.isEmpty())
            return QStringLiteral("Nome non valido: il carattere in posizione %1 di %2 non pu\u00f2 essere inviato "
                                  "al dispositivo")
                .arg(position)
                .arg(secretBox);
        if (!ReferenceEncodable(c))
            return QStringLiteral("Nome non valido: il carattere \"%1\" (U+%2) non pu\u00f2 essere inviato al "
                                  "dispositivo")
                .arg(text.mid(i, pair ? 2 : 1), QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
        if (pair)
            ++i;
    }
    return QString();
}

const QString Address = QStringLiteral("Il formato \u00e8: X.Y.Z.W\r\ncon X,Y,Z,W numeri con valore da 0 a 255\r\n"
                                       "(indirizzo 0.0.0.0 e 255.255.255.255 non consentiti)");

// Modes 1 and 4 share the name check and mode 2 is a four-field dotted address. Every other mode
// from -1 to 6 gives an empty message.
QString ReferenceNewValue(int mode, const QString &text)
{
    if (mode == 1 || mode == 4)
        return ReferenceForbidden(text, NameSet) ? Forbidden(NameSet) : ReferenceCodePage(text);
    if (mode == 2)
        return ReferenceDotted(text, 4) ? QString() : Address;
    return QString();
}

// Length is counted in UTF-16 units, so a pair counts as two and 5..18 units pass. After the
// length come the forbidden set and then the code page, which names a failing character by its
// place in the box.
QString ReferenceLogin(const QString &text, const QString &what, const QString &box)
{
    if (text.size() < 5)
        return QStringLiteral("Nome non valido: lunghezza minima ") + what + QStringLiteral("=5caratteri");
    if (text.size() > 18)
        return QStringLiteral("Nome non valido: lunghezza massima ") + what + QStringLiteral("=18caratteri");
    return ReferenceForbidden(text, LoginSet) ? Forbidden(LoginSet) : ReferenceCodePage(text, box);
}

QString ReferenceCredentials(
    const QString &oldUser, const QString &oldPassword, const QString &newUser, const QString &newPassword)
{
    const QString user = QStringLiteral("UserName");
    const QString password = QStringLiteral("Password");
    // The first non-empty message wins, so an error in the current UserName hides any error in the
    // three fields after it.
    for (const QString &message : { ReferenceLogin(oldUser, user, QStringLiteral("UserName attuale")),
             ReferenceLogin(oldPassword, password, QStringLiteral("Password attuale")),
             ReferenceLogin(newUser, user, QStringLiteral("Nuovo UserName")),
             ReferenceLogin(newPassword, password, QStringLiteral("Nuova Password")) }) {
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

// Only a maximum length applies, so an empty mail text passes.
QString ReferenceMailText(const QString &text, const QString &what, int limit, const QString &secretBox = QString())
{
    if (text.size() > limit)
        return QStringLiteral("Nome non valido: lunghezza massima ") + what + QLatin1Char('=') + QString::number(limit)
            + QStringLiteral("caratteri");
    return ReferenceForbidden(text, MailSet) ? Forbidden(MailSet) : ReferenceCodePage(text, secretBox);
}

QString ReferenceMail(const MailSettingsTexts &t)
{
    const QString address = QStringLiteral("indirizzo");
    for (const QString &message : {
             // This is the dialog's order, not the wire order of the test: gateway and mask come
             // after the password here. SendYes and Authentication are not checked.
             ReferenceNewValue(2, t.ServerAddress),
             ReferenceMailText(t.Account, QStringLiteral("Account"), 40),
             ReferenceMailText(t.Domain, QStringLiteral("Dominio"), 40),
             ReferenceMailText(t.Password, QStringLiteral("Password"), 18, QStringLiteral("Password")),
             ReferenceNewValue(2, t.GatewayAddress),
             ReferenceNewValue(2, t.Mask),
             ReferenceMailText(t.SenderAddress, address, 50),
             ReferenceMailText(t.ReceiverAddress, address, 50),
             ReferenceMailText(t.NameToView, address, 40),
         }) {
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

// Encoding 0 is UTF-8 with invalid sequences replaced. Encoding 1 is Latin-1, one character per
// byte up to 0xFF. Encoding 2 is raw UTF-16 in host byte order.
QString Decode(const std::string &bytes, int encoding)
{
    switch (encoding) {
    case 0:
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    case 1:
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    default: {
        // Raw UTF-16 code units, lone surrogates included: a text box can hold them.
        std::u16string units(bytes.size() / 2, u'\0');
        std::memcpy(units.data(), bytes.data(), units.size() * 2);
        return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FUZZ_CHECK(NameForbiddenChars == NameSet && LoginForbiddenChars == LoginSet && MailForbiddenChars == MailSet);

    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes these integers from the end of the input, so the text keeps the
    // leading bytes. The mode and fieldCount ranges reach one step past the valid values, so the
    // out-of-range branches are exercised too.
    const int encoding = input.ConsumeIntegralInRange(0, 2);
    const int mode = input.ConsumeIntegralInRange(-1, 6);
    const int fieldCount = input.ConsumeIntegralInRange(-1, 8);
    const QString text = Decode(input.ConsumeRemainingBytesAsString(), encoding);

    // An empty text still gives one empty field, so the loop below always runs at least once.
    QStringList fields = text.split(QLatin1Char('\n'));
    for (const QString &field : fields) {
        FUZZ_CHECK(IsDottedAddress(field, 4) == ReferenceDotted(field, 4));
        FUZZ_CHECK(IsDottedAddress(field, 6) == ReferenceDotted(field, 6));
        // fieldCount also covers -1 and 0, where both sides must answer false.
        FUZZ_CHECK(IsDottedAddress(field, fieldCount) == ReferenceDotted(field, fieldCount));
        for (const QString &set : { NameSet, LoginSet, MailSet })
            FUZZ_CHECK(ContainsForbiddenChar(field, set) == ReferenceForbidden(field, set));
        // The single-value dialog's three settings, by the numbers its buttons once had.
        if (mode == 1 || mode == 2 || mode == 4) {
            // The mode is mapped to the Setting the library checks, and the reference is given the
            // same mode.
            const Setting setting = mode == 1 ? Setting::Name : mode == 2 ? Setting::Ip : Setting::AlarmName;
            FUZZ_CHECK(DialogMessage(CheckValues(setting, { field })) == ReferenceNewValue(mode, field));
        }
    }

    // Padding with empty fields lets the login and mail checks index fields up to
    // MailSettings::FieldCount. Any fields beyond that count are not used below.
    while (fields.size() < MailSettings::FieldCount)
        fields.append(QString());
    // The first four fields are the current user, current password, new user and new password, in
    // that order on both sides.
    FUZZ_CHECK(DialogMessage(CheckValues(Setting::Login, fields.mid(0, 4)))
        == ReferenceCredentials(fields[0], fields[1], fields[2], fields[3]));

    MailSettingsTexts mail;
    // The wire order of the fields in the text. The reference reads the struct by name, so this
    // order changes only which line feeds feed which field.
    QString *const wire[] = { &mail.ServerAddress, &mail.Account, &mail.Domain, &mail.Password, &mail.SenderAddress,
        &mail.ReceiverAddress, &mail.GatewayAddress, &mail.Mask, &mail.SendYes, &mail.Authentication,
        &mail.NameToView };
    for (int i = 0; i < MailSettings::FieldCount; ++i)
        *wire[i] = fields.at(i);
    FUZZ_CHECK(DialogMessage(CheckMailTexts(mail)) == ReferenceMail(mail));
    return 0;
}
