#include "Settings.h"

#include "core/DottedAddress.h"
#include "core/PlainText.h"

#include <QCoreApplication>
#include <algorithm>

// The three sets quote themselves in their message, so their order is part of the text.
const QString NameForbiddenChars = QStringLiteral("|?*#%@<>[].,;:");
const QString LoginForbiddenChars = QStringLiteral("|?*%#@<>[] .,;:");
const QString MailForbiddenChars = QStringLiteral("|?*%#<>[] ,;:\\/()\u00a3$");

namespace {

const char MaxAccount[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza massima Account=");
const char MaxDomain[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza massima Dominio=");
const char MaxAddress[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza massima indirizzo=");
const char MinUserName[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza minima UserName=");
const char MaxUserName[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza massima UserName=");
const char MinPassword[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza minima Password=");
const char MaxPassword[] = QT_TRANSLATE_NOOP("Settings", "Nome non valido: lunghezza massima Password=");

// The name, the address and the alarm name are limited by their box alone; the credentials have a
// minimum too, and the same texts serve the present and the new value.
const FieldRow Fields[] = {
    { ValueField::DeviceName, ValueRule::Text, 20, 0, 0, nullptr, nullptr, &NameForbiddenChars, false,
        QT_TRANSLATE_NOOP("Settings", "NOME"), nullptr, nullptr },
    { ValueField::IpAddress, ValueRule::Address, 15, 0, 0, nullptr, nullptr, nullptr, false,
        QT_TRANSLATE_NOOP("Settings", "INDIRIZZO"), nullptr, nullptr },
    { ValueField::AlarmName, ValueRule::Text, 40, 0, 0, nullptr, nullptr, &NameForbiddenChars, false,
        QT_TRANSLATE_NOOP("Settings", "NOME"), nullptr, nullptr },
    { ValueField::OldUserName, ValueRule::Text, 18, 5, 18, MinUserName, MaxUserName, &LoginForbiddenChars, true,
        QT_TRANSLATE_NOOP("Settings", "UserName attuale"), QT_TRANSLATE_NOOP("Settings", "Inserire UserName attuale"),
        nullptr },
    { ValueField::OldPassword, ValueRule::Text, 18, 5, 18, MinPassword, MaxPassword, &LoginForbiddenChars, true,
        QT_TRANSLATE_NOOP("Settings", "Password attuale"), QT_TRANSLATE_NOOP("Settings", "Inserire Password attuale"),
        nullptr },
    { ValueField::NewUserName, ValueRule::Text, 18, 5, 18, MinUserName, MaxUserName, &LoginForbiddenChars, true,
        QT_TRANSLATE_NOOP("Settings", "Nuovo UserName"), QT_TRANSLATE_NOOP("Settings", "Inserire nuovo UserName"),
        nullptr },
    { ValueField::NewPassword, ValueRule::Text, 18, 5, 18, MinPassword, MaxPassword, &LoginForbiddenChars, true,
        QT_TRANSLATE_NOOP("Settings", "Nuova Password"), QT_TRANSLATE_NOOP("Settings", "Inserire nuova Password"),
        nullptr },
    // An address box takes one character more than an address has: a value from a device is
    // shown whole, and the rule, not the box, refuses it.
    { ValueField::MailServer, ValueRule::Address, 16, 0, 0, nullptr, nullptr, nullptr, false, "ServerAddress",
        QT_TRANSLATE_NOOP("Settings", "Indirizzo del Server SMTP"), "ServerAddress" },
    { ValueField::MailAccount, ValueRule::Text, 40, 0, 40, nullptr, MaxAccount, &MailForbiddenChars, false, "Account",
        QT_TRANSLATE_NOOP("Settings", "Account"), "Account" },
    { ValueField::MailDomain, ValueRule::Text, 40, 0, 40, nullptr, MaxDomain, &MailForbiddenChars, false, "Domain",
        QT_TRANSLATE_NOOP("Settings", "Dominio"), "Domain" },
    { ValueField::MailPassword, ValueRule::Text, 18, 0, 18, nullptr, MaxPassword, &MailForbiddenChars, true, "Password",
        QT_TRANSLATE_NOOP("Settings", "Password"), "Password" },
    { ValueField::MailGateway, ValueRule::Address, 16, 0, 0, nullptr, nullptr, nullptr, false, "GatewayAddress",
        QT_TRANSLATE_NOOP("Settings", "Gateway"), "GatewayAddress" },
    { ValueField::MailMask, ValueRule::Address, 16, 0, 0, nullptr, nullptr, nullptr, false, "Mask",
        QT_TRANSLATE_NOOP("Settings", "Mask"), "Mask" },
    { ValueField::MailSender, ValueRule::Text, 50, 0, 50, nullptr, MaxAddress, &MailForbiddenChars, false,
        "SenderAddress", QT_TRANSLATE_NOOP("Settings", "Indirizzo Mail mittente"), "SenderAddress" },
    { ValueField::MailReceiver, ValueRule::Text, 50, 0, 50, nullptr, MaxAddress, &MailForbiddenChars, false,
        "ReceiverAddress", QT_TRANSLATE_NOOP("Settings", "Indirizzo Mail destinatario"), "ReceiverAddress" },
    { ValueField::MailNameToView, ValueRule::Text, 40, 0, 40, nullptr, MaxAddress, &MailForbiddenChars, false,
        "nametoview", QT_TRANSLATE_NOOP("Settings", "Nome da visualizzare in ricezione"), "nametoview" },
};

const SettingRow Rows[] = {
    { Setting::Name, "NMCNG%", "NMOK%", "NMNK%", nullptr, nullptr, { ValueField::DeviceName }, CurrentValue::Name,
        Preparation::TrimAndCut, 20, false, nullptr, false, true, false, true,
        QT_TRANSLATE_NOOP("Settings", "Modifica nome di MAC: "), QT_TRANSLATE_NOOP("Settings", "Nome attuale"),
        QT_TRANSLATE_NOOP("Settings", "Nuovo Nome"), "set-name",
        QT_TRANSLATE_NOOP("Settings", "cambia il nome di un dispositivo"), "name",
        QT_TRANSLATE_NOOP("Settings", "nome") },
    { Setting::Ip, "IPCNG%", "IPOK%", "IPNK%", nullptr, nullptr, { ValueField::IpAddress }, CurrentValue::IpAddress,
        Preparation::TrimAndNormalize, 0, false, nullptr, false, true, true, true,
        QT_TRANSLATE_NOOP("Settings", "Modifica IP di MAC: "), QT_TRANSLATE_NOOP("Settings", "IP attuale"),
        QT_TRANSLATE_NOOP("Settings", "Nuovo IP"), "set-ip",
        QT_TRANSLATE_NOOP("Settings", "cambia l'indirizzo IP di un dispositivo"), "ip",
        QT_TRANSLATE_NOOP("Settings", "indirizzo IP") },
    { Setting::Login, "LGCNG%", "LGOK%", "LGNK%", nullptr, nullptr,
        { ValueField::OldUserName, ValueField::OldPassword, ValueField::NewUserName, ValueField::NewPassword },
        CurrentValue::None, Preparation::AsTyped, 0, false, nullptr, true, false, false, false,
        QT_TRANSLATE_NOOP("Settings", "Modifica dei parametri di accesso di MAC: "), nullptr, nullptr, "set-login",
        QT_TRANSLATE_NOOP("Settings", "cambia UserName e Password di accesso di un dispositivo"), nullptr,
        QT_TRANSLATE_NOOP("Settings", "credenziali di accesso") },
    { Setting::AlarmName, "IOCNG%", "IOOK%", "IONK%", "?WIONM", "IONM%", { ValueField::AlarmName }, CurrentValue::None,
        Preparation::TrimAndCut, 40, true, nullptr, false, true, false, true,
        QT_TRANSLATE_NOOP("Settings", "Modifica Nome IO di MAC: "), QT_TRANSLATE_NOOP("Settings", "Nome attuale"),
        QT_TRANSLATE_NOOP("Settings", "Nuovo Nome"), "set-alarm-name",
        QT_TRANSLATE_NOOP("Settings", "cambia il nome allarme di un dispositivo (solo famiglia 2)"), "alarm_name",
        QT_TRANSLATE_NOOP("Settings", "nome allarme") },
    // Checked in the mail dialog's order, which is neither the wire's nor the layout's.
    { Setting::Mail, "SMTCG%", "SMOK%", "SMNK%", "?WSMTP", "SMTP%",
        { ValueField::MailServer, ValueField::MailAccount, ValueField::MailDomain, ValueField::MailPassword,
            ValueField::MailGateway, ValueField::MailMask, ValueField::MailSender, ValueField::MailReceiver,
            ValueField::MailNameToView },
        CurrentValue::None, Preparation::AsTyped, 0, false,
        QT_TRANSLATE_NOOP("Settings", "Invio MAIL attivabile solo per il modello con soglia"), true, true, true, true,
        QT_TRANSLATE_NOOP("Settings", "Parametri SMTP di MAC: "), nullptr, nullptr, "mail set",
        QT_TRANSLATE_NOOP("Settings", "invia le impostazioni e-mail (SMTP) a un dispositivo"), nullptr,
        QT_TRANSLATE_NOOP("Settings", "impostazioni e-mail") },
};

QString Translated(const char *text)
{
    return text ? QCoreApplication::translate("Settings", text) : QString();
}

} // namespace

namespace Settings {

const SettingRow &Row(Setting setting)
{
    return *std::find_if(std::begin(Rows), std::end(Rows), [&](const SettingRow &row) { return row.Id == setting; });
}

const FieldRow &Field(ValueField field)
{
    return *std::find_if(std::begin(Fields), std::end(Fields), [&](const FieldRow &row) { return row.Field == field; });
}

const QList<Setting> &All()
{
    static const QList<Setting> all = [] {
        QList<Setting> settings;
        for (const SettingRow &row : Rows)
            settings.append(row.Id);
        return settings;
    }();
    return all;
}

std::optional<std::pair<Setting, bool>> ByAnswer(QStringView keyword)
{
    for (const SettingRow &row : Rows) {
        if (keyword == QLatin1String(row.AcceptedReply))
            return std::make_pair(row.Id, true);
        if (keyword == QLatin1String(row.RefusedReply))
            return std::make_pair(row.Id, false);
    }
    return std::nullopt;
}

std::optional<Setting> ByChangeKeyword(QStringView keyword)
{
    for (const SettingRow &row : Rows) {
        if (keyword == QLatin1String(row.ChangeKeyword))
            return row.Id;
    }
    return std::nullopt;
}

std::optional<Setting> ByPlanColumn(const QString &column)
{
    for (const SettingRow &row : Rows) {
        if (row.PlanColumn && column == QLatin1String(row.PlanColumn))
            return row.Id;
    }
    return std::nullopt;
}

std::optional<Setting> ByCommand(const QString &command)
{
    for (const SettingRow &row : Rows) {
        if (command == QLatin1String(row.Command))
            return row.Id;
    }
    return std::nullopt;
}

QList<Setting> PlanSettings()
{
    QList<Setting> settings;
    for (const SettingRow &row : Rows) {
        if (row.PlanColumn)
            settings.append(row.Id);
    }
    // A change of address may leave the device out of reach for a moment: it goes last.
    std::stable_partition(
        settings.begin(), settings.end(), [](Setting s) { return Row(s).Current != CurrentValue::IpAddress; });
    return settings;
}

QString DialogCaption(Setting setting)
{
    return Translated(Row(setting).DialogCaption);
}

QString CurrentLabel(Setting setting)
{
    return Translated(Row(setting).CurrentLabel);
}

QString NewLabel(Setting setting)
{
    return Translated(Row(setting).NewLabel);
}

QString Label(ValueField field)
{
    const FieldRow &row = Field(field);
    // A mail key is a key: the same in every language.
    return row.MailKey ? QString::fromLatin1(row.Label) : Translated(row.Label);
}

QString DialogLabel(ValueField field)
{
    return Translated(Field(field).DialogLabel);
}

QString DoneText(Setting setting)
{
    return Row(setting).NoticeAsksToWait ? QCoreApplication::translate(
               "Settings", "Variazione eseguita: attendere qualche secondo ed eseguire un refresh")
                                         : QCoreApplication::translate("Settings", "Variazione eseguita");
}

QString NotOfferedText()
{
    return QCoreApplication::translate("Settings", "Opzione non prevista");
}

bool OfferedTo(Setting setting, int family)
{
    return !Row(setting).Family2Only || family == 2;
}

QString QuestionBeforeReading(Setting setting, int family)
{
    return family == 2 ? Translated(Row(setting).Family2Question) : QString();
}

QString FailedText()
{
    return QCoreApplication::translate("Settings", "Variazione fallita");
}

QString PlanColumn(Setting setting)
{
    return QString::fromLatin1(Row(setting).PlanColumn);
}

QString Noun(Setting setting)
{
    return Translated(Row(setting).Noun);
}

QString Command(Setting setting)
{
    return QString::fromLatin1(Row(setting).Command);
}

QString Prepared(Setting setting, const QString &typed)
{
    const SettingRow &row = Row(setting);
    switch (row.Prepare) {
    case Preparation::AsTyped:
        return typed;
    case Preparation::TrimAndCut:
        return TrimSpaces(typed).left(row.CutTo);
    case Preparation::TrimAndNormalize:
        return NormalizeDotted(TrimSpaces(typed), 4);
    }
    return typed;
}

QString CommandSummary(Setting setting)
{
    return Translated(Row(setting).CommandSummary);
}

QString ForbiddenForPeople(ValueField field)
{
    const QString *set = Settings::Field(field).Forbidden;
    if (!set)
        return QString();
    QStringList characters;
    for (const QChar c : *set) {
        if (c != QLatin1Char(' '))
            characters.append(c);
    }
    return characters.join(QLatin1Char(' '));
}

} // namespace Settings
