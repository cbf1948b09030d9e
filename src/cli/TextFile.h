#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

// The text of a file the operator wrote (a plan, mail settings): UTF-8 or UTF-16 when it begins
// with a byte-order mark; otherwise UTF-8 when it is valid UTF-8 (what editors on Linux save), and
// Windows-1252 when it is not (what a spreadsheet on Windows saves as plain "CSV"). The mark is
// dropped.
QString DecodeTextFile(const QByteArray &bytes);

// All of an opened file the operator named, or nullopt when it holds more than maxBytes: such a
// file is taken whole or refused, never cut, since half of it must not be sent.
std::optional<QByteArray> ReadWhole(QIODevice &file, qint64 maxBytes);
