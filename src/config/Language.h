#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The languages the programs speak: Italian, the language every text is written in, and English.
enum class Language { Italian, English };

// "it" or "en": what --lang and config.ini take, and the suffix of the translation files.
QString LanguageCode(Language language);
// A code as --lang or config.ini give it, without regard to case; nullopt for any other text.
std::optional<Language> LanguageFromCode(const QString &code);

// The language of a run, and the values given that named none.
struct LanguageChoice
{
    Language Chosen = Language::Italian;
    // --lang's value, or config.ini's, when it names no language the programs speak (the next rule
    // then decided).
    std::optional<QString> UnknownOption;
    std::optional<QString> UnknownConfig;

    bool WarningDue() const { return UnknownOption || UnknownConfig; }
};

// The first rule that gives a language decides:
// 1. option, lumiscan-cli's --lang;
// 2. configValue, config.ini's [application] Language;
// 3. the system's user-interface language, the first of systemLanguages (BCP 47 tags or locale
//    names, as QLocale::uiLanguages gives them): Italian for Italian and for the C/POSIX locale,
//    as the programs always spoke, English for every other.
LanguageChoice ChooseLanguage(const std::optional<QString> &option, const std::optional<QString> &configValue,
    const QStringList &systemLanguages);

// config.ini's [application] Language at configPath, as ReadIniValue reads it; nullopt when the
// file or the key is missing, or the value empty: unlike every other key, this one may be left out.
std::optional<QString> ConfigLanguage(const QString &configPath);

// The window's language: it takes no arguments, so config.ini in workingDirectory, then the system's
// language, choose. The tools that stand in for the window choose the same way.
Language WindowLanguage(const QString &workingDirectory);

// The user's interface languages as the system lists them, most preferred first; { "C" } under
// the C/POSIX locale whatever LANGUAGE says, as gettext ignores it there.
QStringList SystemLanguages();
