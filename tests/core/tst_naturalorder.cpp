/*
 * Checks NaturalCompare against pairs of texts and the expected sign of their order. Each pair is
 * compared both ways, so swapping the arguments must flip the sign, and equal texts must give zero
 * either way.
 */
#include "core/NaturalOrder.h"

#include <QTest>

class TestNaturalOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
};

void TestNaturalOrder::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // the sign of the comparison

    QTest::newRow("numbers by value") << QStringLiteral("Nodo2") << QStringLiteral("Nodo10") << -1;
    QTest::newRow("case aside") << QStringLiteral("nodo2") << QStringLiteral("Nodo10") << -1;
    QTest::newRow("letters without case") << QStringLiteral("alfa") << QStringLiteral("Beta") << -1;
    // Texts that differ only in case still need a strict order, so case decides only when all else
    // is equal; here the capital comes first.
    QTest::newRow("case parts only equal texts") << QStringLiteral("Nodo") << QStringLiteral("nodo") << -1;
    QTest::newRow("leading zeros aside") << QStringLiteral("v01.9") << QStringLiteral("v1.10") << -1;
    QTest::newRow("versions field by field") << QStringLiteral("FW 1.10.2") << QStringLiteral("FW 1.9.7") << 1;
    QTest::newRow("a prefix first") << QStringLiteral("Sala") << QStringLiteral("Sala 2") << -1;
    QTest::newRow("digits before letters") << QStringLiteral("2a") << QStringLiteral("a2") << -1;
    QTest::newRow("empty first") << QString() << QStringLiteral("0") << -1;
    QTest::newRow("equal") << QStringLiteral("Pompa 3") << QStringLiteral("Pompa 3") << 0;
    // Thirty digits overflow any 64-bit integer, yet the row expects them to sort after 99 as the
    // larger number.
    QTest::newRow("a number longer than any integer")
        << QStringLiteral("x123456789012345678901234567890") << QStringLiteral("x99") << 1;
}

void TestNaturalOrder::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);

    // Only the sign counts, since any magnitude may come back: -7 and -1 both map to -1.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    QCOMPARE(sign(NaturalCompare(a, b)), order);
    QCOMPARE(sign(NaturalCompare(b, a)), -order);
}

QTEST_APPLESS_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
