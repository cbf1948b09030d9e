#include "BoundedRead.h"

#include <QIODevice>

ReadResult ReadBounded(const std::function<qint64(char *buffer, qint64 size)> &read, qint64 maxBytes, QByteArray &bytes)
{
    constexpr qint64 Piece = 64 * 1024;
    bytes.clear();
    while (true) {
        // One byte more than allowed tells an input that is too large from one that fits exactly.
        const qint64 wanted = qMin(Piece, maxBytes + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + wanted);
        const qint64 got = read(bytes.data() + before, wanted);
        if (got < 0) {
            bytes.clear();
            return ReadResult::Failed;
        }
        bytes.resize(before + got);
        if (bytes.size() > maxBytes) {
            bytes.clear();
            return ReadResult::TooLarge;
        }
        // A read blocks until data comes, so nothing at all means the end.
        if (got == 0)
            return ReadResult::Whole;
    }
}

ReadResult ReadWhole(QIODevice &device, qint64 maxBytes, QByteArray &bytes)
{
    return ReadBounded([&](char *buffer, qint64 size) { return device.read(buffer, size); }, maxBytes, bytes);
}
