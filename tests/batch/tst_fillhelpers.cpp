/*
 * Drives three helpers through data tables: AddressFill::Consecutive, AddressFill::FirstFree and
 * NamePattern::Expand. Addresses go in as IPv4 numbers built with QHostAddress from dotted text,
 * held addresses as a set of them, and results are turned back into dotted text to compare.
 * Consecutive walks upward from the first address, skipping held addresses and the network and
 * broadcast addresses, and may return fewer than asked. FirstFree gives the lowest free host of a
 * subnet or nothing. Expand either returns the name for a counter or nothing with a reason in its
 * out-parameter.
 */
#include "batch/AddressFill.h"
#include "batch/NamePattern.h"

#include <QHostAddress>
#include <QtTest>

namespace {

// "192.168.5.1/24": the adapter's own address and its prefix.
AdapterSubnet Subnet(const QString &text)
{
    // Every subnet text in the tables has the "address/prefix" form, so parts.at(1) exists.
    const QStringList parts = text.split(QLatin1Char('/'));
    return { QHostAddress(parts.at(0)), parts.at(1).toInt() };
}

QSet<quint32> Addresses(const QStringList &texts)
{
    QSet<quint32> addresses;
    for (const QString &text : texts)
        addresses.insert(QHostAddress(text).toIPv4Address());
    return addresses;
}

// Back from numbers to dotted text, so the lists compare as strings.
QStringList Texts(const QList<quint32> &addresses)
{
    QStringList texts;
    for (const quint32 address : addresses)
        texts << QHostAddress(address).toString();
    return texts;
}

} // namespace

class TestFillHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consecutive_data();
    void consecutive();
    void firstFree_data();
    void firstFree();
    void names_data();
    void names();
};

void TestFillHelpers::consecutive_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("subnet"); // the adapter's address and prefix; empty for none
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("given");

    const QString lan = QStringLiteral("192.168.5.1/24");
    // The first address is the adapter's own and held, so the run starts at .2.
    QTest::newRow("from the adapter's own address: skipped")
        << QStringLiteral("192.168.5.1") << lan << QStringList { QStringLiteral("192.168.5.1") } << 3
        << QStringList { QStringLiteral("192.168.5.2"), QStringLiteral("192.168.5.3"), QStringLiteral("192.168.5.4") };
    QTest::newRow("held by listed devices: skipped")
        << QStringLiteral("192.168.5.10") << lan
        << QStringList { QStringLiteral("192.168.5.1"), QStringLiteral("192.168.5.11"), QStringLiteral("192.168.5.13") }
        << 3
        << QStringList { QStringLiteral("192.168.5.10"), QStringLiteral("192.168.5.12"),
               QStringLiteral("192.168.5.14") };
    // .0 is the /24's network address and is never given.
    QTest::newRow("the network address is no device's")
        << QStringLiteral("192.168.5.0") << lan << QStringList { QStringLiteral("192.168.5.1") } << 2
        << QStringList { QStringLiteral("192.168.5.2"), QStringLiteral("192.168.5.3") };
    // .255 is the broadcast address, so a run from .253 gives two of the three asked.
    QTest::newRow("nor the broadcast: fewer than asked")
        << QStringLiteral("192.168.5.253") << lan << QStringList() << 3
        << QStringList { QStringLiteral("192.168.5.253"), QStringLiteral("192.168.5.254") };
    QTest::newRow("a /16 runs through x.x.x.255 and x.x.x.0")
        << QStringLiteral("10.77.0.254") << QStringLiteral("10.77.0.1/16") << QStringList() << 3
        << QStringList { QStringLiteral("10.77.0.254"), QStringLiteral("10.77.0.255"), QStringLiteral("10.77.1.0") };
    QTest::newRow("a /30 has two hosts, one the adapter's")
        << QStringLiteral("10.1.1.1") << QStringLiteral("10.1.1.1/30") << QStringList { QStringLiteral("10.1.1.1") }
        << 2 << QStringList { QStringLiteral("10.1.1.2") };
    // Both addresses of a /31 are hosts; .0 is held, leaving .1.
    QTest::newRow("a /31 has no network or broadcast address")
        << QStringLiteral("10.1.1.0") << QStringLiteral("10.1.1.0/31") << QStringList { QStringLiteral("10.1.1.0") }
        << 2 << QStringList { QStringLiteral("10.1.1.1") };
    // With every host held the result is empty, not an error.
    QTest::newRow("every address held") << QStringLiteral("10.1.1.1") << QStringLiteral("10.1.1.1/30")
                                        << QStringList { QStringLiteral("10.1.1.1"), QStringLiteral("10.1.1.2") } << 1
                                        << QStringList();
    // Moving devices to a network the computer is not on: .0 and .255 are left alone there.
    QTest::newRow("outside the adapter's subnet")
        << QStringLiteral("172.16.0.254") << lan << QStringList { QStringLiteral("172.16.1.1") } << 3
        << QStringList { QStringLiteral("172.16.0.254"), QStringLiteral("172.16.1.2"), QStringLiteral("172.16.1.3") };
    QTest::newRow("an adapter without an address")
        << QStringLiteral("10.0.0.254") << QString() << QStringList() << 2
        << QStringList { QStringLiteral("10.0.0.254"), QStringLiteral("10.0.1.1") };
    QTest::newRow("the end of all addresses")
        << QStringLiteral("255.255.255.253") << QString() << QStringList() << 3
        << QStringList { QStringLiteral("255.255.255.253"), QStringLiteral("255.255.255.254") };
}

void TestFillHelpers::consecutive()
{
    QFETCH(QString, first);
    QFETCH(QString, subnet);
    QFETCH(QStringList, held);
    QFETCH(int, count);
    QFETCH(QStringList, given);

    QList<AdapterSubnet> subnets;
    if (!subnet.isEmpty())
        subnets.append(Subnet(subnet));
    QCOMPARE(
        Texts(AddressFill::Consecutive(QHostAddress(first).toIPv4Address(), count, subnets, Addresses(held))), given);
}

void TestFillHelpers::firstFree_data()
{
    QTest::addColumn<QString>("subnet");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("proposed"); // empty: none free

    // The lowest gap wins: .1, .2 and .4 are held, so .3.
    QTest::newRow("after the adapter and the devices")
        << QStringLiteral("192.168.5.1/24")
        << QStringList { QStringLiteral("192.168.5.1"), QStringLiteral("192.168.5.2"), QStringLiteral("192.168.5.4") }
        << QStringLiteral("192.168.5.3");
    QTest::newRow("an adapter high in its subnet")
        << QStringLiteral("10.77.200.9/16") << QStringList { QStringLiteral("10.77.200.9") }
        << QStringLiteral("10.77.0.1");
    // A full subnet gives nullopt, compared here as an empty text.
    QTest::newRow("a full /30") << QStringLiteral("10.1.1.1/30")
                                << QStringList { QStringLiteral("10.1.1.1"), QStringLiteral("10.1.1.2") } << QString();
}

void TestFillHelpers::firstFree()
{
    QFETCH(QString, subnet);
    QFETCH(QStringList, held);
    QFETCH(QString, proposed);

    const std::optional<quint32> free = AddressFill::FirstFree(Subnet(subnet), Addresses(held));
    QCOMPARE(free ? QHostAddress(*free).toString() : QString(), proposed);
}

void TestFillHelpers::names_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("name"); // empty: refused
    QTest::addColumn<QString>("error");

    // Every malformed brace form below shares this one message.
    const QString afterBrace = QStringLiteral(
        "schema non valido: dopo \"{\" si scrive n, n:02, n:03 ... e \"}\" (\"{{\" per la parentesi stessa)");
    QTest::newRow("the counter") << QStringLiteral("Sensore {n}") << 7 << QStringLiteral("Sensore 7") << QString();
    QTest::newRow("with zeros") << QStringLiteral("Nodo {n:03}") << 7 << QStringLiteral("Nodo 007") << QString();
    // The width is a minimum: 123 at width 2 stays 123.
    QTest::newRow("wider than the zeros") << QStringLiteral("N{n:02}") << 123 << QStringLiteral("N123") << QString();
    QTest::newRow("twice") << QStringLiteral("{n}-{n:02}") << 4 << QStringLiteral("4-04") << QString();
    QTest::newRow("no counter: the same name for all")
        << QStringLiteral("Centrale") << 1 << QStringLiteral("Centrale") << QString();
    // Doubled braces stand for one brace each, so "{{n}}" is literal text and not the counter.
    QTest::newRow("braces themselves") << QStringLiteral("{{n}} }}") << 1 << QStringLiteral("{n} }") << QString();
    QTest::newRow("another letter") << QStringLiteral("Sala {x}") << 1 << QString() << afterBrace;
    QTest::newRow("never closed") << QStringLiteral("Sala {n") << 1 << QString() << afterBrace;
    // The width must start with a zero: "n:3" is refused.
    QTest::newRow("a width without its zero") << QStringLiteral("{n:3}") << 1 << QString() << afterBrace;
    QTest::newRow("a closing brace alone")
        << QStringLiteral("Sala }") << 1 << QString()
        << QStringLiteral("schema non valido: \"}\" senza \"{\" (\"}}\" per la parentesi stessa)");
}

void TestFillHelpers::names()
{
    QFETCH(QString, pattern);
    QFETCH(int, counter);
    QFETCH(QString, name);
    QFETCH(QString, error);

    QString why;
    // On success why stays empty, as the empty error column expects; on failure Expand returns
    // nullopt and fills why.
    const std::optional<QString> expanded = NamePattern::Expand(pattern, counter, &why);
    QCOMPARE(expanded.value_or(QString()), name);
    QCOMPARE(why, error);
}

QTEST_APPLESS_MAIN(TestFillHelpers)
#include "tst_fillhelpers.moc"
