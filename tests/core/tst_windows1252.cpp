/*
 * Checks the Windows1252 codec. Decode is tested on all 256 byte values against a separately
 * written table. Encode is tested for the byte it gives each character, and '?' for characters
 * with none. FirstUnencodable is tested for the first character without a byte and its position.
 * Round trips tie the three together: text that FirstUnencodable accepts must encode and then
 * decode back unchanged.
 */
#include "core/Windows1252.h"

#include <QTest>

namespace {

// Bytes 0x80..0x9F as the code page defines them, written out independently of the codec's table.
const QString Block80 = QStringLiteral("\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021"
                                       "\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f"
                                       "\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014"
                                       "\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178");

QByteArray EveryByte()
{
    // Left uninitialized because the loop sets every byte.
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The code point as a number, -1 for none: QCOMPARE prints numbers.
qint64 AsNumber(std::optional<char32_t> codePoint)
{
    return codePoint ? qint64(*codePoint) : -1;
}

} // namespace

class TstWindows1252 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryByte();
    void everyByteSurvivesARoundTrip();
    void encode_data();
    void encode();
    void firstUnencodable_data();
    void firstUnencodable();
};

void TstWindows1252::decodesEveryByte()
{
    const QString text = Windows1252::Decode(EveryByte());
    QCOMPARE(text.size(), 256);
    for (int i = 0; i < 256; ++i) {
        // Outside 0x80..0x9F each byte decodes to the code point of the same number; inside that
        // range the expected character comes from Block80.
        const char16_t expected = i >= 0x80 && i < 0xA0 ? Block80.at(i - 0x80).unicode() : char16_t(i);
        // The failing byte is named in hex.
        QVERIFY2(text.at(i).unicode() == expected, qPrintable(QStringLiteral("byte %1").arg(i, 2, 16)));
    }
    QVERIFY(Windows1252::Decode(QByteArray()).isEmpty());
}

void TstWindows1252::everyByteSurvivesARoundTrip()
{
    const QByteArray bytes = EveryByte();
    const QString text = Windows1252::Decode(bytes);
    // -1 means every decoded character has a byte.
    QCOMPARE(AsNumber(Windows1252::FirstUnencodable(text)), -1);
    QCOMPARE(Windows1252::Encode(text), bytes);
}

void TstWindows1252::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << QStringLiteral("Ingresso 2") << QByteArray("Ingresso 2");
    QTest::newRow("typographic apostrophe") << QStringLiteral("Sala d\u2019attesa")
                                            << QByteArray("Sala d\x92"
                                                          "attesa");
    QTest::newRow("euro") << QStringLiteral("\u20ac 5") << QByteArray("\x80 5");
    QTest::newRow("Latin-1 letters") << QStringLiteral("Caff\u00e8 Citt\u00e0 \u00a3")
                                     << QByteArray("Caff\xe8 Citt\xe0 \xa3");
    QTest::newRow("quotes and dash") << QStringLiteral("\u201cUno\u201d \u2013 \u2018due\u2019 \u2026")
                                     << QByteArray("\x93Uno\x94 \x96 \x91"
                                                   "due\x92 \x85");
    // These five bytes decode to the C1 code points of the same number, and those code points
    // encode back to them.
    QTest::newRow("undefined bytes keep their code points")
        << QStringLiteral("\u0081\u008d\u008f\u0090\u009d") << QByteArray("\x81\x8d\x8f\x90\x9d");
    QTest::newRow("NUL") << QString(QChar(0)) << QByteArray(1, '\0');
    // Refused before sending; should one slip through it stays one byte per character.
    QTest::newRow("Polish L") << QStringLiteral("\u0141\u00f3d\u017a")
                              << QByteArray("?\xf3"
                                            "d?");
    // An emoji takes two code units but becomes a single '?'.
    QTest::newRow("emoji is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // U+0080 has no byte, because 0x80 stands for the euro sign.
    QTest::newRow("C1 control without a byte") << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
}

void TstWindows1252::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1252::Encode(text), bytes);
    // The decode check runs only when every character has a byte, since '?' cannot decode back to
    // the character it replaced.
    if (!Windows1252::FirstUnencodable(text))
        QCOMPARE(Windows1252::Decode(bytes), text);
}

void TstWindows1252::firstUnencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<int>("position"); // in characters from 1

    const qint64 none = -1;
    // When nothing is found, the expected position is 0, the value found starts with.
    QTest::newRow("empty") << QString() << none << 0;
    QTest::newRow("every code page character") << Windows1252::Decode(EveryByte()) << none << 0;
    QTest::newRow("Polish L") << QStringLiteral("Sala \u0141") << qint64(0x141) << 6;
    QTest::newRow("first of two") << QStringLiteral("\u20ac\u0142\u0141") << qint64(0x142) << 2;
    // Positions count characters, not code units, and the emoji is named whole as U+1F600 at
    // character 6.
    QTest::newRow("emoji named whole") << QStringLiteral("Ciao \U0001F600") << qint64(0x1F600) << 6;
    QTest::newRow("C1 control U+0080") << QStringLiteral("x\u0080") << qint64(0x80) << 2;
    QTest::newRow("C1 control U+009F") << QStringLiteral("\u009f") << qint64(0x9F) << 1;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << qint64(0xD83D) << 1;
    QTest::newRow("lone low surrogate") << (QStringLiteral("a") + QChar(0xDE00)) << qint64(0xDE00) << 2;
    // A low surrogate before a high one is no pair, so the first is reported on its own.
    QTest::newRow("reversed pair") << (QString(QChar(0xDE00)) + QChar(0xD83D)) << qint64(0xDE00) << 1;
    QTest::newRow("Greek") << QStringLiteral("\u03a9") << qint64(0x3A9) << 1;
    // U+00A0 has a byte of its own, so it passes.
    QTest::newRow("non-breaking space passes") << QStringLiteral("a\u00a0b") << none << 0;
}

void TstWindows1252::firstUnencodable()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QFETCH(int, position);
    int found = 0;
    QCOMPARE(AsNumber(Windows1252::FirstUnencodable(text, &found)), expected);
    QCOMPARE(found, position);
    // A reported code point must also fail CanEncode; when none is reported, the text must survive
    // a round trip.
    if (expected >= 0)
        QVERIFY(!Windows1252::CanEncode(char32_t(expected)));
    else
        QCOMPARE(Windows1252::Decode(Windows1252::Encode(text)), text);
}

QTEST_APPLESS_MAIN(TstWindows1252)
#include "tst_windows1252.moc"
