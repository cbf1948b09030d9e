#pragma once

#include <QList>
#include <QString>

// Reads one key of a profile (INI) file the way the Windows profile API reads the usual form:
// section and key names without regard to case, blanks around names and values ignored, the first
// matching section and key win, one pair of enclosing quotes dropped, ";" comment lines, values
// cut to 299 characters. Commas, backslashes and percent signs are plain text. The file is
// Windows-1252 unless it begins with a byte-order mark: UTF-8 (EF BB BF), UTF-16 LE (FF FE) or
// UTF-16 BE (FE FF), as Windows editors save it.
// True exactly when the key holds a non-empty value; value is "" otherwise.
bool ReadIniValue(const QString &path, const QString &section, const QString &key, QString &value);

// A line of a profile file that is neither a comment nor blank, as ReadIniValue reads it: a section
// header (Header, Key empty), or a key before its "=" (the whole line when there is none) under
// the section last opened above it ("" and 0 before the first header). Lines count from 1.
struct IniKeyLine
{
    QString Section;
    int SectionLine = 0;
    QString Key;
    int Line = 0;
    bool HasEquals = true;
    bool Header = false;
};

// Every such line of the file, in order; false when the file cannot be read as ReadIniValue reads it.
bool ListIniKeys(const QString &path, QList<IniKeyLine> &keys);

// The leading decimal number of a text (optional sign, digits, optional fraction); 0 when it
// does not begin with one.
double NumberOfText(const QString &text);
