/*
 * Trims only spaces, and writes milliseconds as seconds with the translated decimal separator.
 */
#include "PlainText.h"

#include <QCoreApplication>

QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString SecondsText(int ms)
{
    // 'g' with six digits drops trailing zeros: 500 gives "0.5", 2000 gives "2".
    return QString::number(ms / 1000.0, 'g', 6)
        .replace(QLatin1Char('.'), QCoreApplication::translate("PlainText", ",", "the decimal separator"));
}
