/*
 * Checks the committed translation files in two ways, with one data row per language.
 * everyTextTranslated reads a file with TsFile::Read and gathers every fault into one list before
 * a single QVERIFY2, so one run reports all of them. upToDateWithTheCode runs lupdate on a
 * temporary copy of the file and compares the message keys before and after the run. Placeholders
 * compares what .arg() fills in, Describe labels each fault, and Keys builds the identity that
 * lupdate gives a message.
 */
#include "TsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the path under the source directory fixed at compile time, so both tests read the
// committed file; for example, "en" gives translations/lumiscan_en.ts under that directory.
QString TsPath(const QString &language)
{
    return QStringLiteral(LUMISCAN_SOURCE_DIR "/translations/lumiscan_%1.ts").arg(language);
}

// %1 ... %99, %L1, %n, sorted: what .arg() and tr()'s count fill in.
QStringList Placeholders(const QString &text, bool withCount)
{
    // The optional L, then 1 to 99 or n; a third digit is not taken, so "%100" yields "%10".
    static const QRegularExpression placeholder(QStringLiteral("%L?([1-9][0-9]?|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
        // With withCount false, %n and %Ln are dropped: "%n file in %1" gives just ["%1"].
        if (withCount || match.captured(1) != QLatin1String("n"))
            found << match.captured(0);
    }
    // Sorting lets a translation reorder its placeholders ("%2 di %1" against "%1 of %2" both give
    // [%1, %2]), while a missing or doubled one still differs.
    found.sort();
    return found;
}

QString Describe(const TsMessage &message)
{
    // The source is cut to 60 characters so that each fault stays on one short line.
    return QStringLiteral("[%1] \"%2\"").arg(message.Context, message.Source.left(60));
}

// What lupdate keys a message by.
QSet<QString> Keys(const TsFile &ts)
{
    QSet<QString> keys;
    for (const TsMessage &message : ts.Messages)
        keys.insert(message.Context + QChar(0) + message.Source + QChar(0) + message.Comment);
    return keys;
}

} // namespace

// Has no QApplication (QTEST_APPLESS_MAIN); each test slot's _data slot supplies one row per
// language.
class TstTranslationFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextTranslated_data();
    void everyTextTranslated();
    void upToDateWithTheCode_data();
    void upToDateWithTheCode();
};

void TstTranslationFiles::everyTextTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("pluralsOnly");
    QTest::newRow("English") << QStringLiteral("en") << false;
    // Italian is the texts' own language: its file only gives the plural forms of a count.
    QTest::newRow("Italian") << QStringLiteral("it") << true;
}

void TstTranslationFiles::everyTextTranslated()
{
    QFETCH(QString, language);
    QFETCH(bool, pluralsOnly);

    const TsFile ts = TsFile::Read(TsPath(language));
    // A read error is reported first, so the later checks never run on a file that was only partly
    // read.
    QVERIFY2(ts.Error.isEmpty(), qPrintable(ts.Error));
    QCOMPARE(ts.Language, language);
    // Both files must declare Italian as their source language.
    QCOMPARE(ts.SourceLanguage, QStringLiteral("it"));
    // The Italian file may be empty, since it holds only plural forms.
    if (!pluralsOnly)
        QVERIFY(!ts.Messages.isEmpty());

    QStringList faults;
    for (const TsMessage &message : ts.Messages) {
        const QString what = Describe(message);
        if (pluralsOnly && !message.Numerus)
            faults << what + QStringLiteral(": not a plural in the source language's file");
        // A message whose Type is set in the file is reported with that type as written.
        if (!message.Type.isEmpty())
            faults << what + QStringLiteral(": ") + message.Type;
        if (message.Translations.isEmpty())
            faults << what + QStringLiteral(": no translation");
        for (const QString &translation : message.Translations) {
            if (translation.isEmpty()) {
                faults << what + QStringLiteral(": an empty translation");
                continue;
            }
            // A plural's form for one may say "one" where the source has %n.
            if (Placeholders(translation, !message.Numerus) != Placeholders(message.Source, !message.Numerus))
                faults << what
                        + QStringLiteral(": placeholders %1, the source's %2")
                              .arg(Placeholders(translation, true).join(QLatin1Char(' ')),
                                  Placeholders(message.Source, true).join(QLatin1Char(' ')));
            // Texts that the code joins to others keep their blank or line ends at the joint.
            if (message.Source.endsWith(QLatin1Char(' ')) && !translation.endsWith(QLatin1Char(' ')))
                faults << what + QStringLiteral(": the source ends with a blank, the translation does not");
            // Line ends are compared both ways: a \r present in only one of the two texts is a
            // fault.
            if (message.Source.contains(QLatin1Char('\r')) != translation.contains(QLatin1Char('\r')))
                faults << what + QStringLiteral(": lines ended otherwise than the source's");
            // The leading run of \n, up to the first other character, must begin the translation:
            // for "\n\nTotale", indexOf gives 2 and left(2) is "\n\n".
            if (message.Source.startsWith(QLatin1Char('\n'))
                && !translation.startsWith(
                    message.Source.left(message.Source.indexOf(QRegularExpression(QStringLiteral("[^\\n]"))))))
                faults << what + QStringLiteral(": the source begins with line ends, the translation does not");
        }
    }
    // All faults are shown at once, one per line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TstTranslationFiles::upToDateWithTheCode_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("options");
    // The options come from a compile-time string split on single spaces. The Italian row adds
    // -pluralonly, matching the plurals-only rule above.
    const QStringList options = QStringLiteral(LUMISCAN_LUPDATE_OPTIONS).split(QLatin1Char(' '));
    QTest::newRow("English") << QStringLiteral("en") << options;
    QTest::newRow("Italian") << QStringLiteral("it") << options + QStringList { QStringLiteral("-pluralonly") };
}

void TstTranslationFiles::upToDateWithTheCode()
{
    QFETCH(QString, language);
    QFETCH(QStringList, options);

    // lupdate as update_translations runs it, on a copy: every text marked in the code is in the
    // file, and nothing else.
    QTemporaryDir dir;
    // The committed file is never touched: lupdate writes only the copy in a temporary directory,
    // which is removed with dir.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("lumiscan_%1.ts").arg(language));
    QVERIFY(QFile::copy(TsPath(language), copy));
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUMISCAN_LUPDATE),
        options
            + QStringList {
                QStringLiteral("-silent"), QStringLiteral(LUMISCAN_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy });
    // A lupdate run that hangs fails after 120 seconds instead of blocking the suite.
    QVERIFY(lupdate.waitForFinished(120000));
    // On failure, lupdate's stderr becomes the message.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
        lupdate.readAllStandardError().constData());

    const TsFile committed = TsFile::Read(TsPath(language));
    const TsFile updated = TsFile::Read(copy);
    QVERIFY2(updated.Error.isEmpty(), qPrintable(updated.Error));
    const QSet<QString> before = Keys(committed);
    const QSet<QString> after = Keys(updated);
    QStringList missing;
    QStringList gone;
    // Keys found only after the run are texts marked in the code but absent from the file. Keys
    // found only before the run are the reverse.
    for (const QString &key : after - before)
        missing << key.section(QChar(0), 0, 1).replace(QChar(0), QStringLiteral(": "));
    for (const QString &key : before - after)
        gone << key.section(QChar(0), 0, 1).replace(QChar(0), QStringLiteral(": "));
    QVERIFY2(missing.isEmpty() && gone.isEmpty(),
        qPrintable(QStringLiteral("lumiscan_%1.ts is behind the code: run the update_translations target and "
                                  "translate what it adds.\nNot in the file: %2\nNo longer in the code: %3")
                       .arg(language, missing.join(QStringLiteral(" | ")), gone.join(QStringLiteral(" | ")))));
}

QTEST_APPLESS_MAIN(TstTranslationFiles)
#include "tst_translationfiles.moc"
