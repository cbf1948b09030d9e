#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// The devices' code page: every character is one byte, with no length prefix or terminator.
// Bytes 0xA0..0xFF and below 0x80 are the code points of the same value; 0x80..0x9F hold the
// euro sign, typographic quotes, dashes and the like. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the code points of the same value, so that
// every byte survives a round trip through text.
namespace Windows1252 {

// Never fails: every byte has a character.
QString Decode(QByteArrayView bytes);

// One byte per character. A character without a byte (see FirstUnencodable) becomes "?": callers
// refuse such text before it gets here.
QByteArray Encode(QStringView text);

// True when the code point has a byte of its own.
bool CanEncode(char32_t codePoint);

// The first character of text that has no byte, as a whole code point (a surrogate pair counts
// as one character; a lone surrogate is returned as it stands); nullopt when every one has. When
// position is given, it is set to that character's place in text, in characters from 1.
std::optional<char32_t> FirstUnencodable(QStringView text, int *position = nullptr);

} // namespace Windows1252
