#include "Startup.h"

#include "Profile.h"
#include "core/DottedAddress.h"
#include "protocol/Protocol.h"
#include "validation/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfToEven(double number)
{
    const double below = std::floor(number);
    const double fraction = number - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

bool IsFlagOn(const QString &text)
{
    return NumberOfText(text) == 1.0;
}

} // namespace

QString ConfigError::Message() const
{
    switch (kind) {
    case Kind::ReadError:
        return QCoreApplication::translate("Config", "Impossibile leggere il file ") + path;
    case Kind::ParameterError:
        return QCoreApplication::translate("Config", "Errore nei parametri del file ") + path;
    case Kind::None:
        break;
    }
    return QString();
}

QString ConfigPath(const QString &workingDirectory)
{
    QString path = QDir::toNativeSeparators(workingDirectory);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + QStringLiteral("config.ini");
}

ConfigError ReadFamily(const QString &path, Configuration &family)
{
    QString text;
    if (!ReadIniValue(path, QStringLiteral("application"), QStringLiteral("Type"), text))
        return ConfigError::Read(path);

    // A number that does not fit the 16-bit type (infinity included) cannot name a family.
    const double type = RoundHalfToEven(NumberOfText(text));
    if (!(type >= std::numeric_limits<qint16>::min() && type <= std::numeric_limits<qint16>::max()))
        return ConfigError::Parameter(path);

    family.ApplicationType = static_cast<qint16>(type);
    family.FamilyPrefix = Protocol::FamilyPrefixFor(family.ApplicationType);
    if (family.FamilyPrefix.isEmpty())
        return ConfigError::Parameter(path);
    return {};
}

ConfigError LoadMailDefaults(const QString &path, qint16 applicationType, MailSettings &defaults)
{
    const QString section = QStringLiteral("mail_") + QString::number(applicationType);

    // In the order they are read; a text value is checked for its field's length only, an
    // address as an address.
    struct Key
    {
        std::optional<ValueField> field; // none for a flag
        const char *flagName;
        std::function<void(MailSettings &, const QString &)> store;
    };
    const Key keys[] = {
        { std::nullopt, "SendYes", [](MailSettings &m, const QString &v) { m.SendYes = IsFlagOn(v); } },
        { ValueField::MailServer, nullptr, [](MailSettings &m, const QString &v) { m.ServerAddress = v; } },
        { ValueField::MailAccount, nullptr, [](MailSettings &m, const QString &v) { m.Account = v; } },
        { ValueField::MailDomain, nullptr, [](MailSettings &m, const QString &v) { m.Domain = v; } },
        { ValueField::MailNameToView, nullptr, [](MailSettings &m, const QString &v) { m.NameToView = v; } },
        { ValueField::MailPassword, nullptr, [](MailSettings &m, const QString &v) { m.Password = v; } },
        { ValueField::MailGateway, nullptr, [](MailSettings &m, const QString &v) { m.GatewayAddress = v; } },
        { ValueField::MailMask, nullptr, [](MailSettings &m, const QString &v) { m.Mask = v; } },
        { ValueField::MailSender, nullptr, [](MailSettings &m, const QString &v) { m.SenderAddress = v; } },
        { ValueField::MailReceiver, nullptr, [](MailSettings &m, const QString &v) { m.ReceiverAddress = v; } },
        { std::nullopt, "Authentication", [](MailSettings &m, const QString &v) { m.Authentication = IsFlagOn(v); } },
    };

    // Filled aside and handed over whole, so a failure never leaves a half-read record behind.
    MailSettings loaded;
    for (const Key &key : keys) {
        const char *name = key.field ? Settings::Field(*key.field).MailKey : key.flagName;
        QString value;
        // A value that was read is never empty, so every text field holds at least one character.
        if (!ReadIniValue(path, section, QLatin1String(name), value))
            return ConfigError::Read(path);
        if (key.field) {
            const FieldRow &field = Settings::Field(*key.field);
            const bool accepted
                = field.Rule == ValueRule::Address ? IsDottedAddress(value, 4) : value.size() <= field.MaxLength;
            if (!accepted)
                return ConfigError::Parameter(path);
        }
        key.store(loaded, value);
    }
    defaults = loaded;
    return {};
}
