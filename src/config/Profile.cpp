#include "Profile.h"

#include "core/BoundedRead.h"
#include "core/Windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace {

// The longest value the reader hands back: the platform call fills a buffer of 300 characters,
// the last of which is its terminating NUL.
constexpr qsizetype MaxValueLength = 299;

// A profile file is a few hundred bytes; anything beyond this is not one, and reading it whole
// would only cost memory.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// How the file's text is written. A byte-order mark names UTF-8 or UTF-16, as Windows editors
// write them; without one the file is in the devices' code page.
enum class Encoding { Windows1252, Utf8, Utf16 };

// Every character the reading rules look at (line ends, NUL, blanks, brackets, "=", ";", quotes)
// is ASCII, and UTF-8 never uses an ASCII byte inside a longer character: so the rules run on
// the file's own code units (bytes, or UTF-16 units), and only names and values are decoded.
template<typename Unit> bool IsBlank(Unit c)
{
    return c == Unit(' ') || c == Unit('\t');
}

const char *Find(const char *begin, const char *end, char c)
{
    return static_cast<const char *>(std::memchr(begin, c, end - begin));
}

const char16_t *Find(const char16_t *begin, const char16_t *end, char16_t c)
{
    const qsizetype at = QStringView(begin, end - begin).indexOf(QChar(c));
    return at < 0 ? nullptr : begin + at;
}

// A view of part of the file's text.
template<typename Unit> struct Span
{
    const Unit *begin;
    const Unit *end;

    qsizetype size() const { return end - begin; }
    bool empty() const { return begin == end; }

    Span Trimmed() const
    {
        const Unit *b = begin;
        const Unit *e = end;
        while (b < e && IsBlank(*b))
            ++b;
        while (e > b && IsBlank(e[-1]))
            --e;
        return { b, e };
    }
};

QString Decode(Span<char> text, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(text.begin, text.size());
    return Windows1252::Decode(QByteArrayView(text.begin, text.size()));
}

QString Decode(Span<char16_t> text, Encoding)
{
    return QString(reinterpret_cast<const QChar *>(text.begin), text.size());
}

// Names are compared as text without regard to case.
template<typename Unit> bool SameName(Span<Unit> name, Encoding encoding, const QString &wanted)
{
    // No code unit decodes to more than one UTF-16 unit, and outside UTF-8 to exactly one: most
    // names are told apart by their length alone, without decoding them.
    if (name.size() < wanted.size() || (encoding != Encoding::Utf8 && name.size() != wanted.size()))
        return false;
    return Decode(name, encoding).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The buffer's length counts characters: a cut never leaves half of a surrogate pair behind.
QString CutToBuffer(QString text)
{
    if (text.size() <= MaxValueLength)
        return text;
    qsizetype length = MaxValueLength;
    if (text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    text.truncate(length);
    return text;
}

// The value part of a key line: blanks around it dropped, then one pair of enclosing matching
// quotes, then cut to the buffer's length. Cutting last means a long quoted value keeps its
// first 299 characters inside the quotes rather than its opening quote.
template<typename Unit> QString ValueOf(Span<Unit> raw, Encoding encoding)
{
    Span<Unit> value = raw.Trimmed();
    if (value.size() >= 2 && (*value.begin == Unit('"') || *value.begin == Unit('\''))
        && value.end[-1] == *value.begin) {
        ++value.begin;
        --value.end;
    }
    // Outside UTF-8 a code unit is a character: one more than the buffer holds is enough to cut right.
    if (encoding != Encoding::Utf8 && value.size() > MaxValueLength + 1)
        value.end = value.begin + MaxValueLength + 1;
    return CutToBuffer(Decode(value, encoding));
}

// One line of the profile that says something: its number (from 1), its text without the blanks
// around it, and for a section header the name between "[" and the last "]".
template<typename Unit> struct ProfileLine
{
    int Number;
    Span<Unit> Text;
    std::optional<Span<Unit>> Section;
};

// Walks the lines as the platform reads them and hands visit every one that says something: not
// blank, not a comment, not a "[" without "]". visit returns false to stop the walk.
template<typename Unit, typename Visit> void ForEachLine(Span<Unit> text, Visit visit)
{
    int number = 0;
    const Unit *lineStart = text.begin;
    while (lineStart < text.end) {
        const Unit *newline = Find(lineStart, text.end, Unit('\n'));
        const Unit *lineEnd = newline ? newline : text.end;
        const Unit *next = newline ? newline + 1 : text.end;
        ++number;

        // The platform reads lines as C strings: a NUL ends the line's text.
        if (const Unit *nul = Find(lineStart, lineEnd, Unit(0)))
            lineEnd = nul;
        if (lineEnd > lineStart && lineEnd[-1] == Unit('\r'))
            --lineEnd;

        const Span<Unit> line = Span<Unit> { lineStart, lineEnd }.Trimmed();
        lineStart = next;
        if (line.empty() || *line.begin == Unit(';'))
            continue;

        std::optional<Span<Unit>> section;
        if (*line.begin == Unit('[')) {
            const Unit *close = line.end;
            while (close > line.begin && close[-1] != Unit(']'))
                --close;
            if (close == line.begin)
                continue; // "[" without "]": no header, the line says nothing
            section = Span<Unit> { line.begin + 1, close - 1 }.Trimmed();
        }
        if (!visit(ProfileLine<Unit> { number, line, section }))
            return;
    }
}

template<typename Unit>
bool FindValue(
    Span<Unit> text, Encoding encoding, const QString &wantedSection, const QString &wantedKey, QString &value)
{
    bool inSection = false;
    bool found = false;
    ForEachLine(text, [&](const ProfileLine<Unit> &line) {
        if (line.Section) {
            // The first section of that name is the only one looked at: a later one of the same
            // name is not merged into it.
            if (inSection)
                return false;
            inSection = SameName(*line.Section, encoding, wantedSection);
            return true;
        }
        if (!inSection)
            return true;
        const Unit *equals = Find(line.Text.begin, line.Text.end, Unit('='));
        if (!equals || !SameName(Span<Unit> { line.Text.begin, equals }.Trimmed(), encoding, wantedKey))
            return true;
        value = ValueOf(Span<Unit> { equals + 1, line.Text.end }, encoding);
        found = !value.isEmpty();
        return false;
    });
    return found;
}

QString TrimmedBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool ReadWholeFile(const QString &path, QByteArray &content)
{
    // Only a plain file is read: a directory, a device or a pipe named config.ini is not a profile.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return false;
    return ReadWhole(file, MaxFileSize, content) == ReadResult::Whole;
}

// Every key line of the text, walked line by line as FindValue walks it.
template<typename Unit> void ListKeys(Span<Unit> text, Encoding encoding, QList<IniKeyLine> &keys)
{
    QString section;
    int sectionLine = 0;
    ForEachLine(text, [&](const ProfileLine<Unit> &line) {
        IniKeyLine key;
        key.Line = line.Number;
        if (line.Section) {
            section = Decode(*line.Section, encoding);
            sectionLine = line.Number;
            key.Header = true;
        } else {
            const Unit *equals = Find(line.Text.begin, line.Text.end, Unit('='));
            key.HasEquals = equals != nullptr;
            key.Key = Decode(equals ? Span<Unit> { line.Text.begin, equals }.Trimmed() : line.Text, encoding);
        }
        key.Section = section;
        key.SectionLine = sectionLine;
        keys.append(key);
        return true;
    });
}

// Runs use(text, encoding) on the file's text. False for a file that cannot be read.
template<typename Use> bool OnText(const QString &path, Use use)
{
    QByteArray content;
    if (!ReadWholeFile(path, content))
        return false;
    // The platform knows three marks, as Windows editors write them: UTF-8 and UTF-16 in either byte
    // order; without one the file is in the devices' code page. "FF FE" followed by a NUL character
    // is UTF-16 with a NUL first line, not UTF-32: read as UTF-16, a UTF-32 file only ever has lines
    // of one character before their NUL, so no key is found in it either way.
    const bool utf16Le = content.startsWith("\xff\xfe");
    if (utf16Le || content.startsWith("\xfe\xff")) {
        // An odd last byte is half a character: dropped.
        const qsizetype units = (content.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        if (utf16Le)
            qFromLittleEndian<char16_t>(content.constData() + 2, units, text.data());
        else
            qFromBigEndian<char16_t>(content.constData() + 2, units, text.data());
        content.clear();
        const auto *begin = reinterpret_cast<const char16_t *>(text.constData());
        return use(Span<char16_t> { begin, begin + units }, Encoding::Utf16);
    }
    const bool utf8 = content.startsWith("\xef\xbb\xbf");
    const char *begin = content.constData() + (utf8 ? 3 : 0);
    return use(
        Span<char> { begin, content.constData() + content.size() }, utf8 ? Encoding::Utf8 : Encoding::Windows1252);
}

} // namespace

bool ReadIniValue(const QString &path, const QString &section, const QString &key, QString &value)
{
    value.clear();
    const QString wantedSection = TrimmedBlanks(section);
    const QString wantedKey = TrimmedBlanks(key);
    return OnText(
        path, [&](auto text, Encoding encoding) { return FindValue(text, encoding, wantedSection, wantedKey, value); });
}

bool ListIniKeys(const QString &path, QList<IniKeyLine> &keys)
{
    keys.clear();
    return OnText(path, [&](auto text, Encoding encoding) {
        ListKeys(text, encoding, keys);
        return true;
    });
}

double NumberOfText(const QString &text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;

    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }

    const auto isDigit
        = [&](qsizetype at) { return at < size && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'); };

    std::string number;
    bool significantInteger = false;
    bool anyDigit = false;
    for (; isDigit(i); ++i) {
        number += char(text.at(i).unicode());
        significantInteger = significantInteger || text.at(i) != QLatin1Char('0');
        anyDigit = true;
    }
    if (i < size && text.at(i) == QLatin1Char('.')) {
        number += '.';
        for (++i; isDigit(i); ++i) {
            number += char(text.at(i).unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;

    // Parsed without the C library's locale, so the decimal point is always ".".
    double result = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range)
        result = significantInteger ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        result = 0.0;
    return negative ? -result : result;
}
