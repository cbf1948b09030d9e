#include "Plan.h"
#include "core/PlainText.h"
#include "core/MacAddress.h"

#include "ConsoleMessageBoxes.h"
#include "CsvReader.h"
#include "InputText.h"
#include "core/DeviceTexts.h"
#include "protocol/ChangeSender.h"
#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QHash>
#include <algorithm>
#include <iterator>

namespace {

const QString MacColumn = QStringLiteral("mac");
const QString AdapterColumn = QStringLiteral("adapter");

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
        where = QStringLiteral("riga %1").arg(Row);
    if (!Column.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("colonna ") + Column;
    const QString message = ConsoleMessageBoxes::OneLine(Message);
    return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
}

QString ColumnName(PlanChange::Column column)
{
    switch (column) {
    case PlanChange::Column::Name:
        return QStringLiteral("name");
    case PlanChange::Column::Ip:
        return QStringLiteral("ip");
    case PlanChange::Column::AlarmName:
        return QStringLiteral("alarm_name");
    }
    return QString();
}

QString ColumnNameOfMode(qint16 changeMode)
{
    switch (changeMode) {
    case 1:
        return ColumnName(PlanChange::Column::Name);
    case 2:
        return ColumnName(PlanChange::Column::Ip);
    case 4:
        return ColumnName(PlanChange::Column::AlarmName);
    default:
        return QString();
    }
}

qint16 ChangeModeOf(PlanChange::Column column)
{
    switch (column) {
    case PlanChange::Column::Name:
        return 1;
    case PlanChange::Column::Ip:
        return 2;
    case PlanChange::Column::AlarmName:
        return 4;
    }
    return 0;
}

QString CheckTypedValue(qint16 changeMode, const QString &value)
{
    // The dialog's box takes neither line breaks nor more than its limit; a cell can hold both.
    if (QString message = CheckControlCharacters(value, false); !message.isEmpty())
        return message;
    const int limit = NewValueInputLimit(changeMode);
    if (value.size() > limit)
        return QStringLiteral("Valore non valido: lunghezza massima %1 caratteri").arg(limit);
    return CheckNewValue(changeMode, value);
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
        plan.Errors.append(
            { 1, QString(), QStringLiteral("manca la riga di intestazione (mac,name,ip,alarm_name,adapter)") });
        return plan;
    }

    // The header: which column of each record holds what.
    const QStringList header = document.Records.first();
    const PlanChange::Column changeKinds[]
        = { PlanChange::Column::Name, PlanChange::Column::AlarmName, PlanChange::Column::Ip }; // sending order
    int macAt = -1;
    int adapterAt = -1;
    QList<std::pair<int, PlanChange::Column>> changeColumns;
    QHash<QString, int> seenColumns;
    for (int at = 0; at < header.size(); ++at) {
        const QString name = TrimSpaces(header.at(at)).toLower();
        if (name.isEmpty() && at + 1 == header.size() && header.size() > 1)
            continue; // a delimiter ending the header line
        const auto kind = std::find_if(std::begin(changeKinds), std::end(changeKinds),
            [&](PlanChange::Column column) { return ColumnName(column) == name; });
        if (name != MacColumn && name != AdapterColumn && kind == std::end(changeKinds)) {
            const QString shown = EscapedText(TrimSpaces(header.at(at)));
            plan.Errors.append({ 1, shown.isEmpty() ? QStringLiteral("%1 (senza nome)").arg(at + 1) : shown,
                QStringLiteral("colonna sconosciuta (ammesse: mac, name, ip, alarm_name, adapter)") });
            continue;
        }
        if (seenColumns.contains(name)) {
            plan.Errors.append({ 1, name, QStringLiteral("colonna ripetuta") });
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
        plan.Errors.append({ 1, QString(), QStringLiteral("manca la colonna mac") });
        return plan;
    }
    const auto rank = [&](PlanChange::Column column) {
        return std::find(std::begin(changeKinds), std::end(changeKinds), column) - std::begin(changeKinds);
    };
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
                QStringLiteral("%1 campi, ma l'intestazione ne ha %2").arg(fields.size()).arg(header.size()) });
            continue;
        }
        const auto cell = [&](int at) { return at < fields.size() ? fields.at(at) : QString(); };

        PlanRow planRow;
        planRow.Row = row;
        planRow.Mac = TrimSpaces(cell(macAt));
        if (adapterAt >= 0)
            planRow.Adapter = TrimSpaces(cell(adapterAt));
        if (planRow.Mac.isEmpty()) {
            plan.Errors.append({ row, MacColumn, QStringLiteral("MAC mancante") });
        } else if (!IsDottedAddress(planRow.Mac, 6)) {
            plan.Errors.append(
                { row, MacColumn, QStringLiteral("MAC non valido: sei numeri da 0 a 255 separati da punti") });
        } else {
            // One MAC twice is one device twice, unless each row names another adapter: the same MAC
            // on two networks is two devices.
            QList<std::pair<QString, int>> &earlier = rowsOfMac[MacAddress::Canonical(planRow.Mac)];
            const auto same = std::find_if(earlier.cbegin(), earlier.cend(), [&](const auto &other) {
                return other.first.isEmpty() || planRow.Adapter.isEmpty() || other.first == planRow.Adapter;
            });
            if (same != earlier.cend())
                plan.Errors.append(
                    { row, MacColumn, QStringLiteral("MAC ripetuto: \u00e8 gi\u00e0 alla riga %1").arg(same->second) });
            else
                earlier.append({ planRow.Adapter, row });
        }

        for (const auto &[at, column] : std::as_const(changeColumns)) {
            const QString value = cell(at);
            // Only blanks: nothing to change. (A name can be emptied through the window, not a plan.)
            if (TrimSpaces(value).isEmpty())
                continue;
            const QString name = ColumnName(column);
            if (column == PlanChange::Column::AlarmName && applicationType != 2) {
                plan.Errors.append({ row, name, DeviceTexts::NotAvailable });
                continue;
            }
            const QString message = CheckTypedValue(ChangeModeOf(column), value);
            if (!message.isEmpty()) {
                plan.Errors.append({ row, name, message });
                continue;
            }
            if (column == PlanChange::Column::Ip) {
                // Two devices given one address would both stop answering properly.
                const QString key = PreparedNewValue(2, value);
                if (rowOfIp.contains(key)) {
                    plan.Errors.append({ row, name,
                        QStringLiteral("indirizzo IP ripetuto: \u00e8 gi\u00e0 alla riga %1")
                            .arg(rowOfIp.value(key)) });
                    continue;
                }
                rowOfIp.insert(key, row);
            }
            planRow.Changes.append({ column, value });
        }
        plan.Rows.append(planRow);
    }
    if (plan.Rows.isEmpty() && plan.Errors.isEmpty())
        plan.Errors.append({ 0, QString(), QStringLiteral("il piano non contiene righe di dispositivi") });
    return plan;
}
