#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <functional>
#include <optional>

// Bytes the operator gave, decoded whole, or where they stop being text. A character cut off at
// the end, or bytes that are no character, must never turn silently into a shorter or a different
// value on a device: such input is refused, and the fault is placed for the message.
struct DecodedText
{
    enum class Fault {
        None,
        Truncated, // the bytes end inside a character
        Invalid, // bytes that are no character of the encoding
    };

    // All of it; when there is a fault, only the text before it.
    QString Text;
    Fault Problem = Fault::None;
    // The bytes at fault (at most four), for a message that may show them.
    QByteArray BadBytes;
    // What the bytes were read as: "UTF-8", "UTF-16LE", "Windows-1252", ...
    QString EncodingName;
    // The encoding was told by the bytes themselves, there being no byte-order mark.
    bool Guessed = false;

    bool IsWhole() const { return Problem == Fault::None; }
    // Where the fault is: its line (line ends are LF, CRLF or CR) and its character within that
    // line, both from 1.
    int FaultLine() const;
    int FaultCharacter() const;
    // The character at fault counted from the start of the text, from 1.
    int FaultPosition() const;
    // "byte 0xC3 0xA8": the bytes at fault, for messages about files (never about secrets).
    QString BadBytesText() const;
};

// UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing above U+10FFFF); one
// leading byte-order mark is dropped.
DecodedText DecodeUtf8(QByteArrayView bytes);
// UTF-8, UTF-16 or UTF-32 in the given byte order, or Latin-1; one leading byte-order mark is
// dropped. A surrogate without its partner is a fault in UTF-16.
DecodedText DecodeWhole(QByteArrayView bytes, QStringConverter::Encoding encoding);
// Windows-1252: every byte is a character.
DecodedText DecodeWindows1252(QByteArrayView bytes);
// Any other encoding, through a decoder that takes bytes whole or not at all. The fault is found
// by trying ever shorter beginnings, so this is for short texts: a line typed or piped in.
DecodedText DecodeWith(QByteArrayView bytes, const QString &encodingName,
    const std::function<std::optional<QString>(QByteArrayView)> &whole);

// How standard input and the terminal become text: the encoding the locale (or, on Windows, the
// console) names.
struct TextEncoding
{
    // As the operator knows it: "UTF-8", "ISO-8859-15", "code page 850".
    QString Name;
    // Empty when the program cannot decode this encoding.
    std::function<DecodedText(QByteArrayView)> Decode;

    static TextEncoding Utf8();
    // By the name nl_langinfo(CODESET) gives. The C and POSIX locales (ASCII) read UTF-8, which
    // they are a part of and which is what a system without a locale set hands over nowadays.
    static TextEncoding ForCodeset(const QByteArray &codeset);
};
