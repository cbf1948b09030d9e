#include "config/Language.h"
#include "config/Startup.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Language)

namespace {

// An absent value in the table: --lang not given, no Language line in config.ini.
const QString Absent = QStringLiteral("(absent)");

std::optional<QString> Given(const QString &value)
{
    return value == Absent ? std::nullopt : std::optional<QString>(value);
}

// The system's languages as QLocale lists them for a locale; "C" as SystemLanguages gives it.
QStringList SystemOf(const QString &locale)
{
    return locale == QLatin1String("C") ? QStringList { QStringLiteral("C") } : QLocale(locale).uiLanguages();
}

} // namespace

class TstLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rules_data();
    void rules();
    void systemLanguages_data();
    void systemLanguages();
    void configKey_data();
    void configKey();
};

void TstLanguage::rules_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("expected");
    QTest::addColumn<bool>("optionUnknown");
    QTest::addColumn<bool>("configUnknown");

    const Language it = Language::Italian;
    const Language en = Language::English;
    const QString none = Absent;
    // The system's language alone: Italian for Italian and C, English for every other.
    QTest::newRow("- x - x C") << none << none << "C" << it << false << false;
    QTest::newRow("- x - x it_IT") << none << none << "it_IT" << it << false << false;
    QTest::newRow("- x - x it_CH") << none << none << "it_CH" << it << false << false;
    QTest::newRow("- x - x en_US") << none << none << "en_US" << en << false << false;
    QTest::newRow("- x - x de_DE") << none << none << "de_DE" << en << false << false;
    QTest::newRow("- x - x fr_FR") << none << none << "fr_FR" << en << false << false;
    // config.ini over the system.
    QTest::newRow("- x en x C") << none << "en"
                                << "C" << en << false << false;
    QTest::newRow("- x en x it_IT") << none << "en"
                                    << "it_IT" << en << false << false;
    QTest::newRow("- x it x en_US") << none << "it"
                                    << "en_US" << it << false << false;
    QTest::newRow("- x it x de_DE") << none << "it"
                                    << "de_DE" << it << false << false;
    QTest::newRow("- x IT x de_DE (any case)") << none << "IT"
                                               << "de_DE" << it << false << false;
    QTest::newRow("- x En x C") << none << "En"
                                << "C" << en << false << false;
    // An unknown value falls to the system, and is told.
    QTest::newRow("- x english x it_IT") << none << "english"
                                         << "it_IT" << it << false << true;
    QTest::newRow("- x english x en_US") << none << "english"
                                         << "en_US" << en << false << true;
    QTest::newRow("- x it_IT x en_US") << none << "it_IT"
                                       << "en_US" << en << false << true;
    QTest::newRow("- x de x C") << none << "de"
                                << "C" << it << false << true;
    // --lang over both.
    QTest::newRow("en x - x C") << "en" << none << "C" << en << false << false;
    QTest::newRow("it x - x en_US") << "it" << none << "en_US" << it << false << false;
    QTest::newRow("it x en x en_US") << "it"
                                     << "en"
                                     << "en_US" << it << false << false;
    QTest::newRow("en x it x it_IT") << "en"
                                     << "it"
                                     << "it_IT" << en << false << false;
    // A known --lang leaves config.ini unread, its value unknown or not.
    QTest::newRow("en x xx x it_IT") << "en"
                                     << "xx"
                                     << "it_IT" << en << false << false;
    // An unknown --lang falls to config.ini, then to the system.
    QTest::newRow("fr x en x it_IT") << "fr"
                                     << "en"
                                     << "it_IT" << en << true << false;
    QTest::newRow("fr x it x en_US") << "fr"
                                     << "it"
                                     << "en_US" << it << true << false;
    QTest::newRow("fr x - x it_IT") << "fr" << none << "it_IT" << it << true << false;
    QTest::newRow("fr x - x de_DE") << "fr" << none << "de_DE" << en << true << false;
    QTest::newRow("(empty) x - x C") << "" << none << "C" << it << true << false;
    QTest::newRow("fr x xx x en_US") << "fr"
                                     << "xx"
                                     << "en_US" << en << true << true;
    QTest::newRow("fr x xx x C") << "fr"
                                 << "xx"
                                 << "C" << it << true << true;
}

void TstLanguage::rules()
{
    QFETCH(QString, option);
    QFETCH(QString, config);
    QFETCH(QString, locale);
    QFETCH(Language, expected);
    QFETCH(bool, optionUnknown);
    QFETCH(bool, configUnknown);

    const LanguageChoice choice = ChooseLanguage(Given(option), Given(config), SystemOf(locale));
    QCOMPARE(choice.Chosen, expected);
    QCOMPARE(choice.UnknownOption.has_value(), optionUnknown);
    if (optionUnknown)
        QCOMPARE(*choice.UnknownOption, option);
    QCOMPARE(choice.UnknownConfig.has_value(), configUnknown);
    if (configUnknown)
        QCOMPARE(*choice.UnknownConfig, config);
    QCOMPARE(choice.WarningDue(), optionUnknown || configUnknown);
}

void TstLanguage::systemLanguages_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<Language>("expected");

    // As the systems list them: BCP 47 tags, locale names, the C/POSIX locale, nothing at all.
    QTest::newRow("C") << QStringList { QStringLiteral("C") } << Language::Italian;
    QTest::newRow("C.UTF-8") << QStringList { QStringLiteral("C.UTF-8") } << Language::Italian;
    QTest::newRow("POSIX") << QStringList { QStringLiteral("POSIX") } << Language::Italian;
    QTest::newRow("none") << QStringList() << Language::Italian;
    QTest::newRow("it") << QStringList { QStringLiteral("it") } << Language::Italian;
    QTest::newRow("it-Latn-IT") << QStringList { QStringLiteral("it-Latn-IT") } << Language::Italian;
    QTest::newRow("it_CH.UTF-8") << QStringList { QStringLiteral("it_CH.UTF-8") } << Language::Italian;
    QTest::newRow("en-GB") << QStringList { QStringLiteral("en-GB") } << Language::English;
    // The first is the system's language: Italian further down does not make it Italian.
    QTest::newRow("de-DE, then it-IT") << QStringList { QStringLiteral("de-DE"), QStringLiteral("it-IT") }
                                       << Language::English;
    QTest::newRow("it-IT, then en-US") << QStringList { QStringLiteral("it-IT"), QStringLiteral("en-US") }
                                       << Language::Italian;
    // Not Italian for sharing its first letters.
    QTest::newRow("ita is no tag") << QStringList { QStringLiteral("ita") } << Language::English;
    QTest::newRow("Ladin (lld)") << QStringList { QStringLiteral("lld-IT") } << Language::English;
}

void TstLanguage::systemLanguages()
{
    QFETCH(QStringList, languages);
    QFETCH(Language, expected);
    QCOMPARE(ChooseLanguage(std::nullopt, std::nullopt, languages).Chosen, expected);
}

void TstLanguage::configKey_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // Absent: none read

    QTest::newRow("no config.ini") << false << QByteArray() << Absent;
    QTest::newRow("no Language key") << true << QByteArray("[application]\nType=1\n") << Absent;
    QTest::newRow("empty, as absent") << true << QByteArray("[application]\nType=1\nLanguage=\n") << Absent;
    QTest::newRow("en") << true << QByteArray("[application]\nType=1\nLanguage=en\n") << QStringLiteral("en");
    QTest::newRow("any case, blanks, quotes")
        << true << QByteArray("[Application]\n  language = \"EN\"  \nType=1\n") << QStringLiteral("EN");
    QTest::newRow("the first of two") << true << QByteArray("[application]\nLanguage=it\nLanguage=en\n")
                                      << QStringLiteral("it");
    QTest::newRow("unknown, as written") << true << QByteArray("[application]\nLanguage=Deutsch\n")
                                         << QStringLiteral("Deutsch");
    QTest::newRow("in another section") << true << QByteArray("[application]\nType=1\n[mail_1]\nLanguage=en\n")
                                        << Absent;
    QTest::newRow("UTF-8 with its mark") << true << QByteArray("\xef\xbb\xbf[application]\r\nLanguage=en\r\n")
                                         << QStringLiteral("en");
}

void TstLanguage::configKey()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = ConfigPath(dir.path());
    if (fileExists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    QCOMPARE(ConfigLanguage(path), Given(expected));
    // The key never stops the program: the family reads as it did, the key there or not.
    if (fileExists && content.contains("Type=1")) {
        Configuration family;
        QVERIFY(!ReadFamily(path, family).IsError());
    }
}

QTEST_APPLESS_MAIN(TstLanguage)
#include "tst_language.moc"
