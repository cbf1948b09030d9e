#pragma once

#include <QByteArray>
#include <functional>

class QIODevice;

// All of an input read to its end however it arrives (a pipe hands it over in pieces). An input
// larger than maxBytes is refused whole, never cut, since half of it must not be used; so is one
// that cannot be read to its end.
enum class ReadResult { Whole, TooLarge, Failed };

// read(buffer, size) fills at most size bytes and returns how many: 0 at the end, -1 on a failure.
ReadResult ReadBounded(
    const std::function<qint64(char *buffer, qint64 size)> &read, qint64 maxBytes, QByteArray &bytes);

// A file, a pipe or a socket opened for reading; QIODevice::errorString says why it failed.
ReadResult ReadWhole(QIODevice &device, qint64 maxBytes, QByteArray &bytes);
