#include "TextFile.h"

#include "core/Windows1252.h"

#include <QIODevice>
#include <QStringDecoder>

QString DecodeTextFile(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Windows1252::Decode(bytes) : text;
}

std::optional<QByteArray> ReadWhole(QIODevice &file, qint64 maxBytes)
{
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}
