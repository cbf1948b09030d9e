// config.ini: arbitrary bytes are written to a config.ini in a private directory and read the way
// start-up reads it. Beyond not crashing, every reader must agree with the others and with the
// file's rules: what one key read says decides what the family and the mail defaults come out as.
// A file without a byte-order mark is saved once more in UTF-8 or in UTF-16 with its mark, and
// must read alike.

#include "FuzzCheck.h"
#include "SavedText.h"
#include "config/Profile.h"
#include "config/Startup.h"
#include "core/MailSettings.h"
#include "core/Windows1252.h"
#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QFile>
#include <QTemporaryDir>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

QString WriteFile(const QString &name, const QByteArray &content)
{
    static QTemporaryDir directory;
    FUZZ_CHECK(directory.isValid());
    const QString path = name.isEmpty() ? ConfigPath(directory.path()) : directory.filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(content) == content.size());
    return path;
}

bool HasByteOrderMark(const QByteArray &content)
{
    return content.startsWith("\xef\xbb\xbf") || content.startsWith("\xff\xfe") || content.startsWith("\xfe\xff");
}

// One key read, with what every read must satisfy.
bool Read(const QString &path, const QString &section, const QString &key, QString &value)
{
    value = QStringLiteral("stale");
    const bool found = ReadIniValue(path, section, key, value);
    FUZZ_CHECK(found == !value.isEmpty());
    FUZZ_CHECK(value.size() <= 299);
    for (const QChar c : value)
        FUZZ_CHECK(c != QChar(0)); // a NUL ends the text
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

    Configuration family;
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

// What a few reads of a file give: the family, both mail sections and some single keys.
struct Outcome
{
    ConfigError::Kind family;
    qint16 applicationType = 0;
    ConfigError::Kind mail[2];
    MailSettings defaults[2];
    QStringList values;

    bool operator==(const Outcome &other) const
    {
        return family == other.family && applicationType == other.applicationType && mail[0] == other.mail[0]
            && mail[1] == other.mail[1] && defaults[0] == other.defaults[0] && defaults[1] == other.defaults[1]
            && values == other.values;
    }
};

Outcome ReadAll(const QString &path)
{
    Outcome outcome;
    Configuration family;
    outcome.family = ReadFamily(path, family).kind;
    outcome.applicationType = family.ApplicationType;
    for (int i = 0; i < 2; ++i)
        outcome.mail[i] = LoadMailDefaults(path, qint16(i + 1), outcome.defaults[i]).kind;
    const QString pairs[][2] = {
        { QStringLiteral("mail_1"), QStringLiteral("ServerAddress") },
        { QStringLiteral(" mail_2 "), QStringLiteral("Password") },
        { QStringLiteral("MAIL_1"), QStringLiteral("nametoview") },
        { QString(), QString() },
    };
    for (const auto &pair : pairs) {
        QString value;
        Read(path, pair[0], pair[1], value);
        outcome.values << value;
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString path = WriteFile(QString(), content);
    CheckFamily(path);
    CheckMailDefaults(path, 1);
    CheckMailDefaults(path, 2);
    const Outcome outcome = ReadAll(path);

    if (!HasByteOrderMark(content)) {
        // Read in the devices' code page: every character read has a byte there.
        for (const QString &value : outcome.values)
            FUZZ_CHECK(!Windows1252::FirstUnencodable(value));

        // The same text as an editor would save it in UTF-8 or UTF-16 reads the same. One of the
        // three per input, picked by its length, keeps the runs fast.
        const SavedAs encodings[] = { SavedAs::Utf8Bom, SavedAs::Utf16LeBom, SavedAs::Utf16BeBom };
        const QByteArray saved = SavedText(Windows1252::Decode(content), encodings[size % 3]);
        FUZZ_CHECK(ReadAll(WriteFile(QStringLiteral("saved.ini"), saved)) == outcome);
    }
    return 0;
}
