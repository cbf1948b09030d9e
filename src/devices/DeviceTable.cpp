#include "DeviceTable.h"

qint16 DeviceTable::FindDevice(const QString &mac) const
{
    for (int i = 0; i < DeviceCount(); ++i) {
        if (m_records[i].Mac == mac)
            return static_cast<qint16>(i);
    }
    return -1;
}

bool DeviceTable::AddDevice(const DeviceRecord &record)
{
    if (IsFull())
        return false;
    const int row = DeviceCount();
    beginInsertRows(QModelIndex(), row, row);
    m_records.push_back(record);
    endInsertRows();
    return true;
}

void DeviceTable::ClearDevices()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
}

const DeviceRecord *DeviceTable::Record(int index) const
{
    return index >= 0 && index < DeviceCount() ? &m_records[index] : nullptr;
}

DeviceRecord *DeviceTable::Record(int index)
{
    return index >= 0 && index < DeviceCount() ? &m_records[index] : nullptr;
}

int DeviceTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DeviceCount();
}

int DeviceTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DeviceTable::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeviceRecord &record = m_records[index.row()];
    // An adapter's name may be longer than its column: the whole of it on hover.
    if (role == Qt::ToolTipRole && index.column() == AdapterColumn && !record.AdapterName.isEmpty())
        return record.AdapterName;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};

    switch (index.column()) {
    case NumberColumn:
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);

    switch (section) {
    case NumberColumn:
        return QStringLiteral("N.");
    case MacColumn:
        return QStringLiteral("MAC Address");
    case IpColumn:
        return QStringLiteral("IP Address");
    case NameColumn:
        return QStringLiteral("NOME");
    case FirmwareColumn:
        return QStringLiteral("FirmWare");
    case SoftwareColumn:
        return QStringLiteral("SoftWare");
    case AdapterColumn:
        return QStringLiteral("Scheda di rete");
    default:
        return {};
    }
}
