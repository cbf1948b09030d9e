#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A CSV text cut into records. Records are numbered from 1 as a spreadsheet numbers its rows
// (the header is row 1), blank ones included, so that a message can name the row the operator sees.
struct CsvDocument
{
    QList<QStringList> Records;
    QChar Delimiter = QLatin1Char(',');
    // Empty when the whole text was read; otherwise why not, and the record it happened in.
    QString Error;
    int ErrorRecord = 0;
};

// Reads CSV text (decoded as DecodeTextFile does; bytes it refuses are the error, in the record
// of the line where they are) with RFC 4180 quoting: a field in
// double quotes may hold the delimiter, line breaks and doubled quotes. Records end at CRLF, LF or
// CR. The delimiter is the comma, or the semicolon when the first record has semicolons and no
// comma (what spreadsheets write where the comma is the decimal sign). A quote inside an unquoted
// field is kept as text.
CsvDocument ReadCsv(const QByteArray &bytes);
