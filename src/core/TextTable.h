#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The three ways a command prints its rows.
enum class OutputFormat { Table, Csv, Json };

// "table", "csv" or "json"; false for anything else.
bool ParseOutputFormat(const QString &name, OutputFormat &format);

// Rows of text under named columns, printed for people (aligned columns under Italian headers)
// or for scripts (CSV with a header row of keys, or one JSON array of objects keyed the same).
class TextTable
{
public:
    // keys: the column names scripts see (CSV header, JSON keys); headers: what people see.
    TextTable(const QStringList &keys, const QStringList &headers);

    void AddRow(const QStringList &cells);
    // The column's values are whole numbers: JSON writes them as numbers.
    void SetNumeric(int column) { m_numeric.insert(column); }
    // The column's values are "true" or "false": JSON writes them as its booleans.
    void SetBoolean(int column) { m_boolean.insert(column); }
    // The column is written in these formats only: what a person reads as a note, a program
    // takes as flags.
    void SetFormats(int column, const QList<OutputFormat> &formats) { m_formats.insert(column, formats); }

    int RowCount() const { return int(m_rows.size()); }

    QString ToText(OutputFormat format) const;
    QString ToTable() const;
    // RFC 4180: CRLF after every record, a field quoted when it holds a comma, a semicolon, a
    // quote, a line break or blanks at either end, its quotes doubled. A field that begins with
    // =, +, -, @, TAB or CR gets a "'" in front and is quoted, so that no spreadsheet runs it as
    // a formula.
    QString ToCsv() const;
    QString ToJson() const;
    // One row as a JSON object, its members in the columns' order.
    QString JsonObject(int row) const;

    // The same for a text that already begins with quotes before such a sign, so that
    // UnguardedCsvField gives back exactly the text written.
    static QString CsvField(const QString &text);
    // A field's text as it was before CsvField kept it from being a formula.
    static QString UnguardedCsvField(const QString &field);
    // A JSON string literal: quotes, backslashes, control characters (C1 too), U+2028, U+2029
    // and surrogates without their partner escaped; valid JSON, and exactly the text, always.
    static QString JsonString(const QString &text);
    // A text from the network made safe for a terminal: control characters would move the
    // cursor or change colours, so each is shown as "?".
    static QString Printable(const QString &text);

private:
    // The columns a format writes, in order.
    QList<int> Columns(OutputFormat format) const;

    QStringList m_keys;
    QStringList m_headers;
    QList<QStringList> m_rows;
    QSet<int> m_numeric;
    QSet<int> m_boolean;
    QHash<int, QList<OutputFormat>> m_formats;
};
