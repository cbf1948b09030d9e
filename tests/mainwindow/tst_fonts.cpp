/*
 * Checks the bundled font faces in three ways. Each face must have a glyph for every character a
 * device's code page or the translated interface can put on screen. Each subset must measure
 * exactly like the whole face it was cut from: advances, kerning, shaped width and vertical
 * metrics. The windows' font must resolve to the bundled family. Face loads a file through ReadAll
 * into an unhinted QRawFont, AddDrawn collects the characters that would be drawn into a set, and
 * Name formats any missing ones for the failure message.
 */
#include "TsFile.h"
#include "core/Windows1252.h"
#include "mainwindow/BundledFont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>
#include <QtTest>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the QRawFont built from it is invalid
    // and the isValid checks report it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QRawFont Face(const QString &path)
{
    // No hinting, so the advances compared below are not snapped to the pixel grid.
    return QRawFont(ReadAll(path), 96, QFont::PreferNoHinting);
}

// Every character a window can be asked to draw, but controls and line ends.
void AddDrawn(QSet<char32_t> &characters, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Other_Control)
            characters.insert(c);
    }
}

QString Name(char32_t c)
{
    // For example c = 0xE9 gives U+00E9 followed by the character in quotes; codes above 0xFFFF
    // keep all their hex digits, since padding only widens.
    return QStringLiteral("U+%1 \"%2\"")
        .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')), QString::fromUcs4(&c, 1));
}

} // namespace

class TstFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCharacterShownHasItsGlyph_data();
    void everyCharacterShownHasItsGlyph();
    void subsetMeasuresAsTheWholeFace_data();
    void subsetMeasuresAsTheWholeFace();
    void theWindowsUseTheBuiltInFace();
};

void TstFonts::everyCharacterShownHasItsGlyph_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("regular") << QStringLiteral(":/fonts/LumiscanSans-Regular.ttf");
    QTest::newRow("bold") << QStringLiteral(":/fonts/LumiscanSans-Bold.ttf");
}

void TstFonts::everyCharacterShownHasItsGlyph()
{
    QFETCH(QString, face);
    const QRawFont font = Face(face);
    QVERIFY2(font.isValid(), qPrintable(face));

    // What a device sends: every byte of its code page.
    QSet<char32_t> deviceText;
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += char(byte);
    AddDrawn(deviceText, Windows1252::Decode(everyByte));
    // 95 printable ASCII characters (0x20 to 0x7E), 96 from 0xA0 to 0xFF, and 27 from the 0x80 to
    // 0x9F range whose decoded characters are not controls: 218 in all. Bytes below 0x20 and 0x7F
    // drop out as controls.
    QCOMPARE(deviceText.size(), 0x7f - 0x20 + 0x100 - 0xa0 + 27);

    // What the programs say, in both languages, and a European keyboard's letters, which a
    // refusal quotes back.
    QSet<char32_t> interfaceText;
    for (const char *language : { "it", "en" }) {
        const TsFile ts = TsFile::Read(
            QStringLiteral(LUMISCAN_SOURCE_DIR "/translations/lumiscan_%1.ts").arg(QLatin1String(language)));
        QVERIFY2(ts.Error.isEmpty(), qPrintable(ts.Error));
        for (const TsMessage &message : ts.Messages) {
            AddDrawn(interfaceText, message.Source);
            for (const QString &translation : message.Translations)
                AddDrawn(interfaceText, translation);
        }
    }
    // All 128 characters of 0x100 to 0x17F are added whether or not any translation uses them.
    for (char32_t c = 0x100; c <= 0x17f; ++c)
        interfaceText.insert(c);

    QStringList missing;
    // The union checks each character once, even if both the device and the interface can show it.
    for (const char32_t c : deviceText + interfaceText) {
        if (!font.supportsCharacter(c))
            missing << Name(c);
    }
    // QSet has no order, so sorting keeps the failure message the same from run to run.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(face + QStringLiteral(" lacks ") + missing.join(QStringLiteral(", "))));
}

void TstFonts::subsetMeasuresAsTheWholeFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("whole");
    QTest::newRow("regular") << QStringLiteral(":/fonts/LumiscanSans-Regular.ttf")
                             << QStringLiteral(LUMISCAN_SOURCE_DIR "/data/fonts/LiberationSans-Regular.ttf");
    QTest::newRow("bold") << QStringLiteral(":/fonts/LumiscanSans-Bold.ttf")
                          << QStringLiteral(LUMISCAN_SOURCE_DIR "/data/fonts/LiberationSans-Bold.ttf");
}

void TstFonts::subsetMeasuresAsTheWholeFace()
{
    QFETCH(QString, face);
    QFETCH(QString, whole);

    // The captions were fitted to the whole face: every character's width, and the kerning between
    // them, is what it was.
    const QRawFont subset = Face(face);
    const QRawFont original = Face(whole);
    QVERIFY(subset.isValid() && original.isValid());
    const QString text
        = QStringLiteral("Cerca Dispositivi Cambia UserName e Password Search Devices Change UserName "
                         "and Password AV To Wa yo \u00c0\u00e8\u00e9\u00ec\u00f2\u00f9\u20ac\u2026\u00ab"
                         "\u00bb\u201c\u201d\u0141\u0151");
    // Once without kerning and once with the face's kerning applied between neighbours.
    for (const QRawFont::LayoutFlags flags :
        { QRawFont::LayoutFlags(QRawFont::SeparateAdvances), QRawFont::LayoutFlags(QRawFont::KernedAdvances) }) {
        const QList<QPointF> got = subset.advancesForGlyphIndexes(subset.glyphIndexesForString(text), flags);
        const QList<QPointF> expected = original.advancesForGlyphIndexes(original.glyphIndexesForString(text), flags);
        QCOMPARE(got, expected);
    }
    // And as the windows lay text out, shaped, with the kerning of the face's layout tables.
    const int id = QFontDatabase::addApplicationFont(whole);
    QVERIFY(id >= 0);
    // Removes the whole face from the font database even when a failed check returns early.
    const auto removeIt = qScopeGuard([id] { QFontDatabase::removeApplicationFont(id); });
    QFont wholeFont(QFontDatabase::applicationFontFamilies(id).value(0));
    wholeFont.setPointSizeF(8);
    wholeFont.setHintingPreference(QFont::PreferNoHinting);
    // The bold row compares bold against bold, the regular row regular against regular.
    wholeFont.setBold(subset.weight() >= QFont::Bold);
    QFont subsetFont = BundledFont::Font(8);
    subsetFont.setBold(subset.weight() >= QFont::Bold);
    // QFontInfo gives the family actually resolved; if the face had fallen back to another font,
    // the width comparison below would prove nothing.
    QCOMPARE(QFontInfo(subsetFont).family(), subset.familyName());
    QCOMPARE(QFontMetricsF(subsetFont).horizontalAdvance(text), QFontMetricsF(wholeFont).horizontalAdvance(text));

    QCOMPARE(subset.ascent(), original.ascent());
    QCOMPARE(subset.descent(), original.descent());
    QCOMPARE(subset.leading(), original.leading());
    // Renamed, as the licence's Reserved Font Name asks of a modified face.
    QCOMPARE(subset.familyName(), QStringLiteral("Lumiscan Sans"));
    QCOMPARE(subset.styleName(), original.styleName());
}

void TstFonts::theWindowsUseTheBuiltInFace()
{
    QCOMPARE(BundledFont::Family(), QStringLiteral("Lumiscan Sans"));
    // Asks for the resolved family, so a missing bundled face would show up here rather than being
    // hidden by the requested name.
    QCOMPARE(QFontInfo(BundledFont::Font(9)).family(), QStringLiteral("Lumiscan Sans"));
    QFont bold = BundledFont::Font(9);
    bold.setBold(true);
    QVERIFY(QFontInfo(bold).bold());
}

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
