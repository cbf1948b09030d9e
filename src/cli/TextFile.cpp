#include "TextFile.h"

#include "core/Windows1252.h"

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
