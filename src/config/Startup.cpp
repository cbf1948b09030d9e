#include "Startup.h"

#include "Profile.h"
#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QDir>
#include <cmath>
#include <functional>
#include <limits>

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
        return QStringLiteral("Impossibile leggere il file ") + path;
    case Kind::ParameterError:
        return QStringLiteral("Errore nei parametri del file ") + path;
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

ConfigError ReadFamily(const QString &path, FamilySettings &family)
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
    const auto anyText = [](const QString &) { return true; };
    const auto address = [](const QString &text) { return IsDottedAddress(text, 4); };
    const auto atMost = [](int limit) { return [limit](const QString &text) { return text.size() <= limit; }; };

    struct Key
    {
        const char *name;
        std::function<bool(const QString &)> accepts;
        std::function<void(MailSettings &, const QString &)> store;
    };
    const Key keys[] = {
        { "SendYes", anyText, [](MailSettings &m, const QString &v) { m.SendYes = IsFlagOn(v); } },
        { "ServerAddress", address, [](MailSettings &m, const QString &v) { m.ServerAddress = v; } },
        { "Account", atMost(40), [](MailSettings &m, const QString &v) { m.Account = v; } },
        { "Domain", atMost(40), [](MailSettings &m, const QString &v) { m.Domain = v; } },
        { "nametoview", atMost(40), [](MailSettings &m, const QString &v) { m.NameToView = v; } },
        { "Password", atMost(18), [](MailSettings &m, const QString &v) { m.Password = v; } },
        { "GatewayAddress", address, [](MailSettings &m, const QString &v) { m.GatewayAddress = v; } },
        { "Mask", address, [](MailSettings &m, const QString &v) { m.Mask = v; } },
        { "SenderAddress", atMost(50), [](MailSettings &m, const QString &v) { m.SenderAddress = v; } },
        { "ReceiverAddress", atMost(50), [](MailSettings &m, const QString &v) { m.ReceiverAddress = v; } },
        { "Authentication", anyText, [](MailSettings &m, const QString &v) { m.Authentication = IsFlagOn(v); } },
    };

    // Filled aside and handed over whole, so a failure never leaves a half-read record behind.
    MailSettings loaded;
    for (const Key &key : keys) {
        QString value;
        // A value that was read is never empty, so every text field holds at least one character.
        if (!ReadIniValue(path, section, QLatin1String(key.name), value))
            return ConfigError::Read(path);
        if (!key.accepts(value))
            return ConfigError::Parameter(path);
        key.store(loaded, value);
    }
    defaults = loaded;
    return {};
}
