#include "TextTable.h"

bool ParseOutputFormat(const QString &name, OutputFormat &format)
{
    if (name == QLatin1String("table"))
        format = OutputFormat::Table;
    else if (name == QLatin1String("csv"))
        format = OutputFormat::Csv;
    else if (name == QLatin1String("json"))
        format = OutputFormat::Json;
    else
        return false;
    return true;
}

TextTable::TextTable(const QStringList &keys, const QStringList &headers) : m_keys(keys), m_headers(headers) { }

void TextTable::AddRow(const QStringList &cells)
{
    QStringList row = cells;
    while (row.size() < m_keys.size())
        row.append(QString());
    m_rows.append(row.mid(0, m_keys.size()));
}

QList<int> TextTable::Columns(OutputFormat format) const
{
    QList<int> columns;
    for (int column = 0; column < m_keys.size(); ++column) {
        if (!m_formats.contains(column) || m_formats.value(column).contains(format))
            columns.append(column);
    }
    return columns;
}

QString TextTable::ToText(OutputFormat format) const
{
    switch (format) {
    case OutputFormat::Csv:
        return ToCsv();
    case OutputFormat::Json:
        return ToJson();
    case OutputFormat::Table:
        break;
    }
    return ToTable();
}

QString TextTable::Printable(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            c = QLatin1Char('?');
    }
    return shown;
}

QString TextTable::ToTable() const
{
    const QList<int> columns = Columns(OutputFormat::Table);
    QList<QStringList> lines;
    QStringList headers;
    for (const int column : columns)
        headers.append(m_headers.value(column));
    lines.append(headers);
    for (const QStringList &row : m_rows) {
        QStringList shown;
        for (const int column : columns)
            shown.append(Printable(row.at(column)));
        lines.append(shown);
    }

    QList<qsizetype> widths(columns.size(), 0);
    for (const QStringList &line : std::as_const(lines)) {
        for (qsizetype column = 0; column < line.size(); ++column)
            widths[column] = qMax(widths[column], line.at(column).size());
    }

    QString text;
    for (const QStringList &line : std::as_const(lines)) {
        QString out;
        for (qsizetype column = 0; column < line.size(); ++column) {
            const bool last = column + 1 == line.size();
            out += last ? line.at(column) : line.at(column).leftJustified(widths[column] + 2, QLatin1Char(' '));
        }
        // Trailing blanks of an empty last column are noise in a terminal and in diffs.
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        text += out + QLatin1Char('\n');
    }
    return text;
}

namespace {

// A text that begins as a formula, or as one kept from being one (quotes before the formula's sign):
// the second must be told from the first when a plan reads a written list back.
bool LooksLikeFormula(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == QLatin1Char('\''))
        ++at;
    return at < text.size() && QStringView(u"=+-@\t\r").contains(text.at(at));
}

} // namespace

QString TextTable::CsvField(const QString &text)
{
    // A spreadsheet takes a cell that begins so for a formula (a device's name can be
    // "=HYPERLINK(...)"); behind a quote it is plain text. Some trim a leading TAB or CR first.
    const bool formula = LooksLikeFormula(text);
    const QString field = formula ? QLatin1Char('\'') + text : text;
    const bool quote = formula || field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) || field.startsWith(QLatin1Char(' '))
        || field.endsWith(QLatin1Char(' ')) || field.contains(QLatin1Char(';'));
    if (!quote)
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString TextTable::UnguardedCsvField(const QString &field)
{
    return field.startsWith(QLatin1Char('\'')) && LooksLikeFormula(field) ? field.mid(1) : field;
}

QString TextTable::ToCsv() const
{
    const QList<int> columns = Columns(OutputFormat::Csv);
    const auto record = [&](const QStringList &cells) {
        QStringList fields;
        for (const int column : columns)
            fields.append(CsvField(cells.at(column)));
        return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QString text = record(m_keys);
    for (const QStringList &row : m_rows)
        text += record(row);
    return text;
}

QString TextTable::JsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A surrogate without its partner cannot be written as UTF-8: escaped, the string stays
        // valid and exact. So are the C1 controls (a terminal may obey them) and the line and
        // paragraph separators (JavaScript before 2019 did not take them raw).
        const bool paired = (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            || (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
        if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029 || (c.isSurrogate() && !paired))
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString TextTable::JsonObject(int row) const
{
    const QStringList &cells = m_rows.at(row);
    QStringList members;
    for (const int column : Columns(OutputFormat::Json)) {
        const QString &cell = cells.at(column);
        bool isNumber = false;
        const qlonglong number = cell.toLongLong(&isNumber);
        // "+7", " 7" or "007" pass toLongLong but are no JSON numbers: they stay strings.
        const bool numeric = m_numeric.contains(column) && isNumber && QString::number(number) == cell;
        const bool boolean
            = m_boolean.contains(column) && (cell == QLatin1String("true") || cell == QLatin1String("false"));
        members.append(
            JsonString(m_keys.at(column)) + QStringLiteral(": ") + (numeric || boolean ? cell : JsonString(cell)));
    }
    return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString TextTable::ToJson() const
{
    // Written by hand so that every object keeps the columns' order; one object per line.
    if (m_rows.isEmpty())
        return QStringLiteral("[]\n");
    QString text = QStringLiteral("[\n");
    for (int row = 0; row < m_rows.size(); ++row)
        text += QStringLiteral("  ") + JsonObject(row)
            + (row + 1 < m_rows.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
    return text + QStringLiteral("]\n");
}
