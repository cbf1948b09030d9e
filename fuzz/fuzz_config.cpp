// config.ini: arbitrary bytes are written to a config.ini in a private directory and read the way
// start-up reads it. Beyond not crashing, every reader must agree with the others and with the
// file's rules: what one key read says decides what the family and the mail defaults come out as.

#include "FuzzCheck.h"
#include "config/Profile.h"
#include "config/Startup.h"
#include "protocol/MailSettings.h"
#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QFile>
#include <QTemporaryDir>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

QString WriteConfig(const uint8_t *data, size_t size)
{
    static QTemporaryDir directory;
    FUZZ_CHECK(directory.isValid());
    const QString path = ConfigPath(directory.path());
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
    return path;
}

// One key read, with what every read must satisfy.
bool Read(const QString &path, const QString &section, const QString &key, QString &value)
{
    value = QStringLiteral("stale");
    const bool found = ReadIniValue(path, section, key, value);
    FUZZ_CHECK(found == !value.isEmpty());
    FUZZ_CHECK(value.size() <= 299);
    for (const QChar c : value)
        FUZZ_CHECK(c.unicode() <= 0xff && c != QChar(0)); // Latin-1 bytes, a NUL ends the text
    FUZZ_CHECK(!std::isnan(NumberOfText(value)));

    // Section and key names are matched without regard to case.
    QString other;
    FUZZ_CHECK(ReadIniValue(path, section.toUpper(), key.toLower(), other) == found && other == value);
    return found;
}

void CheckFamily(const QString &path)
{
    QString type;
    const bool found = Read(path, QStringLiteral("application"), QStringLiteral("Type"), type);

    FamilySettings family;
    const ConfigError error = ReadFamily(path, family);
    FUZZ_CHECK(error.path == path || !error.IsError());
    if (!found) {
        FUZZ_CHECK(error.kind == ConfigError::Kind::ReadError);
        FUZZ_CHECK(error.Message() == QStringLiteral("Impossibile leggere il file ") + path);
        return;
    }
    // Nearest integer with halves to even: the default rounding mode of the floating-point unit.
    FUZZ_CHECK(std::fegetround() == FE_TONEAREST);
    const double rounded = std::nearbyint(NumberOfText(type));
    if (rounded == 1.0 || rounded == 2.0) {
        FUZZ_CHECK(!error.IsError());
        FUZZ_CHECK(family.ApplicationType == static_cast<qint16>(rounded));
        FUZZ_CHECK(family.FamilyPrefix == Protocol::FamilyPrefixFor(family.ApplicationType));
    } else {
        FUZZ_CHECK(error.kind == ConfigError::Kind::ParameterError);
        FUZZ_CHECK(error.Message() == QStringLiteral("Errore nei parametri del file ") + path);
    }
}

void CheckMailDefaults(const QString &path, qint16 applicationType)
{
    MailSettings sentinel;
    sentinel.Account = QStringLiteral("untouched");
    MailSettings defaults = sentinel;
    const ConfigError error = LoadMailDefaults(path, applicationType, defaults);
    if (error.IsError()) {
        FUZZ_CHECK(error.path == path);
        FUZZ_CHECK(defaults == sentinel); // a failed load leaves nothing half read
        return;
    }

    const QString section = QStringLiteral("mail_") + QString::number(applicationType);
    const auto key = [&](const char *name) {
        QString value;
        FUZZ_CHECK(Read(path, section, QLatin1String(name), value));
        return value;
    };
    const auto text = [&](const char *name, const QString &loaded, qsizetype limit) {
        FUZZ_CHECK(loaded == key(name));
        FUZZ_CHECK(!loaded.isEmpty() && loaded.size() <= limit);
    };
    const auto address = [&](const char *name, const QString &loaded) {
        FUZZ_CHECK(loaded == key(name));
        FUZZ_CHECK(IsDottedAddress(loaded, 4));
    };
    address("ServerAddress", defaults.ServerAddress);
    address("GatewayAddress", defaults.GatewayAddress);
    address("Mask", defaults.Mask);
    text("Account", defaults.Account, 40);
    text("Domain", defaults.Domain, 40);
    text("nametoview", defaults.NameToView, 40);
    text("Password", defaults.Password, 18);
    text("SenderAddress", defaults.SenderAddress, 50);
    text("ReceiverAddress", defaults.ReceiverAddress, 50);
    FUZZ_CHECK(defaults.SendYes == (NumberOfText(key("SendYes")) == 1.0));
    FUZZ_CHECK(defaults.Authentication == (NumberOfText(key("Authentication")) == 1.0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteConfig(data, size);
    CheckFamily(path);
    CheckMailDefaults(path, 1);
    CheckMailDefaults(path, 2);

    QString value;
    Read(path, QStringLiteral("mail_1"), QStringLiteral("ServerAddress"), value);
    Read(path, QStringLiteral(" mail_2 "), QStringLiteral("Password"), value);
    Read(path, QString(), QString(), value);
    return 0;
}
