#include "Profile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

// The longest value the reader hands back: the platform call fills a buffer of 300 characters,
// the last of which is its terminating NUL.
constexpr qsizetype MaxValueLength = 299;

// A profile file is a few hundred bytes; anything beyond this is not one, and reading it whole
// would only cost memory.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A view of part of the file's bytes.
struct Span
{
    const char *begin;
    const char *end;

    qsizetype size() const { return end - begin; }
    bool empty() const { return begin == end; }

    Span Trimmed() const
    {
        const char *b = begin;
        const char *e = end;
        while (b < e && IsBlank(*b))
            ++b;
        while (e > b && IsBlank(e[-1]))
            --e;
        return { b, e };
    }
};

// Names are compared as Latin-1 text without regard to case.
bool SameName(Span name, const QString &wanted)
{
    if (name.size() != wanted.size())
        return false;
    return QString::fromLatin1(name.begin, name.size()).compare(wanted, Qt::CaseInsensitive) == 0;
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

// The value part of a key line: blanks around it dropped, then one pair of enclosing matching
// quotes, then cut to the buffer's length. Cutting last means a long quoted value keeps its
// first 299 characters inside the quotes rather than its opening quote.
QString ValueOf(Span raw)
{
    Span value = raw.Trimmed();
    if (value.size() >= 2 && (*value.begin == '"' || *value.begin == '\'') && value.end[-1] == *value.begin) {
        ++value.begin;
        --value.end;
    }
    return QString::fromLatin1(value.begin, qMin(value.size(), MaxValueLength));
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
    // Sized by the file, not by the bound: a buffer of the bound itself would cost 64 MiB per key read.
    content = file.read(qMin(file.size(), MaxFileSize) + 1);
    return file.error() == QFileDevice::NoError && content.size() <= MaxFileSize;
}

} // namespace

bool ReadIniValue(const QString &path, const QString &section, const QString &key, QString &value)
{
    value.clear();

    QByteArray content;
    if (!ReadWholeFile(path, content))
        return false;

    const QString wantedSection = TrimmedBlanks(section);
    const QString wantedKey = TrimmedBlanks(key);
    bool inSection = false;

    const char *const fileEnd = content.constData() + content.size();
    const char *lineStart = content.constData();
    while (lineStart < fileEnd) {
        const char *newline = static_cast<const char *>(std::memchr(lineStart, '\n', fileEnd - lineStart));
        const char *lineEnd = newline ? newline : fileEnd;
        const char *next = newline ? newline + 1 : fileEnd;

        // The platform reads lines as C strings: a NUL ends the line's text.
        if (const void *nul = std::memchr(lineStart, '\0', lineEnd - lineStart))
            lineEnd = static_cast<const char *>(nul);
        if (lineEnd > lineStart && lineEnd[-1] == '\r')
            --lineEnd;

        const Span line = Span { lineStart, lineEnd }.Trimmed();
        lineStart = next;
        if (line.empty() || *line.begin == ';')
            continue;

        if (*line.begin == '[') {
            const char *close = line.end;
            while (close > line.begin && close[-1] != ']')
                --close;
            if (close == line.begin)
                continue; // "[" without "]": no header, the line says nothing
            // The first section of that name is the only one looked at: a later one of the same
            // name is not merged into it.
            if (inSection)
                return false;
            inSection = SameName(Span { line.begin + 1, close - 1 }.Trimmed(), wantedSection);
            continue;
        }

        if (!inSection)
            continue;
        const char *equals = static_cast<const char *>(std::memchr(line.begin, '=', line.size()));
        if (!equals || !SameName(Span { line.begin, equals }.Trimmed(), wantedKey))
            continue;

        value = ValueOf({ equals + 1, line.end });
        return !value.isEmpty();
    }
    return false;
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
