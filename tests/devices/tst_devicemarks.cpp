/*
 * Tests DeviceMarks, which takes device records one at a time and marks each row with two things.
 * The first is the other MACs that share its IP address on the same adapter; the second is whether
 * the address falls outside every subnet of its adapter. Each Add returns the earlier rows whose
 * marks it changed, so a caller knows which to refresh. Marks are read per row through Of and
 * emptied by Clear. The texts built from the marks are checked separately.
 */
#include "Texts.h"
#include "devices/DeviceMarks.h"

#include <QTest>

namespace {

// "MAC IP subnets [adapter]" rows; an adapter's subnets are written "10.77.0.1/16", several
// joined by "+", or "-" for none (loopback, or no address of its own); its index is 1 unless given.
DeviceRecord Row(const QString &row)
{
    // Fields are split on single spaces, so a row needs exactly one space between fields.
    const QStringList words = row.split(QLatin1Char(' '));
    DeviceRecord record;
    record.Mac = words.at(0);
    record.IpAddress = words.at(1);
    record.AdapterIndex = words.size() > 3 ? words.at(3).toInt() : 1;
    // Every row here is on an adapter named eth0.
    record.AdapterName = QStringLiteral("eth0");
    if (words.at(2) != QLatin1String("-")) {
        const QStringList subnets = words.at(2).split(QLatin1Char('+'));
        for (const QString &subnet : subnets) {
            const QStringList parts = subnet.split(QLatin1Char('/'));
            record.AdapterSubnets.append({ QHostAddress(parts.at(0)), parts.at(1).toInt() });
        }
    }
    return record;
}

} // namespace

class TestDeviceMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marks_data();
    void marks();
    void texts();
};

void TestDeviceMarks::marks_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("clashes"); // per row: the other MACs, joined by ","
    QTest::addColumn<QString>("foreign"); // per row: F foreign, . not
    QTest::addColumn<QStringList>("changed"); // per addition: the earlier rows it changed

    // Only the second Add reports a change, to row 0, which learns of the clash at that moment.
    QTest::newRow("one address, two devices: both marked, each naming the other")
        << Texts({ "1.1.1.1.1.1 10.77.1.10 10.77.0.1/16", "1.1.1.1.1.2 10.77.1.10 10.77.0.1/16" })
        << Texts({ "1.1.1.1.1.2", "1.1.1.1.1.1" }) << QStringLiteral("..") << Texts({ "", "0" });
    QTest::newRow("three from the factory, leading zeros aside")
        << Texts({ "1.1.1.1.1.1 192.168.1.100 -", "1.1.1.1.1.2 192.168.001.100 -", "1.1.1.1.1.3 192.168.1.100 -" })
        << Texts({ "1.1.1.1.1.2,1.1.1.1.1.3", "1.1.1.1.1.1,1.1.1.1.1.3", "1.1.1.1.1.1,1.1.1.1.1.2" })
        << QStringLiteral("...") << Texts({ "", "0", "0,1" });
    // MACs compare by value, so ".1" and ".01" are one device.
    QTest::newRow("the same MAC, however written, is one device: no clash")
        << Texts({ "1.1.1.1.1.1 10.77.1.10 10.77.0.1/16", "1.1.1.1.1.01 10.77.1.10 10.77.0.1/16" }) << Texts({ "", "" })
        << QStringLiteral("..") << Texts({ "", "" });
    // Rows 1 and 2 clash on adapter 2, while row 0, alone on adapter 1, does not.
    QTest::newRow("two plants behind two adapters may use the same address")
        << Texts({ "1.1.1.1.1.1 192.168.1.10 - 1", "1.1.1.1.1.2 192.168.1.10 - 2", "1.1.1.1.1.3 192.168.1.10 - 2" })
        << Texts({ "", "1.1.1.1.1.3", "1.1.1.1.1.2" }) << QStringLiteral("...") << Texts({ "", "", "1" });
    // Twin rows of one MAC do not clash with each other, but both clash with the third device,
    // whose list names their MAC only once.
    QTest::newRow("a third device beside two twins: named once")
        << Texts({ "1.1.1.1.1.1 10.77.1.10 -", "1.1.1.1.1.1 10.77.1.10 -", "1.1.1.1.1.9 10.77.1.10 -" })
        << Texts({ "1.1.1.1.1.9", "1.1.1.1.1.9", "1.1.1.1.1.1" }) << QStringLiteral("...") << Texts({ "", "", "0,1" });
    // "10.77.1" and "x" are no addresses, so they take part in neither mark.
    QTest::newRow("a text that is no address: neither clash nor foreign")
        << Texts(
               { "1.1.1.1.1.1 10.77.1 10.77.0.1/16", "1.1.1.1.1.2 10.77.1 10.77.0.1/16", "1.1.1.1.1.3 x 10.77.0.1/16" })
        << Texts({ "", "", "" }) << QStringLiteral("...") << Texts({ "", "", "" });
    QTest::newRow("a foreign subnet") << Texts({ "1.1.1.1.1.1 172.31.0.5 10.77.0.1/16" }) << Texts({ "" })
                                      << QStringLiteral("F") << Texts({ "" });
    QTest::newRow("loopback, or an adapter without an address: never foreign")
        << Texts({ "1.1.1.1.1.1 172.31.0.5 -" }) << Texts({ "" }) << QStringLiteral(".") << Texts({ "" });
    QTest::newRow("/32: only the adapter's own address")
        << Texts({ "1.1.1.1.1.1 10.0.0.5 10.0.0.5/32", "1.1.1.1.1.2 10.0.0.6 10.0.0.5/32" }) << Texts({ "", "" })
        << QStringLiteral(".F") << Texts({ "", "" });
    QTest::newRow("/31: the pair, and nothing beside it")
        << Texts({ "1.1.1.1.1.1 10.0.0.4 10.0.0.5/31", "1.1.1.1.1.2 10.0.0.6 10.0.0.5/31" }) << Texts({ "", "" })
        << QStringLiteral(".F") << Texts({ "", "" });
    QTest::newRow("an adapter with two addresses: either subnet will do") << Texts(
        { "1.1.1.1.1.1 192.168.5.7 10.77.0.1/16+192.168.5.1/24", "1.1.1.1.1.2 10.77.3.3 10.77.0.1/16+192.168.5.1/24",
            "1.1.1.1.1.3 192.168.6.7 10.77.0.1/16+192.168.5.1/24" }) << Texts({ "", "", "" })
                                                                          << QStringLiteral("..F")
                                                                          << Texts({ "", "", "" });
}

void TestDeviceMarks::marks()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, clashes);
    QFETCH(QString, foreign);
    QFETCH(QStringList, changed);

    DeviceMarks marks;
    for (int row = 0; row < rows.size(); ++row) {
        QStringList touched;
        // The changed rows are joined with commas to match the row's expected text.
        for (const int other : marks.Add(Row(rows.at(row))))
            touched << QString::number(other);
        QCOMPARE(touched.join(QLatin1Char(',')), changed.at(row));
    }
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(marks.Of(row).ClashingMacs.join(QLatin1Char(',')), clashes.at(row));
        QCOMPARE(marks.Of(row).Foreign, foreign.at(row) == QLatin1Char('F'));
    }
    marks.Clear();
    // After Clear, row 0 carries no marks even though a row 0 existed before.
    QVERIFY(marks.Of(0).ClashingMacs.isEmpty());
}

void TestDeviceMarks::texts()
{
    // Clashing MACs are listed after the prefix, separated by ", ".
    QCOMPARE(DeviceMarkTexts::Clash({ QStringLiteral("1.1.1.1.1.2"), QStringLiteral("1.1.1.1.1.3") }),
        QStringLiteral("Indirizzo IP duplicato: anche 1.1.1.1.1.2, 1.1.1.1.1.3"));
    QCOMPARE(
        DeviceMarkTexts::Foreign(QStringLiteral("eth0"),
            { { QHostAddress(QStringLiteral("10.78.0.1")), 16 }, { QHostAddress(QStringLiteral("192.168.5.9")), 24 } }),
        QStringLiteral(
            "Indirizzo fuori dalla rete della scheda eth0 (10.78.0.0/16, 192.168.5.0/24): il dispositivo non "
            "\u00e8 raggiungibile finch\u00e9 non cambia indirizzo"));
}

QTEST_APPLESS_MAIN(TestDeviceMarks)
#include "tst_devicemarks.moc"
