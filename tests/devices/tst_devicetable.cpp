/*
 * Tests DeviceTable, a Qt item model with seven columns and one row per device record, in order of
 * arrival, up to MaxDevices rows. AddDevice appends a row and may update marks on earlier rows
 * through dataChanged. ClearDevices empties the table and restarts its numbering. FindDevice,
 * RowsOf and AdaptersOf look devices up by MAC. Marks appear as tooltip and accessible text on the
 * MAC and IP cells, and as flags under MarkRole. SortRole gives numeric keys. Where
 * QAbstractItemModelTester is attached, it checks that the model's signals stay consistent with
 * its contents.
 */
#include "devices/DeviceTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

DeviceRecord Device(const QString &mac, const QString &name = QStringLiteral("Caldaia"))
{
    // A complete record that varies only in MAC and name; the adapter fields keep their defaults.
    DeviceRecord record;
    record.Mac = mac;
    record.IpAddress = QStringLiteral("192.168.1.10");
    record.Firmware = QStringLiteral("FW 1.2");
    record.Software = QStringLiteral("SW 3.4");
    record.Name = name;
    return record;
}

QString Cell(const DeviceTable &table, int row, int column)
{
    return table.data(table.index(row, column)).toString();
}

} // namespace

class TestDeviceTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelIsConsistent();
    void headers();
    void rowShowsRecordInColumnOrder();
    void holdsAtMost255Rows();
    void clearDevices();
    void findDevice_data();
    void findDevice();
    void sameMacOnSeveralAdapters();
    void fullTableHidesNoTwin();
    void addressMarks();
    void sortKeys();
};

void TestDeviceTable::modelIsConsistent()
{
    DeviceTable table;
    // From here on the tester watches every signal, so adds and clears, including clears of an
    // already empty table, must keep rows and signals in step.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.5.%1").arg(i))));
    table.ClearDevices();
    QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.5.6"))));
    table.ClearDevices();
    table.ClearDevices();
}

void TestDeviceTable::headers()
{
    DeviceTable table;
    // The seven headers below are expected in display order.
    QCOMPARE(table.columnCount(), 7);
    QStringList headers;
    for (int column = 0; column < table.columnCount(); ++column)
        headers << table.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers,
        (QStringList { QStringLiteral("N."), QStringLiteral("MAC Address"), QStringLiteral("IP Address"),
            QStringLiteral("NOME"), QStringLiteral("FirmWare"), QStringLiteral("SoftWare"),
            QStringLiteral("Scheda di rete") }));
}

void TestDeviceTable::rowShowsRecordInColumnOrder()
{
    DeviceTable table;
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    // The spaces around the name check that it is shown untrimmed.
    DeviceRecord onWifi = Device(QStringLiteral("1.2.3.4.5.6"), QStringLiteral(" Caldaia "));
    onWifi.AdapterIndex = 3;
    onWifi.AdapterName = QStringLiteral("Connessione alla rete locale (LAN) 2");
    QVERIFY(table.AddDevice(onWifi));
    QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.5.7"), QStringLiteral("Pompa"))));

    // Appended at the end, one row at a time.
    QCOMPARE(inserted.size(), 2);
    // rowsInserted carries parent, first and last, so the second insertion starts at row 1.
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(table.rowCount(), 2);

    QStringList first;
    for (int column = 0; column < table.columnCount(); ++column)
        first << Cell(table, 0, column);
    // The name comes before the two version texts, exactly as received.
    QCOMPARE(first,
        (QStringList { QStringLiteral("1"), QStringLiteral("1.2.3.4.5.6"), QStringLiteral("192.168.1.10"),
            QStringLiteral(" Caldaia "), QStringLiteral("FW 1.2"), QStringLiteral("SW 3.4"),
            QStringLiteral("Connessione alla rete locale (LAN) 2") }));
    // The adapter's whole name on hover, however narrow its column; nothing for a device without one.
    QCOMPARE(table.index(0, DeviceTable::AdapterColumn).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Connessione alla rete locale (LAN) 2"));
    // The second device has no adapter name, so its adapter cell has no tooltip.
    QVERIFY(!table.index(1, DeviceTable::AdapterColumn).data(Qt::ToolTipRole).isValid());
    QVERIFY(!table.index(0, DeviceTable::NameColumn).data(Qt::ToolTipRole).isValid());
    // The number column counts from 1.
    QCOMPARE(Cell(table, 1, DeviceTable::NumberColumn), QStringLiteral("2"));
    QCOMPARE(Cell(table, 1, DeviceTable::NameColumn), QStringLiteral("Pompa"));
    QCOMPARE(table.Record(1)->Mac, QStringLiteral("1.2.3.4.5.7"));
    // Record returns null past the last row and for negative rows.
    QVERIFY(!table.Record(2));
    QVERIFY(!table.Record(-1));
}

void TestDeviceTable::holdsAtMost255Rows()
{
    DeviceTable table;
    for (int i = 0; i < 255; ++i)
        QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.%1.%2").arg(i / 200).arg(i % 200))));
    QVERIFY(table.IsFull());
    QCOMPARE(table.rowCount(), 255);
    QCOMPARE(Cell(table, 254, DeviceTable::NumberColumn), QStringLiteral("255"));
    QCOMPARE(Cell(table, 254, DeviceTable::MacColumn), QStringLiteral("1.2.3.4.1.54"));

    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    // A full table refuses the device, emits no insertion, and cannot find the refused MAC.
    QVERIFY(!table.AddDevice(Device(QStringLiteral("9.9.9.9.9.9"))));
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(table.DeviceCount(), 255);
    QCOMPARE(table.FindDevice(QStringLiteral("9.9.9.9.9.9"), 0), qint16(-1));
}

void TestDeviceTable::clearDevices()
{
    DeviceTable table;
    QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.5.6"))));
    QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.5.7"))));
    table.ClearDevices();
    QCOMPARE(table.DeviceCount(), 0);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.FindDevice(QStringLiteral("1.2.3.4.5.6"), 0), qint16(-1));

    // Numbering starts again at 1.
    QVERIFY(table.AddDevice(Device(QStringLiteral("1.2.3.4.5.7"))));
    QCOMPARE(Cell(table, 0, DeviceTable::NumberColumn), QStringLiteral("1"));
}

void TestDeviceTable::findDevice_data()
{
    QTest::addColumn<QStringList>("macs");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<int>("index");

    const QStringList three { QStringLiteral("1.2.3.4.5.6"), QStringLiteral("1.2.3.4.5.01"),
        QStringLiteral("1.2.3.4.5.7") };
    QTest::newRow("empty table") << QStringList() << QStringLiteral("1.2.3.4.5.6") << -1;
    QTest::newRow("first") << three << QStringLiteral("1.2.3.4.5.6") << 0;
    QTest::newRow("last") << three << QStringLiteral("1.2.3.4.5.7") << 2;
    // MACs match as written text: "1.2.3.4.5.1" does not find "1.2.3.4.5.01".
    QTest::newRow("leading zero is another device") << three << QStringLiteral("1.2.3.4.5.1") << -1;
    QTest::newRow("leading zero matched as written") << three << QStringLiteral("1.2.3.4.5.01") << 1;
    // A leading space makes the MAC a different text.
    QTest::newRow("no trimming") << three << QStringLiteral(" 1.2.3.4.5.6") << -1;
    QTest::newRow("case-sensitive") << QStringList { QStringLiteral("a.b") } << QStringLiteral("A.B") << -1;
    QTest::newRow("first match among duplicates")
        << QStringList { QStringLiteral("x"), QStringLiteral("dup"), QStringLiteral("dup") } << QStringLiteral("dup")
        << 1;
    // An empty MAC is found like any other text.
    QTest::newRow("empty MAC") << QStringList { QStringLiteral("x"), QString() } << QString() << 1;
}

void TestDeviceTable::findDevice()
{
    QFETCH(QStringList, macs);
    QFETCH(QString, mac);
    QFETCH(int, index);

    DeviceTable table;
    for (int i = 0; i < macs.size(); ++i)
        QVERIFY(table.AddDevice(Device(macs.at(i), QString::number(i))));
    QCOMPARE(int(table.FindDevice(mac, 0)), index);
    if (index >= 0)
        QCOMPARE(table.Record(index)->Name, QString::number(index));
}

void TestDeviceTable::sameMacOnSeveralAdapters()
{
    DeviceTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The name also serves as the adapter name.
    const auto add = [&](const QString &mac, int adapter, const QString &name) {
        DeviceRecord record = Device(mac, name);
        record.AdapterIndex = adapter;
        record.AdapterName = name;
        QVERIFY(table.AddDevice(record));
    };
    const auto mark = [&](int row, int role) { return table.index(row, DeviceTable::MacColumn).data(role).toString(); };
    const QString twin = QStringLiteral("1.2.3.4.5.6");

    add(twin, 7, QStringLiteral("wlan0"));
    add(QStringLiteral("1.2.3.4.5.7"), 7, QStringLiteral("wlan0"));
    // Two different MACs on one adapter get no mark.
    QCOMPARE(mark(0, Qt::ToolTipRole), QString());

    // The spy starts before the twin arrives, to catch the update of the earlier row.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    add(twin, 4, QStringLiteral("eth0"));
    add(QStringLiteral("bad"), 4, QStringLiteral("eth0")); // a MAC that is no MAC, twice on one adapter
    add(QStringLiteral("bad"), 4, QStringLiteral("eth0"));

    // Each its own device, found by MAC and adapter.
    QCOMPARE(int(table.FindDevice({ twin, 7 })), 0);
    QCOMPARE(int(table.FindDevice({ twin, 4 })), 2);
    // The same MAC on an adapter it never answered on finds nothing.
    QCOMPARE(int(table.FindDevice({ twin, 9 })), -1);
    // Both rows of the MAC are marked, the one listed earlier as soon as its twin arrives.
    const QString marked = QStringLiteral("Lo stesso MAC risponde su pi\u00f9 schede di rete: eth0, wlan0");
    // Adapter names come sorted: eth0 before wlan0, although wlan0 was heard first.
    for (const int row : { 0, 2 }) {
        QCOMPARE(mark(row, Qt::ToolTipRole), marked);
        QCOMPARE(mark(row, Qt::AccessibleDescriptionRole), marked);
    }
    QList<QModelIndex> macCells;
    for (const QList<QVariant> &signal : std::as_const(changed)) {
        if (signal.at(0).toModelIndex().column() == DeviceTable::MacColumn)
            macCells.append(signal.at(0).toModelIndex());
    }
    // Only row 0's MAC cell changes. The twin's own row arrives new, and the two "bad" rows share
    // one adapter, so they are no twins.
    QCOMPARE(macCells, QList<QModelIndex> { table.index(0, DeviceTable::MacColumn) });
    for (const int row : { 1, 3, 4 })
        QCOMPARE(mark(row, Qt::ToolTipRole), QString());

    // The same six numbers written otherwise: the same MAC, a twin on a third adapter; yet only the
    // text the device wrote finds it.
    add(QStringLiteral("01.2.3.004.5.06"), 9, QStringLiteral("tun0"));
    // All three adapters are now named, in sorted order.
    const QString three = QStringLiteral("Lo stesso MAC risponde su pi\u00f9 schede di rete: eth0, tun0, wlan0");
    for (const int row : { 0, 2, 5 })
        QCOMPARE(mark(row, Qt::ToolTipRole), three);
    QCOMPARE(int(table.FindDevice({ twin, 9 })), -1);
    QCOMPARE(int(table.FindDevice({ QStringLiteral("01.2.3.004.5.06"), 9 })), 5);
    // RowsOf matches by value, so "006" reaches all three rows.
    QCOMPARE(table.RowsOf(QStringLiteral("1.2.3.4.5.006")), (QList<int> { 0, 2, 5 }));

    table.ClearDevices();
    // Clearing also forgets the adapters heard before, so a lone row carries no mark.
    add(twin, 4, QStringLiteral("eth0"));
    QCOMPARE(mark(0, Qt::ToolTipRole), QString());
}

void TestDeviceTable::fullTableHidesNoTwin()
{
    DeviceTable table;
    // A host on wlan0 fills the table, the device's MAC among its answers.
    for (int i = 1; i <= DeviceTable::MaxDevices; ++i) {
        // MACs end in i/256 and i%256, so i = 7 puts "10.20.30.40.0.7" in row 6.
        DeviceRecord record = Device(QStringLiteral("10.20.30.40.%1.%2").arg(i / 256).arg(i % 256));
        record.AdapterIndex = 3;
        record.AdapterName = QStringLiteral("wlan0");
        QVERIFY(table.AddDevice(record));
    }
    QVERIFY(table.IsFull());
    // The tester is attached after filling, so it checks only the signals from HeardUnlisted.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    // The device itself answers on eth0, too late to be listed; a MAC the table lacks is forgotten.
    table.HeardUnlisted(QStringLiteral("10.20.30.40.0.007"), 2, QStringLiteral("eth0"));
    // The same device heard again on the same adapter, in another spelling, adds no further
    // change.
    table.HeardUnlisted(QStringLiteral("10.20.30.40.0.7"), 2, QStringLiteral("eth0"));
    table.HeardUnlisted(QStringLiteral("10.20.30.40.9.9"), 2, QStringLiteral("eth0"));
    QCOMPARE(table.DeviceCount(), DeviceTable::MaxDevices);
    // A single dataChanged in all, for the MAC cell of row 6.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), table.index(6, DeviceTable::MacColumn));

    const QString marked = QStringLiteral("Lo stesso MAC risponde su pi\u00f9 schede di rete: eth0, wlan0");
    QCOMPARE(table.index(6, DeviceTable::MacColumn).data(Qt::ToolTipRole).toString(), marked);
    QVERIFY(table.Marks(6) & DeviceTable::MarkSeveralAdapters);
    const QList<HeardAdapter> adapters = table.AdaptersOf(QStringLiteral("10.20.30.40.0.7"));
    QCOMPARE(adapters.size(), 2);
    // The listed adapter comes first, followed by the one heard but not listed.
    QVERIFY(adapters.at(0).Listed && adapters.at(0).Name == QLatin1String("wlan0"));
    QVERIFY(!adapters.at(1).Listed && adapters.at(1).Name == QLatin1String("eth0"));
    // The unlisted adapter does not make the device findable on it.
    QCOMPARE(int(table.FindDevice(QStringLiteral("10.20.30.40.0.7"), 2)), -1);

    table.ClearDevices();
    // Clearing forgets unlisted adapters as well.
    QVERIFY(table.AdaptersOf(QStringLiteral("10.20.30.40.0.7")).isEmpty());
}

void TestDeviceTable::addressMarks()
{
    DeviceTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto add = [&](const QString &mac, const QString &ip) {
        DeviceRecord record = Device(mac);
        record.IpAddress = ip;
        record.AdapterName = QStringLiteral("eth0");
        record.AdapterSubnets = { { QHostAddress(QStringLiteral("10.78.0.1")), 16 } };
        QVERIFY(table.AddDevice(record));
    };
    const auto cell = [&](int row, int role) { return table.index(row, DeviceTable::IpColumn).data(role); };
    const QString foreign = QStringLiteral("Indirizzo fuori dalla rete della scheda eth0 (10.78.0.0/16): il "
                                           "dispositivo non \u00e8 raggiungibile finch\u00e9 non cambia indirizzo");

    add(QStringLiteral("1.2.3.4.5.1"), QStringLiteral("192.168.1.100"));
    QCOMPARE(cell(0, DeviceTable::MarkRole).toInt(), int(DeviceTable::MarkForeignSubnet));
    QCOMPARE(cell(0, Qt::ToolTipRole).toString(), foreign);

    // The spy starts after the first device, to see only changes to earlier rows.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    add(QStringLiteral("1.2.3.4.5.2"), QStringLiteral("192.168.1.100"));
    add(QStringLiteral("1.2.3.4.5.3"), QStringLiteral("10.78.1.3"));
    // The earlier device learns of the clash as the later one arrives.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), table.index(0, DeviceTable::IpColumn));
    // The clash text comes first, then the foreign text, joined by a newline.
    const QString both = QStringLiteral("Indirizzo IP duplicato: anche 1.2.3.4.5.2\n") + foreign;
    QCOMPARE(cell(0, Qt::ToolTipRole).toString(), both);
    QCOMPARE(cell(0, Qt::AccessibleDescriptionRole).toString(), both);
    QCOMPARE(cell(0, DeviceTable::MarkRole).toInt(), DeviceTable::MarkAddressClash | DeviceTable::MarkForeignSubnet);
    // The later device carries the same two flags.
    QCOMPARE(table.Marks(1), DeviceTable::MarkAddressClash | DeviceTable::MarkForeignSubnet);
    QCOMPARE(cell(2, DeviceTable::MarkRole).toInt(), int(DeviceTable::NoMark));
    // A row with no marks has no tooltip at all, not an empty one.
    QVERIFY(cell(2, Qt::ToolTipRole).isNull());
    // Only the address cell carries them.
    QCOMPARE(table.index(0, DeviceTable::NameColumn).data(DeviceTable::MarkRole).toInt(), int(DeviceTable::NoMark));
}

void TestDeviceTable::sortKeys()
{
    DeviceTable table;
    DeviceRecord record = Device(QStringLiteral("1.2.3.4.5.010"));
    record.IpAddress = QStringLiteral("10.0.0.9");
    QVERIFY(table.AddDevice(record));
    record = Device(QStringLiteral("not a MAC"));
    record.IpAddress = QStringLiteral("10.0.0");
    QVERIFY(table.AddDevice(record));
    const auto key = [&](int row, int column) { return table.index(row, column).data(DeviceTable::SortRole); };

    // The number column's key for the second row is 1, although its cell shows 2.
    QCOMPARE(key(1, DeviceTable::NumberColumn).toInt(), 1);
    // Each MAC field becomes one byte of a 48-bit number, with "010" read as decimal 10 = 0x0a,
    // giving 0x01020304050a.
    QCOMPARE(key(0, DeviceTable::MacColumn).toULongLong(), Q_UINT64_C(0x01020304050a));
    QCOMPARE(key(0, DeviceTable::IpColumn).toULongLong(), Q_UINT64_C(0x0a000009));
    // A text that is no address sorts as text.
    QCOMPARE(key(1, DeviceTable::MacColumn).typeId(), QMetaType::QString);
    // "10.0.0" is no address, so it sorts as its text.
    QCOMPARE(key(1, DeviceTable::IpColumn).toString(), QStringLiteral("10.0.0"));
    // The name sorts as plain text.
    QCOMPARE(key(0, DeviceTable::NameColumn).toString(), QStringLiteral("Caldaia"));
}

QTEST_GUILESS_MAIN(TestDeviceTable)
#include "tst_devicetable.moc"
