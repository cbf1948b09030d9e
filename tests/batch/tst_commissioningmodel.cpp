// The commissioning dialog's table without its widgets or a network: what is checked as values are
// typed or imported, what the fill helpers give the checked rows, and the plans it reads and writes.

#include "FakeLink.h"
#include "Texts.h"
#include "batch/AddressChecks.h"
#include "batch/CommissioningModel.h"
#include "protocol/DeviceSession.h"
#include "protocol/Protocol.h"
#include "validation/Validation.h"

#include <QtTest>

namespace {

// Adapter indexes for the fake link; every record and subnet below is keyed by them.
constexpr int Eth = 2;
constexpr int Wlan = 3;

// Four devices behind eth0 (192.168.5.1/24), one of them also answering on wlan0 (10.77.0.1/16),
// and one more there.
struct Site
{
    // Devices are added before model.Load, which builds the six rows in the order the records were
    // added: rows 0 to 3 on eth0, rows 4 and 5 on wlan0.
    Site() : session(link, Protocol::FamilyPrefixFor(2))
    {
        link.adapterNames = { { Eth, QStringLiteral("eth0") }, { Wlan, QStringLiteral("wlan0") } };
        Add(QStringLiteral("10.20.30.40.0.1"), QStringLiteral("192.168.5.10"), Eth);
        Add(QStringLiteral("10.20.30.40.0.2"), QStringLiteral("192.168.5.11"), Eth);
        Add(QStringLiteral("10.20.30.40.0.3"), QStringLiteral("192.168.5.12"), Eth);
        Add(QStringLiteral("10.20.30.40.0.4"), QStringLiteral("192.168.5.14"), Eth);
        // AddDevice accepts the same MAC again on another adapter, and the model gives it a row of
        // its own (row 4), as the plan export below shows.
        Add(QStringLiteral("10.20.30.40.0.1"), QStringLiteral("10.77.0.10"), Wlan); // a twin of the first
        Add(QStringLiteral("10.20.30.40.0.6"), QStringLiteral("10.77.0.5"), Wlan);
        model.Load();
    }

    void Add(const QString &mac, const QString &ip, int adapter)
    {
        DeviceRecord record;
        record.Mac = mac;
        record.IpAddress = ip;
        // The name is "Dispositivo " plus the MAC's last character, e.g. "Dispositivo 1".
        record.Name = QStringLiteral("Dispositivo ") + mac.right(1);
        record.AdapterIndex = adapter;
        record.AdapterName = link.adapterNames.value(adapter);
        // Each record carries the subnet of the adapter it answered on; the address checks use it
        // for the adapter's own address and for the outside warning.
        record.AdapterSubnets = { adapter == Eth ? AdapterSubnet { QHostAddress(QStringLiteral("192.168.5.1")), 24 }
                                                 : AdapterSubnet { QHostAddress(QStringLiteral("10.77.0.1")), 16 } };
        QVERIFY(session.Devices().AddDevice(record));
    }

    // "row column=value", the column as a plan names it.
    void Type(const QString &typed)
    {
        const int row = typed.section(QLatin1Char(' '), 0, 0).toInt();
        const QString assignment = typed.section(QLatin1Char(' '), 1);
        const QString column = assignment.section(QLatin1Char('='), 0, 0);
        const QString value = assignment.section(QLatin1Char('='), 1);
        model.SetValue(row, ColumnOf(column), value);
    }

    // Any column other than "ip" or "name" maps to the alarm name column.
    static CommissioningModel::Column ColumnOf(const QString &column)
    {
        if (column == QLatin1String("ip"))
            return CommissioningModel::NewIpColumn;
        return column == QLatin1String("name") ? CommissioningModel::NewNameColumn
                                               : CommissioningModel::NewAlarmNameColumn;
    }

    // "row column E|W: text" for every cell with something to say.
    QStringList Findings() const
    {
        // Walks rows, then the three columns in that order, listing only cells whose SeverityRole
        // is not NoProblem; any severity other than Error is written as "W", and the text is the
        // cell's tooltip.
        QStringList findings;
        for (int row = 0; row < model.rowCount(); ++row) {
            for (const char *column : { "ip", "name", "alarm_name" }) {
                const QModelIndex cell = model.index(row, ColumnOf(QLatin1String(column)));
                const int severity = cell.data(CommissioningModel::SeverityRole).toInt();
                if (severity != CommissioningModel::NoProblem)
                    findings << QStringLiteral("%1 %2 %3: %4")
                                    .arg(row)
                                    .arg(QLatin1String(column),
                                        severity == CommissioningModel::Error ? QStringLiteral("E")
                                                                              : QStringLiteral("W"),
                                        cell.data(Qt::ToolTipRole).toString());
            }
        }
        return findings;
    }

    QStringList Values(CommissioningModel::Column column) const
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.Value(row, column);
        return values;
    }

    FakeLink link;
    DeviceSession session;
    // Declared after link and session, so both exist when the model is built over them with family
    // 2.
    CommissioningModel model { session, 2 };
};

} // namespace

class TestCommissioningModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkedAsTyped_data();
    void checkedAsTyped();
    void fillsTheCheckedRows();
    void plansInAndOut();
};

void TestCommissioningModel::checkedAsTyped_data()
{
    QTest::addColumn<QStringList>("typed"); // "row column=value", in order; typing checks the row
    QTest::addColumn<QList<int>>("unchecked"); // then these rows are unchecked
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<bool>("canApply");

    // The message for row 1's current address, kept by device 10.20.30.40.0.2 on eth0.
    const QString held = AddressChecks::HeldText(
        QStringLiteral("192.168.5.11"), QStringLiteral("10.20.30.40.0.2"), QStringLiteral("eth0"));
    QTest::newRow("a free address") << Texts({ "0 ip=192.168.5.20" }) << QList<int>() << QStringList() << true;
    // Three parts are not an address: an error on the cell, and nothing can be applied.
    QTest::newRow("no address") << Texts({ "0 ip=192.168.5" }) << QList<int>()
                                << QStringList { QStringLiteral("0 ip E: ") + AddressMessage() } << false;
    QTest::newRow("a name the dialog refuses")
        << Texts({ "0 name=Sala:1" }) << QList<int>()
        << QStringList { QStringLiteral("0 name E: ") + ForbiddenCharsMessage(NameForbiddenChars) } << false;
    // ".020" is the same address as ".20"; the error goes on the later row and names the earlier
    // one counted from 1, with its MAC.
    QTest::newRow("the same new address twice")
        << Texts({ "0 ip=192.168.5.20", "1 ip=192.168.5.020" }) << QList<int>()
        << QStringList { QStringLiteral(
               "1 ip E: l'indirizzo 192.168.5.20 \u00e8 gi\u00e0 il nuovo indirizzo della riga 1 (10.20.30.40.0.1)") }
        << false;
    // Only checked rows are compared with each other, so unchecking row 0 clears the clash.
    QTest::newRow("the other row unchecked: only one of them goes")
        << Texts({ "0 ip=192.168.5.20", "1 ip=192.168.5.20" }) << QList<int> { 0 } << QStringList() << true;
    QTest::newRow("an address another device keeps")
        << Texts({ "0 ip=192.168.5.11" }) << QList<int>() << QStringList { QStringLiteral("0 ip E: ") + held } << false;
    // A device's current address is free for another row when that device is given a new one, so
    // swapping .10 and .11 raises nothing.
    QTest::newRow("two devices trading addresses")
        << Texts({ "0 ip=192.168.5.11", "1 ip=192.168.5.10" }) << QList<int>() << QStringList() << true;
    QTest::newRow("the adapter's own") << Texts({ "0 ip=192.168.5.1" }) << QList<int>()
                                       << QStringList { QStringLiteral("0 ip E: ")
                                              + AddressChecks::AdapterHoldsText(
                                                  QStringLiteral("192.168.5.1"), QStringLiteral("eth0")) }
                                       << false;
    // Moved on purpose, often: said, not refused.
    QTest::newRow("outside the adapter's subnet")
        << Texts({ "0 ip=172.16.0.5" }) << QList<int>()
        << QStringList { QStringLiteral("0 ip W: ")
               + AddressChecks::OutsideText(QStringLiteral("172.16.0.5"), QStringLiteral("eth0"),
                   { { QHostAddress(QStringLiteral("192.168.5.1")), 24 } }) }
        << true;
    // Two plants behind two adapters may use the same addresses; the twin is a device of its own.
    QTest::newRow("an address kept behind the other adapter")
        << Texts({ "4 ip=10.77.0.6", "5 ip=10.77.0.7", "0 ip=192.168.5.14" }) << QList<int>()
        << QStringList { QStringLiteral("0 ip E: ")
               + AddressChecks::HeldText(
                   QStringLiteral("192.168.5.14"), QStringLiteral("10.20.30.40.0.4"), QStringLiteral("eth0")) }
        << false;
    // Typing checks row 1; row 0, unchecked afterwards, still shows its error but no longer blocks
    // CanApply.
    QTest::newRow("an error in an unchecked row holds nothing up")
        << Texts({ "0 ip=192.168.5", "1 name=Nodo" }) << QList<int> { 0 }
        << QStringList { QStringLiteral("0 ip E: ") + AddressMessage() } << true;
    // 41 characters against a limit of 40.
    QTest::newRow("the alarm name, too long for its box")
        << QStringList { QStringLiteral("2 alarm_name=") + QString(41, QLatin1Char('a')) } << QList<int>()
        << QStringList { QStringLiteral("2 alarm_name E: Valore non valido: lunghezza massima 40 caratteri") } << false;
}

void TestCommissioningModel::checkedAsTyped()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, unchecked);
    QFETCH(QStringList, findings);
    QFETCH(bool, canApply);

    Site site;
    // A fresh table has no checked rows, so nothing can be applied.
    QVERIFY(!site.model.CanApply()); // nothing to send yet
    for (const QString &value : typed)
        site.Type(value);
    for (const int row : unchecked)
        site.model.SetChecked(row, false);
    QCOMPARE(site.Findings(), findings);
    QCOMPARE(site.model.CanApply(), canApply);

    // Credentials the dialog would refuse hold everything up, whatever the rows.
    site.model.SetCredentials({ QStringLiteral("admin"), QStringLiteral("x"), QString(), QString() });
    QVERIFY(!site.model.CredentialsProblem().isEmpty());
    QVERIFY(!site.model.CanApply());
    site.model.SetCredentials({});
    QCOMPARE(site.model.CanApply(), canApply);
}

void TestCommissioningModel::fillsTheCheckedRows()
{
    Site site;
    // Rows checked without typing: the fills below write only to these three.
    for (const int row : { 0, 1, 3 })
        site.model.SetChecked(row, true);
    // Past the adapter's own address; the devices' addresses are kept from.
    QCOMPARE(site.model.ProposedFirstAddress(), QStringLiteral("192.168.5.2"));
    // From .9: row 0 gets .9, row 1 skips .10, .11 and .12 (still kept by devices, even the ones
    // being moved) to .13, row 3 skips .14 to .15.
    QCOMPARE(site.model.FillAddresses(QStringLiteral("192.168.5.9")), QString());
    QCOMPARE(site.Values(CommissioningModel::NewIpColumn),
        Texts({ "192.168.5.9", "192.168.5.13", "", "192.168.5.15", "", "" }));
    // The counter starts at 7 and steps by one per checked row in row order: 07, 08, 09; unchecked
    // rows stay empty.
    QCOMPARE(site.model.FillNames(QStringLiteral("Nodo {n:02}"), 7), QString());
    QCOMPARE(site.Values(CommissioningModel::NewNameColumn), Texts({ "Nodo 07", "Nodo 08", "", "Nodo 09", "", "" }));
    QVERIFY(site.model.CanApply());

    // Not enough room: nothing is given, and the operator is told why.
    QVERIFY(site.model.FillAddresses(QStringLiteral("192.168.5.253")).contains(QStringLiteral("192.168.5.0/24")));
    // A pattern error or an invalid first address is refused the same way, leaving earlier values
    // in place.
    QVERIFY(!site.model.FillNames(QStringLiteral("Nodo {x}"), 1).isEmpty());
    QVERIFY(!site.model.FillAddresses(QStringLiteral("192.168.5")).isEmpty());
    QCOMPARE(site.Values(CommissioningModel::NewIpColumn),
        Texts({ "192.168.5.9", "192.168.5.13", "", "192.168.5.15", "", "" }));
    QCOMPARE(site.Values(CommissioningModel::NewNameColumn), Texts({ "Nodo 07", "Nodo 08", "", "Nodo 09", "", "" }));
}

void TestCommissioningModel::plansInAndOut()
{
    Site site;
    site.Type(QStringLiteral("0 ip=192.168.5.20"));
    site.Type(QStringLiteral("4 name=Magazzino"));
    site.Type(QStringLiteral("5 alarm_name=Porta"));
    // The export lists only checked rows (typing checked 0, 4 and 5), each with mac and adapter,
    // empty cells for values not typed, and CRLF line ends.
    const QString plan = site.model.ExportPlan();
    QCOMPARE(plan,
        QStringLiteral("mac,adapter,ip,name,alarm_name\r\n"
                       "10.20.30.40.0.1,eth0,192.168.5.20,,\r\n"
                       "10.20.30.40.0.1,wlan0,,Magazzino,\r\n"
                       "10.20.30.40.0.6,wlan0,,,Porta\r\n"));

    // Read back into a fresh table: the same rows checked, the same values.
    Site other;
    // Row 2 is checked and named before the import; afterwards only the plan's rows are checked
    // and row 2's name matches the empty one in site, so an import replaces the whole plan.
    other.Type(QStringLiteral("2 name=Cancellato"));
    // An empty list means every plan row was taken.
    QCOMPARE(other.model.ImportPlan(plan.toUtf8()), QStringList());
    QCOMPARE(other.model.CheckedRows(), QList<int>({ 0, 4, 5 }));
    QCOMPARE(other.Values(CommissioningModel::NewIpColumn), site.Values(CommissioningModel::NewIpColumn));
    QCOMPARE(other.Values(CommissioningModel::NewNameColumn), site.Values(CommissioningModel::NewNameColumn));
    QCOMPARE(other.Values(CommissioningModel::NewAlarmNameColumn), site.Values(CommissioningModel::NewAlarmNameColumn));

    // What no row of the list can take: every row told, and the table left as it was.
    const QStringList errors = other.model.ImportPlan("mac,name,adapter\n10.20.30.40.0.1,Uno,\n10.20.30.40.0.9,Nove,"
                                                      "\n10.20.30.40.0.2,Due,wlan0\n10.20.30.40.0.3,A:B,\n");
    QCOMPARE(errors,
        QStringList({ QStringLiteral("riga 2, colonna mac: il dispositivo risponde su pi\u00f9 schede di rete (eth0, "
                                     "wlan0): indicare quale nella colonna adapter"),
            QStringLiteral("riga 3, colonna mac: il dispositivo non \u00e8 nell'elenco: cercare i dispositivi, poi "
                           "importare il piano"),
            QStringLiteral("riga 4, colonna adapter: il dispositivo non \u00e8 elencato su questa scheda di rete (lo "
                           "\u00e8 su eth0)"),
            QStringLiteral("riga 5, colonna name: ") + ForbiddenCharsMessage(NameForbiddenChars) }));
    // One refused line is enough to leave checked rows and values exactly as the earlier import
    // set them.
    QCOMPARE(other.model.CheckedRows(), QList<int>({ 0, 4, 5 }));
    QCOMPARE(other.Values(CommissioningModel::NewNameColumn), site.Values(CommissioningModel::NewNameColumn));
}

QTEST_GUILESS_MAIN(TestCommissioningModel)
#include "tst_commissioningmodel.moc"
