/*
 * Turns finished change jobs into report lines and writes them out as a table. Add hides both
 * values of any setting that carries a secret and derives the value after from the outcome. Table
 * builds the columns, with or without the date, computer and family in front of each record.
 * ToText uses the full table for CSV and the other text formats. For JSON it writes the three
 * header fields once and embeds the header-less table's JSON as "changes". Save picks JSON or CSV
 * from the file's suffix.
 */
#include "ChangeReport.h"

#include "core/WholeFile.h"

#include <QFileInfo>

ChangeReport::ChangeReport(const QDateTime &when, const QString &computer, int family)
    : m_when(when), m_computer(computer), m_family(family)
{
}

// After takes the typed value only on Ok; any other outcome keeps the value before. For example, a
// refused name change from "A" to "B" reports A and A. For a secret setting, both cells stay empty
// whatever the outcome.
void ChangeReport::Add(const ChangeJob &job, const QString &before)
{
    const bool shown = !Settings::Row(job.Kind).CarriesSecret;
    const bool changed = job.Result == ChangeJob::Outcome::Ok;
    // value(0) yields an empty string when the job has no Values, as a mail job does.
    const QString typed = shown ? Settings::Prepared(job.Kind, job.Values.value(0)) : QString();
    m_lines.append({ job.Row, job.Mac, job.AdapterName, job.Kind, shown ? before : QString(),
        changed ? typed : (shown ? before : QString()), job.Result, job.Attempts });
}

QString ChangeReport::OutcomeKey(ChangeJob::Outcome outcome)
{
    // Pending falls through with NoAnswer, so a job that never got its outcome reads as
    // "no_answer".
    switch (outcome) {
    case ChangeJob::Outcome::Ok:
        return QStringLiteral("ok");
    case ChangeJob::Outcome::Refused:
        return QStringLiteral("refused");
    case ChangeJob::Outcome::Unchanged:
        return QStringLiteral("unchanged");
    case ChangeJob::Outcome::NotSent:
        return QStringLiteral("not_sent");
    case ChangeJob::Outcome::NoAnswer:
    case ChangeJob::Outcome::Pending:
        break;
    }
    return QStringLiteral("no_answer");
}

QString ChangeReport::ChangeName(Setting setting)
{
    return Settings::Row(setting).PlanColumn ? Settings::PlanColumn(setting) : Settings::Command(setting);
}

TextTable ChangeReport::Table(bool withHeader) const
{
    QStringList keys { QStringLiteral("row"), QStringLiteral("mac"), QStringLiteral("adapter"),
        QStringLiteral("change"), QStringLiteral("before"), QStringLiteral("after"), QStringLiteral("result"),
        QStringLiteral("attempts") };
    if (withHeader)
        keys = QStringList { QStringLiteral("date"), QStringLiteral("computer"), QStringLiteral("family") } + keys;
    TextTable table(keys, keys);
    // The header adds three leading columns, which shifts the indexes: row goes from 0 to 3,
    // attempts from 7 to 10, and family is numeric at 2.
    const int first = withHeader ? 3 : 0;
    table.SetNumeric(first);
    table.SetNumeric(first + 7);
    if (withHeader)
        table.SetNumeric(2);
    const QStringList header { m_when.toString(Qt::ISODate), m_computer, QString::number(m_family) };
    for (const Line &line : m_lines) {
        const QStringList cells { QString::number(line.Row), line.Mac, line.Adapter, ChangeName(line.Kind), line.Before,
            line.After, OutcomeKey(line.Result), QString::number(line.Attempts) };
        table.AddRow(withHeader ? header + cells : cells);
    }
    return table;
}

QString ChangeReport::ToText(OutputFormat format) const
{
    if (format != OutputFormat::Json)
        return Table(true).ToText(format);
    return QStringLiteral("{\"date\": %1, \"computer\": %2, \"family\": %3, \"changes\": %4}\n")
        .arg(TextTable::JsonString(m_when.toString(Qt::ISODate)), TextTable::JsonString(m_computer))
        .arg(m_family)
        .arg(Table(false).ToJson().trimmed());
}

QString ChangeReport::Save(const QString &path) const
{
    // The suffix is compared without regard to case, so "report.JSON" is written as JSON; any
    // other suffix, or none, gives CSV.
    const bool json = QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    return WriteWholeFile(path, ToText(json ? OutputFormat::Json : OutputFormat::Csv).toUtf8());
}
