// The tool on a host with two adapters, built from the test LAN: wlan0 carries the default route,
// as on a laptop, and eth0 leads to a second segment. Each segment has its own simulated devices.

#include "Modal.h"
#include "TestLan.h"
#include "ToolRig.h"
#include "dialogs/Ch2Frm.h"
#include "protocol/NetworkAdapters.h"
#include "protocol/RequestSender.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString WhoAreYou = QStringLiteral("[:]LUMS|?WHORU[#]");
const QString Wlan = QStringLiteral("wlan0");
const QString Eth = QStringLiteral("eth0");

QString Mac(int number)
{
    return QStringLiteral("10.20.30.40.0.%1").arg(number);
}

// Devices 1 and 2 behind wlan0; 3 and 4 behind eth0, device 4 claiming an address on a foreign subnet.
#define BUILD_TWO_SEGMENTS(lan)                                                                                        \
    ADD_SEGMENT(lan, Wlan,                                                                                             \
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--ip-prefix"),                             \
            QStringLiteral("10.77.1") },                                                                               \
        true);                                                                                                         \
    ADD_SEGMENT(lan, Eth,                                                                                              \
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--first"), QStringLiteral("3"),            \
            QStringLiteral("--ip-prefix"), QStringLiteral("10.78.1"), QStringLiteral("--foreign"),                     \
            QStringLiteral("4") })

// Searches and waits until `devices` answers are in; true when they are listed.
bool SearchAndList(ToolRig &tool, int devices)
{
    QTest::mouseClick(tool.window->BtnSearch(), Qt::LeftButton);
    if (!tool.WaitForFrames(devices))
        return false;
    tool.Tick();
    return tool.window->Session().Devices().DeviceCount() == devices;
}

// The row of the MAC on whichever adapter it answered.
int RowOf(const ToolRig &tool, const QString &mac)
{
    for (int row = 0; row < tool.window->Session().Devices().DeviceCount(); ++row) {
        if (tool.window->Session().Devices().Record(row)->Mac == mac)
            return row;
    }
    return -1;
}

} // namespace

class TestAdapters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void devicesBehindEveryAdapterAreListed();
    void changeLeavesByItsDeviceAdapterOnly();
    void adapterDownIsSkipped();
    void adapterRemovedBeforeChangeSendsNothing();
};

void TestAdapters::devicesBehindEveryAdapterAreListed()
{
    TestLan lan;
    BUILD_TWO_SEGMENTS(lan);
    ToolRig tool;
    QVERIFY(tool.Load());

    QVERIFY(SearchAndList(tool, 4));
    // The device behind the adapter without the default route is found, and so is the one whose
    // address is on no subnet of this host.
    QCOMPARE(tool.Listed(),
        (QStringList { Mac(1) + QStringLiteral(" wlan0"), Mac(2) + QStringLiteral(" wlan0"),
            Mac(3) + QStringLiteral(" eth0"), Mac(4) + QStringLiteral(" eth0") }));
    QVERIFY(tool.Cell(RowOf(tool, Mac(4)), DeviceTable::IpColumn).startsWith(QStringLiteral("172.31.")));
    // One search, one datagram out of each adapter, the same 17 bytes to 255.255.255.255.
    QCOMPARE(lan.Received(Wlan), QStringList { WhoAreYou });
    QCOMPARE(lan.Received(Eth), QStringList { WhoAreYou });
    QVERIFY2(tool.messages.shown.isEmpty(), qPrintable(tool.messages.LastText()));
}

void TestAdapters::changeLeavesByItsDeviceAdapterOnly()
{
    TestLan lan;
    BUILD_TWO_SEGMENTS(lan);
    ToolRig tool;
    QVERIFY(tool.Load());
    QVERIFY(SearchAndList(tool, 4));
    tool.ClickRow(RowOf(tool, Mac(3)));
    const qsizetype wlanHeard = lan.Received(Wlan).size();

    // New credentials for device 3, behind eth0.
    WhenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<Ch2Frm *>(modal);
        QVERIFY(dialog);
        const QString values[] = { QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("tecnico"),
            QStringLiteral("segreto42") };
        QLineEdit *boxes[] = { dialog->TxtOld(0), dialog->TxtOld(1), dialog->TxtNew(0), dialog->TxtNew(1) };
        for (int i = 0; i < 4; ++i)
            QTest::keyClicks(boxes[i], values[i]);
        QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
    });
    QTest::mouseClick(tool.window->BtnLogin(), Qt::LeftButton);
    QVERIFY(tool.WaitForFrames(1));
    tool.Tick();

    QCOMPARE(tool.messages.LastText(), QStringLiteral("Variazione eseguita"));
    QCOMPARE(lan.Received(Eth).constLast(),
        QStringLiteral("[:]LUMS|LGCNG%") + Mac(3) + QStringLiteral(",admin,admin123,tecnico,segreto42[#]"));
    // Nothing of it reached the operator's other network.
    QTest::qWait(300);
    QCOMPARE(lan.Received(Wlan).size(), wlanHeard);
}

void TestAdapters::adapterDownIsSkipped()
{
    TestLan lan;
    BUILD_TWO_SEGMENTS(lan);
    QVERIFY(lan.SetLinkUp(Eth, false));
    ToolRig tool;
    QVERIFY(tool.Load());

    QVERIFY(SearchAndList(tool, 2));
    QCOMPARE(tool.Listed(), (QStringList { Mac(1) + QStringLiteral(" wlan0"), Mac(2) + QStringLiteral(" wlan0") }));
    QCOMPARE(lan.Received(Wlan), QStringList { WhoAreYou });
    QVERIFY(lan.Received(Eth).isEmpty());
    // An adapter that is down is no adapter to search, and no failure to report.
    QVERIFY2(tool.messages.shown.isEmpty(), qPrintable(tool.messages.LastText()));

    // Back up, it is searched again at the next search: adapters are listed afresh every time.
    QVERIFY(lan.SetLinkUp(Eth, true));
    QTRY_VERIFY(AvailableAdapter(TestLan::InterfaceIndex(Eth)).Index != 0);
    QVERIFY(SearchAndList(tool, 4));
}

void TestAdapters::adapterRemovedBeforeChangeSendsNothing()
{
    TestLan lan;
    BUILD_TWO_SEGMENTS(lan);
    ToolRig tool;
    QVERIFY(tool.Load());
    QVERIFY(SearchAndList(tool, 4));
    tool.ClickRow(RowOf(tool, Mac(4)));
    const qsizetype wlanHeard = lan.Received(Wlan).size();
    QVERIFY(lan.DeleteAdapter(Eth)); // unplugged since the search

    WhenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<ChFrm *>(modal);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Centrale"));
        QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
    });
    QTest::mouseClick(tool.window->BtnName(), Qt::LeftButton);

    QCOMPARE(tool.messages.shown.size(), 1);
    QCOMPARE(tool.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(tool.messages.LastText(), AdapterGoneMessage(Eth));
    QCOMPARE(tool.window->Session().Changes().Count(), 0);
    // Not sent anywhere else instead.
    QTest::qWait(300);
    QCOMPARE(lan.Received(Wlan).size(), wlanHeard);
}

QTEST_MAIN(TestAdapters)
#include "tst_adapters.moc"
