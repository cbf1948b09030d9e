#pragma once

#include "DeviceMarks.h"
#include "DeviceRecord.h"
#include "core/MacAddress.h"

#include <QAbstractTableModel>
#include <QHash>
#include <vector>

// An adapter a MAC was heard on.
struct HeardAdapter
{
    int Index = 0;
    QString Name;
    bool Listed = true; // false: heard while the table was full
};

// The devices that answered the last search, in order of first answer. It is also the model
// of the list: row n shows entry n - 1, so list and table can never disagree.
class DeviceTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The count is eight bits wide on the devices' side of the world: 255, not 256.
    static constexpr int MaxDevices = 255;

    enum Role {
        // What a cell is marked with, as Mark flags: the address cell with MarkAddressClash and
        // MarkForeignSubnet, the MAC cell with MarkSeveralAdapters. Its texts are the tooltip.
        MarkRole = Qt::UserRole + 1,
        // What the column sorts by: the arrival number, the numbers of a MAC or an address (text
        // when it is none), the text of the others.
        SortRole,
    };
    enum Mark { NoMark = 0, MarkAddressClash = 1, MarkForeignSubnet = 2, MarkSeveralAdapters = 4 };

    enum Column {
        NumberColumn,
        MacColumn,
        IpColumn,
        NameColumn,
        FirmwareColumn,
        SoftwareColumn,
        AdapterColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    int DeviceCount() const { return static_cast<int>(m_records.size()); }
    bool IsFull() const { return DeviceCount() >= MaxDevices; }

    // Index of the first record whose Mac equals mac exactly and that answered on this adapter;
    // -1 when none does. A frame is the device's own only when it writes the MAC as the device did.
    qint16 FindDevice(QStringView mac, int adapterIndex) const;
    qint16 FindDevice(const DeviceKey &key) const { return FindDevice(key.Mac, key.AdapterIndex); }
    // Appends a record as the new last row; false (and nothing changes) when the table is full.
    bool AddDevice(const DeviceRecord &record);
    // Empties the table and the list together.
    void ClearDevices();

    // An answer that came when the table was full: not listed, but a listed MAC heard on another
    // adapter is remembered, so that no full table can hide that another network answers for it.
    void HeardUnlisted(const QString &mac, int adapterIndex, const QString &adapterName);

    // The rows whose MAC names the same six numbers as mac (the text itself when it is no MAC),
    // in table order.
    QList<int> RowsOf(const QString &mac) const { return m_rowsOfMac.value(CanonicalKey(mac)); }
    // Every adapter that MAC was heard on, listed or not, in the order first heard.
    QList<HeardAdapter> AdaptersOf(const QString &mac) const;
    // The adapters, by name and in natural order, that the MAC of the record at index answers on,
    // when that is more than one; empty otherwise. The operator must pick the row of the right network.
    QStringList SeveralAdapters(int index) const;
    // The marks of the record at index as Mark flags (of both cells together), and the texts that
    // explain the address's.
    int Marks(int index) const;
    QStringList AddressMarkTexts(int index) const;

    // nullptr when index names no record.
    const DeviceRecord *Record(int index) const;
    DeviceRecord *Record(int index);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static MacKey CanonicalKey(QStringView mac);
    bool OnSeveralAdapters(int index) const;
    void MacMarksChanged(const QList<int> &rows);

    std::vector<DeviceRecord> m_records;
    // The rows of each MAC, by its six numbers, in table order: a MAC heard on a second adapter
    // marks both rows, however each writes it.
    QHash<MacKey, QList<int>> m_rowsOfMac;
    // Adapters a listed MAC was also heard on while the table was full.
    QHash<MacKey, QList<HeardAdapter>> m_unlistedAdapters;
    DeviceMarks m_marks;
};

namespace DeviceTableTexts {
// Told once per search when a device answers with 255 listed already.
QString TableFull();
// The mark of a MAC heard on more than one adapter: "Lo stesso MAC risponde su più schede di rete: eth0, wlan0".
QString SeveralAdapters(const QStringList &adapters);
} // namespace DeviceTableTexts
