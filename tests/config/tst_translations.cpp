/*
 * Tests that the language chosen from the system locale installs both Qt's and the program's
 * translations. ChooseLanguage picks a Language from a system language list when no command-line
 * or config choice is given. Translations installs the Qt file and the program file for that
 * language. ReadQtTexts builds a widget-form file dialog and a line-edit context menu, then reads
 * their texts, so the check covers what Qt actually displays. The last slot shows that a
 * qtbase_it.qm beside the executable is preferred over Qt's folder, and that its texts go away
 * when the installing object is destroyed.
 */
#include "config/Language.h"
#include "config/Startup.h"
#include "config/Translations.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Lets Language be a test data column.
Q_DECLARE_METATYPE(Language)

namespace {

// What Qt's own widgets say, read where the operator sees it.
struct QtTexts
{
    QString lookIn;
    QString fileName;
    QString cancel;
    QString undo;
    QString selectAll;
};

// Finds the widgets by object name. A widget that is not found leaves its field empty, so the
// later comparison fails instead of dereferencing null.
QtTexts ReadQtTexts()
{
    QtTexts texts;
    // The widget form, as Qt draws it wherever the system offers no dialog of its own.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel")))
        texts.lookIn = label->text();
    if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel")))
        texts.fileName = label->text();
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
        if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
            texts.cancel = cancel->text();
    }

    QLineEdit field;
    // The caller owns the menu that createStandardContextMenu returns, so unique_ptr deletes it on
    // return.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    const QList<QAction *> actions = menu->actions();
    if (!actions.isEmpty()) {
        // The shortcut follows a TAB.
        texts.undo = actions.constFirst()->text().section(QLatin1Char('\t'), 0, 0);
        texts.selectAll = actions.constLast()->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

} // namespace

class TstTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languageOfTheLocale_data();
    void languageOfTheLocale();
    void qtTextsBesideTheProgramFirst();
};

void TstTranslations::languageOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("selectAll");
    // The readError column is the program's own text with an empty path, so it is just the prefix
    // with its trailing space.
    QTest::addColumn<QString>("readError"); // the program's own text

    const QStringList italian { QStringLiteral("Cerca in:"), QStringLiteral("&Nome del file:"),
        QStringLiteral("Annulla"), QStringLiteral("Ann&ulla"), QStringLiteral("Seleziona tutto"),
        QStringLiteral("Impossibile leggere il file ") };
    const QStringList english { QStringLiteral("Look in:"), QStringLiteral("File &name:"), QStringLiteral("Cancel"),
        QStringLiteral("&Undo"), QStringLiteral("Select All"), QStringLiteral("Cannot read the file ") };
    const auto row = [](const char *name, const QString &locale, Language language, const QStringList &texts) {
        QTest::newRow(name) << locale << language << texts.at(0) << texts.at(1) << texts.at(2) << texts.at(3)
                            << texts.at(4) << texts.at(5);
    };
    // Italian and the C locale lead to Italian. English and German lead to English.
    row("Italian locale", QStringLiteral("it_IT"), Language::Italian, italian);
    row("C locale", QStringLiteral("C"), Language::Italian, italian);
    row("English locale", QStringLiteral("en_US"), Language::English, english);
    row("German locale", QStringLiteral("de_DE"), Language::English, english);
}

void TstTranslations::languageOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(Language, language);

    // As start-up chooses, neither --lang nor config.ini saying anything.
    const QStringList system
        = locale == QLatin1String("C") ? QStringList { QStringLiteral("C") } : QLocale(locale).uiLanguages();
    // Both nullopt arguments leave the choice to the system list alone.
    const LanguageChoice choice = ChooseLanguage(std::nullopt, std::nullopt, system);
    QCOMPARE(choice.Chosen, language);

    Translations translations;
    translations.Install(choice.Chosen);
    // The Windows build lays Debian's file in the translations folder beside the program.
    if (language == Language::Italian && translations.QtFile().isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("qtbase_it.qm is in none of %1: install qt6-translations-l10n")
                             .arg(Translations::QtFolders().join(QStringLiteral(", ")))));
    }

    const QtTexts texts = ReadQtTexts();
    QTEST(texts.lookIn, "lookIn");
    QTEST(texts.fileName, "fileName");
    QTEST(texts.cancel, "cancel");
    QTEST(texts.undo, "undo");
    QTEST(texts.selectAll, "selectAll");
    QTEST(ConfigError::Read(QString()).Message(), "readError");
}

void TstTranslations::qtTextsBesideTheProgramFirst()
{
    // A qtbase_it.qm of its own beside the program (the Windows deploy folder) wins over Qt's.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qtbase_it.qm"));
    // The file must not already exist, because the guard below deletes it.
    QVERIFY2(!QFile::exists(beside), qPrintable(beside));
    QVERIFY(QFile::copy(QStringLiteral(BESIDE_QM), beside));
    // The guard removes the copy even when a later check fails and leaves the function early.
    const auto removeIt = qScopeGuard([&] { QFile::remove(beside); });

    {
        Translations translations;
        translations.Install(Language::Italian);
        QCOMPARE(translations.QtFile(), beside);
        // BESIDE_QM carries a "Look in" text that Qt's own file lacks, so this text proves which
        // file was loaded.
        QCOMPARE(ReadQtTexts().lookIn, QStringLiteral("Cerca accanto al programma:"));
    }
    // Gone with the object that installed it.
    QCOMPARE(ReadQtTexts().lookIn, QStringLiteral("Look in:"));
    // Qt's own translations path comes last among the folders searched.
    QCOMPARE(Translations::QtFolders().constLast(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// QTEST_MAIN creates the QApplication that the dialogs and menus need.
QTEST_MAIN(TstTranslations)
#include "tst_translations.moc"
