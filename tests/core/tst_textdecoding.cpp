/*
 * Tests the text-reading helpers. DecodeTextFile picks an encoding and reports where a file breaks
 * off or turns invalid. ForCodeset returns per-codeset decoders. EscapedText and
 * CheckControlCharacters spell out control and invisible characters. ReadWhole reads a device
 * piece by piece under a size limit. Each data function adds rows that the slot of the same name
 * fetches by column name, so the column names and types must match within each pair.
 */
#include "core/BoundedRead.h"
#include "core/TextDecoding.h"
#include "core/TextEscaping.h"
#include "core/TextFile.h"

#include <QBuffer>
#include <QtTest>

namespace {

QByteArray Utf16Le(const QString &text)
{
    // Copies the string's UTF-16 code units as raw bytes, two per unit; with a byte-order mark in
    // front this builds a UTF-16 file from readable text.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// "whole: text" or "truncated|invalid at LINE:CHARACTER, bytes", to compare in one go.
QString Outcome(const DecodedText &decoded)
{
    // A fault is folded into one string: its kind, its line and character counted from 1, and its
    // bad bytes. A single QCOMPARE then shows every difference at once.
    if (decoded.IsWhole())
        return QStringLiteral("whole: ") + decoded.Text;
    return QStringLiteral("%1 at %2:%3, %4")
        .arg(decoded.Problem == DecodedText::Fault::Truncated ? QStringLiteral("truncated") : QStringLiteral("invalid"))
        .arg(decoded.FaultLine())
        .arg(decoded.FaultCharacter())
        .arg(decoded.BadBytesText());
}

// A device that hands its data over a few bytes at a time, as a pipe does.
class Trickle : public QIODevice
{
public:
    // Unbuffered, so QIODevice passes each read straight to readData instead of filling a buffer
    // of its own, and the reader really gets three-byte pieces.
    explicit Trickle(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    // Sequential like a pipe: size() gives no total, so a reader has to loop until no more bytes
    // come.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At most three bytes per call, fewer at the end, and 0 once m_at reaches the end. For
        // example, 200000 bytes take 66667 calls.
        const qint64 size = std::min<qint64>({ maxSize, 3, m_data.size() - m_at });
        std::memcpy(data, m_data.constData() + m_at, size_t(size));
        m_at += size;
        return size;
    }
    // Read-only: any write fails with -1.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    // Offset in m_data of the next byte to hand out.
    qint64 m_at = 0;
};

} // namespace

class TestTextDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textFile_data();
    void textFile();
    void locale_data();
    void locale();
    void escaped_data();
    void escaped();
    void controlCharacters_data();
    void controlCharacters();
    void readWhole_data();
    void readWhole();
};

void TestTextDecoding::textFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("encoding");

    // The little-endian UTF-16 byte-order mark.
    const QByteArray utf16Mark("\xFF\xFE");
    // Two lines of text; chopping its last byte later leaves half of the final '9'.
    const QByteArray utf16Plan = utf16Mark + Utf16Le(QStringLiteral("mac,ip\r\n10.20.30.40.0.1,10.77.2.19"));

    QTest::newRow("UTF-8") << QByteArray("Citt\xC3\xA0 \xE2\x82\xAC") << QStringLiteral("whole: Citt\u00e0 \u20ac")
                           << QStringLiteral("UTF-8");
    // The mark decides the encoding but is expected to be left out of the text.
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFmac") << QStringLiteral("whole: mac")
                                         << QStringLiteral("UTF-8");
    // These bytes are not valid UTF-8, and the expected text and name show that the decoder falls
    // back to Windows-1252.
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("Citt\xE0,\x80") << QStringLiteral("whole: Citt\u00e0,\u20ac") << QStringLiteral("Windows-1252");
    // The lead byte is followed by CR, which cannot continue a UTF-8 character. The bytes are
    // therefore invalid rather than cut short, and the file is read as Windows-1252.
    QTest::newRow("Windows-1252 ending in an accented letter and a line end")
        << QByteArray("Perch\xE9\r\n") << QStringLiteral("whole: Perch\u00e9\r\n") << QStringLiteral("Windows-1252");
    // Empty input counts as whole and is named UTF-8.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("whole: ") << QStringLiteral("UTF-8");

    // Read as Windows-1252, these would send "PerchÃ"; read as UTF-8 up to the cut, "Perch".
    QTest::newRow("UTF-8 cut inside an \u00e9")
        << QByteArray("mac,name\n10.20.30.40.0.1,Perch\xC3") << QStringLiteral("truncated at 2:22, byte 0xC3")
        << QStringLiteral("UTF-8");
    QTest::newRow("UTF-8 cut inside a euro sign")
        << QByteArray("a\rb\r\nprezzo \xE2\x82") << QStringLiteral("truncated at 3:8, byte 0xE2 0x82")
        << QStringLiteral("UTF-8");
    // Alike byte for byte: a file of Windows-1252 whose last byte is "è", with no line end.
    QTest::newRow("ASCII, then a lone UTF-8 lead byte at the very end")
        << QByteArray("mac,name\n1,Perch\xE8") << QStringLiteral("truncated at 2:8, byte 0xE8")
        << QStringLiteral("UTF-8");
    QTest::newRow("UTF-8 with its mark, then a byte that is no character") << QByteArray(
        "\xEF\xBB\xBF"
        "ab\n\xC3(") << QStringLiteral("invalid at 2:1, byte 0xC3") << QStringLiteral("UTF-8");
    // When the bytes run out inside a character, all of that character's bytes are listed, here
    // three.
    QTest::newRow("UTF-8 with its mark, cut inside a character")
        << QByteArray("\xEF\xBB\xBF\xF0\x9F\x98") << QStringLiteral("truncated at 1:1, byte 0xF0 0x9F 0x98")
        << QStringLiteral("UTF-8");

    QTest::newRow("UTF-16LE") << utf16Plan << QStringLiteral("whole: mac,ip\r\n10.20.30.40.0.1,10.77.2.19")
                              << QStringLiteral("UTF-16LE");
    QTest::newRow("UTF-16LE of odd length: half of the last digit")
        << utf16Plan.chopped(1) << QStringLiteral("truncated at 2:26, byte 0x39") << QStringLiteral("UTF-16LE");
    // The literal is split so that 'a' is not read into the hex escape, and the explicit length 6
    // keeps the zero byte. After the big-endian mark and 'a' comes a high surrogate with nothing
    // after it, at character 2.
    QTest::newRow("UTF-16BE cut between the halves of a pair") << QByteArray("\xFE\xFF\x00"
                                                                             "a\xD8\x3D",
        6) << QStringLiteral("truncated at 1:2, byte 0xD8 0x3D")
                                                               << QStringLiteral("UTF-16BE");
    // A low surrogate with no high one before it is invalid, not truncated, even though more data
    // follows. Its bytes are shown in file order.
    QTest::newRow("UTF-16LE with a low surrogate alone") << QByteArray("\xFF\xFE"
                                                                       "a\x00\x00\xDC"
                                                                       "b\x00",
        8) << QStringLiteral("invalid at 1:2, byte 0x00 0xDC")
                                                         << QStringLiteral("UTF-16LE");
    // The explicit length 12 keeps the zero bytes of the four-byte mark and of each four-byte
    // character.
    QTest::newRow("UTF-32LE") << QByteArray("\xFF\xFE\x00\x00"
                                            "a\x00\x00\x00\xAC\x20\x00\x00",
        12) << QStringLiteral("whole: a\u20ac")
                              << QStringLiteral("UTF-32LE");
    // The data stops after two of the four bytes of the second character.
    QTest::newRow("UTF-32LE cut") << QByteArray("\xFF\xFE\x00\x00"
                                                "a\x00\x00\x00\xAC\x20",
        10) << QStringLiteral("truncated at 1:2, byte 0xAC 0x20")
                                  << QStringLiteral("UTF-32LE");
}

void TestTextDecoding::textFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);
    QFETCH(QString, encoding);

    const DecodedText decoded = DecodeTextFile(bytes);
    QCOMPARE(Outcome(decoded), outcome);
    // A faulty file still reports the encoding it was read in, as the truncated UTF-8 rows expect
    // UTF-8.
    QCOMPARE(decoded.EncodingName, encoding);
}

void TestTextDecoding::locale_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("bytes");
    // "whole: text", or the position of the fault in the line; "unsupported".
    QTest::addColumn<QString>("outcome");

    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("Citt\xC3\xA0") << QStringLiteral("whole: Citt\u00e0");
    // The fault position counts from 1, so it falls on the seventh byte here.
    QTest::newRow("UTF-8: Windows-1252 password")
        << QByteArray("UTF-8") << QByteArray("Segret\xE8") << QStringLiteral("fault at 7");
    // The codeset is also accepted when spelled "utf8".
    QTest::newRow("UTF-8: a byte that is no character") << QByteArray("utf8")
                                                        << QByteArray("ab\xFF"
                                                                      "cd")
                                                        << QStringLiteral("fault at 3");
    // The C locale: ASCII, read as the UTF-8 it is a part of.
    QTest::newRow("C locale") << QByteArray("ANSI_X3.4-1968") << QByteArray("Citt\xC3\xA0")
                              << QStringLiteral("whole: Citt\u00e0");
    // Because the C locale is read as UTF-8, a Windows-1252 byte faults exactly as it does under
    // UTF-8.
    QTest::newRow("C locale: Windows-1252 password")
        << QByteArray("ANSI_X3.4-1968") << QByteArray("Segret\xE8") << QStringLiteral("fault at 7");
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QByteArray("Segret\xE8")
                                << QStringLiteral("whole: Segret\u00e8");
    // "CP1252" is another accepted spelling.
    QTest::newRow("Windows-1252") << QByteArray("CP1252") << QByteArray("\x80") << QStringLiteral("whole: \u20ac");
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QByteArray("ab\xA4\xA2") << QStringLiteral("whole: ab\u3042");
    // EUC-JP here takes two bytes per character, so stopping after the first of them faults at
    // byte 3.
    QTest::newRow("EUC-JP cut inside a character")
        << QByteArray("EUC-JP") << QByteArray("ab\xA4") << QStringLiteral("fault at 3");
    // An unknown codeset yields no Decode function at all.
    QTest::newRow("unknown") << QByteArray("NO-SUCH-CODESET") << QByteArray("a") << QStringLiteral("unsupported");
}

void TestTextDecoding::locale()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);

    const TextEncoding encoding = TextEncoding::ForCodeset(codeset);
    // An empty Decode is the expected result only for the unknown row. Any other row is skipped,
    // since the Qt build may lack that codec.
    if (!encoding.Decode) {
        if (outcome != QLatin1String("unsupported"))
            QSKIP("this Qt has no decoder for the codeset (built without ICU)");
        return;
    }
    // A working decoder must not turn up for a row that expects "unsupported".
    QVERIFY(outcome != QLatin1String("unsupported"));
    const DecodedText decoded = encoding.Decode(bytes);
    QCOMPARE(decoded.IsWhole() ? QStringLiteral("whole: ") + decoded.Text
                               : QStringLiteral("fault at %1").arg(decoded.FaultPosition()),
        outcome);
}

void TestTextDecoding::escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Printable text passes unchanged, including a character outside the Basic Multilingual Plane.
    QTest::newRow("plain, accents, emoji")
        << QStringLiteral("Citt\u00e0 \u20ac \U0001F600") << QStringLiteral("Citt\u00e0 \u20ac \U0001F600");
    QTest::newRow("line ends and TAB") << QStringLiteral("a\tb\r\nc") << QStringLiteral("a\\tb\\r\\nc");
    QTest::newRow("escape sequence") << QStringLiteral("\x1b[31mrosso") << QStringLiteral("\\u001b[31mrosso");
    QTest::newRow("NUL and DEL") << QString(QChar(0)) + QStringLiteral("\x7f") << QStringLiteral("\\u0000\\u007f");
    QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << QStringLiteral("a\\u009bb");
    // A line separator, a bidirectional override and a soft hyphen are escaped too, although they
    // are not control codes.
    QTest::newRow("invisible ones") << QStringLiteral("\u2028\u202e\u00ad") << QStringLiteral("\\u2028\\u202e\\u00ad");
    // A lone surrogate is escaped by its code unit.
    QTest::newRow("a lone surrogate") << QString(QChar(0xd800)) + QStringLiteral("x") << QStringLiteral("\\ud800x");
}

void TestTextDecoding::escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(EscapedText(text), shown);
}

void TestTextDecoding::controlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("message");

    const QString prefix = QStringLiteral("Valore non valido: caratteri di controllo non consentiti ");
    // No control character gives an empty message, and a non-breaking space does not count as one.
    QTest::newRow("none") << QStringLiteral("Citt\u00e0 \u00a0") << false << QString();
    // Positions count characters from 1, so the TAB is character 5.
    QTest::newRow("TAB") << QStringLiteral("Segr\teta") << false << prefix + QStringLiteral("(carattere 5: \\t)");
    // For a secret, only the position is given and the character is never shown.
    QTest::newRow("TAB in a secret: never shown")
        << QStringLiteral("Segr\teta") << true << prefix + QStringLiteral("(carattere 5)");
    QTest::newRow("NUL") << QString(QChar(0)) << false << prefix + QStringLiteral("(carattere 1: \\u0000)");
    QTest::newRow("CR at the end") << QStringLiteral("Imp\r") << false << prefix + QStringLiteral("(carattere 4: \\r)");
    // The emoji takes two UTF-16 code units but counts as one character, so the C1 control is
    // character 2.
    QTest::newRow("C1, after a character of two code units")
        << QStringLiteral("\U0001F600\u0085") << false << prefix + QStringLiteral("(carattere 2: \\u0085)");
}

void TestTextDecoding::controlCharacters()
{
    QFETCH(QString, text);
    QFETCH(bool, secret);
    QFETCH(QString, message);
    QCOMPARE(CheckControlCharacters(text, secret), message);
}

void TestTextDecoding::readWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("whole");

    // 200000 bytes arrive in three-byte pieces, well under a 16 MiB limit.
    QTest::newRow("in pieces, all of it") << 200000 << 16 * 1024 * 1024 << true;
    QTest::newRow("exactly the limit") << 100 << 100 << true;
    // Refused whole, not its first part kept.
    QTest::newRow("one byte over") << 101 << 100 << false;
    // Empty data counts as whole and leaves the output empty.
    QTest::newRow("empty") << 0 << 100 << true;
}

void TestTextDecoding::readWhole()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, whole);

    QByteArray data(size, 'x');
    // A repeating alphabet, so that any dropped, doubled or reordered piece changes the content
    // compared below.
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    Trickle pipe(data);
    QByteArray read;
    QCOMPARE(ReadWhole(pipe, limit, read), whole ? ReadResult::Whole : ReadResult::TooLarge);
    QCOMPARE(read, whole ? data : QByteArray());
}

QTEST_APPLESS_MAIN(TestTextDecoding)
#include "tst_textdecoding.moc"
