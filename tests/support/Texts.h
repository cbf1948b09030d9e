#pragma once

#include <QStringList>
#include <initializer_list>

// Rows of a table of cases written as plain UTF-8 literals.
inline QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}
