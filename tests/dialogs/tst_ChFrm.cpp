/*
 * Drives the ChFrm dialog through Qt Test, one slot per behaviour. A DialogRig supplies the device
 * session, a fake message-box sink and a fake link that records every datagram sent. Each test
 * fills the rig, then builds a ChFrm from SettingOfMode(changeMode), the session, the message sink
 * and a zero-based device index. It acts on the dialog with simulated clicks and keys, then reads
 * results back from the dialog's widgets, rig.messages.shown and rig.link.sent. Data-driven slots
 * pair a _data function, which declares columns and rows, with a body that fetches them by the
 * same names and types.
 */
#include "DialogRig.h"
#include "dialogs/ChFrm.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>
#include <memory>

// QTEST_MAIN runs the private slots in declaration order, and a slot named X_data supplies the
// rows for slot X.
class TestChFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void okEnabledByEditOrClick_data();
    void okEnabledByEditOrClick();
    void refusedValueKeepsDialogOpen_data();
    void refusedValueKeepsDialogOpen();
    void validOkSendsAndCloses_data();
    void validOkSendsAndCloses();
    void cancelAndCloseBoxSendNothing_data();
    void cancelAndCloseBoxSendNothing();
    void otherModeOkDoesNothing();
    void enterAndEscapeAreNotBound();
    void centredOnMainWindow_data();
    void centredOnMainWindow();
    void longDeviceTextStaysOnScreen_data();
    void longDeviceTextStaysOnScreen();
    void neverWiderThanTheScreen();
    void markupInNameIsShownAsText();

private:
    // Opens the dialog for the second listed device, as the buttons do.
    static std::unique_ptr<ChFrm> Open(DialogRig &rig, qint16 changeMode)
    {
        // Open stores changeMode and selected in the rig before building the dialog, so the test
        // can read them back afterwards. Because selected counts from 1, the constructor gets
        // selected minus one.
        rig.changeMode = changeMode;
        rig.selected = 2;
        auto dialog = std::make_unique<ChFrm>(
            SettingOfMode(rig.changeMode), rig.session, rig.messages, rig.selected - 1, nullptr);
        // The dialog is shown and exposed so that focus, geometry and mouse clicks behave as in a
        // real window. A window that never becomes exposed only logs a warning, and the test
        // carries on.
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog;
    }
};

// Each row gives, for one change mode, the expected window title, both labels, the second device's
// current value and the box's input limit. Mode 1 edits the name, 2 the IP and 4 the alarm name.
void TestChFrm::load_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("oldLab");
    QTest::addColumn<QString>("newLab");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<int>("limit");

    // The MAC in each caption belongs to the second device, which Open selects.
    QTest::newRow("name") << 1 << QStringLiteral("Modifica nome di MAC: 10.20.30.40.50.61")
                          << QStringLiteral("Nome attuale") << QStringLiteral("Nuovo Nome")
                          << QStringLiteral("Magazzino") << 20;
    QTest::newRow("ip") << 2 << QStringLiteral("Modifica IP di MAC: 10.20.30.40.50.61") << QStringLiteral("IP attuale")
                        << QStringLiteral("Nuovo IP") << QStringLiteral("192.168.1.51") << 15;
    QTest::newRow("alarm name") << 4 << QStringLiteral("Modifica Nome IO di MAC: 10.20.30.40.50.61")
                                << QStringLiteral("Nome attuale") << QStringLiteral("Nuovo Nome")
                                << QStringLiteral("Sirena cortile") << 40;
}

void TestChFrm::load()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, oldLab);
    QFETCH(QString, newLab);
    QFETCH(QString, oldName);
    QFETCH(int, limit);

    DialogRig rig;
    const auto dialog = Open(rig, static_cast<qint16>(mode));

    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("OldLab"))->text(), oldLab);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("NewLab"))->text(), newLab);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("OldName"))->text(), oldName);
    // A fresh dialog starts with an empty box that holds focus and a disabled OK, so the operator
    // has to act on the box before OK can be pressed.
    QVERIFY(dialog->TxtNew()->text().isEmpty());
    QVERIFY(!dialog->OKButton()->isEnabled());
    QVERIFY(dialog->CancelButton()->isEnabled());
    QCOMPARE(dialog->focusWidget(), dialog->TxtNew());
    QCOMPARE(dialog->TxtNew()->accessibleName(), newLab);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    // The box takes exactly its limit and refuses the next character.
    QTest::keyClicks(dialog->TxtNew(), QString(limit + 1, QLatin1Char('1')));
    // For the name row, 21 characters are typed and 20 remain; for the IP row, 16 are typed and 15
    // remain.
    QCOMPARE(dialog->TxtNew()->text(), QString(limit, QLatin1Char('1')));
}

void TestChFrm::okEnabledByEditOrClick_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("edit") << false;
    QTest::newRow("click") << true;
}

void TestChFrm::okEnabledByEditOrClick()
{
    QFETCH(bool, byClick);

    DialogRig rig;
    const auto dialog = Open(rig, 1);

    // Either one typed character or a bare click into the box turns OK on. The click needs no text
    // at all.
    if (byClick)
        QTest::mouseClick(dialog->TxtNew(), Qt::LeftButton);
    else
        QTest::keyClicks(dialog->TxtNew(), QStringLiteral("N"));
    QVERIFY(dialog->OKButton()->isEnabled());

    // Nothing disables it again, not even emptying the box.
    QTest::keyClicks(dialog->TxtNew(), QStringLiteral("x"));
    dialog->TxtNew()->selectAll();
    QTest::keyClick(dialog->TxtNew(), Qt::Key_Delete);
    QVERIFY(dialog->TxtNew()->text().isEmpty());
    QVERIFY(dialog->OKButton()->isEnabled());
}

void TestChFrm::refusedValueKeepsDialogOpen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("name with a full stop") << 1 << QStringLiteral("Ingresso.2") << ForbiddenNameMessage;
    QTest::newRow("name with a colon") << 1 << QStringLiteral("Sala:A") << ForbiddenNameMessage;
    QTest::newRow("alarm name with a comma") << 4 << QStringLiteral("Porta,retro") << ForbiddenNameMessage;
    // A character without a byte in the devices' code page is named, never sent as "?".
    QTest::newRow("name with a Polish L") << 1 << QStringLiteral("Sala \u0141") << RefusedPolishLMessage;
    QTest::newRow("alarm name with an emoji") << 4 << QStringLiteral("Porta \U0001F600") << RefusedEmojiMessage;
    // Address rows with three fields, with every field zero, or with an empty box all yield
    // AddressFormatMessage.
    QTest::newRow("ip of three fields") << 2 << QStringLiteral("192.168.1") << AddressFormatMessage;
    QTest::newRow("ip all zero") << 2 << QStringLiteral("0.0.0.0") << AddressFormatMessage;
    // The empty row depends on the click in the test body, since typing nothing would leave OK
    // disabled.
    QTest::newRow("empty ip") << 2 << QString() << AddressFormatMessage;
}

void TestChFrm::refusedValueKeepsDialogOpen()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    DialogRig rig;
    const auto dialog = Open(rig, static_cast<qint16>(mode));

    // This click is what enables OK in the empty-IP row, where nothing is typed.
    QTest::mouseClick(dialog->TxtNew(), Qt::LeftButton);
    TypeText(dialog->TxtNew(), typed);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    // A refusal means exactly one Critical message and no datagram. The dialog stays open with the
    // typed text untouched and OK still usable for another try.
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(rig.messages.shown.first().text, message);
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->TxtNew()->text(), typed);
    QVERIFY(dialog->OKButton()->isEnabled());
}

void TestChFrm::validOkSendsAndCloses_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("datagram");

    // For a name change, the datagram carries the MAC, the old name Magazzino and the new name.
    // The spaces around "  Deposito  " are trimmed, and an empty name after a click goes out as an
    // empty last field.
    QTest::newRow("name with spaces around") << 1 << QStringLiteral("  Deposito  ")
                                             << QStringLiteral("[:]LUMS|NMCNG%10.20.30.40.50.61,Magazzino,Deposito[#]");
    QTest::newRow("empty name after a click")
        << 1 << QString() << QStringLiteral("[:]LUMS|NMCNG%10.20.30.40.50.61,Magazzino,[#]");
    QTest::newRow("ip with leading zeros")
        << 2 << QStringLiteral("192.168.001.020")
        << QStringLiteral("[:]LUMS|IPCNG%10.20.30.40.50.61,192.168.1.51,192.168.1.20[#]");
    // The typographic apostrophe is accepted and reaches the datagram as typed.
    QTest::newRow("name with a typographic apostrophe")
        << 1 << QStringLiteral("Sala d\u2019attesa")
        << QStringLiteral("[:]LUMS|NMCNG%10.20.30.40.50.61,Magazzino,Sala d\u2019attesa[#]");
    // Alarm-name datagrams carry only the MAC and the new name, with no old value.
    QTest::newRow("alarm name") << 4 << QStringLiteral("Sirena retro")
                                << QStringLiteral("[:]LUMS|IOCNG%10.20.30.40.50.61,Sirena retro[#]");
    QTest::newRow("empty alarm name") << 4 << QString() << QStringLiteral("[:]LUMS|IOCNG%10.20.30.40.50.61,[#]");
}

void TestChFrm::validOkSendsAndCloses()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, datagram);

    DialogRig rig;
    const auto dialog = Open(rig, static_cast<qint16>(mode));

    QTest::mouseClick(dialog->TxtNew(), Qt::LeftButton);
    TypeText(dialog->TxtNew(), typed);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    // A valid OK shows no message, sends exactly one datagram to the broadcast address and closes
    // the dialog as Accepted.
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.link.sent, QStringList { datagram });
    QCOMPARE(rig.link.destination, QStringLiteral("255.255.255.255"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
}

void TestChFrm::cancelAndCloseBoxSendNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Annulla") << false;
    QTest::newRow("close box") << true;
}

void TestChFrm::cancelAndCloseBoxSendNothing()
{
    QFETCH(bool, closeBox);

    DialogRig rig;
    const auto dialog = Open(rig, 1);

    QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Deposito"));
    // Here dialog->close() stands for the title-bar close box. Both routes must reject the dialog
    // without sending or showing anything, even after text was typed.
    if (closeBox)
        dialog->close();
    else
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(rig.messages.shown.isEmpty());
}

void TestChFrm::otherModeOkDoesNothing()
{
    DialogRig rig;
    // Mode 5 is none of the modes the other rows use. With it, OK neither sends, warns nor closes.
    const auto dialog = Open(rig, 5);

    QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Deposito"));
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QVERIFY(dialog->isVisible());
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(rig.messages.shown.isEmpty());
}

void TestChFrm::enterAndEscapeAreNotBound()
{
    DialogRig rig;
    const auto dialog = Open(rig, 1);

    QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Deposito"));
    // QDialog normally treats Escape as reject and Return as a press of the default button. Here
    // neither key closes the dialog or sends anything.
    QTest::keyClick(dialog->TxtNew(), Qt::Key_Return);
    QTest::keyClick(dialog->TxtNew(), Qt::Key_Escape);

    QVERIFY(dialog->isVisible());
    QVERIFY(rig.link.sent.isEmpty());
}

void TestChFrm::centredOnMainWindow_data()
{
    // AddPlacementRows has to declare the mainGeometry and movedInside columns that the test body
    // fetches.
    AddPlacementRows();
}

void TestChFrm::centredOnMainWindow()
{
    QFETCH(QRect, mainGeometry);
    QFETCH(bool, movedInside);

    DialogRig rig;
    rig.changeMode = 1;
    rig.selected = 1;
    QWidget mainWindow;
    mainWindow.setGeometry(mainGeometry);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    // The dialog is built with mainWindow as its parent and is not shown here before the placement
    // check.
    ChFrm dialog(SettingOfMode(rig.changeMode), rig.session, rig.messages, rig.selected - 1, &mainWindow);
    CheckPlacement(&dialog, &mainWindow, movedInside);
    CheckOnScreen(dialog.OKButton());
}

void TestChFrm::longDeviceTextStaysOnScreen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("value");

    // The rows stretch the MAC, the shown value, or both, to lengths from 300 to 65000, and
    // include markup and multi-line values. This checks that the layout ignores content length.
    const QString mac = QStringLiteral("10.20.30.40.50.61");
    const auto wide = [](int length) { return LongText(QStringLiteral("WM"), length); };
    const auto longMac = [](int length) { return LongText(QStringLiteral("255.255."), length); };
    QTest::newRow("name, MAC of 300") << 1 << longMac(300) << QStringLiteral("Magazzino");
    QTest::newRow("name of 300") << 1 << mac << wide(300);
    QTest::newRow("name and MAC of 65000") << 1 << longMac(65000) << wide(65000);
    QTest::newRow("IP of 300, MAC of 300") << 2 << longMac(300) << LongText(QStringLiteral("192.168."), 300);
    QTest::newRow("IP and MAC of 65000") << 2 << longMac(65000) << LongText(QStringLiteral("192.168."), 65000);
    QTest::newRow("alarm name of 300") << 4 << mac << wide(300);
    QTest::newRow("alarm name and MAC of 65000") << 4 << longMac(65000) << wide(65000);
    QTest::newRow("name of 300 in markup") << 1 << mac << LongText(QStringLiteral("<img src=\"/etc/x.png\">"), 300);
    QTest::newRow("name of 300 lines") << 1 << mac << LongText(QStringLiteral("Riga\n"), 300 * 5);
}

void TestChFrm::longDeviceTextStaysOnScreen()
{
    QFETCH(int, mode);
    QFETCH(QString, mac);
    QFETCH(QString, value);

    DialogRig rig;
    DeviceRecord *device = rig.session.Devices().Record(1);
    device->Mac = mac;
    // The table maps the mode to the record field the dialog shows: 1 fills Name, 2 fills
    // IpAddress and 4 fills AlarmName. No row uses slots 0 and 3.
    QString *const field[] = { nullptr, &device->Name, &device->IpAddress, nullptr, &device->AlarmName };
    *field[mode] = value;
    rig.changeMode = static_cast<qint16>(mode);

    QWidget mainWindow;
    mainWindow.setGeometry(46, 100, 708, 222);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    // The same dialog for a device that announced ordinary values.
    rig.selected = 1;
    // Device index 0 keeps its ordinary values and provides the reference size and caption.
    const ChFrm ordinary(SettingOfMode(rig.changeMode), rig.session, rig.messages, rig.selected - 1, &mainWindow);

    rig.selected = 2;
    ChFrm dialog(SettingOfMode(rig.changeMode), rig.session, rig.messages, rig.selected - 1, &mainWindow);
    CheckPlacement(&dialog, &mainWindow, false);
    // Long content must not grow the dialog at all.
    QCOMPARE(dialog.size(), ordinary.size());
    CheckOnScreen(dialog.OKButton());
    CheckOnScreen(dialog.CancelButton());

    // The title keeps its caption and as much of the MAC as the widest real one takes.
    const QString caption = ordinary.windowTitle().chopped(QStringLiteral("10.20.30.40.50.60").size());
    QVERIFY(dialog.windowTitle().startsWith(caption));
    // 23 is the length of 255.255.255.255.255.255. A MAC of 17 characters adds 17 to the title,
    // while a MAC of 300 adds exactly 23, one of which is the ellipsis.
    QCOMPARE(dialog.windowTitle().size(), caption.size() + qMin(mac.size(), qsizetype(23)));
    // The ellipsis appears only when the MAC is longer than 23 characters.
    QCOMPARE(dialog.windowTitle().contains(QChar(0x2026)), mac.size() > 23);

    // The value is cut to its label, on one line; the whole of it is there for assistive tools.
    auto *oldName = dialog.findChild<QLabel *>(QStringLiteral("OldName"));
    QVERIFY(oldName->width() < dialog.width());
    // The shown text is elided until its pixel width fits inside the label's contents rectangle.
    QVERIFY(oldName->fontMetrics().horizontalAdvance(oldName->text()) <= oldName->contentsRect().width());
    // The MAC-only row leaves the name untouched, so it has to appear uncut.
    if (value == QLatin1String("Magazzino")) {
        QCOMPARE(oldName->text(), value);
        return;
    }
    // Long values are flattened to one line and end in an ellipsis, while the accessible
    // description keeps the full text.
    QVERIFY(!oldName->text().contains(QLatin1Char('\n')));
    QVERIFY(oldName->text().endsWith(QChar(0x2026)));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(oldName);
    QCOMPARE(accessible->text(QAccessible::Description), value);
    // The tooltip shows the text as it came, markup and line breaks included.
    QTextDocument toolTip;
    toolTip.setHtml(oldName->toolTip());
    // Line breaks are removed on both sides so that only the characters are compared, however the
    // tooltip's HTML encodes the breaks.
    QCOMPARE(toolTip.toPlainText().remove(QLatin1Char('\n')), QString(value).remove(QLatin1Char('\n')));
}

void TestChFrm::neverWiderThanTheScreen()
{
    // A font so large that the caption alone would want more than the screen's width.
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSize(40);
    QApplication::setFont(large);
    // The scope guard restores the application font even when a QVERIFY below returns early, so
    // later slots run with the usual font.
    const auto restore = qScopeGuard([&] { QApplication::setFont(original); });

    DialogRig rig;
    rig.changeMode = 4;
    rig.selected = 2;
    QWidget mainWindow;
    mainWindow.setGeometry(46, 100, 708, 222);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    ChFrm dialog(SettingOfMode(rig.changeMode), rig.session, rig.messages, rig.selected - 1, &mainWindow);
    const QRect available = mainWindow.screen()->availableGeometry();
    const QString widestCaption = QStringLiteral("Modifica Nome IO di MAC: 255.255.255.255.255.255");
    // This guards the premise: if the font did not make the widest caption overflow the screen,
    // the width check below would prove nothing.
    QVERIFY(QFontMetrics(dialog.font()).horizontalAdvance(widestCaption) > available.width());
    CheckPlacement(&dialog, &mainWindow, false);
    // The frame, title bar included, has to stay narrower than the available screen area.
    QVERIFY(dialog.frameGeometry().width() < available.width());
    CheckOnScreen(dialog.OKButton());
    CheckOnScreen(dialog.CancelButton());
}

void TestChFrm::markupInNameIsShownAsText()
{
    DialogRig rig;
    // The second device, at index 1 and selected by Open, gets a name containing tags and an image
    // reference.
    rig.session.Devices().Record(1)->Name = QStringLiteral("<b>Caldaia</b><img src=\"/etc/x.png\">");
    const auto dialog = Open(rig, 1);

    // What is read out (and drawn) is the text as the device sent it, tags and all.
    auto *oldName = dialog->findChild<QLabel *>(QStringLiteral("OldName"));
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(oldName);
    QVERIFY(shown);
    // The accessible name equals the raw string, tags included, so the tags reach the operator as
    // characters.
    QCOMPARE(shown->text(QAccessible::Name), rig.session.Devices().Record(1)->Name);
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChFrm)
#include "tst_ChFrm.moc"
