/*
 * Puts a sorting proxy over the device table that adds icons and texts of its own. Change marks
 * are kept in a hash by device key rather than by row, so sorting leaves each mark on its device.
 * Warning and information icons come from the table's MarkRole bits, and ordering compares the
 * table's SortRole values. Each mark change emits dataChanged for the device's row so views
 * repaint, and a reset of the source drops every mark. Icons are fetched lazily from the given
 * widget's style and cached in mutable members.
 */
#include "DeviceListModel.h"

#include "core/NaturalOrder.h"
#include "devices/DeviceTable.h"

#include <QStyle>
#include <QWidget>

DeviceListModel::DeviceListModel(QAbstractItemModel *devices, QWidget *iconsFrom, QObject *parent)
    : QSortFilterProxyModel(parent), m_iconsFrom(iconsFrom)
{
    setSortRole(DeviceTable::SortRole);
    setSourceModel(devices);
    // A search empties the table: what the marks said concerned the devices it listed.
    connect(devices, &QAbstractItemModel::modelReset, this, [this] { m_changeMarks.clear(); });
}

void DeviceListModel::MarkChange(const DeviceKey &device, ChangeMark mark, const QString &text)
{
    // insert replaces an earlier mark of the same device, so each device holds at most one mark.
    m_changeMarks.insert(device, { mark, text });
    ChangeMarkChanged(device);
}

void DeviceListModel::ClearChange(const DeviceKey &device)
{
    // Nothing is emitted when the device had no mark.
    if (m_changeMarks.remove(device))
        ChangeMarkChanged(device);
}

void DeviceListModel::ChangeMarkChanged(const DeviceKey &device)
{
    // The row is looked up anew each time, since only the key is kept; a device no longer in the
    // table needs no repaint.
    const int row = static_cast<const DeviceTable *>(sourceModel())->FindDevice(device);
    if (row < 0)
        return;
    const QModelIndex first = mapFromSource(sourceModel()->index(row, 0));
    Q_EMIT dataChanged(first.siblingAtColumn(0), first.siblingAtColumn(columnCount() - 1),
        { Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole });
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    // The empty-hash test skips the record lookup on every paint while no change is marked.
    if (!m_changeMarks.isEmpty()
        && ((role == Qt::DecorationRole && index.column() == DeviceTable::NumberColumn) || role == Qt::ToolTipRole
            || role == Qt::AccessibleDescriptionRole)) {
        const auto *devices = static_cast<const DeviceTable *>(sourceModel());
        const DeviceRecord *record = devices->Record(mapToSource(index).row());
        const auto mark = record ? m_changeMarks.constFind(record->Key()) : m_changeMarks.cend();
        if (mark != m_changeMarks.cend()) {
            if (role == Qt::DecorationRole)
                return mark->Kind == ChangeMark::NoAnswer ? Icon(QStyle::SP_MessageBoxWarning, m_warning)
                                                          : Icon(QStyle::SP_BrowserReload, m_inFlight);
            const QString own = QSortFilterProxyModel::data(index, role).toString();
            // The cell's own text comes first and the mark's text follows on a new line: own "A"
            // and mark "B" give "A\nB"; with no own text only "B" shows.
            return own.isEmpty() ? mark->Text : own + QLatin1Char('\n') + mark->Text;
        }
    }
    // A MAC heard on several adapters: twin rows would otherwise differ only in their last column.
    if (role == Qt::DecorationRole && index.column() == DeviceTable::MacColumn) {
        const int marks = QSortFilterProxyModel::data(index, DeviceTable::MarkRole).toInt();
        return marks & DeviceTable::MarkSeveralAdapters ? QVariant(Icon(QStyle::SP_MessageBoxWarning, m_warning))
                                                        : QVariant();
    }
    if (role == Qt::DecorationRole && index.column() == DeviceTable::IpColumn) {
        const int marks = QSortFilterProxyModel::data(index, DeviceTable::MarkRole).toInt();
        // A clash is the graver: two devices answering for one address are both hard to reach.
        if (marks & DeviceTable::MarkAddressClash)
            return Icon(QStyle::SP_MessageBoxWarning, m_warning);
        if (marks & DeviceTable::MarkForeignSubnet)
            return Icon(QStyle::SP_MessageBoxInformation, m_information);
        return {};
    }
    return QSortFilterProxyModel::data(index, role);
}

const QIcon &DeviceListModel::Icon(int standardPixmap, QIcon &cached) const
{
    if (cached.isNull())
        cached = m_iconsFrom->style()->standardIcon(QStyle::StandardPixmap(standardPixmap), nullptr, m_iconsFrom);
    return cached;
}

bool DeviceListModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = sourceModel()->data(left, DeviceTable::SortRole);
    const QVariant b = sourceModel()->data(right, DeviceTable::SortRole);
    int order = 0;
    if (left.column() == DeviceTable::NumberColumn) {
        // Plain subtraction of the two arrival numbers: 3 against 7 gives -4, so row 3 sorts
        // first.
        order = a.toInt() - b.toInt();
    } else {
        // Only values the table gives as ULongLong count as numbers; everything else is compared
        // as text.
        const bool aNumber = a.typeId() == QMetaType::ULongLong;
        const bool bNumber = b.typeId() == QMetaType::ULongLong;
        if (aNumber && bNumber)
            order = a.toULongLong() < b.toULongLong() ? -1 : (a.toULongLong() > b.toULongLong() ? 1 : 0);
        else if (aNumber != bNumber)
            order = aNumber ? -1 : 1; // a text that is no address after every address
        else
            order = NaturalCompare(a.toString(), b.toString());
    }
    // Equal keys keep the order of arrival, whichever way the column is sorted.
    if (order == 0)
        return (left.row() < right.row()) == (sortOrder() == Qt::AscendingOrder);
    // On equal keys the comparison by source row is inverted for descending order. The view
    // reverses the whole result for that order, so arrival order comes out the same both ways.
    return order < 0;
}
