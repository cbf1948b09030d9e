/*
 * Compares two texts run by run, a run being digits or non-digits. Digit runs compare by value and
 * other runs without regard to case. Only when all runs tie do the whole texts decide,
 * case-sensitively.
 */
#include "NaturalOrder.h"

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The run of digits or of other characters that starts at `from`.
QStringView Run(QStringView text, qsizetype from)
{
    // Expects from inside text; NaturalCompare's loop keeps i and j below the sizes.
    const bool digits = IsDigit(text.at(from));
    qsizetype end = from;
    while (end < text.size() && IsDigit(text.at(end)) == digits)
        ++end;
    return text.mid(from, end - from);
}

int CompareNumbers(QStringView a, QStringView b)
{
    // Leading zeros do not count; then the longer run is the larger number.
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    // After stripping, "007" and "7" tie here and "0" stays one digit; then "10", with two digits,
    // is larger than "9".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

int NaturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView left = Run(a, i);
        const QStringView right = Run(b, j);
        // A digit run facing a non-digit run is compared as text.
        const bool numbers = IsDigit(left.front()) && IsDigit(right.front());
        const int order = numbers ? CompareNumbers(left, right) : left.compare(right, Qt::CaseInsensitive);
        if (order != 0)
            return order;
        i += left.size();
        j += right.size();
    }
    // One text ran out first, and the shorter one comes first: "Nodo" before "Nodo2".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Texts equal but for case or leading zeros fall to the exact comparison, so only identical
    // texts give 0.
    return a.compare(b, Qt::CaseSensitive);
}
