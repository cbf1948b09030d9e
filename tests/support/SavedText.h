#pragma once

#include "core/Windows1252.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

// A text file's bytes as an editor saves them: in the code page without a mark, or in UTF-8 or
// UTF-16 behind their byte-order marks.
enum class SavedAs { Windows1252, Utf8Bom, Utf16LeBom, Utf16BeBom };

inline QByteArray SavedText(const QString &text, SavedAs encoding)
{
    switch (encoding) {
    case SavedAs::Windows1252:
        return Windows1252::Encode(text);
    case SavedAs::Utf8Bom:
        return "\xef\xbb\xbf" + text.toUtf8();
    case SavedAs::Utf16LeBom:
    case SavedAs::Utf16BeBom:
        break;
    }
    const bool little = encoding == SavedAs::Utf16LeBom;
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    bytes[0] = little ? '\xff' : '\xfe';
    bytes[1] = little ? '\xfe' : '\xff';
    if (little)
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + 2);
    else
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data() + 2);
    return bytes;
}
