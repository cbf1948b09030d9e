/*
 * Tests the dialog for changing a device's access credentials, run against a DialogRig that
 * supplies three listed devices, a recording link and recording message boxes. Open builds the
 * dialog for the second device. Box maps an index from 0 to 3 onto the two present-value and two
 * new-value boxes in tab order. The tests cover layout, the 18-character box limit, when OK
 * becomes enabled, the order and wording of refusals, the datagram sent on a valid OK, and
 * cancelling. The rest place the dialog against a main window and cut a long MAC shown in the
 * title.
 */
#include "DialogRig.h"
#include "dialogs/Ch2Frm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestCh2Frm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load();
    void boxRefusesNineteenthCharacter_data();
    void boxRefusesNineteenthCharacter();
    void okEnabledByEditOrClick_data();
    void okEnabledByEditOrClick();
    void refusedValuesKeepDialogOpen_data();
    void refusedValuesKeepDialogOpen();
    void secretCharacterNeverShown_data();
    void secretCharacterNeverShown();
    void validOkSendsAndCloses_data();
    void validOkSendsAndCloses();
    void cancelAndCloseBoxSendNothing_data();
    void cancelAndCloseBoxSendNothing();
    void centredOnMainWindow_data();
    void centredOnMainWindow();
    void longMacStaysOnScreen_data();
    void longMacStaysOnScreen();

private:
    // Opens the dialog for the second listed device, as the credentials button does.
    static std::unique_ptr<Ch2Frm> Open(DialogRig &rig, qint16 changeMode = 3)
    {
        // Mode 3 is the credentials dialog in SettingOfMode's numbering. selected is 1-based like
        // the main window's row, so row 2 becomes device index 1, whose MAC is the one ending in
        // 61.
        rig.changeMode = changeMode;
        rig.selected = 2;
        auto dialog = std::make_unique<Ch2Frm>(rig.session, rig.messages, rig.selected - 1, nullptr);
        dialog->show();
        // Only a warning: tests that need exposure check it themselves.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog;
    }

    // Element 0..3 in the order TxtOld 0, TxtOld 1, TxtNew 0, TxtNew 1.
    static QLineEdit *Box(const Ch2Frm &dialog, int element)
    {
        // Elements 0 and 1 are the present user name and password, 2 and 3 the new ones.
        return element < 2 ? dialog.TxtOld(element) : dialog.TxtNew(element - 2);
    }
};

void TestCh2Frm::load()
{
    DialogRig rig;
    const auto dialog = Open(rig);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifica dei parametri di accesso di MAC: 10.20.30.40.50.61"));
    const auto label = [&](const char *name) { return dialog->findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(label("OldLab_0"), QStringLiteral("Inserire UserName attuale"));
    QCOMPARE(label("OldLab_1"), QStringLiteral("Inserire Password attuale"));
    QCOMPARE(label("NewLab_0"), QStringLiteral("Inserire nuovo UserName"));
    QCOMPARE(label("NewLab_1"), QStringLiteral("Inserire nuova Password"));
    for (int element = 0; element < 4; ++element) {
        QVERIFY(Box(*dialog, element)->text().isEmpty());
        // Passwords are shown in clear.
        QCOMPARE(Box(*dialog, element)->echoMode(), QLineEdit::Normal);
    }
    // OK starts disabled and, as okEnabledByEditOrClick shows, becomes enabled after the first
    // click or edit in any box.
    QVERIFY(!dialog->OKButton()->isEnabled());
    QCOMPARE(dialog->focusWidget(), dialog->TxtOld(0));

    // Tab order: present values, new values, then Annulla and OK.
    QWidget *expected[]
        = { dialog->TxtOld(1), dialog->TxtNew(0), dialog->TxtNew(1), dialog->CancelButton(), dialog->OKButton() };
    QWidget *current = dialog->TxtOld(0);
    // Walks the focus chain and skips widgets without tab focus, such as labels, so each
    // comparison meets the next tabbable widget.
    for (QWidget *next : expected) {
        do
            current = current->nextInFocusChain();
        while (!(current->focusPolicy() & Qt::TabFocus));
        QCOMPARE(current, next);
    }
}

void TestCh2Frm::boxRefusesNineteenthCharacter_data()
{
    QTest::addColumn<int>("element");
    QTest::newRow("present user name") << 0;
    QTest::newRow("present password") << 1;
    QTest::newRow("new user name") << 2;
    QTest::newRow("new password") << 3;
}

void TestCh2Frm::boxRefusesNineteenthCharacter()
{
    QFETCH(int, element);

    DialogRig rig;
    const auto dialog = Open(rig);

    // Nineteen characters are typed and eighteen kept, so each box stops at 18.
    QTest::keyClicks(Box(*dialog, element), QString(19, QLatin1Char('u')));
    QCOMPARE(Box(*dialog, element)->text(), QString(18, QLatin1Char('u')));
}

void TestCh2Frm::okEnabledByEditOrClick_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<bool>("byClick");
    for (int element = 0; element < 4; ++element) {
        QTest::addRow("click into box %d", element) << element << true;
        QTest::addRow("edit of box %d", element) << element << false;
    }
}

void TestCh2Frm::okEnabledByEditOrClick()
{
    QFETCH(int, element);
    QFETCH(bool, byClick);

    DialogRig rig;
    const auto dialog = Open(rig);

    if (byClick)
        QTest::mouseClick(Box(*dialog, element), Qt::LeftButton);
    else
        QTest::keyClicks(Box(*dialog, element), QStringLiteral("a"));
    QVERIFY(dialog->OKButton()->isEnabled());

    Box(*dialog, element)->clear();
    // Clearing the box does not disable OK again: once enabled it stays enabled.
    QVERIFY(dialog->OKButton()->isEnabled());
}

void TestCh2Frm::refusedValuesKeepDialogOpen_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");

    const QString minUser = QStringLiteral("Nome non valido: lunghezza minima UserName=5caratteri");
    const QString minPassword = QStringLiteral("Nome non valido: lunghezza minima Password=5caratteri");

    // With every box empty the present user name is checked first, so its minimum-length message
    // wins.
    QTest::newRow("all empty: present user name first") << QStringList { {}, {}, {}, {} } << minUser;
    QTest::newRow("present password of four") << QStringList { QStringLiteral("admin"), QStringLiteral("1234"),
        QStringLiteral("gestore"), QStringLiteral("segreto1") }
                                              << minPassword;
    QTest::newRow("present user name with a bar") << QStringList { QStringLiteral("ad|min"), QStringLiteral("12345"),
        QStringLiteral("gestore"), QStringLiteral("segreto1") }
                                                  << ForbiddenLoginMessage;
    QTest::newRow("new user name with a space") << QStringList { QStringLiteral("admin"), QStringLiteral("12345"),
        QStringLiteral("capo turno"), QStringLiteral("segreto1") }
                                                << ForbiddenLoginMessage;
    QTest::newRow("new user name of four") << QStringList { QStringLiteral("admin"), QStringLiteral("12345"),
        QStringLiteral("capo"), QStringLiteral("segreto1") }
                                           << minUser;
    QTest::newRow("new password with a full stop") << QStringList { QStringLiteral("admin"), QStringLiteral("12345"),
        QStringLiteral("gestore"), QStringLiteral("seg.reto") }
                                                   << ForbiddenLoginMessage;
    // "segreto" has 7 characters, so the emoji is reported at 1-based position 8 of the new
    // password's box, without the character itself.
    QTest::newRow("new password with an emoji") << QStringList { QStringLiteral("admin"), QStringLiteral("12345"),
        QStringLiteral("gestore"), QStringLiteral("segreto\U0001F600") }
                                                << RefusedSecretMessage(8, QStringLiteral("Nuova Password"));
    // The present password is checked before the new user name's forbidden space, so the length
    // message is the one shown.
    QTest::newRow("short present password before a bad new name") << QStringList { QStringLiteral("admin"),
        QStringLiteral("123"), QStringLiteral("capo turno"), QStringLiteral("x") }
                                                                  << minPassword;
}

void TestCh2Frm::refusedValuesKeepDialogOpen()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);

    DialogRig rig;
    const auto dialog = Open(rig);

    // The click enables OK even for the all-empty row, where typing adds nothing.
    QTest::mouseClick(dialog->TxtOld(0), Qt::LeftButton);
    for (int element = 0; element < 4; ++element)
        TypeText(Box(*dialog, element), typed.at(element));
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    // Exactly one critical box is shown, nothing is sent, and the dialog stays open with every
    // typed value kept.
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(rig.messages.shown.first().text, message);
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->OKButton()->isEnabled());
    for (int element = 0; element < 4; ++element)
        QCOMPARE(Box(*dialog, element)->text(), typed.at(element));
}

void TestCh2Frm::secretCharacterNeverShown_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("character");
    const char *const boxes[] = { "UserName attuale", "Password attuale", "Nuovo UserName", "Nuova Password" };
    for (int element = 0; element < 4; ++element) {
        // Each box is paired with each character from UnencodableCharacters, giving 12 rows.
        for (const auto &[name, character] : UnencodableCharacters())
            QTest::addRow("%s, %s", boxes[element], name) << element << character;
    }
}

void TestCh2Frm::secretCharacterNeverShown()
{
    QFETCH(int, element);
    QFETCH(QString, character);

    DialogRig rig;
    const auto dialog = Open(rig);
    QStringList typed { QStringLiteral("admin"), QStringLiteral("12345"), QStringLiteral("gestore"),
        QStringLiteral("segreto1") };
    // The bad character sits at 1-based position 3. A lone surrogate or a whole pair both count as
    // one position.
    typed[element] = QStringLiteral("ab") + character + QStringLiteral("cdef");
    for (int i = 0; i < 4; ++i)
        TypeText(Box(*dialog, i), typed.at(i));
    QCOMPARE(Box(*dialog, element)->text(), typed.at(element));
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    const QString boxes[] = { QStringLiteral("UserName attuale"), QStringLiteral("Password attuale"),
        QStringLiteral("Nuovo UserName"), QStringLiteral("Nuova Password") };
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(rig.messages.LastText(), RefusedSecretMessage(3, boxes[element]));
    // The refusal names the box and the position but never echoes the character.
    QVERIFY(!rig.messages.LastText().contains(character));
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(dialog->isVisible());
}

void TestCh2Frm::validOkSendsAndCloses_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("datagram");

    QTest::newRow("new credentials") << QStringList {
        QStringLiteral("admin"), QStringLiteral("12345"), QStringLiteral("gestore"), QStringLiteral("Segreto-18-caratt")
    } << QStringLiteral("[:]LUMS|LGCNG%10.20.30.40.50.61,admin,12345,gestore,Segreto-18-caratt[#]");
    // Equal present and new values are not refused; they are sent as typed.
    QTest::newRow("new equal to present") << QStringList {
        QStringLiteral("admin"), QStringLiteral("12345"), QStringLiteral("admin"), QStringLiteral("12345")
    } << QStringLiteral("[:]LUMS|LGCNG%10.20.30.40.50.61,admin,12345,admin,12345[#]");
}

void TestCh2Frm::validOkSendsAndCloses()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, datagram);

    DialogRig rig;
    const auto dialog = Open(rig);

    for (int element = 0; element < 4; ++element)
        QTest::keyClicks(Box(*dialog, element), typed.at(element));
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.link.sent, QStringList { datagram });
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
}

void TestCh2Frm::cancelAndCloseBoxSendNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Annulla") << false;
    QTest::newRow("close box") << true;
}

void TestCh2Frm::cancelAndCloseBoxSendNothing()
{
    QFETCH(bool, closeBox);

    DialogRig rig;
    const auto dialog = Open(rig);

    for (int element = 0; element < 4; ++element)
        QTest::keyClicks(Box(*dialog, element), QStringLiteral("admin"));
    // Escape in a box leaves the dialog open, so only Annulla or the close box dismiss it.
    QTest::keyClick(dialog->TxtNew(1), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());

    if (closeBox)
        dialog->close();
    else
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    // Both ways end as Rejected and send nothing.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(rig.link.sent.isEmpty());
}

void TestCh2Frm::centredOnMainWindow_data()
{
    AddPlacementRows();
}

void TestCh2Frm::centredOnMainWindow()
{
    QFETCH(QRect, mainGeometry);
    QFETCH(bool, movedInside);

    DialogRig rig;
    rig.changeMode = 3;
    rig.selected = 1;
    QWidget mainWindow;
    mainWindow.setGeometry(mainGeometry);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    Ch2Frm dialog(rig.session, rig.messages, rig.selected - 1, &mainWindow);
    // The dialog has a fixed size, with minimum equal to maximum, so placement works on a known
    // rectangle.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    CheckPlacement(&dialog, &mainWindow, movedInside);
    CheckOnScreen(dialog.OKButton());
}

void TestCh2Frm::longMacStaysOnScreen_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("shown"); // in the title

    const QString ellipsis(QChar(0x2026));
    const QString mac300 = LongText(QStringLiteral("255.255.WWW."), 300);
    const QString mac65000 = LongText(QStringLiteral("255.255.WWW."), 65000);
    // The title keeps the first 11 and the last 11 characters around an ellipsis, whatever the
    // length: 300 or 65000.
    QTest::newRow("300") << mac300 << mac300.left(11) + ellipsis + mac300.right(11);
    QTest::newRow("65000") << mac65000 << mac65000.left(11) + ellipsis + mac65000.right(11);
    // Characters outside the basic plane take two units: neither side of the cut halves one.
    const QString smile = QStringLiteral("\U0001F600");
    // 150 emoji are 300 UTF-16 units. Eleven units would split a pair, so each side keeps 5 emoji,
    // that is 10 units.
    QTest::newRow("pairs") << smile.repeated(150) << smile.repeated(5) + ellipsis + smile.repeated(5);
    const QString widest = QStringLiteral("255.255.255.255.255.255");
    QTest::newRow("widest MAC, whole") << widest << widest;
    // The 23-character MAC fits whole. At 24 characters the cut keeps "255.255.255" and
    // "55.255.2555", 11 characters each.
    QTest::newRow("one more, cut") << widest + QLatin1Char('5') << QStringLiteral("255.255.255\u202655.255.2555");
}

void TestCh2Frm::longMacStaysOnScreen()
{
    QFETCH(QString, mac);
    QFETCH(QString, shown);

    DialogRig rig;
    // Record(1) is the second device, the one that row 2 opens below.
    rig.session.Devices().Record(1)->Mac = mac;
    rig.changeMode = 3;
    QWidget mainWindow;
    mainWindow.setGeometry(46, 100, 708, 222);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    rig.selected = 1;
    // The first device's ordinary MAC gives the reference size; the long MAC must not make the
    // dialog any larger.
    const Ch2Frm ordinary(rig.session, rig.messages, rig.selected - 1, &mainWindow);
    rig.selected = 2;
    Ch2Frm dialog(rig.session, rig.messages, rig.selected - 1, &mainWindow);
    CheckPlacement(&dialog, &mainWindow, false);
    QCOMPARE(dialog.size(), ordinary.size());
    CheckOnScreen(dialog.OKButton());
    CheckOnScreen(dialog.CancelButton());

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Modifica dei parametri di accesso di MAC: ") + shown);
}

QTEST_MAIN(TestCh2Frm)
#include "tst_Ch2Frm.moc"
