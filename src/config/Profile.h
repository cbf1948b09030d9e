#pragma once

#include <QString>

// Reads one key of a profile (INI) file the way the Windows profile API reads the usual form:
// section and key names without regard to case, blanks around names and values ignored, the first
// matching section and key win, one pair of enclosing quotes dropped, ";" comment lines, values
// cut to 299 characters. Commas, backslashes and percent signs are plain text. The file is
// Windows-1252 unless it begins with a byte-order mark: UTF-8 (EF BB BF), UTF-16 LE (FF FE) or
// UTF-16 BE (FE FF), as Windows editors save it.
// True exactly when the key holds a non-empty value; value is "" otherwise.
bool ReadIniValue(const QString &path, const QString &section, const QString &key, QString &value);

// The leading decimal number of a text (optional sign, digits, optional fraction); 0 when it
// does not begin with one.
double NumberOfText(const QString &text);
