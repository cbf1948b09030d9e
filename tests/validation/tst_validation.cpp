/*
 * Pins the validation rules and the exact Italian texts the operator sees, using table-driven
 * QtTest slots. Each _data slot fills rows that its test slot fetches and passes to
 * IsDottedAddress, ContainsForbiddenChar, the message builders, CheckValues or CheckMailTexts.
 * Results from CheckValues and CheckMailTexts go through DialogMessage and are compared with a
 * fully written text, where an empty QString means no problem. Many rows set two faults at once to
 * fix the order of the checks: across values the earlier box wins, and within a value length is
 * checked before forbidden characters, which are checked before the code page. secretsNeverShown
 * checks that a refused character in a secret box is named only by its position.
 */
#include "core/MailSettings.h"
#include "validation/Validation.h"

#include <QTest>

// Registers MailSettingsTexts so it can serve as a QTest data column in checkMailSettings_data.
Q_DECLARE_METATYPE(MailSettingsTexts)

// The texts the operator sees, written out in full so that any change to a message shows here.
namespace {
// The name set holds 14 characters, including '.' and '@'.
const QString NameSet = QStringLiteral("|?*#%@<>[].,;:");
// The login set adds the space, giving 15 characters.
const QString LoginSet = QStringLiteral("|?*%#@<>[] .,;:");
const QString MailSet = QStringLiteral("|?*%#<>[] ,;:\\/()\u00a3$");

// Each message quotes its set verbatim and in the set's own order, so reordering a set changes the
// text.
const QString NameCharsMessage = QStringLiteral("Nome non valido: i caratteri |?*#%@<>[].,;: non sono consentiti");
const QString LoginCharsMessage = QStringLiteral("Nome non valido: i caratteri |?*%#@<>[] .,;: non sono consentiti");
const QString MailCharsMessage
    = QStringLiteral("Nome non valido: i caratteri |?*%#<>[] ,;:\\/()\u00a3$ non sono consentiti");
// The address help uses \r\n line ends.
const QString AddressText = QStringLiteral("Il formato \u00e8: X.Y.Z.W\r\n"
                                           "con X,Y,Z,W numeri con valore da 0 a 255\r\n"
                                           "(indirizzo 0.0.0.0 e 255.255.255.255 non consentiti)");
// The limits are written with no space before "caratteri", exactly as the operator sees them.
const QString MinUserName5 = QStringLiteral("Nome non valido: lunghezza minima UserName=5caratteri");
const QString MaxUserName18 = QStringLiteral("Nome non valido: lunghezza massima UserName=18caratteri");
const QString MinPassword5 = QStringLiteral("Nome non valido: lunghezza minima Password=5caratteri");
const QString MaxPassword18 = QStringLiteral("Nome non valido: lunghezza massima Password=18caratteri");
const QString MaxAccount40 = QStringLiteral("Nome non valido: lunghezza massima Account=40caratteri");
const QString MaxDomain40 = QStringLiteral("Nome non valido: lunghezza massima Dominio=40caratteri");
const QString MaxAddress50 = QStringLiteral("Nome non valido: lunghezza massima indirizzo=50caratteri");
const QString MaxAddress40 = QStringLiteral("Nome non valido: lunghezza massima indirizzo=40caratteri");
// The refusal shows the character itself and its code point as U+ followed by at least four hex
// digits.
const QString RefusedL
    = QStringLiteral("Nome non valido: il carattere \"\u0141\" (U+0141) non pu\u00f2 essere inviato al dispositivo");
const QString RefusedEmoji = QStringLiteral(
    "Nome non valido: il carattere \"\U0001F600\" (U+1F600) non pu\u00f2 essere inviato al dispositivo");
// A character outside the BMP, so it takes two UTF-16 units in a QString.
const QString Emoji = QStringLiteral("\U0001F600");

// A secret's character is named by its box and its place, never shown.
QString RefusedSecret(int position, const char *box)
{
    return QStringLiteral("Nome non valido: il carattere in posizione %1 di %2 non pu\u00f2 essere inviato al "
                          "dispositivo")
        .arg(position)
        .arg(QLatin1String(box));
}

QString Repeat(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

// A baseline that passes every rule; each mail row changes only the fields it tests.
MailSettingsTexts ValidMail()
{
    MailSettingsTexts t;
    t.ServerAddress = QStringLiteral("192.168.1.20");
    t.Account = QStringLiteral("allarmi");
    t.Domain = QStringLiteral("impianto.it");
    t.Password = QStringLiteral("segreta");
    t.SenderAddress = QStringLiteral("centrale@impianto.it");
    t.ReceiverAddress = QStringLiteral("tecnico@impianto.it");
    t.GatewayAddress = QStringLiteral("192.168.1.1");
    t.Mask = QStringLiteral("255.255.255.0");
    // These two flag fields are never validated, as the row "flags are not checked" confirms.
    t.SendYes = QStringLiteral("1");
    t.Authentication = QStringLiteral("0");
    t.NameToView = QStringLiteral("Impianto");
    return t;
}
} // namespace

class TstValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isDottedAddress_data();
    void isDottedAddress();
    void forbiddenSets();
    void containsForbiddenChar_data();
    void containsForbiddenChar();
    void messages();
    void checkNewValue_data();
    void checkNewValue();
    void checkCredentials_data();
    void checkCredentials();
    void checkMailSettings_data();
    void checkMailSettings();
    void secretsNeverShown_data();
    void secretsNeverShown();
};

void TstValidation::isDottedAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<bool>("expected");

    // Shortens each row to one call; fieldCount is 4 for addresses and 6 for MAC texts.
    const auto row = [](const char *name, const QString &text, int fields, bool expected) {
        QTest::newRow(name) << text << fields << expected;
    };
    row("plain address", QStringLiteral("192.168.1.10"), 4, true);
    row("field over 255", QStringLiteral("192.168.1.256"), 4, false);
    row("three fields", QStringLiteral("192.168.1"), 4, false);
    row("five fields", QStringLiteral("192.168.1.10.5"), 4, false);
    row("empty middle field", QStringLiteral("192..1.10"), 4, false);
    row("trailing dot", QStringLiteral("192.168.1.10."), 4, false);
    row("leading dot", QStringLiteral(".192.168.1.10"), 4, false);
    row("empty text", QString(), 4, false);
    row("only dots", QStringLiteral("..."), 4, false);
    // Any space, sign, letter or non-ASCII digit fails, so only the ASCII digits 0 to 9 and dots
    // make a valid text.
    row("leading space", QStringLiteral(" 192.168.1.10"), 4, false);
    row("trailing space", QStringLiteral("192.168.1.10 "), 4, false);
    row("space inside field", QStringLiteral("192.168. 1.10"), 4, false);
    row("plus sign", QStringLiteral("+192.168.1.10"), 4, false);
    row("minus sign", QStringLiteral("192.168.-1.10"), 4, false);
    row("letter", QStringLiteral("192.168.1.1a"), 4, false);
    row("host name", QStringLiteral("mail.example.it"), 4, false);
    row("arabic-indic digit", QStringLiteral("192.168.1.\u0661"), 4, false);
    // The all-zero and all-255 refusals go by value, so leading zeros do not get round them.
    row("all zero", QStringLiteral("0.0.0.0"), 4, false);
    row("all zero with leading zeros", QStringLiteral("000.0.00.0"), 4, false);
    row("all 255", QStringLiteral("255.255.255.255"), 4, false);
    row("all 255 with leading zeros", QStringLiteral("0255.255.00255.255"), 4, false);
    // Only the uniform all-0 and all-255 texts are refused; a mix of 0 and 255 passes.
    row("zero then 255", QStringLiteral("0.0.0.255"), 4, true);
    row("255 then zero", QStringLiteral("255.0.0.0"), 4, true);
    row("mask", QStringLiteral("255.255.255.0"), 4, true);
    row("one", QStringLiteral("0.0.0.1"), 4, true);
    row("leading zeros", QStringLiteral("010.001.002.003"), 4, true);
    row("mixed leading zeros", QStringLiteral("01.002.3.4"), 4, true);
    // A field is judged by its value, not its length: 100 zeros and then 7 is 7, while 100 nines
    // or "1000" exceed 255.
    row("long zero run before value", QStringLiteral("192.168.1.") + Repeat('0', 100) + QStringLiteral("7"), 4, true);
    row("hundred digits", QStringLiteral("192.168.1.") + Repeat('9', 100), 4, false);
    row("four digits", QStringLiteral("192.168.1.1000"), 4, false);
    // 4294967297 is 2^32 + 1, which a 32-bit wraparound would read as 1; it must still be refused.
    row("digits past 32 bits", QStringLiteral("4294967297.1.1.1"), 4, false);
    row("MAC", QStringLiteral("10.20.30.40.50.60"), 6, true);
    row("MAC all zero", QStringLiteral("0.0.0.0.0.0"), 6, false);
    row("MAC all 255", QStringLiteral("255.255.255.255.255.255"), 6, false);
    row("MAC short", QStringLiteral("10.20.30.40.50"), 6, false);
    row("address as MAC", QStringLiteral("192.168.1.10"), 6, false);
    // A field count of zero or less never matches.
    row("zero field count", QStringLiteral("1"), 0, false);
    row("negative field count", QStringLiteral("1.2.3.4"), -4, false);
}

void TstValidation::isDottedAddress()
{
    QFETCH(QString, text);
    QFETCH(int, fieldCount);
    QFETCH(bool, expected);
    QCOMPARE(IsDottedAddress(text, fieldCount), expected);
}

void TstValidation::forbiddenSets()
{
    // Compares each real set with its expected copy, and also its size, so that an added or
    // dropped character fails here.
    QCOMPARE(NameForbiddenChars, NameSet);
    QCOMPARE(NameForbiddenChars.size(), 14);
    QCOMPARE(LoginForbiddenChars, LoginSet);
    QCOMPARE(LoginForbiddenChars.size(), 15);
    QCOMPARE(MailForbiddenChars, MailSet);
    QCOMPARE(MailForbiddenChars.size(), 19);
    // The pound sign must be the single UTF-16 unit U+00A3 in the set.
    QVERIFY(MailForbiddenChars.contains(QChar(0x00a3)));
}

void TstValidation::containsForbiddenChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("expected");

    QTest::newRow("name: word space digit") << QStringLiteral("Ingresso 2") << NameSet << false;
    QTest::newRow("name: full stop") << QStringLiteral("Ingresso.2") << NameSet << true;
    QTest::newRow("name: empty") << QString() << NameSet << false;
    QTest::newRow("name: accented letters") << QStringLiteral("Caff\u00e8 Citt\u00e0") << NameSet << false;
    QTest::newRow("name: at sign") << QStringLiteral("a@b") << NameSet << true;
    // The slash is forbidden only in the mail set, so names may contain it.
    QTest::newRow("name: slash allowed") << QStringLiteral("Piano 1/A") << NameSet << false;
    QTest::newRow("name: bracket") << QStringLiteral("zona[1]") << NameSet << true;
    QTest::newRow("login: five letters") << QStringLiteral("admin") << LoginSet << false;
    QTest::newRow("login: two words") << QStringLiteral("mario rossi") << LoginSet << true;
    QTest::newRow("login: underscore and digits") << QStringLiteral("utente_01") << LoginSet << false;
    QTest::newRow("login: colon") << QStringLiteral("ad:min") << LoginSet << true;
    QTest::newRow("mail: address") << QStringLiteral("centrale.allarmi@impianto.it") << MailSet << false;
    QTest::newRow("mail: solidus") << QStringLiteral("centrale/allarmi@impianto.it") << MailSet << true;
    QTest::newRow("mail: space") << QStringLiteral("centrale allarmi@impianto.it") << MailSet << true;
    QTest::newRow("mail: backslash") << QStringLiteral("dominio\\utente") << MailSet << true;
    QTest::newRow("mail: pound sign") << QStringLiteral("costo\u00a3") << MailSet << true;
    QTest::newRow("mail: dollar") << QStringLiteral("a$b") << MailSet << true;
    QTest::newRow("mail: percent") << QStringLiteral("100%") << MailSet << true;
    // The match is exact per character, with no case folding.
    QTest::newRow("case is not folded") << QStringLiteral("ABC") << QStringLiteral("abc") << false;
}

void TstValidation::containsForbiddenChar()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(bool, expected);
    QCOMPARE(ContainsForbiddenChar(text, set), expected);
}

void TstValidation::messages()
{
    QCOMPARE(ForbiddenCharsMessage(NameForbiddenChars), NameCharsMessage);
    QCOMPARE(ForbiddenCharsMessage(LoginForbiddenChars), LoginCharsMessage);
    QCOMPARE(ForbiddenCharsMessage(MailForbiddenChars), MailCharsMessage);
    QCOMPARE(AddressMessage(), AddressText);
    QCOMPARE(UnencodableCharMessage(0x141), RefusedL);
    QCOMPARE(UnencodableCharMessage(0x1F600), RefusedEmoji);
    // U+0080 is the first code point above ASCII, and U+10FFFF the last code point, printed with
    // six hex digits.
    QCOMPARE(UnencodableCharMessage(0x80),
        QStringLiteral("Nome non valido: il carattere \"\u0080\" (U+0080) non pu\u00f2 essere inviato al dispositivo"));
    QCOMPARE(UnencodableCharMessage(0x10FFFF),
        QStringLiteral(
            "Nome non valido: il carattere \"\U0010FFFF\" (U+10FFFF) non pu\u00f2 essere inviato al dispositivo"));
}

void TstValidation::checkNewValue_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("name passes") << int(Setting::Name) << QStringLiteral("Ingresso 2") << QString();
    // An empty name passes, while an empty address below fails with the address help.
    QTest::newRow("empty name passes") << int(Setting::Name) << QString() << QString();
    QTest::newRow("name with full stop") << int(Setting::Name) << QStringLiteral("Ingresso.2") << NameCharsMessage;
    QTest::newRow("address passes") << int(Setting::Ip) << QStringLiteral("010.001.002.003") << QString();
    QTest::newRow("address with space") << int(Setting::Ip) << QStringLiteral("192.168.1.10 ") << AddressText;
    QTest::newRow("empty address") << int(Setting::Ip) << QString() << AddressText;
    QTest::newRow("broadcast address") << int(Setting::Ip) << QStringLiteral("255.255.255.255") << AddressText;
    QTest::newRow("alarm name passes") << int(Setting::AlarmName) << QStringLiteral("Porta garage") << QString();
    QTest::newRow("alarm name with hash") << int(Setting::AlarmName) << QStringLiteral("Porta#1") << NameCharsMessage;
    // Characters beyond Latin-1, such as ’ and €, pass, as does U+0081, so the accepted code page
    // is neither plain ASCII nor Latin-1.
    QTest::newRow("name in the code page passes")
        << int(Setting::Name) << QStringLiteral("Sala d\u2019attesa \u20ac \u00e8\u0081") << QString();
    QTest::newRow("name with a Polish L")
        << int(Setting::Name) << QStringLiteral("Sala \u0141\u00f3d\u017a") << RefusedL;
    QTest::newRow("alarm name with an emoji")
        << int(Setting::AlarmName) << (QStringLiteral("Porta ") + Emoji) << RefusedEmoji;
    // The '.' follows the refused letter, yet the forbidden-character message wins: the whole
    // value is checked against the set before the code page.
    QTest::newRow("forbidden character before code page")
        << int(Setting::Name) << QStringLiteral("\u0141.2") << NameCharsMessage;
    // For an address field, the address shape check answers, not the code page message.
    QTest::newRow("address rule refuses any letter")
        << int(Setting::Ip) << QStringLiteral("192.168.1.\u0141") << AddressText;
}

void TstValidation::checkNewValue()
{
    QFETCH(int, setting);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The setting travels as an int and is cast back; CheckValues takes the setting and its
    // values, and DialogMessage gives an empty text when there is no problem.
    QCOMPARE(DialogMessage(CheckValues(Setting(setting), { text })), expected);
}

void TstValidation::checkCredentials_data()
{
    QTest::addColumn<QString>("oldUser");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newUser");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("expected");

    // "abcd" (4), 18 and 19 characters sit around the inclusive limits 5 to 18 for both user name
    // and password.
    const QString ok = QStringLiteral("admin");
    const QString four = QStringLiteral("abcd");
    const QString eighteen = Repeat('a', 18);
    const QString nineteen = Repeat('a', 19);
    const QString spaced = QStringLiteral("mario rossi");

    QTest::newRow("all pass") << ok << ok << ok << ok << QString();
    QTest::newRow("limits 5 and 18 pass") << ok << eighteen << eighteen << ok << QString();
    QTest::newRow("old user short") << four << ok << ok << ok << MinUserName5;
    QTest::newRow("old user long") << nineteen << ok << ok << ok << MaxUserName18;
    // Passwords and user names share the login set, so a space or '%' is refused in either.
    QTest::newRow("old user space") << spaced << ok << ok << ok << LoginCharsMessage;
    QTest::newRow("old password short") << ok << four << ok << ok << MinPassword5;
    QTest::newRow("old password long") << ok << nineteen << ok << ok << MaxPassword18;
    QTest::newRow("old password char") << ok << QStringLiteral("pa%ss") << ok << ok << LoginCharsMessage;
    QTest::newRow("new user short") << ok << ok << four << ok << MinUserName5;
    QTest::newRow("new user long") << ok << ok << nineteen << ok << MaxUserName18;
    QTest::newRow("new password short") << ok << ok << ok << four << MinPassword5;
    QTest::newRow("new password long") << ok << ok << ok << nineteen << MaxPassword18;
    QTest::newRow("new password char") << ok << ok << ok << QStringLiteral("pass.word") << LoginCharsMessage;
    // Minimum before maximum before characters, and the first box before the later ones.
    QTest::newRow("short with bad char: length first") << QStringLiteral("a b") << ok << ok << ok << MinUserName5;
    QTest::newRow("long with bad char: length first")
        << (nineteen + QLatin1Char(' ')) << ok << ok << ok << MaxUserName18;
    // Both the old password (second box) and the new user (third box) are too short; the earlier
    // box gives the message.
    QTest::newRow("old password before new user") << ok << four << four << ok << MinPassword5;
    QTest::newRow("new user before new password") << ok << ok << spaced << four << LoginCharsMessage;
    QTest::newRow("code page letters pass")
        << QStringLiteral("Citt\u00e0") << QStringLiteral("\u20acuro1") << QStringLiteral("Jos\u00e9_1")
        << QStringLiteral("chiave\u2019x") << QString();
    // User names, not only passwords, are treated as secret: the refusal names the box and the
    // position, never the character.
    QTest::newRow("old user Polish L") << QStringLiteral("\u0141ukasz") << ok << ok << ok
                                       << RefusedSecret(1, "UserName attuale");
    // The emoji after "pass" is reported at position 5.
    QTest::newRow("old password emoji") << ok << (QStringLiteral("pass") + Emoji) << ok << ok
                                        << RefusedSecret(5, "Password attuale");
    QTest::newRow("new user Polish L") << ok << ok << QStringLiteral("Mi\u0141osz") << ok
                                       << RefusedSecret(3, "Nuovo UserName");
    QTest::newRow("new password emoji") << ok << ok << ok << (QStringLiteral("pass") + Emoji)
                                        << RefusedSecret(5, "Nuova Password");
    // Within a value the code page comes last; across values the first box still wins.
    QTest::newRow("short Polish L: length first") << QStringLiteral("\u0141uka") << ok << ok << ok << MinUserName5;
    QTest::newRow("Polish L and space: forbidden character first")
        << QStringLiteral("\u0141u ka") << ok << ok << ok << LoginCharsMessage;
    QTest::newRow("old password emoji before new user short")
        << ok << (QStringLiteral("pass") + Emoji) << four << ok << RefusedSecret(5, "Password attuale");
}

void TstValidation::checkCredentials()
{
    QFETCH(QString, oldUser);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newUser);
    QFETCH(QString, newPassword);
    QFETCH(QString, expected);
    QCOMPARE(DialogMessage(CheckValues(Setting::Login, { oldUser, oldPassword, newUser, newPassword })), expected);
}

void TstValidation::checkMailSettings_data()
{
    QTest::addColumn<MailSettingsTexts>("texts");
    QTest::addColumn<QString>("expected");

    // Copies ValidMail and applies the given change, so each row differs only in the fields it
    // names.
    const auto with = [](auto change) {
        MailSettingsTexts t = ValidMail();
        change(t);
        return t;
    };
    const QString bad = QStringLiteral("a b");

    QTest::newRow("valid") << ValidMail() << QString();
    // Only the free-text fields are cleared; the address fields keep their valid values, since an
    // empty address fails.
    QTest::newRow("empty texts pass") << with([](MailSettingsTexts &t) {
        t.Account.clear();
        t.Domain.clear();
        t.Password.clear();
        t.SenderAddress.clear();
        t.ReceiverAddress.clear();
        t.NameToView.clear();
    }) << QString();
    // The upper limits are inclusive: account, domain and display name 40, password 18, sender and
    // receiver 50.
    QTest::newRow("limits pass") << with([](MailSettingsTexts &t) {
        t.Account = Repeat('a', 40);
        t.Domain = Repeat('d', 40);
        t.Password = Repeat('p', 18);
        t.SenderAddress = Repeat('s', 50);
        t.ReceiverAddress = Repeat('r', 50);
        t.NameToView = Repeat('n', 40);
    }) << QString();

    // A host name is refused, because the server must be a dotted address.
    QTest::newRow("server") << with([](MailSettingsTexts &t) { t.ServerAddress = QStringLiteral("smtp.it"); })
                            << AddressText;
    QTest::newRow("account long") << with([](MailSettingsTexts &t) { t.Account = Repeat('a', 41); }) << MaxAccount40;
    QTest::newRow("account char") << with([&](MailSettingsTexts &t) { t.Account = bad; }) << MailCharsMessage;
    QTest::newRow("domain long") << with([](MailSettingsTexts &t) { t.Domain = Repeat('d', 41); }) << MaxDomain40;
    QTest::newRow("domain char") << with([](MailSettingsTexts &t) { t.Domain = QStringLiteral("a/b"); })
                                 << MailCharsMessage;
    // The mail password reuses the login password's maximum and its message.
    QTest::newRow("password long") << with([](MailSettingsTexts &t) { t.Password = Repeat('p', 19); }) << MaxPassword18;
    // '$' is only in the mail set, so the mail password is checked against the mail set, not the
    // login set.
    QTest::newRow("password char") << with([](MailSettingsTexts &t) { t.Password = QStringLiteral("pa$$"); })
                                   << MailCharsMessage;
    QTest::newRow("gateway") << with([](MailSettingsTexts &t) { t.GatewayAddress = QStringLiteral("0.0.0.0"); })
                             << AddressText;
    QTest::newRow("mask") << with([](MailSettingsTexts &t) { t.Mask = QStringLiteral("255.255.255.255"); })
                          << AddressText;
    QTest::newRow("sender long") << with([](MailSettingsTexts &t) { t.SenderAddress = Repeat('s', 51); })
                                 << MaxAddress50;
    QTest::newRow("sender char") << with([&](MailSettingsTexts &t) { t.SenderAddress = bad; }) << MailCharsMessage;
    QTest::newRow("receiver long") << with([](MailSettingsTexts &t) { t.ReceiverAddress = Repeat('r', 51); })
                                   << MaxAddress50;
    QTest::newRow("receiver char") << with([](MailSettingsTexts &t) { t.ReceiverAddress = QStringLiteral("a(b)"); })
                                   << MailCharsMessage;
    // An overlong display name gets the 40-character address message.
    QTest::newRow("display name long") << with([](MailSettingsTexts &t) { t.NameToView = Repeat('n', 41); })
                                       << MaxAddress40;
    QTest::newRow("display name char") << with([&](MailSettingsTexts &t) { t.NameToView = bad; }) << MailCharsMessage;
    QTest::newRow("flags are not checked") << with([](MailSettingsTexts &t) {
        t.SendYes = QStringLiteral("x,y");
        t.Authentication = QStringLiteral("%");
    }) << QString();

    // The order: server, account, domain, password, gateway, mask, sender, receiver, display name.
    QTest::newRow("server before account") << with([&](MailSettingsTexts &t) {
        t.ServerAddress.clear();
        t.Account = bad;
    }) << AddressText;
    QTest::newRow("account before domain") << with([&](MailSettingsTexts &t) {
        t.Account = Repeat('a', 41);
        t.Domain = bad;
    }) << MaxAccount40;
    QTest::newRow("password before gateway") << with([](MailSettingsTexts &t) {
        t.Password = Repeat('p', 19);
        t.GatewayAddress.clear();
    }) << MaxPassword18;
    QTest::newRow("mask before sender") << with([](MailSettingsTexts &t) {
        t.Mask.clear();
        t.SenderAddress = Repeat('s', 51);
    }) << AddressText;
    QTest::newRow("receiver before display name") << with([&](MailSettingsTexts &t) {
        t.ReceiverAddress = bad;
        t.NameToView = Repeat('n', 41);
    }) << MailCharsMessage;
    // 41 spaces break both the length and the set; the length message wins.
    QTest::newRow("length before characters")
        << with([](MailSettingsTexts &t) { t.Account = Repeat(' ', 41); }) << MaxAccount40;

    QTest::newRow("code page letters pass") << with([](MailSettingsTexts &t) {
        t.Account = QStringLiteral("jos\u00e9");
        t.Password = QStringLiteral("\u20acuro\u2019");
        t.NameToView = QStringLiteral("Caff\u00e8\u2022Bar");
    }) << QString();
    // Sets one field, chosen by pointer to member, on a fresh valid baseline.
    const auto refused
        = [&](const char *name, QString MailSettingsTexts::*field, const QString &text, const QString &message) {
              MailSettingsTexts t = ValidMail();
              t.*field = text;
              QTest::newRow(name) << t << message;
          };
    refused("account Polish L", &MailSettingsTexts::Account, QStringLiteral("\u0141ukasz"), RefusedL);
    refused("domain emoji", &MailSettingsTexts::Domain, Emoji + QStringLiteral(".it"), RefusedEmoji);
    // The mail password is a secret box too, named "Password" in the refusal.
    refused("password Polish L", &MailSettingsTexts::Password, QStringLiteral("\u0141"), RefusedSecret(1, "Password"));
    refused("sender emoji", &MailSettingsTexts::SenderAddress, QStringLiteral("a@b") + Emoji, RefusedEmoji);
    refused("receiver Polish L", &MailSettingsTexts::ReceiverAddress, QStringLiteral("\u0141@b.it"), RefusedL);
    refused("display name emoji", &MailSettingsTexts::NameToView, Emoji, RefusedEmoji);
    // The emoji adds two UTF-16 units, so the text is still within 40 and the code page message is
    // the one given.
    refused("display name of 38 and an emoji: within 40", &MailSettingsTexts::NameToView, Repeat('n', 38) + Emoji,
        RefusedEmoji);
    QTest::newRow("forbidden character before code page in a field")
        << with([](MailSettingsTexts &t) { t.Account = QStringLiteral("\u0141 k"); }) << MailCharsMessage;
    // The account's code page problem comes before the domain's forbidden character, because the
    // account is checked first.
    QTest::newRow("account code page before domain forbidden character") << with([&](MailSettingsTexts &t) {
        t.Account = QStringLiteral("\u0141");
        t.Domain = bad;
    }) << RefusedL;
    QTest::newRow("password code page before gateway") << with([](MailSettingsTexts &t) {
        t.Password = Emoji;
        t.GatewayAddress.clear();
    }) << RefusedSecret(1, "Password");
}

void TstValidation::checkMailSettings()
{
    QFETCH(MailSettingsTexts, texts);
    QFETCH(QString, expected);
    QCOMPARE(DialogMessage(CheckMailTexts(texts)), expected);
}

void TstValidation::secretsNeverShown_data()
{
    QTest::addColumn<int>("field"); // the credentials dialog's boxes 0..3, 4 the mail password
    QTest::addColumn<QString>("character");

    // These labels appear only in row names; the expected box texts are in secretsNeverShown.
    const char *const boxes[]
        = { "UserName attuale", "Password attuale", "Nuovo UserName", "Nuova Password", "mail Password" };
    // The lone surrogate is a high surrogate with no low one after it, so it cannot form a
    // character.
    const std::pair<const char *, QString> characters[] = { { "Polish L", QStringLiteral("\u0141") },
        { "emoji", Emoji }, { "lone surrogate", QString(QChar(0xD83D)) } };
    // Five boxes times three characters gives 15 rows.
    for (int field = 0; field < 5; ++field) {
        for (const auto &[name, character] : characters)
            QTest::addRow("%s, %s", boxes[field], name) << field << character;
    }
}

void TstValidation::secretsNeverShown()
{
    QFETCH(int, field);
    QFETCH(QString, character);

    // The character third, after two that pass, in a value that passes every other rule.
    const QString secret = QStringLiteral("ab") + character + QStringLiteral("cdef");
    std::optional<ValueProblem> problem;
    QString shown;
    // Boxes 0 to 3 go through the credentials check with the other three values valid; box 4 goes
    // through the mail check.
    if (field < 4) {
        // Each value is within 5 to 18 characters and uses no forbidden character, so only the
        // planted character can fail.
        QString values[4] = { QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("tecnico"),
            QStringLiteral("nuova-chiave") };
        values[field] = secret;
        problem = CheckValues(Setting::Login, { values[0], values[1], values[2], values[3] });
        shown = DialogMessage(problem);
    } else {
        MailSettingsTexts texts = ValidMail();
        texts.Password = secret;
        problem = CheckMailTexts(texts);
        shown = DialogMessage(problem);
    }
    // Maps the row's box number to the field the problem must report.
    const ValueField fields[] = { ValueField::OldUserName, ValueField::OldPassword, ValueField::NewUserName,
        ValueField::NewPassword, ValueField::MailPassword };
    // The fifth entry is the mail box's name, which differs from the "mail Password" row label.
    const char *const boxes[]
        = { "UserName attuale", "Password attuale", "Nuovo UserName", "Nuova Password", "Password" };
    QVERIFY(problem);
    // The field table must mark each of the five boxes as secret.
    QVERIFY(Settings::Field(problem->Field).Secret);
    QCOMPARE(problem->Field, fields[field]);
    // The position is 3 for all three characters, including the two-unit emoji and the lone
    // surrogate.
    QCOMPARE(problem->Position, 3);
    QCOMPARE(shown, RefusedSecret(3, boxes[field]));
    // The problem's own message has the position but no box; DialogMessage adds " di " and the box
    // name.
    QCOMPARE(problem->Message,
        QStringLiteral("Nome non valido: il carattere in posizione 3 non pu\u00f2 essere inviato al dispositivo"));
    // Neither text may reveal the character or its code point.
    for (const QString &message : { shown, problem->Message }) {
        QVERIFY(!message.contains(character));
        QVERIFY(!message.contains(QStringLiteral("U+")));
    }
}

QTEST_APPLESS_MAIN(TstValidation)
#include "tst_validation.moc"
