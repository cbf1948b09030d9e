/*
 * Picks the encoding of a file's bytes and words the refusal when they are not text. A byte-order
 * mark decides the encoding outright. Otherwise UTF-8 is tried, and Windows-1252 takes over only
 * for invalid UTF-8. TextFileFault thus meets either a fault after a mark or UTF-8 that stops
 * inside a character.
 */
#include "TextFile.h"

#include <QCoreApplication>

DecodedText DecodeTextFile(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes))
        return DecodeWhole(bytes, *marked);
    DecodedText utf8 = DecodeUtf8(bytes);
    // Guessed tells TextFileFault that the encoding came from the bytes.
    if (utf8.IsWhole() || utf8.Problem == DecodedText::Fault::Truncated) {
        utf8.Guessed = true;
        return utf8;
    }
    // The whole file is read again as Windows-1252, which never faults.
    DecodedText text = DecodeWindows1252(bytes);
    text.Guessed = true;
    return text;
}

QString TextFileFault(const DecodedText &decoded, bool showBytes)
{
    // Expects a text with a fault; the position is the character within the fault's line.
    QString where = QCoreApplication::translate("TextFile", "carattere %1").arg(decoded.FaultCharacter());
    if (showBytes)
        where += QStringLiteral(", ") + decoded.BadBytesText();
    if (decoded.Problem == DecodedText::Fault::Truncated) {
        QString text = QCoreApplication::translate(
            "TextFile", "il testo finisce a met\u00e0 di un carattere %1 (%2): forse \u00e8 stato troncato")
                           .arg(decoded.EncodingName, where);
        // A lead byte followed by a line end is Invalid rather than Truncated, which sends the
        // file to Windows-1252: "... C3" becomes "... C3 0A".
        if (decoded.Guessed)
            text += QCoreApplication::translate(
                "TextFile", "; se \u00e8 scritto in Windows-1252, aggiungere un a capo alla fine");
        return text;
    }
    // Only a file with a mark can be Invalid here, since without one invalid UTF-8 is read as
    // Windows-1252.
    return QCoreApplication::translate(
        "TextFile", "byte che non formano un carattere %1, la codifica indicata dal BOM all'inizio (%2)")
        .arg(decoded.EncodingName, where);
}
