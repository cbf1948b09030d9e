#include "Language.h"

#include "Profile.h"
#include "Startup.h"

#include <QLocale>

namespace {

// "it" of "it-IT", "it_CH.UTF-8", "it-Latn-IT"; "c" of "C" and "C.UTF-8".
QString PrimaryLanguage(const QString &tag)
{
    qsizetype end = 0;
    while (end < tag.size() && tag.at(end).isLetter())
        ++end;
    return tag.left(end).toLower();
}

Language SystemLanguage(const QStringList &systemLanguages)
{
    const QString first = systemLanguages.isEmpty() ? QString() : PrimaryLanguage(systemLanguages.constFirst());
    if (first.isEmpty() || first == QLatin1String("c") || first == QLatin1String("posix")
        || first == QLatin1String("it"))
        return Language::Italian;
    return Language::English;
}

} // namespace

QString LanguageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("it");
}

std::optional<Language> LanguageFromCode(const QString &code)
{
    if (code.compare(QLatin1String("it"), Qt::CaseInsensitive) == 0)
        return Language::Italian;
    if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return Language::English;
    return std::nullopt;
}

LanguageChoice ChooseLanguage(
    const std::optional<QString> &option, const std::optional<QString> &configValue, const QStringList &systemLanguages)
{
    LanguageChoice choice;
    if (option) {
        if (const std::optional<Language> language = LanguageFromCode(*option)) {
            choice.Chosen = *language;
            return choice;
        }
        choice.UnknownOption = option;
    }
    if (configValue) {
        if (const std::optional<Language> language = LanguageFromCode(*configValue)) {
            choice.Chosen = *language;
            return choice;
        }
        choice.UnknownConfig = configValue;
    }
    choice.Chosen = SystemLanguage(systemLanguages);
    return choice;
}

std::optional<QString> ConfigLanguage(const QString &configPath)
{
    QString value;
    if (!ReadIniValue(configPath, QStringLiteral("application"), QStringLiteral("Language"), value))
        return std::nullopt;
    return value;
}

Language WindowLanguage(const QString &workingDirectory)
{
    return ChooseLanguage(std::nullopt, ConfigLanguage(ConfigPath(workingDirectory)), SystemLanguages()).Chosen;
}

QStringList SystemLanguages()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return { QStringLiteral("C") };
    return system.uiLanguages();
}
