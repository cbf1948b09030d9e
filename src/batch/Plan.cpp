#include "Plan.h"

#include "core/CsvReader.h"
#include "core/MacAddress.h"
#include "core/PlainText.h"
#include "core/TextEscaping.h"
#include "core/TextTable.h"
#include "validation/Validation.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <iterator>

namespace {

const QString MacColumn = QStringLiteral("mac");
const QString AdapterColumn = QStringLiteral("adapter");

// "mac, name, ip, alarm_name, adapter": every column a plan may have.
QStringList KnownColumns()
{
    QStringList columns { MacColumn };
    for (const Setting setting : Settings::All()) {
        if (Settings::Row(setting).PlanColumn)
            columns.append(Settings::PlanColumn(setting));
    }
    return columns << AdapterColumn;
}

// The columns of a list written by "Esporta elenco…" or lumiscan-cli discover that no plan sets.
const QStringList &ListOnlyColumns()
{
    static const QStringList columns { QStringLiteral("firmware"), QStringLiteral("software"), QStringLiteral("note") };
    return columns;
}

struct PlanText
{
    Q_DECLARE_TR_FUNCTIONS(Plan)
};

bool IsBlankRecord(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!TrimSpaces(field).isEmpty())
            return false;
    }
    return true;
}

} // namespace

QString PlanError::Text() const
{
    QString where;
    if (Row > 0)
        where = PlanText::tr("riga %1").arg(Row);
    if (!Column.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(", ")) + PlanText::tr("colonna %1").arg(Column);
    const QString message = OneLine(Message);
    return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
}

QString CheckTypedValue(Setting setting, const QString &value)
{
    // The dialog's box takes neither line breaks nor more than its limit; a cell can hold both.
    if (QString message = CheckControlCharacters(value, false); !message.isEmpty())
        return message;
    const int limit = Settings::Field(Settings::Row(setting).Fields.constFirst()).InputLimit;
    if (value.size() > limit)
        return PlanText::tr("Valore non valido: lunghezza massima %1 caratteri").arg(limit);
    return DialogMessage(CheckValues(setting, { value }));
}

Plan ReadPlan(const QByteArray &csv, qint16 applicationType)
{
    Plan plan;
    const CsvDocument document = ReadCsv(csv);
    if (!document.Error.isEmpty()) {
        plan.Errors.append({ document.ErrorRecord, QString(), document.Error });
        return plan;
    }
    if (document.Records.isEmpty() || IsBlankRecord(document.Records.first())) {
        plan.Errors.append({ 1, QString(),
            PlanText::tr("manca la riga di intestazione (%1)").arg(KnownColumns().join(QLatin1Char(','))) });
        return plan;
    }

    // The header: which column of each record holds what.
    const QStringList header = document.Records.first();
    const QList<Setting> changeKinds = Settings::PlanSettings(); // sending order
    int macAt = -1;
    int adapterAt = -1;
    QList<std::pair<int, Setting>> changeColumns;
    QHash<QString, int> seenColumns;
    for (int at = 0; at < header.size(); ++at) {
        const QString name = TrimSpaces(header.at(at)).toLower();
        if (name.isEmpty() && at + 1 == header.size() && header.size() > 1)
            continue; // a delimiter ending the header line
        const std::optional<Setting> kind = Settings::ByPlanColumn(name);
        // A list exported by the window or discover is a plan to start from: what it tells besides
        // the settings is read past.
        if (ListOnlyColumns().contains(name))
            continue;
        if (name != MacColumn && name != AdapterColumn && !kind) {
            const QString shown = EscapedText(TrimSpaces(header.at(at)));
            plan.Errors.append({ 1, shown.isEmpty() ? PlanText::tr("%1 (senza nome)").arg(at + 1) : shown,
                PlanText::tr("colonna sconosciuta (ammesse: %1)").arg(KnownColumns().join(QStringLiteral(", "))) });
            continue;
        }
        if (seenColumns.contains(name)) {
            plan.Errors.append({ 1, name, PlanText::tr("colonna ripetuta") });
            continue;
        }
        seenColumns.insert(name, at);
        if (name == MacColumn)
            macAt = at;
        else if (name == AdapterColumn)
            adapterAt = at;
        else
            changeColumns.append({ at, *kind });
    }
    // Unknown and repeated columns are reported and their cells left unread; the rows are still
    // checked, so that one run lists everything there is to mend.
    if (macAt < 0) {
        plan.Errors.append({ 1, QString(), PlanText::tr("manca la colonna mac") });
        return plan;
    }
    const auto rank = [&](Setting setting) { return changeKinds.indexOf(setting); };
    std::sort(changeColumns.begin(), changeColumns.end(),
        [&](const auto &a, const auto &b) { return rank(a.second) < rank(b.second); });

    // By canonical MAC: the adapter each row names (empty for any) and its row.
    QHash<QString, QList<std::pair<QString, int>>> rowsOfMac;
    QHash<QString, int> rowOfIp;
    for (int index = 1; index < document.Records.size(); ++index) {
        const QStringList &fields = document.Records.at(index);
        const int row = index + 1;
        if (IsBlankRecord(fields))
            continue;
        // A trailing delimiter adds one empty field; more than that is a row out of step.
        int used = int(fields.size());
        while (used > header.size() && TrimSpaces(fields.at(used - 1)).isEmpty())
            --used;
        if (used > header.size()) {
            plan.Errors.append({ row, QString(),
                PlanText::tr("%1 campi, ma l'intestazione ne ha %2").arg(fields.size()).arg(header.size()) });
            continue;
        }
        // A list or a plan written by the tools keeps a text that looks like a formula behind a
        // quote: the cell is the text.
        const auto cell
            = [&](int at) { return at < fields.size() ? TextTable::UnguardedCsvField(fields.at(at)) : QString(); };

        PlanRow planRow;
        planRow.Row = row;
        planRow.Mac = TrimSpaces(cell(macAt));
        if (adapterAt >= 0)
            planRow.Adapter = TrimSpaces(cell(adapterAt));
        if (planRow.Mac.isEmpty()) {
            plan.Errors.append({ row, MacColumn, PlanText::tr("MAC mancante") });
        } else if (!MacAddress::IsValid(planRow.Mac)) {
            plan.Errors.append({ row, MacColumn, InvalidMacMessage() });
        } else {
            // One MAC twice is one device twice, unless each row names another adapter: the same MAC
            // on two networks is two devices.
            QList<std::pair<QString, int>> &earlier = rowsOfMac[MacAddress::Canonical(planRow.Mac)];
            const auto same = std::find_if(earlier.cbegin(), earlier.cend(), [&](const auto &other) {
                return other.first.isEmpty() || planRow.Adapter.isEmpty() || other.first == planRow.Adapter;
            });
            if (same != earlier.cend())
                plan.Errors.append(
                    { row, MacColumn, PlanText::tr("MAC ripetuto: \u00e8 gi\u00e0 alla riga %1").arg(same->second) });
            else
                earlier.append({ planRow.Adapter, row });
        }

        for (const auto &[at, setting] : std::as_const(changeColumns)) {
            const QString value = cell(at);
            // Only blanks: nothing to change. (A name can be emptied through the window, not a plan.)
            if (TrimSpaces(value).isEmpty())
                continue;
            const QString name = Settings::PlanColumn(setting);
            if (!Settings::OfferedTo(setting, applicationType)) {
                plan.Errors.append({ row, name, Settings::NotOfferedText() });
                continue;
            }
            const QString message = CheckTypedValue(setting, value);
            if (!message.isEmpty()) {
                plan.Errors.append({ row, name, message });
                continue;
            }
            if (Settings::Row(setting).Current == CurrentValue::IpAddress) {
                // Two devices given one address would both stop answering properly.
                const QString key = Settings::Prepared(setting, value);
                if (rowOfIp.contains(key)) {
                    plan.Errors.append({ row, name,
                        PlanText::tr("indirizzo IP ripetuto: \u00e8 gi\u00e0 alla riga %1").arg(rowOfIp.value(key)) });
                    continue;
                }
                rowOfIp.insert(key, row);
            }
            planRow.Changes.append({ setting, value });
        }
        plan.Rows.append(planRow);
    }
    if (plan.Rows.isEmpty() && plan.Errors.isEmpty())
        plan.Errors.append({ 0, QString(), PlanText::tr("il piano non contiene righe di dispositivi") });
    return plan;
}
