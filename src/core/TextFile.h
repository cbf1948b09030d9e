#pragma once

#include "TextDecoding.h"

#include <QByteArray>
#include <QString>

// The text of a file the operator wrote (a plan, mail settings): UTF-8, UTF-16 or UTF-32 when it
// begins with a byte-order mark, and then it must be whole text in that encoding; otherwise UTF-8
// when it is valid UTF-8 (what editors on Linux save), and Windows-1252 when it is not (what a
// spreadsheet on Windows saves as plain "CSV"), since every byte is a character there. Valid UTF-8
// that ends inside a character is refused rather than guessed: read as Windows-1252 it would turn
// a cut-off "é" into "Ã" and send that. The mark is dropped.
DecodedText DecodeTextFile(const QByteArray &bytes);

// Why DecodeTextFile refused the bytes, in one line for "riga N: ...": the encoding, the character
// of the line and, unless they may belong to a secret, the bytes at fault.
QString TextFileFault(const DecodedText &decoded, bool showBytes = true);
