/*
 * A Qt table model of discovered devices: one row per MAC and adapter, in arrival order.
 * m_rowsOfMac groups rows by canonical MAC across adapters. m_unlistedAdapters holds adapters a
 * listed MAC was heard on without being added. m_marks holds each row's address marks. AddDevice
 * updates all of these inside the insert notification, then signals the earlier rows whose marks
 * changed; ClearDevices empties them inside a reset. data() serves cell text, tooltips, mark bits
 * through MarkRole and sort keys through SortRole.
 */
#include "DeviceTable.h"

#include "core/DottedAddress.h"
#include "core/MacAddress.h"
#include "core/NaturalOrder.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Numbers before texts that are none, each in their own order; ties keep the arrival order.
QVariant SortKey(const DeviceRecord &record, int row, int column)
{
    const auto numbers = [](const QString &text, int fields) -> QVariant {
        if (const std::optional<quint64> value = DottedValue(text, fields))
            return QVariant::fromValue(*value);
        return text;
    };
    switch (column) {
    case DeviceTable::NumberColumn:
        // The row is the arrival order.
        return row;
    case DeviceTable::MacColumn:
        return numbers(record.Mac, 6);
    case DeviceTable::IpColumn:
        return numbers(record.IpAddress, 4);
    case DeviceTable::NameColumn:
        return record.Name;
    case DeviceTable::FirmwareColumn:
        return record.Firmware;
    case DeviceTable::SoftwareColumn:
        return record.Software;
    case DeviceTable::AdapterColumn:
        return record.AdapterName;
    default:
        return {};
    }
}

} // namespace

namespace DeviceTableTexts {
QString TableFull()
{
    return QCoreApplication::translate("DeviceTable",
        "Impossibile visualizzare pi\u00f9 di 255 dispositivi: scollegarne qualcuno per vederne di nuovi");
}

QString SeveralAdapters(const QStringList &adapters)
{
    return QCoreApplication::translate("DeviceTable", "Lo stesso MAC risponde su pi\u00f9 schede di rete: %1")
        .arg(adapters.join(QStringLiteral(", ")));
}
} // namespace DeviceTableTexts

// The MacKey groups the different spellings of one MAC under one entry.
MacKey DeviceTable::CanonicalKey(QStringView mac)
{
    return MacKey(mac);
}

// The canonical key narrows the candidates. A row matches only with the same adapter and exactly
// the same MAC text; the row is returned as qint16, or -1 when none matches.
qint16 DeviceTable::FindDevice(QStringView mac, int adapterIndex) const
{
    const auto rows = m_rowsOfMac.constFind(CanonicalKey(mac));
    if (rows == m_rowsOfMac.cend())
        return -1;
    for (const int row : *rows) {
        if (m_records[row].AdapterIndex == adapterIndex && m_records[row].Mac == mac)
            return static_cast<qint16>(row);
    }
    return -1;
}

bool DeviceTable::AddDevice(const DeviceRecord &record)
{
    // When the table is full, nothing is stored and the caller learns it from false.
    if (IsFull())
        return false;
    const int row = DeviceCount();
    // The record and its marks are stored between begin and end, so views asking about the new row
    // already see its marks.
    beginInsertRows(QModelIndex(), row, row);
    m_records.push_back(record);
    QList<int> &twins = m_rowsOfMac[CanonicalKey(record.Mac)];
    twins.append(row);
    const QList<int> clashing = m_marks.Add(record);
    endInsertRows();

    // Earlier rows whose clash lists grew repaint their IP cell.
    for (const int other : clashing) {
        const QModelIndex cell = index(other, IpColumn);
        Q_EMIT dataChanged(cell, cell, { Qt::ToolTipRole, Qt::AccessibleDescriptionRole, MarkRole });
    }
    // The rows listed before of the same MAC on another adapter are marked from now on.
    QList<int> marked;
    // Rows of the same MAC on another adapter gain the several-adapters mark. A MAC on adapter 2
    // that now answers on 5 repaints its row on 2; the new row is drawn as it is inserted.
    for (const int twin : std::as_const(twins)) {
        if (twin != row && m_records[twin].AdapterIndex != record.AdapterIndex)
            marked.append(twin);
    }
    MacMarksChanged(marked);
    return true;
}

void DeviceTable::HeardUnlisted(const QString &mac, int adapterIndex, const QString &adapterName)
{
    // Only a MAC that is already listed is tracked. An adapter already known, whether listed or
    // heard before, is ignored, so each adapter is stored once. The entry is stored with false,
    // where listed adapters in AdaptersOf carry true.
    const MacKey key = CanonicalKey(mac);
    const auto rows = m_rowsOfMac.constFind(key);
    if (rows == m_rowsOfMac.cend())
        return; // no listed device for another network to answer for
    const QList<HeardAdapter> known = AdaptersOf(mac);
    if (std::any_of(known.cbegin(), known.cend(), [&](const HeardAdapter &a) { return a.Index == adapterIndex; }))
        return;
    m_unlistedAdapters[key].append({ adapterIndex, adapterName, false });
    // Every row of the MAC may now be on several adapters, so all of them repaint.
    MacMarksChanged(*rows);
}

void DeviceTable::MacMarksChanged(const QList<int> &rows)
{
    for (const int row : rows) {
        const QModelIndex cell = index(row, MacColumn);
        // The roles cover the MAC cell's tooltip, accessible description, mark and decoration.
        Q_EMIT dataChanged(
            cell, cell, { Qt::ToolTipRole, Qt::AccessibleDescriptionRole, MarkRole, Qt::DecorationRole });
    }
}

QList<HeardAdapter> DeviceTable::AdaptersOf(const QString &mac) const
{
    const MacKey key = CanonicalKey(mac);
    QList<HeardAdapter> adapters;
    // Distinct adapters of the listed rows come first, in row order: rows on adapters 2, 2 and 5
    // give 2, 5.
    for (const int row : m_rowsOfMac.value(key)) {
        const DeviceRecord &record = m_records[row];
        if (std::none_of(adapters.cbegin(), adapters.cend(),
                [&](const HeardAdapter &a) { return a.Index == record.AdapterIndex; }))
            adapters.append({ record.AdapterIndex, record.AdapterName, true });
    }
    // Only ever heard once the table was full, after every listed answer.
    return adapters + m_unlistedAdapters.value(key);
}

void DeviceTable::ClearDevices()
{
    beginResetModel();
    m_records.clear();
    m_rowsOfMac.clear();
    m_unlistedAdapters.clear();
    // All four structures are emptied inside one reset, so row indexes in them never outlive the
    // records.
    m_marks.Clear();
    endResetModel();
}

int DeviceTable::Marks(int index) const
{
    // An index that is no row has no marks.
    if (!Record(index))
        return NoMark;
    const DeviceMarks::Row marks = m_marks.Of(index);
    // The result is a bit mask that combines the clash, foreign and several-adapters bits.
    return (marks.ClashingMacs.isEmpty() ? NoMark : MarkAddressClash) | (marks.Foreign ? MarkForeignSubnet : NoMark)
        | (OnSeveralAdapters(index) ? MarkSeveralAdapters : NoMark);
}

QStringList DeviceTable::AddressMarkTexts(int index) const
{
    const DeviceRecord *record = Record(index);
    if (!record)
        return {};
    const DeviceMarks::Row marks = m_marks.Of(index);
    QStringList texts;
    // A clash text comes before a foreign one; the tooltip joins them line by line.
    if (!marks.ClashingMacs.isEmpty())
        texts.append(DeviceMarkTexts::Clash(marks.ClashingMacs));
    if (marks.Foreign)
        texts.append(DeviceMarkTexts::Foreign(record->AdapterName, record->AdapterSubnets));
    return texts;
}

bool DeviceTable::OnSeveralAdapters(int index) const
{
    // The index is not checked here; Marks checks it through Record first.
    return AdaptersOf(m_records[index].Mac).size() > 1;
}

QStringList DeviceTable::SeveralAdapters(int index) const
{
    const DeviceRecord *record = Record(index);
    if (!record)
        return {};
    QStringList names;
    for (const HeardAdapter &adapter : AdaptersOf(record->Mac))
        names.append(adapter.Name.isEmpty() ? QStringLiteral("?") : adapter.Name);
    // One adapter is no mark, so the MAC tooltip is left empty.
    if (names.size() < 2)
        return {};
    // Natural order puts "eth2" before "eth10".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return NaturalCompare(a, b) < 0; });
    return names;
}

const DeviceRecord *DeviceTable::Record(int index) const
{
    // nullptr for an index outside the rows.
    return index >= 0 && index < DeviceCount() ? &m_records[index] : nullptr;
}

DeviceRecord *DeviceTable::Record(int index)
{
    return index >= 0 && index < DeviceCount() ? &m_records[index] : nullptr;
}

int DeviceTable::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : DeviceCount();
}

int DeviceTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DeviceTable::data(const QModelIndex &index, int role) const
{
    // An index from another model, out of range or with a parent gets no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeviceRecord &record = m_records[index.row()];
    // An adapter's name may be longer than its column: the whole of it on hover.
    if (role == Qt::ToolTipRole && index.column() == AdapterColumn && !record.AdapterName.isEmpty())
        return record.AdapterName;
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        // The MAC cell explains its adapters and the IP cell explains its marks; an empty QVariant
        // shows no tooltip.
        if (index.column() == MacColumn) {
            const QStringList adapters = SeveralAdapters(index.row());
            return adapters.isEmpty() ? QVariant() : QVariant(DeviceTableTexts::SeveralAdapters(adapters));
        }
        if (index.column() == IpColumn) {
            const QStringList texts = AddressMarkTexts(index.row());
            return texts.isEmpty() ? QVariant() : QVariant(texts.join(QLatin1Char('\n')));
        }
    }
    // Each cell returns only its own bits: the IP cell clash and foreign, the MAC cell several
    // adapters.
    if (role == MarkRole) {
        const int marks = Marks(index.row());
        if (index.column() == IpColumn)
            return marks & (MarkAddressClash | MarkForeignSubnet);
        if (index.column() == MacColumn)
            return marks & MarkSeveralAdapters;
        return NoMark;
    }
    if (role == SortRole)
        return SortKey(record, index.row(), index.column());
    // Only display and accessible text get the cell's text; every other role is empty.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};

    switch (index.column()) {
    case NumberColumn:
        // Rows count from 1 for people, so row 0 shows "1".
        return QString::number(index.row() + 1);
    case MacColumn:
        return record.Mac;
    case IpColumn:
        return record.IpAddress;
    case NameColumn:
        return record.Name;
    case FirmwareColumn:
        return record.Firmware;
    case SoftwareColumn:
        return record.Software;
    case AdapterColumn:
        return record.AdapterName;
    default:
        return {};
    }
}

QVariant DeviceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The last caption may be elided beside the scroll bar.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == AdapterColumn)
        return headerData(section, orientation, Qt::DisplayRole);
    // Every other orientation and role is left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);

    switch (section) {
    case NumberColumn:
        return tr("N.");
    case MacColumn:
        return tr("MAC Address");
    case IpColumn:
        return tr("IP Address");
    case NameColumn:
        return tr("NOME");
    case FirmwareColumn:
        return tr("FirmWare");
    case SoftwareColumn:
        return tr("SoftWare");
    case AdapterColumn:
        return tr("Scheda di rete");
    default:
        return {};
    }
}
