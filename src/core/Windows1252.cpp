/*
 * Converts between the devices' single-byte code page and UTF-16 text using two tables built at
 * compile time: a 256-entry decode table indexed by byte, and the code points above Latin-1 sorted
 * with their bytes so they can be binary-searched. Decode is a plain lookup per byte. Encode and
 * FirstUnencodable walk the UTF-16 units, treat a surrogate pair as one character, and both ask
 * ByteOf whether a unit has a byte.
 */
#include "Windows1252.h"

#include <algorithm>
#include <array>

namespace {

// The characters of bytes 0x80..0x9F. The undefined ones keep their own code points.
constexpr char16_t Block80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// Every byte maps to the code point of the same value except 0x80..0x9F, which take Block80's
// entry at byte - 0x80; byte 0xA0, for instance, becomes U+00A0.
constexpr std::array<char16_t, 256> MakeDecodeTable()
{
    std::array<char16_t, 256> table {};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = byte >= 0x80 && byte < 0xA0 ? Block80[byte - 0x80] : char16_t(byte);
    return table;
}

constexpr std::array<char16_t, 256> DecodeTable = MakeDecodeTable();

struct Mapping
{
    char16_t unit;
    unsigned char byte;
};

// The characters of 0x80..0x9F that lie beyond Latin-1, by code point, for a binary search.
constexpr int WideCount()
{
    // Counting the entries above 0xFF fixes the encode table's size at compile time.
    int count = 0;
    for (const char16_t unit : Block80)
        count += unit > 0xFF ? 1 : 0;
    return count;
}

// Each entry's byte is 0x80 plus its index in Block80. Entries are kept sorted by unit so that
// lower_bound in ByteOf can find them.
constexpr std::array<Mapping, WideCount()> MakeEncodeTable()
{
    std::array<Mapping, WideCount()> table {};
    int size = 0;
    for (int i = 0; i < 32; ++i) {
        if (Block80[i] <= 0xFF)
            continue;
        // Insertion sort: 27 entries, done once by the compiler.
        int at = size++;
        // Moves the larger entries one place right until the new unit fits. With units 0x2020 and
        // 0x2030 stored, a 0x2026 is placed between them.
        while (at > 0 && table[at - 1].unit > Block80[i]) {
            table[at] = table[at - 1];
            --at;
        }
        table[at] = { Block80[i], static_cast<unsigned char>(0x80 + i) };
    }
    return table;
}

constexpr std::array<Mapping, WideCount()> EncodeTable = MakeEncodeTable();
// Changing Block80 so that this count no longer holds stops the build.
static_assert(EncodeTable.size() == 27, "the code page defines 27 characters beyond Latin-1");

// The byte of a code point, or -1 when it has none.
int ByteOf(char32_t codePoint)
{
    // ASCII and 0xA0..0xFF are their own bytes without a lookup.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // In 0x80..0x9F a code point is its own byte only when the decode table gives the same value
    // back. For 0x81 that holds, so 0x81 is returned; a byte that decodes to something else leaves
    // its own code point with no byte.
    if (codePoint < 0xA0) // C1 controls: only the five undefined bytes stand for their own value
        return DecodeTable[codePoint] == codePoint ? int(codePoint) : -1;
    // Above 0xFF, only the listed units have a byte. Surrogates and any other unit fall through to
    // -1.
    const auto found = std::lower_bound(EncodeTable.begin(), EncodeTable.end(), codePoint,
        [](const Mapping &mapping, char32_t wanted) { return mapping.unit < wanted; });
    return found != EncodeTable.end() && found->unit == codePoint ? found->byte : -1;
}

bool IsPairAt(QStringView text, qsizetype i)
{
    // The bound check comes before text[i + 1] is read, so a high surrogate at the end counts as
    // lone.
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

} // namespace

namespace Windows1252 {

QString Decode(QByteArrayView bytes)
{
    // Each byte yields exactly one UTF-16 unit, so the text is sized to the byte count and filled
    // through its raw buffer.
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = DecodeTable[in[i]];
    return text;
}

QByteArray Encode(QStringView text)
{
    // At most one byte per unit, and a pair yields one byte, so the buffer never overflows;
    // truncate trims it to what was written.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            out[size++] = char(unit);
            continue;
        }
        // The low half is skipped. ByteOf on the high half returns -1, which writes a single "?".
        if (IsPairAt(text, i))
            ++i; // one character, one "?"
        const int byte = ByteOf(unit); // a surrogate has no byte
        out[size++] = byte < 0 ? '?' : char(byte);
    }
    bytes.truncate(size);
    return bytes;
}

bool CanEncode(char32_t codePoint)
{
    return ByteOf(codePoint) >= 0;
}

// The position is counted in characters, but every character before the first unencodable one is a
// single unit. For "ab" followed by a pair, the result is the pair's combined code point at
// position 3.
std::optional<char32_t> FirstUnencodable(QStringView text, int *position)
{
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++characters;
        const char16_t unit = text[i].unicode();
        // A unit that starts a pair, or one with no byte (including a lone surrogate), ends the
        // search.
        if (unit < 0x80 || (!IsPairAt(text, i) && ByteOf(unit) >= 0))
            continue;
        if (position)
            *position = characters;
        return IsPairAt(text, i) ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(unit);
    }
    return std::nullopt;
}

} // namespace Windows1252
