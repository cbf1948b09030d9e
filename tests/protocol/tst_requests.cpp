/*
 * Checks that the request builders produce the exact Windows-1252 bytes the devices expect, and
 * that application types map to their family prefixes. Each data slot fills rows that QtTest feeds
 * one at a time to the slot of the same name without the suffix, which fetches the columns by
 * name. Every request is framed by "[:]LUMS|" in front and "[#]" behind.
 */
#include "core/Windows1252.h"
#include "protocol/ChangeSender.h"
#include "protocol/Protocol.h"

#include <QTest>

class TestRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whoAreYouIsSeventeenBytes();
    void requests_data();
    void requests();
    void familyPrefix_data();
    void familyPrefix();
};

void TestRequests::whoAreYouIsSeventeenBytes()
{
    const QByteArray bytes = Windows1252::Encode(Protocol::WhoAreYouRequest());
    QCOMPARE(bytes, QByteArray("[:]LUMS|?WHORU[#]"));
    // 3 bytes for "[:]", 5 for "LUMS|", 6 for "?WHORU" and 3 for "[#]" make 17.
    QCOMPARE(bytes.size(), 17);
}

void TestRequests::requests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("bytes");

    // The MAC follows the keyword with no separator, exactly as the device sent it.
    QTest::newRow("mail settings") << BuildReadRequest(Setting::Mail, QStringLiteral("10.20.30.40.50.60"))
                                   << QByteArray("[:]LUMS|?WSMTP10.20.30.40.50.60[#]");
    QTest::newRow("alarm name") << BuildReadRequest(Setting::AlarmName, QStringLiteral("10.20.30.40.50.60"))
                                << QByteArray("[:]LUMS|?WIONM10.20.30.40.50.60[#]");
    // The MAC is passed through as text rather than parsed into numbers, so "010" stays three
    // characters.
    QTest::newRow("MAC kept with its leading zeros") << BuildReadRequest(Setting::AlarmName,
        QStringLiteral("010.020.030.040.050.060")) << QByteArray("[:]LUMS|?WIONM010.020.030.040.050.060[#]");
    // BuildRequest puts the keyword straight before the body, with no separator, inside the same
    // frame as the read requests.
    QTest::newRow("change command") << Protocol::BuildRequest(
        QStringLiteral("NMCNG%"), QStringLiteral("1.2.3.4.5.6,a,b"))
                                    << QByteArray("[:]LUMS|NMCNG%1.2.3.4.5.6,a,b[#]");
}

void TestRequests::requests()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1252::Encode(request), bytes);
}

void TestRequests::familyPrefix_data()
{
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("1") << 1 << QStringLiteral("K7341|");
    QTest::newRow("2") << 2 << QStringLiteral("QuenT|");
    // Only types 1 and 2 have a prefix; 0, 3 and -1 must all give an empty string.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("3") << 3 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestRequests::familyPrefix()
{
    QFETCH(int, applicationType);
    QFETCH(QString, prefix);
    QCOMPARE(Protocol::FamilyPrefixFor(applicationType), prefix);
}

// No application object is made, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestRequests)
#include "tst_requests.moc"
