/*
 * Checks config.ini the way start-up reads it and fills a ConfigReport. It first reads the family.
 * Then, for mail family 1 or 2, it probes each key of that mail section and tries the mail
 * defaults. Last, it walks every line that ListIniKeys lists and records each one the reader would
 * skip, with the reason. KeysOfSection is the one list of readable sections and keys that every
 * step consults, and it matches names without regard to case.
 */
#include "ConfigCheck.h"

#include "config/Profile.h"
#include "config/Startup.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString ApplicationSection = QStringLiteral("application");

QString MailSection(int family)
{
    return QStringLiteral("mail_") + QString::number(family);
}

} // namespace

QStringList ReadSections()
{
    return { ApplicationSection, MailSection(1), MailSection(2) };
}

QStringList KeysOfSection(const QString &section)
{
    // Language may be left out: the family may not.
    if (section.compare(ApplicationSection, Qt::CaseInsensitive) == 0)
        return { QStringLiteral("Type"), QStringLiteral("Language") };
    if (section.compare(MailSection(1), Qt::CaseInsensitive) == 0
        || section.compare(MailSection(2), Qt::CaseInsensitive) == 0)
        // As LoadMailDefaults reads them (tests check the two lists against each other).
        return { QStringLiteral("SendYes"), QStringLiteral("ServerAddress"), QStringLiteral("Account"),
            QStringLiteral("Domain"), QStringLiteral("nametoview"), QStringLiteral("Password"),
            QStringLiteral("GatewayAddress"), QStringLiteral("Mask"), QStringLiteral("SenderAddress"),
            QStringLiteral("ReceiverAddress"), QStringLiteral("Authentication") };
    return {};
}

ConfigReport CheckConfig(const QString &path, int mailFamily)
{
    ConfigReport report;
    report.Path = path;
    report.Found = QFileInfo(path).isFile();

    Configuration family;
    if (const ConfigError error = ReadFamily(path, family); error.IsError())
        report.Error = error.Message();
    else
        report.FileFamily = family.ApplicationType;

    // A mailFamily of 0 falls back to the family read from the file; any resulting value other
    // than 1 or 2 skips the mail checks entirely.
    const int mail = mailFamily != 0 ? mailFamily : report.FileFamily;
    if (mail == 1 || mail == 2) {
        const QString section = MailSection(mail);
        for (const QString &key : KeysOfSection(section)) {
            QString value;
            if (!ReadIniValue(path, section, key, value))
                report.MissingMailKeys.append(key);
        }
        MailSettings defaults;
        if (const ConfigError error = LoadMailDefaults(path, qint16(mail), defaults); error.IsError())
            report.MailError = error.Message();
    }

    QList<IniKeyLine> lines;
    // When the lines cannot be listed, the report returns with Ignored empty, so an empty Ignored
    // does not prove that every line is read.
    if (!ListIniKeys(path, lines))
        return report;
    // Names are compared without regard to case, as the reader compares them; only the first
    // section of a name is read, and in it only the first line of a key.
    QHash<QString, int> firstHeader;
    QHash<int, QSet<QString>> keysSeen; // by the line of their section's header
    for (const IniKeyLine &line : std::as_const(lines)) {
        if (line.Header) {
            if (!firstHeader.contains(line.Section.toLower()))
                firstHeader.insert(line.Section.toLower(), line.Line);
            continue;
        }
        IgnoredKey ignored { line.Section, line.Key, line.Line, IgnoredKey::Reason::UnknownKey };
        const QString section = line.Section.toLower();
        // The checks run in this order and the first match wins. A line before any header is
        // outside a section even without an equals sign, and a key under an unknown section is
        // never checked for repeats.
        if (line.SectionLine == 0) {
            ignored.Why = IgnoredKey::Reason::OutsideSection;
        } else if (!line.HasEquals) {
            ignored.Why = IgnoredKey::Reason::NoEquals;
        } else if (KeysOfSection(line.Section).isEmpty()) {
            ignored.Why = IgnoredKey::Reason::UnknownSection;
        } else if (firstHeader.value(section, line.SectionLine) != line.SectionLine) {
            ignored.Why = IgnoredKey::Reason::RepeatedSection;
        } else {
            bool known = false;
            for (const QString &key : KeysOfSection(line.Section))
                known = known || key.compare(line.Key, Qt::CaseInsensitive) == 0;
            // Keys are tracked per header line and lowered, so "Account" then "account" under one
            // header makes the second a RepeatedKey.
            QSet<QString> &seen = keysSeen[line.SectionLine];
            if (known && !seen.contains(line.Key.toLower())) {
                seen.insert(line.Key.toLower());
                continue;
            }
            ignored.Why = known ? IgnoredKey::Reason::RepeatedKey : IgnoredKey::Reason::UnknownKey;
        }
        report.Ignored.append(ignored);
    }
    return report;
}
