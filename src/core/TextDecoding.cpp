/*
 * Turns bytes into text and, where they stop being text, records the text before the fault, the
 * kind of fault and up to four bad bytes. UTF-8 is checked by its own byte scan, and only the
 * well-formed prefix goes to Qt. UTF-16 and UTF-32 are assembled by hand. Other encodings go
 * through a Qt decoder retried on ever shorter prefixes. The Fault methods place the fault from
 * the text alone, as the character just after it, and TextEncoding picks a decoder from a locale's
 * codeset name.
 */
#include "TextDecoding.h"

#include "core/Windows1252.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

// U+FEFF; a leading one is skipped in UTF-16 and UTF-32 only when it reads as this value in the
// byte order asked for.
constexpr char32_t ByteOrderMark = 0xfeff;

// A result with no fault; Guessed stays false for the caller to set.
DecodedText Whole(QString text, const QString &encoding)
{
    DecodedText decoded;
    decoded.Text = std::move(text);
    decoded.EncodingName = encoding;
    return decoded;
}

// A cut-off UTF-16 pair passes two or three bytes here, and a failure of every prefix in
// DecodeWith may pass many; only the first four are kept.
DecodedText Faulty(QString before, DecodedText::Fault fault, QByteArrayView bad, const QString &encoding)
{
    DecodedText decoded = Whole(std::move(before), encoding);
    decoded.Problem = fault;
    decoded.BadBytes = bad.first(qMin<qsizetype>(bad.size(), 4)).toByteArray();
    return decoded;
}

// Where the first byte that does not belong to a whole, well-formed UTF-8 sequence is (Unicode's
// table of well-formed sequences), and whether the bytes end inside a sequence there; the size
// when every byte does.
qsizetype ScanUtf8(QByteArrayView bytes, bool &truncated, qsizetype &faultSize)
{
    truncated = false;
    faultSize = 0;
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size) {
        const uchar lead = uchar(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int length = 0;
        uchar low = 0x80; // the range of the second byte
        uchar high = 0xbf;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall to the else branch,
        // as do continuation bytes 0x80 to 0xBF and bytes 0xF5 to 0xFF.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80; // no overlong forms
            high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            // After 0xF0 the second byte starts at 0x90, which excludes overlong four-byte forms.
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf; // nothing above U+10FFFF
        } else {
            faultSize = 1;
            return at;
        }
        for (int k = 1; k < length; ++k) {
            // The fault: the beginning of a sequence, up to the byte that does not go on with it.
            faultSize = k;
            // Example: "E2 82 41" fails at k = 2 with faultSize 2, so the bad bytes are E2 82; a
            // lone "C3" at the end runs out at k = 1, Truncated with faultSize 1.
            if (at + k >= size) {
                truncated = true;
                return at;
            }
            const uchar next = uchar(bytes[at + k]);
            // Only the second byte has a narrowed range; later ones may be any continuation byte
            // 0x80 to 0xBF.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return at;
        }
        at += length;
    }
    return size;
}

DecodedText DecodeUtf16(QByteArrayView bytes, bool bigEndian, const QString &name)
{
    // One 16-bit unit from the two bytes at `at`, in the order asked for; callers make sure both
    // bytes exist.
    const auto unitAt = [&](qsizetype at) {
        const char16_t first = uchar(bytes[at]);
        const char16_t second = uchar(bytes[at + 1]);
        return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    QString text;
    text.reserve(bytes.size() / 2);
    qsizetype at = 0;
    if (bytes.size() >= 2 && unitAt(0) == ByteOrderMark)
        at = 2;
    // Runs while two bytes remain, so at ends at the size or one byte short of it.
    for (; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = unitAt(at);
        if (QChar::isHighSurrogate(unit)) {
            // A high surrogate needs four bytes; with fewer left, the rest is Truncated.
            if (at + 3 >= bytes.size())
                return Faulty(text, DecodedText::Fault::Truncated, bytes.sliced(at), name);
            // A high surrogate followed by anything else: only its own two bytes are at fault.
            if (!QChar::isLowSurrogate(unitAt(at + 2)))
                return Faulty(text, DecodedText::Fault::Invalid, bytes.sliced(at, 2), name);
            text += QChar(unit);
            text += QChar(unitAt(at + 2));
            // Skips the low surrogate; the loop's step passes the high one.
            at += 2;
        } else if (QChar::isLowSurrogate(unit)) {
            return Faulty(text, DecodedText::Fault::Invalid, bytes.sliced(at, 2), name);
        } else {
            text += QChar(unit);
        }
    }
    if (at < bytes.size()) // an odd byte at the end: half a character
        return Faulty(text, DecodedText::Fault::Truncated, bytes.sliced(at), name);
    return Whole(text, name);
}

DecodedText DecodeUtf32(QByteArrayView bytes, bool bigEndian, const QString &name)
{
    const auto unitAt = [&](qsizetype at) {
        char32_t unit = 0;
        for (int k = 0; k < 4; ++k)
            unit |= char32_t(uchar(bytes[at + (bigEndian ? 3 - k : k)])) << (8 * k);
        return unit;
    };
    QString text;
    qsizetype at = 0;
    if (bytes.size() >= 4 && unitAt(0) == ByteOrderMark)
        at = 4;
    for (; at + 3 < bytes.size(); at += 4) {
        const char32_t unit = unitAt(at);
        // Beyond Unicode or a surrogate code point: the four bytes are Invalid.
        if (unit > 0x10ffff || (unit >= 0xd800 && unit <= 0xdfff))
            return Faulty(text, DecodedText::Fault::Invalid, bytes.sliced(at, 4), name);
        text += QString::fromUcs4(&unit, 1);
    }
    // One to three bytes left over.
    if (at < bytes.size())
        return Faulty(text, DecodedText::Fault::Truncated, bytes.sliced(at), name);
    return Whole(text, name);
}

} // namespace

int DecodedText::FaultLine() const
{
    int line = 1;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text.at(i) == QLatin1Char('\n'))
            ++line;
        else if (Text.at(i) == QLatin1Char('\r') && (i + 1 == Text.size() || Text.at(i + 1) != QLatin1Char('\n')))
            ++line;
    }
    return line;
}

int DecodedText::FaultCharacter() const
{
    // Walks back to just after the last LF or CR, the start of the fault's line.
    qsizetype start = Text.size();
    while (start > 0 && Text.at(start - 1) != QLatin1Char('\n') && Text.at(start - 1) != QLatin1Char('\r'))
        --start;
    int characters = 0;
    // Low surrogates are not counted, so a pair is one character; the + 1 is the faulty character
    // after the text: "ab\ncd" gives 3.
    for (qsizetype i = start; i < Text.size(); ++i) {
        if (!Text.at(i).isLowSurrogate())
            ++characters;
    }
    return characters + 1;
}

int DecodedText::FaultPosition() const
{
    // The same count as FaultCharacter, over the whole text.
    int characters = 0;
    for (const QChar unit : Text) {
        if (!unit.isLowSurrogate())
            ++characters;
    }
    return characters + 1;
}

QString DecodedText::BadBytesText() const
{
    QStringList shown;
    // Each byte as two upper-case hex digits: 0xC3, 0x0A.
    for (const char byte : BadBytes)
        shown.append(
            QStringLiteral("0x") + QString::number(uchar(byte), 16).toUpper().rightJustified(2, QLatin1Char('0')));
    return QStringLiteral("byte ") + shown.join(QLatin1Char(' '));
}

DecodedText DecodeUtf8(QByteArrayView bytes)
{
    const QString name = QStringLiteral("UTF-8");
    bool truncated = false;
    qsizetype faultSize = 0;
    // good is the length of the well-formed prefix; truncated and faultSize describe what follows
    // it.
    const qsizetype good = ScanUtf8(bytes, truncated, faultSize);
    // What was scanned is well-formed, so Qt's decoder takes it exactly (and drops one BOM).
    QString text = QString::fromUtf8(bytes.first(good));
    if (good == bytes.size())
        return Whole(text, name);
    // BadBytes are the one to three bytes ScanUtf8 marked, starting with the first one at fault.
    return Faulty(text, truncated ? DecodedText::Fault::Truncated : DecodedText::Fault::Invalid,
        bytes.sliced(good, faultSize), name);
}

DecodedText DecodeWhole(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16LE:
        return DecodeUtf16(bytes, false, QStringLiteral("UTF-16LE"));
    case QStringConverter::Utf16BE:
        return DecodeUtf16(bytes, true, QStringLiteral("UTF-16BE"));
    case QStringConverter::Utf16:
        // With no order given, the machine's own byte order is read.
        return DecodeUtf16(bytes, QSysInfo::ByteOrder == QSysInfo::BigEndian, QStringLiteral("UTF-16"));
    case QStringConverter::Utf32LE:
        return DecodeUtf32(bytes, false, QStringLiteral("UTF-32LE"));
    case QStringConverter::Utf32BE:
        return DecodeUtf32(bytes, true, QStringLiteral("UTF-32BE"));
    case QStringConverter::Utf32:
        return DecodeUtf32(bytes, QSysInfo::ByteOrder == QSysInfo::BigEndian, QStringLiteral("UTF-32"));
    case QStringConverter::Latin1:
        // Latin-1 maps every byte to a character, so it never faults.
        return Whole(QString::fromLatin1(bytes), QStringLiteral("ISO-8859-1"));
    case QStringConverter::Utf8:
    // Any other encoding is read as UTF-8.
    default:
        return DecodeUtf8(bytes);
    }
}

DecodedText DecodeWindows1252(QByteArrayView bytes)
{
    return Whole(Windows1252::Decode(bytes), QStringLiteral("Windows-1252"));
}

DecodedText DecodeWith(QByteArrayView bytes, const QString &encodingName,
    const std::function<std::optional<QString>(QByteArrayView)> &whole)
{
    // The whole input first: one decoder call when it is well formed.
    if (std::optional<QString> text = whole(bytes))
        return Whole(*text, encodingName);
    // After bytes that are no character, no longer beginning decodes again: the longest one that
    // does ends where the fault starts. An empty beginning always decodes.
    for (qsizetype good = bytes.size() - 1; good >= 0; --good) {
        // Example: "ab" and one bad byte fail whole, then "ab" decodes at good = 2: Text "ab",
        // BadBytes the last byte. This makes up to size + 1 calls.
        if (std::optional<QString> text = whole(bytes.first(good)))
            return Faulty(*text, DecodedText::Fault::Invalid, bytes.sliced(good), encodingName);
    }
    // Reached only when the decoder refuses even no bytes; then all bytes are at fault.
    return Faulty(QString(), DecodedText::Fault::Invalid, bytes, encodingName);
}

TextEncoding TextEncoding::Utf8()
{
    return { QStringLiteral("UTF-8"), [](QByteArrayView bytes) { return DecodeUtf8(bytes); } };
}

TextEncoding TextEncoding::ForCodeset(const QByteArray &codeset)
{
    // Names compare trimmed and upper-case, so " utf8\n" reads as UTF-8.
    const QByteArray name = codeset.trimmed().toUpper();
    if (name.isEmpty() || name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" || name == "ASCII"
        || name == "US-ASCII" || name == "646")
        return Utf8();
    if (name == "CP1252" || name == "WINDOWS-1252")
        return { QStringLiteral("Windows-1252"), [](QByteArrayView bytes) { return DecodeWindows1252(bytes); } };
    // The decoder and the shown name get the trimmed text in its own case.
    const QByteArray trimmed = codeset.trimmed();
    const QString shown = QString::fromLatin1(trimmed);
    // A name Qt's decoder does not know leaves Decode empty, which is how a caller tells the
    // encoding cannot be read.
    if (!QStringDecoder(trimmed.constData()).isValid())
        return { shown, {} };
    // Copies of trimmed and shown go into the returned function, so it outlives this call; the
    // inner lambda may take them by reference because DecodeWith calls it before returning.
    return { shown, [trimmed, shown](QByteArrayView bytes) {
                // Each try builds a new decoder, so nothing from a failed prefix carries into the
                // next.
                return DecodeWith(bytes, shown, [&](QByteArrayView part) -> std::optional<QString> {
                    // Stateless: a character cut off at the end is an error, not kept for later.
                    QStringDecoder decoder(trimmed.constData(), QStringConverter::Flag::Stateless);
                    QString text = decoder(part);
                    // Any error, a character cut off at the end included, refuses the whole
                    // prefix.
                    if (decoder.hasError())
                        return std::nullopt;
                    return text;
                });
            } };
}
