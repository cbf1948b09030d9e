/*
 * Drives the tool's main window end to end through ToolRig, with a plain UDP socket bound to the
 * device port, or a DevSim simulator, on the other side. Each test loads the tool and starts a
 * search, either by clicking the button or by calling Search(). It then waits with WaitForFrames
 * for the datagrams it expects and calls Tick so the tool handles them. Only after that does it
 * check the table cells, the message boxes recorded by FakeMessageBoxes and the dialogs caught by
 * the callbacks given to WhenModal or InspectModal.
 */
#include "DevSim.h"
#include "FakeMessageBoxes.h"
#include "Modal.h"
#include "ToolRig.h"
#include "config/Configuration.h"
#include "dialogs/ChFrm.h"
#include "dialogs/MailFrm.h"
#include "mainwindow/MainFrm.h"
#include "protocol/Protocol.h"
#include "protocol/UdpLink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTreeView>
#include <QUdpSocket>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The search frame every test expects on the device port; its 17 characters are what the size
// check compares against.
const QString WhoAreYou = QStringLiteral("[:]LUMS|?WHORU[#]");

// The MAC the simulated device numbered n answers with, e.g. Mac(3) is "10.20.30.40.0.3"; row r of
// the list holds Mac(r + 1).
QString Mac(int number)
{
    return QStringLiteral("10.20.30.40.0.%1").arg(number);
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchSendsTheSeventeenBytes();
    void portHeldByAnotherProgram();
    void discoveryListsDevicesInOrder();
    void fullTableShowsOneMessage();
    void renameThroughTheDialog();
    void refusedChangeChangesNothing();
    void alarmNameDialogShowsDeviceValue();
    void mailSettingsRoundTrip();
};

// Two searches in a row: each must send exactly one datagram, from ToolPort to the limited
// broadcast address, and the second must reuse the bound port without any message box.
void TestEndToEnd::searchSendsTheSeventeenBytes()
{
    QUdpSocket device;
    // Bound before the tool loads, so the first broadcast is already caught.
    QVERIFY(device.bind(QHostAddress::AnyIPv4, Protocol::DevicePort));
    ToolRig tool;
    QVERIFY(tool.Load());

    for (int search = 0; search < 2; ++search) {
        QTest::mouseClick(tool.window->BtnSearch(), Qt::LeftButton);
        QTRY_VERIFY(device.hasPendingDatagrams());
        const QNetworkDatagram datagram = device.receiveDatagram();
        QCOMPARE(datagram.data(), WhoAreYou.toLatin1());
        QCOMPARE(datagram.data().size(), 17);
        QCOMPARE(datagram.senderPort(), int(Protocol::ToolPort));
        QCOMPARE(datagram.destinationAddress(), QHostAddress(QStringLiteral("255.255.255.255")));
        // Loopback is no adapter to search: with nothing else here, one datagram as ever, not one per adapter.
        QTest::qWait(100);
        QVERIFY(!device.hasPendingDatagrams());
    }
    QVERIFY(tool.messages.shown.isEmpty()); // the second search did not try to bind again
}

// While another socket holds ToolPort, a search shows one critical message and leaves the link
// closed; once the port is free, the next search binds and sends without a second message.
void TestEndToEnd::portHeldByAnotherProgram()
{
    auto other = std::make_unique<QUdpSocket>();
    QVERIFY(other->bind(QHostAddress::AnyIPv4, Protocol::ToolPort));
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress::AnyIPv4, Protocol::DevicePort));
    ToolRig tool;
    QVERIFY(tool.Load());

    tool.window->Search();
    QCOMPARE(tool.messages.shown.size(), 1);
    QCOMPARE(tool.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QVERIFY2(tool.messages.LastText().startsWith(QStringLiteral("Impossibile usare la porta UDP 65530: ")),
        qPrintable(tool.messages.LastText()));
    QVERIFY(tool.link.IsClosed());

    // Destroying the socket releases ToolPort for the retry.
    other.reset();
    tool.window->Search();
    QTRY_VERIFY(device.hasPendingDatagrams());
    QCOMPARE(device.receiveDatagram().data(), WhoAreYou.toLatin1());
    // Still one message: the retry succeeded without adding any.
    QCOMPARE(tool.messages.shown.size(), 1);
}

void TestEndToEnd::discoveryListsDevicesInOrder()
{
    DevSim sim;
    // Three devices, the first two frames packed into one datagram, every frame split in two.
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--pack"), QStringLiteral("2"),
        QStringLiteral("--split") }));
    ToolRig tool;
    QVERIFY(tool.Load());
    QTest::mouseClick(tool.window->BtnSearch(), Qt::LeftButton);
    // WaitForFrames only waits for the frames to arrive; the Tick that follows lets the tool parse
    // them into rows.
    QVERIFY(tool.WaitForFrames(3));

    tool.Tick();
    // Packed and split frames may not all be assembled in one tick, so a second tick is given only
    // when fewer than three rows are in.
    if (tool.window->Session().Devices().DeviceCount() < 3)
        tool.Tick();
    QCOMPARE(tool.window->Elenco()->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QString n = QString::number(row + 1);
        QCOMPARE(tool.Cell(row, 0), n);
        QCOMPARE(tool.Cell(row, 1), Mac(row + 1));
        QCOMPARE(tool.Cell(row, 2), QStringLiteral("192.168.1.%1").arg(10 + row));
        QCOMPARE(tool.Cell(row, 3), QStringLiteral("Dispositivo ") + n);
        QCOMPARE(tool.Cell(row, 4), QStringLiteral("3.2.") + n);
        QCOMPARE(tool.Cell(row, 5), QStringLiteral("1.7.") + n);
    }
    QVERIFY(tool.messages.shown.isEmpty());
}

// With 300 answers, ten to a datagram, the table stops at 255 rows. Row 254 holding Mac(255) shows
// the first 255 devices are kept in order, and only one exclamation appears, not one for each
// device left out.
void TestEndToEnd::fullTableShowsOneMessage()
{
    DevSim sim;
    QVERIFY(sim.Start(
        { QStringLiteral("--devices"), QStringLiteral("300"), QStringLiteral("--pack"), QStringLiteral("10") }));
    ToolRig tool;
    QVERIFY(tool.Load());
    tool.window->Search();
    QVERIFY(tool.WaitForFrames(300));
    tool.Tick();

    QCOMPARE(tool.window->Elenco()->model()->rowCount(), 255);
    QCOMPARE(tool.Cell(254, 1), Mac(255));
    QCOMPARE(tool.messages.shown.size(), 1);
    QCOMPARE(tool.messages.shown.first().icon, FakeMessageBoxes::Icon::Exclamation);
    QCOMPARE(tool.messages.LastText(),
        QStringLiteral(
            "Impossibile visualizzare pi\u00f9 di 255 dispositivi: scollegarne qualcuno per vederne di nuovi"));
}

// A rename with surrounding spaces is shown trimmed after the refresh. The first Tick after
// success starts that refresh search, which empties the list before the three devices answer
// again.
void TestEndToEnd::renameThroughTheDialog()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    ToolRig tool;
    QVERIFY(tool.Load());
    tool.window->Search();
    QVERIFY(tool.WaitForFrames(3));
    tool.Tick();
    tool.ClickRow(1);

    QVERIFY(tool.Rename(QStringLiteral("  Centrale termica ")));
    QCOMPARE(tool.messages.LastText(), QStringLiteral("Variazione eseguita"));
    QCOMPARE(tool.messages.shown.last().icon, FakeMessageBoxes::Icon::Information);

    tool.Tick(); // the refresh search
    QCOMPARE(tool.window->Session().Devices().DeviceCount(), 0);
    QVERIFY(tool.WaitForFrames(3));
    tool.Tick();
    QCOMPARE(tool.window->Session().Devices().DeviceCount(), 3);
    QCOMPARE(tool.Cell(1, 3), QStringLiteral("Centrale termica"));
    QCOMPARE(tool.Cell(0, 3), QStringLiteral("Dispositivo 1"));
}

// The simulator refuses every change: the tool reports the failure, schedules no refresh, and a
// new search still shows the old name.
void TestEndToEnd::refusedChangeChangesNothing()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--fail-changes") }));
    ToolRig tool;
    QVERIFY(tool.Load());
    tool.window->Search();
    QVERIFY(tool.WaitForFrames(2));
    tool.Tick();
    tool.ClickRow(0);

    QVERIFY(tool.Rename(QStringLiteral("Nuovo")));
    QCOMPARE(tool.messages.LastText(), QStringLiteral("Variazione fallita"));
    QCOMPARE(tool.messages.shown.last().icon, FakeMessageBoxes::Icon::Exclamation);
    QVERIFY(!tool.window->RefreshPending());

    tool.window->Search();
    QVERIFY(tool.WaitForFrames(2));
    tool.Tick();
    QCOMPARE(tool.Cell(0, 3), QStringLiteral("Dispositivo 1"));
}

void TestEndToEnd::alarmNameDialogShowsDeviceValue()
{
    DevSim sim;
    QVERIFY(sim.Start(
        { QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--family"), QStringLiteral("2") }));
    // Built for family 2, to match the simulator started with --family 2.
    ToolRig tool(2);
    QVERIFY(tool.Load());
    tool.window->Search();
    QVERIFY(tool.WaitForFrames(2));
    tool.Tick();
    tool.ClickRow(1);
    QTest::mouseClick(tool.window->BtnIO(), Qt::LeftButton);
    QVERIFY(tool.WaitForFrames(1));

    QString caption;
    QString current;
    // The inspector is set before the Tick during which the device's reply opens the dialog; it
    // only reads the title and the OldName label.
    InspectModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<ChFrm *>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        current = dialog->findChild<QLabel *>(QStringLiteral("OldName"))->text();
    });
    tool.Tick();
    QCOMPARE(caption, QStringLiteral("Modifica Nome IO di MAC: ") + Mac(2));
    QCOMPARE(current, QStringLiteral("Allarme 2"));
}

// Account read from the device, changed through the dialog, then read back from the device after
// the list is rebuilt.
void TestEndToEnd::mailSettingsRoundTrip()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("2") }));
    ToolRig tool;
    QVERIFY(tool.Load());
    tool.window->Search();
    QVERIFY(tool.WaitForFrames(2));
    tool.Tick();
    tool.ClickRow(0);

    QTest::mouseClick(tool.window->BtnMail(), Qt::LeftButton);
    QVERIFY(tool.WaitForFrames(1));
    QString account;
    // Handles the dialog that the following Tick opens from the device's reply.
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<MailFrm *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Parametri SMTP di MAC: ") + Mac(1));
        account = dialog->TxtAccount()->text();
        QTest::mouseClick(dialog->TxtAccount(), Qt::LeftButton);
        dialog->TxtAccount()->setText(QStringLiteral("guardiania"));
        QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
        if (dialog->isVisible()) { // refused: don't hang the test in the dialog
            dialog->reject();
            QFAIL(qPrintable(tool.messages.LastText()));
        }
    });
    tool.Tick();
    QCOMPARE(account, QStringLiteral("allarmi"));

    // The change sent with OK gets one reply, after which the result message is shown.
    QVERIFY(tool.WaitForFrames(1));
    tool.Tick();
    QCOMPARE(tool.messages.LastText(),
        QStringLiteral("Variazione eseguita: attendere qualche secondo ed eseguire un refresh"));
    tool.Tick(); // the list is rebuilt
    QVERIFY(tool.WaitForFrames(2));
    tool.Tick();
    QCOMPARE(tool.window->Session().Devices().DeviceCount(), 2);

    // The device kept what was sent.
    tool.ClickRow(0);
    QTest::mouseClick(tool.window->BtnMail(), Qt::LeftButton);
    QVERIFY(tool.WaitForFrames(1));
    InspectModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<MailFrm *>(modal);
        QVERIFY(dialog);
        account = dialog->TxtAccount()->text();
    });
    tool.Tick();
    QCOMPARE(account, QStringLiteral("guardiania"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
