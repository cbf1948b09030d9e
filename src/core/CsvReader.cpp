#include "CsvReader.h"

#include "TextFile.h"

#include <QCoreApplication>

namespace {

constexpr QChar Quote = QLatin1Char('"');

bool IsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Semicolons and no comma outside quotes in the first record: a semicolon-separated file.
QChar DetectDelimiter(const QString &text)
{
    bool quoted = false;
    int commas = 0;
    int semicolons = 0;
    for (const QChar c : text) {
        if (c == Quote)
            quoted = !quoted;
        else if (!quoted && IsLineBreak(c))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > 0 && commas == 0 ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

CsvDocument ReadCsv(const QByteArray &bytes)
{
    CsvDocument document;
    const DecodedText decoded = DecodeTextFile(bytes);
    if (!decoded.IsWhole()) {
        document.Error = TextFileFault(decoded);
        document.ErrorRecord = decoded.FaultLine();
        return document;
    }
    const QString &text = decoded.Text;
    if (text.isEmpty())
        return document;

    const QChar delimiter = DetectDelimiter(text);
    document.Delimiter = delimiter;

    QStringList record;
    QString field;
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto endRecord = [&] {
        record.append(field);
        field.clear();
        document.Records.append(record);
        record.clear();
    };

    while (i < size) {
        // At the start of a field.
        if (text.at(i) == Quote) {
            const int startRecord = int(document.Records.size()) + 1;
            ++i;
            bool closed = false;
            while (i < size) {
                const QChar c = text.at(i++);
                if (c != Quote) {
                    field += c;
                } else if (i < size && text.at(i) == Quote) {
                    field += Quote;
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                document.Error = QCoreApplication::translate("CsvReader", "virgolette aperte e mai chiuse");
                document.ErrorRecord = startRecord;
                return document;
            }
            if (i < size && text.at(i) != delimiter && !IsLineBreak(text.at(i))) {
                document.Error
                    = QCoreApplication::translate("CsvReader", "testo dopo le virgolette di chiusura di un campo");
                document.ErrorRecord = startRecord;
                return document;
            }
        } else {
            while (i < size && text.at(i) != delimiter && !IsLineBreak(text.at(i)))
                field += text.at(i++);
        }

        if (i >= size) {
            endRecord();
            break;
        }
        const QChar c = text.at(i++);
        if (c == delimiter) {
            record.append(field);
            field.clear();
            if (i >= size) // a delimiter at the very end: one more, empty field
                endRecord();
            continue;
        }
        // A line break: CRLF counts once.
        if (c == QLatin1Char('\r') && i < size && text.at(i) == QLatin1Char('\n'))
            ++i;
        endRecord();
    }
    return document;
}
