#pragma once

#include <QString>
#include <QStringView>

// Text the operator gave (a file's line, an argument, a value) as a message quotes it: control
// characters and other invisible ones written as escapes, the way JSON writes them ("\t", "\n",
// "\r", "\u001b", "\u0000"), so that a message can neither move the cursor, change colours nor
// forge a line, and shows what is really there.
QString EscapedText(QStringView text);

// Text with its control characters (those CheckControlCharacters refuses) written as EscapedText
// writes them, and nothing else changed.
QString EscapedControlCharacters(QStringView text);

// The position, in characters from 1, of the first control character of text (U+0000 to U+001F,
// U+007F to U+009F); 0 when there is none.
int ControlCharacterPosition(QStringView text);

// The rule every value of every command passes: no control character, as the dialogs' boxes take
// none. "Valore non valido: caratteri di controllo non consentiti (carattere 3: \t)"; for a
// secret only the position, never the character. Empty when the text has none.
QString CheckControlCharacters(QStringView text, bool secret);

// A message box's text as one line, for a terminal or a list: its line breaks become spaces.
QString OneLine(const QString &text);
