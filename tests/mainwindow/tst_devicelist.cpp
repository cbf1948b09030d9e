// The list of the main window as the technician works with it: sorted by a header, marked where
// an address clashes or lies outside its adapter's network, copied and exported.

#include "ConfigFixture.h"
#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "FullFilesystem.h"
#include "Modal.h"
#include "config/Configuration.h"
#include "core/CsvReader.h"
#include "dialogs/ChFrm.h"
#include "mainwindow/MainFrm.h"
#include "protocol/Protocol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

constexpr int Eth = 2; // the adapter the devices answer on
constexpr int Wlan = 3;

// A device's answer: "MAC,IP,firmware,software,name".
QString IAm(const QString &fields)
{
    return QStringLiteral("[:]K7341|I AM%") + fields + QStringLiteral("[#]");
}

struct Fixture
{
    Fixture()
    {
        state.ApplicationType = 1;
        state.FamilyPrefix = Protocol::FamilyPrefixFor(1);
        link.adapterNames = { { Eth, QStringLiteral("eth0") }, { Wlan, QStringLiteral("wlan0") } };
        link.adapterSubnets = { { Eth, { { QHostAddress(QStringLiteral("192.168.1.1")), 24 } } } };
        window = std::make_unique<MainFrm>(state, link, messages, config.Path());
        window->Load();
        window->MainTim().stop();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // A search, then these answers at the next tick.
    void List(const QStringList &answers, int adapter = Eth)
    {
        window->Search();
        for (const QString &answer : answers)
            link.Deliver(IAm(answer), adapter);
        window->MainTimTick();
        window->MainTim().stop();
    }

    // The "N." of every row, top to bottom.
    QString Order() const
    {
        QStringList numbers;
        const QAbstractItemModel *list = window->Elenco()->model();
        for (int row = 0; row < list->rowCount(); ++row)
            numbers << list->index(row, DeviceTable::NumberColumn).data().toString();
        return numbers.join(QLatin1Char(','));
    }

    void ClickHeader(int column)
    {
        QHeaderView *header = window->Elenco()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }

    void ClickRow(int device)
    {
        QTreeView *list = window->Elenco();
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualRect(window->ListIndex(device, 1)).center());
    }

    ConfigFixture config;
    Configuration state;
    FakeLink link;
    FakeMessageBoxes messages;
    std::unique_ptr<MainFrm> window;
};

// Four devices: "N. MAC IP name".
const QStringList Four { QStringLiteral("10.0.0.1.2.10,192.168.1.100,FW 2,SW 1,Nodo10"),
    QStringLiteral("10.0.0.1.2.9,192.168.1.20,FW 10,SW 1,nodo2"),
    QStringLiteral("10.0.0.1.10.1,10.0.0.5,fw 3,SW 1,Nodo1"), QStringLiteral("guasto,x,FW 1,SW 1,Zeta") };

} // namespace

class TestDeviceList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortedByHeader_data();
    void sortedByHeader();
    void orderHoldsForNewSearchesAndSelection();
    void marksShowIcons();
    void twinsAndPlantsBehindTwoAdapters();
    void copyAndMenu();
    void exportRoundTrip();
    void exportFailureLeavesNothing();
    void exportToAFullDiskKeepsTheOldFile_data();
    void exportToAFullDiskKeepsTheOldFile();
};

void TestDeviceList::sortedByHeader_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("first"); // the order after one click
    QTest::addColumn<QString>("second"); // and after a second one

    // MACs and addresses by their numbers, texts that are none last; texts naturally, without case.
    QTest::newRow("MAC Address") << int(DeviceTable::MacColumn) << QStringLiteral("2,1,3,4")
                                 << QStringLiteral("4,3,1,2");
    QTest::newRow("IP Address") << int(DeviceTable::IpColumn) << QStringLiteral("3,2,1,4") << QStringLiteral("4,1,2,3");
    QTest::newRow("NOME") << int(DeviceTable::NameColumn) << QStringLiteral("3,2,1,4") << QStringLiteral("4,1,2,3");
    QTest::newRow("FirmWare") << int(DeviceTable::FirmwareColumn) << QStringLiteral("4,1,3,2")
                              << QStringLiteral("2,3,1,4");
    // Equal texts keep their order of arrival, either way round.
    QTest::newRow("SoftWare") << int(DeviceTable::SoftwareColumn) << QStringLiteral("1,2,3,4")
                              << QStringLiteral("1,2,3,4");
    // "N." is sorted already: the first click turns it round.
    QTest::newRow("N.") << int(DeviceTable::NumberColumn) << QStringLiteral("4,3,2,1") << QStringLiteral("1,2,3,4");
}

void TestDeviceList::sortedByHeader()
{
    QFETCH(int, column);
    QFETCH(QString, first);
    QFETCH(QString, second);

    Fixture f;
    f.List(Four);
    QCOMPARE(f.Order(), QStringLiteral("1,2,3,4"));

    f.ClickHeader(column);
    QCOMPARE(f.Order(), first);
    QHeaderView *header = f.window->Elenco()->header();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), column);
    f.ClickHeader(column);
    QCOMPARE(f.Order(), second);
}

void TestDeviceList::orderHoldsForNewSearchesAndSelection()
{
    Fixture f;
    f.List(Four);
    f.ClickHeader(DeviceTable::NameColumn);

    // A new search: the devices answer in another order, and take their places by name as they come.
    f.window->Search();
    f.link.Deliver(IAm(Four.at(3)), Eth);
    f.link.Deliver(IAm(Four.at(0)), Eth);
    f.window->MainTimTick();
    QCOMPARE(f.Order(), QStringLiteral("2,1")); // Nodo10 (arrived second), Zeta
    f.ClickRow(1); // Nodo10
    QCOMPARE(f.window->SelectedDevice(), qint16(2));

    // A device that sorts above it arrives: the highlight moves with the device it marks.
    f.link.Deliver(IAm(Four.at(2)), Eth);
    f.window->MainTimTick();
    QCOMPARE(f.Order(), QStringLiteral("3,2,1"));
    QCOMPARE(f.window->SelectedDevice(), qint16(2));
    const QModelIndexList highlighted = f.window->Elenco()->selectionModel()->selectedRows();
    QCOMPARE(highlighted.size(), 1);
    QCOMPARE(highlighted.first().data().toString(), QStringLiteral("2"));
    QString caption;
    InspectModal([&](QWidget *modal) { caption = modal->windowTitle(); });
    QTest::mouseClick(f.window->BtnName(), Qt::LeftButton);
    QVERIFY2(caption.endsWith(QStringLiteral("10.0.0.1.2.10")), qPrintable(caption));
}

void TestDeviceList::marksShowIcons()
{
    Fixture f;
    // Two devices from the factory with one address, one outside eth0's network, one marked by
    // nothing; on wlan0 (no subnets known) nothing is foreign.
    f.List({ QStringLiteral("1.1.1.1.1.1,192.168.1.100,F,S,A"), QStringLiteral("1.1.1.1.1.2,192.168.1.100,F,S,B"),
        QStringLiteral("1.1.1.1.1.3,172.31.0.9,F,S,C"), QStringLiteral("1.1.1.1.1.4,192.168.1.7,F,S,D") });
    const QAbstractItemModel *list = f.window->Elenco()->model();
    const auto icon
        = [&](int row) { return list->index(row, DeviceTable::IpColumn).data(Qt::DecorationRole).value<QIcon>(); };
    const auto standard = [&](QStyle::StandardPixmap which) {
        return f.window->Elenco()->style()->standardIcon(which).pixmap(16).toImage();
    };
    QCOMPARE(icon(0).pixmap(16).toImage(), standard(QStyle::SP_MessageBoxWarning));
    QCOMPARE(icon(1).pixmap(16).toImage(), standard(QStyle::SP_MessageBoxWarning));
    QCOMPARE(icon(2).pixmap(16).toImage(), standard(QStyle::SP_MessageBoxInformation));
    QVERIFY(icon(3).isNull());
    QCOMPARE(list->index(1, DeviceTable::IpColumn).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Indirizzo IP duplicato: anche 1.1.1.1.1.1"));
    // Only the address cell.
    QVERIFY(list->index(0, DeviceTable::NameColumn).data(Qt::DecorationRole).isNull());
}

void TestDeviceList::twinsAndPlantsBehindTwoAdapters()
{
    Fixture f;
    // One MAC on both adapters, written with leading zeros on one; two plants that use the same
    // address, each behind its own adapter.
    f.window->Search();
    f.link.Deliver(IAm(QStringLiteral("1.1.1.1.1.5,192.168.1.5,F,S,Caldaia")), Eth);
    f.link.Deliver(IAm(QStringLiteral("1.1.1.1.1.6,192.168.1.9,F,S,Pompa A")), Eth);
    f.link.Deliver(IAm(QStringLiteral("01.1.1.1.1.05,10.77.1.5,F,S,Intruso")), Wlan);
    f.link.Deliver(IAm(QStringLiteral("1.1.1.1.1.7,192.168.1.9,F,S,Pompa B")), Wlan);
    f.window->MainTimTick();
    f.window->MainTim().stop();

    const QAbstractItemModel *list = f.window->Elenco()->model();
    const auto cell
        = [&](int device, int column, int role) { return list->data(f.window->ListIndex(device, column), role); };
    const QImage warning = f.window->Elenco()->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16).toImage();
    const QString twins = QStringLiteral("Lo stesso MAC risponde su pi\u00f9 schede di rete: eth0, wlan0");
    // The twins are told in the list itself, not only in a tooltip.
    for (const int device : { 0, 2 }) {
        QCOMPARE(cell(device, DeviceTable::MacColumn, Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(), warning);
        QCOMPARE(cell(device, DeviceTable::MacColumn, Qt::ToolTipRole).toString(), twins);
        QCOMPARE(cell(device, DeviceTable::MacColumn, Qt::AccessibleDescriptionRole).toString(), twins);
    }
    for (const int device : { 1, 3 }) {
        QVERIFY(cell(device, DeviceTable::MacColumn, Qt::DecorationRole).isNull());
        // Behind two adapters, one address is no clash.
        QVERIFY(cell(device, DeviceTable::IpColumn, Qt::DecorationRole).isNull());
        QVERIFY(cell(device, DeviceTable::IpColumn, Qt::ToolTipRole).isNull());
    }
}

void TestDeviceList::copyAndMenu()
{
    Fixture f;
    f.List(Four);
    QMenu *menu = f.window->ListMenu();
    QCOMPARE(menu->actions().size(), 7); // a separator before the export, the commissioning and the diagnosis
    const auto action = [&](const char *name) { return menu->findChild<QAction *>(QLatin1String(name)); };
    QStringList captions;
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator())
            captions << item->text();
    }
    QCOMPARE(captions,
        (QStringList { QStringLiteral("Copia MAC"), QStringLiteral("Copia indirizzo IP"), QStringLiteral("Copia riga"),
            QStringLiteral("Esporta elenco\u2026"), QStringLiteral("Messa in servizio\u2026"),
            QStringLiteral("Diagnosi di rete\u2026") }));

    // Nothing highlighted: only what concerns the whole list can be chosen.
    QTreeView *list = f.window->Elenco();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Menu);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!action("CopyRow")->isEnabled());
    QVERIFY(action("ExportList")->isEnabled());
    QVERIFY(action("Commission")->isEnabled());
    QVERIFY(action("DiagnoseNetwork")->isEnabled());
    menu->hide();

    // The highlighted row: its MAC, its address, the whole row tab-separated (Ctrl+C too).
    f.ClickRow(1);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualRect(f.window->ListIndex(1, 1)).center());
    const QPoint onRow = list->visualRect(f.window->ListIndex(1, 1)).center();
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, onRow, list->viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(list->viewport(), &byMouse);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(action("CopyMac")->isEnabled());
    menu->hide();
    action("CopyMac")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10.0.0.1.2.9"));
    action("CopyIp")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.1.20"));
    QGuiApplication::clipboard()->clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
        QStringLiteral("2\t10.0.0.1.2.9\t192.168.1.20\tnodo2\tFW 10\tSW 1\teth0"));

    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();

    // A device's TAB or line break cannot shift the pasted columns, nor start a row.
    f.List({ QStringLiteral("1.1.1.1.1.1,192.168.1.3,FW\t1,SW\r\n2,Nome\ncon\u2028righe") });
    f.ClickRow(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
        QStringLiteral("1\t1.1.1.1.1.1\t192.168.1.3\tNome con righe\tFW 1\tSW  2\teth0"));
}

void TestDeviceList::exportRoundTrip()
{
    Fixture f;
    // A clash, a foreign address, the same MAC on two adapters, a name that looks like a formula.
    f.window->Search();
    const QStringList answers { QStringLiteral("1.1.1.1.1.1,192.168.1.100,F 1,S 1,Caldaia"),
        QStringLiteral("1.1.1.1.1.2,192.168.1.100,F 1,S 1,Pompa \"nord\""),
        QStringLiteral("1.1.1.1.1.3,172.31.0.9,F 2,S 1,Ingresso"),
        QStringLiteral("1.1.1.1.1.4,192.168.1.7,F 3,S 2,=1+1") };
    for (const QString &answer : answers)
        f.link.Deliver(IAm(answer), Eth);
    f.link.Deliver(IAm(answers.at(2)), Wlan);
    f.window->MainTimTick();
    f.ClickHeader(DeviceTable::NameColumn); // exported in the order shown

    QTemporaryDir dir;
    QString path;
    QString proposed;
    f.window->SetExportFileChooser([&](const QString &name) {
        proposed = name;
        return path;
    });
    QAction *exportList = f.window->ListMenu()->findChild<QAction *>(QStringLiteral("ExportList"));
    path = dir.filePath(QStringLiteral("elenco.csv"));
    exportList->trigger();
    QFile csvFile(path);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const CsvDocument csv = ReadCsv(csvFile.readAll());
    path = dir.filePath(QStringLiteral("elenco.JSON")); // the suffix chooses, whatever its case
    exportList->trigger();
    QFile jsonFile(path);
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    const QJsonArray json = QJsonDocument::fromJson(jsonFile.readAll()).array();
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(proposed, QStringLiteral("dispositivi.csv"));

    const QStringList keys { QStringLiteral("mac"), QStringLiteral("ip"), QStringLiteral("name"),
        QStringLiteral("firmware"), QStringLiteral("software"), QStringLiteral("adapter") };
    QCOMPARE(csv.Records.first(), keys + QStringList { QStringLiteral("note") });
    const QAbstractItemModel *list = f.window->Elenco()->model();
    QCOMPARE(csv.Records.size() - 1, list->rowCount());
    QCOMPARE(json.size(), list->rowCount());
    const int shownColumns[] = { DeviceTable::MacColumn, DeviceTable::IpColumn, DeviceTable::NameColumn,
        DeviceTable::FirmwareColumn, DeviceTable::SoftwareColumn, DeviceTable::AdapterColumn };
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList shown;
        QStringList fromJson;
        for (int i = 0; i < keys.size(); ++i) {
            shown << list->index(row, shownColumns[i]).data().toString();
            fromJson << json.at(row)[keys.at(i)].toString();
        }
        QStringList fromCsv = csv.Records.at(row + 1).mid(0, keys.size());
        // A cell a spreadsheet would run as a formula is written as text, behind a quote.
        if (fromCsv.at(2).startsWith(QLatin1String("'=")))
            fromCsv[2] = fromCsv.at(2).mid(1);
        QCOMPARE(fromCsv, shown);
        QCOMPARE(fromJson, shown);
        // What the list marks, the note tells people and the flags programs.
        const QJsonObject device = json.at(row).toObject();
        const QString note = csv.Records.at(row + 1).at(6);
        const int marks = list->index(row, DeviceTable::IpColumn).data(DeviceTable::MarkRole).toInt()
            | list->index(row, DeviceTable::MacColumn).data(DeviceTable::MarkRole).toInt();
        QCOMPARE(device.value(QStringLiteral("ip_duplicate")).toBool(), bool(marks & DeviceTable::MarkAddressClash));
        QCOMPARE(note.contains(QStringLiteral("IP duplicato")), bool(marks & DeviceTable::MarkAddressClash));
        QCOMPARE(device.value(QStringLiteral("foreign_subnet")).toBool(), bool(marks & DeviceTable::MarkForeignSubnet));
        QCOMPARE(note.contains(QStringLiteral("fuori rete")), bool(marks & DeviceTable::MarkForeignSubnet));
        QCOMPARE(
            device.value(QStringLiteral("several_adapters")).toBool(), bool(marks & DeviceTable::MarkSeveralAdapters));
        QCOMPARE(
            note.contains(QStringLiteral("pi\u00f9 schede di rete")), bool(marks & DeviceTable::MarkSeveralAdapters));
    }
    // Every mark shows up, in the order shown: by name.
    QStringList notes;
    for (qsizetype record = 1; record < csv.Records.size(); ++record)
        notes << csv.Records.at(record).at(2) + QStringLiteral(": ") + csv.Records.at(record).at(6);
    QCOMPARE(notes,
        QStringList({ QStringLiteral("'=1+1: "), QStringLiteral("Caldaia: IP duplicato"),
            QStringLiteral("Ingresso: fuori rete, pi\u00f9 schede di rete"),
            QStringLiteral("Ingresso: pi\u00f9 schede di rete"), QStringLiteral("Pompa \"nord\": IP duplicato") }));
}

void TestDeviceList::exportFailureLeavesNothing()
{
    Fixture f;
    f.List(Four);
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("non una cartella")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("non una cartella/elenco.csv"));
    f.window->SetExportFileChooser([&](const QString &) { return path; });
    f.window->ListMenu()->findChild<QAction *>(QStringLiteral("ExportList"))->trigger();

    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QVERIFY2(f.messages.LastText().startsWith(
                 QStringLiteral("Impossibile salvare l'elenco in \"%1\": ").arg(QDir::toNativeSeparators(path))),
        qPrintable(f.messages.LastText()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("non una cartella") });

    // Cancelled: nothing written, nothing said.
    f.window->SetExportFileChooser([](const QString &) { return QString(); });
    f.window->ListMenu()->findChild<QAction *>(QStringLiteral("ExportList"))->trigger();
    QCOMPARE(f.messages.shown.size(), 1);
}

void TestDeviceList::exportToAFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("no room at all") << qint64(0);
    // Qt buffers the list and writes it out when the file is committed: the first 4 KiB reach the
    // disk, and Qt 6.4 puts the cut file in place of the good one unless the flush is checked.
    QTest::newRow("room for the first 4 KiB") << qint64(4096);
}

void TestDeviceList::exportToAFullDiskKeepsTheOldFile()
{
    QFETCH(qint64, room);

    FullFilesystem disk;
    if (!disk.Unavailable().isEmpty())
        QSKIP(qPrintable(disk.Unavailable()));
    const QString path = disk.FilePath(QStringLiteral("elenco.csv"));
    const QByteArray old = "mac,ip,name\r\n1.2.3.4.5.6,192.168.1.2,Esportato ieri\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    if (!disk.Fill(room))
        QSKIP(qPrintable(disk.Unavailable()));

    Fixture f;
    QStringList answers;
    for (int device = 1; device <= 120; ++device)
        answers << QStringLiteral("10.20.30.40.1.%1,192.168.1.%1,FW 1.0,SW 2.0,Dispositivo numero %1").arg(device);
    f.List(answers);
    QCOMPARE(f.window->Elenco()->model()->rowCount(), 120); // a list of more than 6000 bytes
    f.window->SetExportFileChooser([&](const QString &) { return path; });
    f.window->ListMenu()->findChild<QAction *>(QStringLiteral("ExportList"))->trigger();

    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QVERIFY2(f.messages.LastText().startsWith(
                 QStringLiteral("Impossibile salvare l'elenco in \"%1\": ").arg(QDir::toNativeSeparators(path))),
        qPrintable(f.messages.LastText()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Nothing left behind beside it either.
    QCOMPARE(QDir(disk.Directory()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ FullFilesystem::FillerName(), QStringLiteral("elenco.csv") }));
}

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
