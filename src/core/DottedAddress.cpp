#include "DottedAddress.h"

#include "PlainText.h"

#include <QStringList>

namespace {

// One pass over the text: every field checked, and the value gathered, without a copy.
bool Parse(QStringView text, int fieldCount, quint64 *value)
{
    int fields = 0;
    bool allZero = true;
    bool all255 = true;
    quint64 total = 0;

    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (true) {
        // One field: the characters up to the next "." or the end.
        qsizetype end = pos;
        while (end < size && text[end] != QLatin1Char('.'))
            ++end;

        ++fields;
        if (fields > fieldCount || end == pos)
            return false;

        // Leading zeros do not count towards the value, so a long run of digits is judged by its
        // significant part alone and the value never grows beyond three digits.
        int field = 0;
        int significantDigits = 0;
        for (qsizetype i = pos; i < end; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            const int digit = c - u'0';
            if (significantDigits == 0 && digit == 0)
                continue;
            if (++significantDigits > 3)
                return false;
            field = field * 10 + digit;
        }
        if (field > 255)
            return false;
        allZero = allZero && field == 0;
        all255 = all255 && field == 255;
        total = (total << 8) | quint64(field);

        if (end == size)
            break;
        pos = end + 1;
    }

    if (fields != fieldCount || allZero || all255)
        return false;
    if (value)
        *value = total;
    return true;
}

// The decimal value of a piece, surrounding spaces and leading zeros ignored; anything that is not
// a plain run of digits reads as 0.
qulonglong PieceValue(const QString &piece)
{
    const QString digits = TrimSpaces(piece);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

bool IsDottedAddress(QStringView text, int fieldCount)
{
    return Parse(text, fieldCount, nullptr);
}

QString NormalizeDotted(const QString &text, qint16 n)
{
    const QStringList pieces = text.split(QLatin1Char('.'));
    QStringList numbers;
    for (qsizetype i = 0; i < pieces.size() && i < n; ++i)
        numbers << QString::number(PieceValue(pieces.at(i)));
    return numbers.join(QLatin1Char('.'));
}

std::optional<quint64> DottedValue(QStringView text, int fieldCount)
{
    quint64 value = 0;
    if (!Parse(text, fieldCount, &value))
        return std::nullopt;
    return value;
}
