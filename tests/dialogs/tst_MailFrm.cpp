/*
 * Exercises MailFrm, the dialog that shows one device's mail-sending settings as received in a
 * reply and sends them back. Open stores the reply in that device's record and fills rig.defaults
 * from Defaults() before building the dialog, which reads both. Tests then click, type or trigger
 * accessibility actions, and check the widgets, WorkingSettings, rig.messages and rig.link.sent.
 * Together they pin down when OK becomes available, the input limits, the order and wording of
 * validation messages, and the field order of the sent datagram. They also check that neither the
 * record nor the defaults are written back.
 */
#include "DialogRig.h"
#include "dialogs/MailFrm.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The reply of the worked example: sending on, authentication off.
MailSettings ExampleReply()
{
    // Domain, Password, SenderAddress and ReceiverAddress stay empty, and Authentication keeps its
    // default, which the sent datagram shows as 0.
    MailSettings s;
    s.ServerAddress = QStringLiteral("192.168.1.20");
    s.Account = QStringLiteral("allarmi");
    s.GatewayAddress = QStringLiteral("192.168.1.1");
    s.Mask = QStringLiteral("255.255.255.0");
    s.SendYes = true;
    s.NameToView = QStringLiteral("Impianto");
    return s;
}

MailSettings Defaults()
{
    // Every field is filled and both flags are set, so a Reset shows in every widget and turns on
    // all sending controls.
    MailSettings s;
    s.ServerAddress = QStringLiteral("10.0.0.25");
    s.Account = QStringLiteral("centrale");
    s.Domain = QStringLiteral("esempio.it");
    s.Password = QStringLiteral("predefinita");
    s.SenderAddress = QStringLiteral("centrale@esempio.it");
    s.ReceiverAddress = QStringLiteral("vigilanza@esempio.it");
    s.GatewayAddress = QStringLiteral("10.0.0.1");
    s.Mask = QStringLiteral("255.255.0.0");
    s.SendYes = true;
    s.Authentication = true;
    s.NameToView = QStringLiteral("Centrale");
    return s;
}

void SetField(MailSettings &s, const QString &field, const QString &value)
{
    // Sets the member whose name matches field, and an unknown name changes nothing. The two
    // arrays have to stay in the same order, index for index.
    QString *const fields[] = { &s.ServerAddress, &s.Account, &s.Domain, &s.Password, &s.SenderAddress,
        &s.ReceiverAddress, &s.GatewayAddress, &s.Mask, &s.NameToView };
    const char *const names[] = { "ServerAddress", "Account", "Domain", "Password", "SenderAddress", "ReceiverAddress",
        "GatewayAddress", "Mask", "NameToView" };
    for (size_t i = 0; i < std::size(names); ++i) {
        if (field == QLatin1String(names[i]))
            *fields[i] = value;
    }
}

// Lists the nine line edits in construction order, not focus order. It is used to make one row per
// box and to check that all boxes are enabled or disabled together.
const char *const BoxNames[] = { "TxtServer", "TxtDomain", "TxtAccount", "TxtPwd", "TxtGateway", "TxtMask", "TxtSender",
    "TxtName2View", "TxtReceiver" };

// The next widget that the Tab key reaches.
QWidget *NextTabStop(QWidget *widget)
{
    // Walks the focus chain, skipping widgets without Qt::TabFocus such as labels, so the result
    // matches what the Tab key would reach.
    do
        widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus));
    return widget;
}

// Clicks a check box on its indicator, where an operator would.
void ClickCheck(QCheckBox *check)
{
    // x = 6 lands near the left edge, half-way down, rather than at the centre of the check box.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

} // namespace

class TestMailFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAndLook();
    void loadWithSendingOff();
    void optCheckClickedOnceAndTwice();
    void clickIntoBoxEnablesOk_data();
    void clickIntoBoxEnablesOk();
    void typingAloneLeavesOkDisabled();
    void optAuthClickEnablesOk();
    void accessibleToggleActsAsClick_data();
    void accessibleToggleActsAsClick();
    void inputLimits_data();
    void inputLimits();
    void refusedFieldKeepsDialogOpen_data();
    void refusedFieldKeepsDialogOpen();
    void passwordCharacterNeverShown_data();
    void passwordCharacterNeverShown();
    void overlongReplyValueShownWhole();
    void disabledBoxesAreValidatedToo();
    void validOkSendsExampleAndCloses();
    void editedValuesAreSentAsTyped();
    void resetThenCancelChangesNothing();
    void closeBoxAndEscapeSendNothing();
    void dialogServesTheDeviceThatReplied();
    void longMacStaysOnScreen_data();
    void longMacStaysOnScreen();

private:
    // The dialog as the reply of the first device opens it.
    static std::unique_ptr<MailFrm> Open(DialogRig &rig, const MailSettings &reply, int deviceIndex = 0)
    {
        // The defaults are reset on every open, so a Reset always loads the same values.
        // deviceIndex picks both the record that gets the reply and the device the dialog serves.
        rig.defaults = Defaults();
        rig.session.Devices().Record(deviceIndex)->Mail = reply;
        auto dialog = std::make_unique<MailFrm>(rig.session, rig.defaults, rig.messages, deviceIndex);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog;
    }

    static QLineEdit *Box(const MailFrm &dialog, const char *name)
    {
        // The entries of BoxNames must match these object names, or findChild returns null.
        return dialog.findChild<QLineEdit *>(QLatin1String(name));
    }

    static void CheckShows(const MailFrm &dialog, const MailSettings &s)
    {
        // TxtName2View is paired with NameToView, and the two check boxes with SendYes and
        // Authentication.
        QCOMPARE(dialog.OptCheck()->isChecked(), s.SendYes);
        QCOMPARE(dialog.TxtServer()->text(), s.ServerAddress);
        QCOMPARE(dialog.TxtDomain()->text(), s.Domain);
        QCOMPARE(dialog.TxtAccount()->text(), s.Account);
        QCOMPARE(dialog.TxtPwd()->text(), s.Password);
        QCOMPARE(dialog.TxtGateway()->text(), s.GatewayAddress);
        QCOMPARE(dialog.TxtMask()->text(), s.Mask);
        QCOMPARE(dialog.TxtSender()->text(), s.SenderAddress);
        QCOMPARE(dialog.TxtName2View()->text(), s.NameToView);
        QCOMPARE(dialog.TxtReceiver()->text(), s.ReceiverAddress);
        QCOMPARE(dialog.OptAuth()->isChecked(), s.Authentication);
    }

    static void CheckSendingControlsEnabled(const MailFrm &dialog, bool enabled)
    {
        // OptCheck is not among the checked controls, because it is the one that switches the
        // others on and off.
        for (const char *name : BoxNames)
            QVERIFY2(Box(dialog, name)->isEnabled() == enabled, name);
        QCOMPARE(dialog.OptAuth()->isEnabled(), enabled);
    }
};

void TestMailFrm::layoutAndLook()
{
    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());

    // The geometry is fixed: 305 by 564 pixels, not resizable, and without minimize or maximize
    // buttons.
    QCOMPARE(dialog->size(), QSize(305, 564));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(dialog->OptCheck()->pos(), QPoint(11, 14));
    QVERIFY(dialog->OptCheck()->width() >= 115);
    QCOMPARE(dialog->TxtServer()->geometry(), QRect(10, 65, 283, 19));
    QCOMPARE(dialog->TxtName2View()->geometry(), QRect(9, 439, 283, 19));
    QCOMPARE(dialog->OKButton()->geometry(), QRect(197, 523, 81, 25));

    const auto *serverLabel = dialog->findChild<QLabel *>(QStringLiteral("OldLab_0"));
    QCOMPARE(serverLabel->text(), QStringLiteral("Indirizzo del Server SMTP"));
    QCOMPARE(serverLabel->geometry(), QRect(10, 49, 264, 13));
    QCOMPARE(dialog->TxtServer()->accessibleName(), serverLabel->text());

    for (const char *name : BoxNames)
        QVERIFY2(Box(*dialog, name)->font().bold(), name);
    QVERIFY(!serverLabel->font().bold());
    QVERIFY(!dialog->OKButton()->font().bold());

    dialog->TxtPwd()->setText(QStringLiteral("abc"));
    // The password box echoes one asterisk per character, so three typed characters show as three
    // asterisks.
    QCOMPARE(dialog->TxtPwd()->displayText(), QStringLiteral("***"));

    // Focus order by tab index: Annulla, OK, OptCheck, Reset, then the fields in their own order.
    QWidget *expected[] = { dialog->OKButton(), dialog->OptCheck(), dialog->ResetButton(), dialog->TxtServer(),
        dialog->TxtAccount(), dialog->TxtPwd(), dialog->TxtGateway(), dialog->TxtMask(), dialog->TxtSender(),
        dialog->TxtReceiver(), dialog->OptAuth(), dialog->TxtDomain(), dialog->TxtName2View() };
    // Starting from Cancel, each Tab stop must be the next entry in the list. OptAuth sits between
    // TxtReceiver and TxtDomain.
    QWidget *current = dialog->CancelButton();
    for (QWidget *next : expected) {
        current = NextTabStop(current);
        QCOMPARE(current, next);
    }
    // Neither button is default or autoDefault, so Return in a box presses nothing.
    QVERIFY(!dialog->OKButton()->isDefault() && !dialog->OKButton()->autoDefault());
    QVERIFY(!dialog->CancelButton()->isDefault() && !dialog->CancelButton()->autoDefault());
}

void TestMailFrm::loadWithSendingOff()
{
    MailSettings reply = ExampleReply();
    // With sending off, the password and authentication flag are still shown, but every sending
    // control is disabled.
    reply.SendYes = false;
    reply.Authentication = true;
    reply.Password = QStringLiteral("segreto");

    DialogRig rig;
    const auto dialog = Open(rig, reply);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Parametri SMTP di MAC: 10.20.30.40.50.60"));
    QCOMPARE(dialog->OptCheck()->text(), QStringLiteral("Invio E-Mail abilitato"));
    CheckShows(*dialog, reply);
    CheckSendingControlsEnabled(*dialog, false);
    QVERIFY(!dialog->OKButton()->isEnabled());
    QVERIFY(dialog->CancelButton()->isEnabled());
    QVERIFY(dialog->ResetButton()->isEnabled());
    // With the boxes disabled and OK off, focus starts on Cancel.
    QCOMPARE(dialog->focusWidget(), dialog->CancelButton());
    // WorkingSettings starts out equal to the reply.
    QCOMPARE(dialog->WorkingSettings(), reply);

    // Disabled boxes take no click.
    QTest::mouseClick(dialog->TxtMask(), Qt::LeftButton);
    QVERIFY(!dialog->OKButton()->isEnabled());
}

void TestMailFrm::optCheckClickedOnceAndTwice()
{
    MailSettings reply = ExampleReply();
    reply.SendYes = false;

    DialogRig rig;
    const auto dialog = Open(rig, reply);

    // The first click enables everything. The second disables the controls again but leaves OK on,
    // because a click on this box counts as a change.
    ClickCheck(dialog->OptCheck());
    QVERIFY(dialog->OptCheck()->isChecked());
    CheckSendingControlsEnabled(*dialog, true);
    QVERIFY(dialog->OKButton()->isEnabled());

    ClickCheck(dialog->OptCheck());
    QVERIFY(!dialog->OptCheck()->isChecked());
    CheckSendingControlsEnabled(*dialog, false);
    QVERIFY(dialog->OKButton()->isEnabled());
    QCOMPARE(dialog->WorkingSettings(), reply);
}

void TestMailFrm::clickIntoBoxEnablesOk_data()
{
    QTest::addColumn<QString>("box");
    for (const char *name : BoxNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMailFrm::clickIntoBoxEnablesOk()
{
    QFETCH(QString, box);

    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());
    QVERIFY(!dialog->OKButton()->isEnabled());

    // A click into any one of the nine boxes is enough to enable OK.
    QTest::mouseClick(dialog->findChild<QLineEdit *>(box), Qt::LeftButton);
    QVERIFY(dialog->OKButton()->isEnabled());

    // Nothing typed: OK validates and sends the values as they came.
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
    // ExampleReply, with its empty domain, password and mail addresses, passes validation.
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.link.sent.size(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestMailFrm::typingAloneLeavesOkDisabled()
{
    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());

    // Reached with the keyboard, not the mouse: the Tab key selects the text, typing replaces it.
    dialog->TxtAccount()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(dialog->TxtAccount(), QStringLiteral("posta"));
    QCOMPARE(dialog->TxtAccount()->text(), QStringLiteral("posta"));
    // The text has changed, yet OK stays disabled: typing alone is not what enables it.
    QVERIFY(!dialog->OKButton()->isEnabled());
}

void TestMailFrm::optAuthClickEnablesOk()
{
    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());

    // Sending is already on in ExampleReply, so ticking OptAuth turns OK on and leaves every
    // control enabled.
    ClickCheck(dialog->OptAuth());
    QVERIFY(dialog->OptAuth()->isChecked());
    QVERIFY(dialog->OKButton()->isEnabled());
    CheckSendingControlsEnabled(*dialog, true);
}

void TestMailFrm::accessibleToggleActsAsClick_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("sendYes");
    QTest::addColumn<int>("toggles");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("sendingEnabled");
    QTest::addColumn<bool>("okEnabled");

    // The columns are: the check box, the reply's SendYes, the number of toggle actions, then the
    // expected tick, the state of the sending controls and the state of OK.
    QTest::newRow("OptCheck on") << QStringLiteral("OptCheck") << false << 1 << true << true << true;
    QTest::newRow("OptCheck on and off") << QStringLiteral("OptCheck") << false << 2 << false << false << true;
    QTest::newRow("OptCheck off") << QStringLiteral("OptCheck") << true << 1 << false << false << true;
    QTest::newRow("OptAuth") << QStringLiteral("OptAuth") << true << 1 << true << true << true;
    // A disabled box takes no action, as it takes no click.
    QTest::newRow("OptAuth while sending is off") << QStringLiteral("OptAuth") << false << 1 << false << false << false;
}

void TestMailFrm::accessibleToggleActsAsClick()
{
    QFETCH(QString, check);
    QFETCH(bool, sendYes);
    QFETCH(int, toggles);
    QFETCH(bool, checked);
    QFETCH(bool, sendingEnabled);
    QFETCH(bool, okEnabled);

    MailSettings reply = ExampleReply();
    reply.SendYes = sendYes;
    DialogRig rig;
    const auto dialog = Open(rig, reply);
    QVERIFY(!dialog->OKButton()->isEnabled());

    // What a screen reader does when the operator asks it to tick the box.
    auto *box = dialog->findChild<QCheckBox *>(check);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible && accessible->actionInterface());
    // The toggle action only has to be listed while the box is enabled. The disabled row still
    // calls doAction, which must then change nothing.
    if (box->isEnabled())
        QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    for (int i = 0; i < toggles; ++i)
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());

    QCOMPARE(box->isChecked(), checked);
    CheckSendingControlsEnabled(*dialog, sendingEnabled);
    QCOMPARE(dialog->OKButton()->isEnabled(), okEnabled);
    // WorkingSettings equals the reply in every row, even where the box ends up ticked, so
    // toggling does not write into it.
    QCOMPARE(dialog->WorkingSettings(), reply);
}

void TestMailFrm::inputLimits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("limit");
    // The three IP boxes take 16 characters each, and the sender and receiver boxes take 50.
    QTest::newRow("server") << QStringLiteral("TxtServer") << 16;
    QTest::newRow("domain") << QStringLiteral("TxtDomain") << 40;
    QTest::newRow("account") << QStringLiteral("TxtAccount") << 40;
    QTest::newRow("password") << QStringLiteral("TxtPwd") << 18;
    QTest::newRow("gateway") << QStringLiteral("TxtGateway") << 16;
    QTest::newRow("mask") << QStringLiteral("TxtMask") << 16;
    QTest::newRow("sender") << QStringLiteral("TxtSender") << 50;
    QTest::newRow("display name") << QStringLiteral("TxtName2View") << 40;
    QTest::newRow("receiver") << QStringLiteral("TxtReceiver") << 50;
}

void TestMailFrm::inputLimits()
{
    QFETCH(QString, box);
    QFETCH(int, limit);

    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());
    QLineEdit *edit = dialog->findChild<QLineEdit *>(box);

    // The click enables OK, and clearing the reply's value frees the whole limit. For the server
    // box, 17 sevens are typed and 16 are kept.
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString(limit + 1, QLatin1Char('7')));
    QCOMPARE(edit->text(), QString(limit, QLatin1Char('7')));
}

void TestMailFrm::refusedFieldKeepsDialogOpen_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message");

    // For example, length("Account=", 40) yields "Nome non valido: lunghezza massima
    // Account=40caratteri", the exact text the dialog must show.
    const auto length = [](const char *prefix, int limit) {
        return QStringLiteral("Nome non valido: lunghezza massima ") + QLatin1String(prefix) + QString::number(limit)
            + QStringLiteral("caratteri");
    };
    const auto row = [](const char *name, const QStringList &fields, const QStringList &values,
                         const QString &message) { QTest::newRow(name) << fields << values << message; };
    // Forty-one characters is one more than the 40 allowed for the account, the domain and the
    // display name.
    const QString s41(41, QLatin1Char('a'));

    row("empty server", { QStringLiteral("ServerAddress") }, { QString() }, AddressFormatMessage);
    row("server of three fields", { QStringLiteral("ServerAddress") }, { QStringLiteral("192.168.1") },
        AddressFormatMessage);
    row("account of 41", { QStringLiteral("Account") }, { s41 }, length("Account=", 40));
    row("account of two words", { QStringLiteral("Account") }, { QStringLiteral("posta allarmi") },
        ForbiddenMailMessage);
    row("domain of 41", { QStringLiteral("Domain") }, { s41 }, length("Dominio=", 40));
    row("domain with a solidus", { QStringLiteral("Domain") }, { QStringLiteral("esempio/it") }, ForbiddenMailMessage);
    row("password of 19", { QStringLiteral("Password") }, { QString(19, QLatin1Char('p')) }, length("Password=", 18));
    row("password with a pound sign", { QStringLiteral("Password") }, { QStringLiteral("pass\u00a3") },
        ForbiddenMailMessage);
    row("empty gateway", { QStringLiteral("GatewayAddress") }, { QString() }, AddressFormatMessage);
    row("broadcast mask", { QStringLiteral("Mask") }, { QStringLiteral("255.255.255.255") }, AddressFormatMessage);
    row("sender of 51", { QStringLiteral("SenderAddress") }, { QString(51, QLatin1Char('s')) },
        length("indirizzo=", 50));
    row("sender with a comma", { QStringLiteral("SenderAddress") }, { QStringLiteral("a,b@esempio.it") },
        ForbiddenMailMessage);
    row("receiver of 51", { QStringLiteral("ReceiverAddress") }, { QString(51, QLatin1Char('r')) },
        length("indirizzo=", 50));
    row("receiver with brackets", { QStringLiteral("ReceiverAddress") }, { QStringLiteral("capo(turno)@esempio.it") },
        ForbiddenMailMessage);
    row("display name of 41", { QStringLiteral("NameToView") }, { s41 }, length("indirizzo=", 40));
    row("display name with a dollar", { QStringLiteral("NameToView") }, { QStringLiteral("Impianto$") },
        ForbiddenMailMessage);
    row("display name with a Polish L", { QStringLiteral("NameToView") }, { QStringLiteral("Impianto\u0141") },
        RefusedPolishLMessage);
    // The first failing field in validation order decides, not the order on screen.
    row("account before domain", { QStringLiteral("Domain"), QStringLiteral("Account") },
        { QStringLiteral("a/b"), s41 }, length("Account=", 40));
    // The last three rows show the order: account before domain, mask before sender, and server
    // before display name.
    row("mask before sender", { QStringLiteral("SenderAddress"), QStringLiteral("Mask") },
        { QStringLiteral("a b"), QStringLiteral("255.255.0") }, AddressFormatMessage);
    row("server before all", { QStringLiteral("NameToView"), QStringLiteral("ServerAddress") },
        { s41, QStringLiteral("0.0.0.0") }, AddressFormatMessage);
}

void TestMailFrm::refusedFieldKeepsDialogOpen()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    QFETCH(QString, message);

    // The bad values arrive in the reply: shown whole, so OK is what refuses them.
    MailSettings reply = ExampleReply();
    // Fields and values are paired by position, so both lists must have the same length.
    for (int i = 0; i < fields.size(); ++i)
        SetField(reply, fields.at(i), values.at(i));

    DialogRig rig;
    const auto dialog = Open(rig, reply);
    CheckShows(*dialog, reply);

    // This click into TxtMask only enables OK; the bad value may sit in any box.
    QTest::mouseClick(dialog->TxtMask(), Qt::LeftButton);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(rig.messages.shown.first().text, message);
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->OKButton()->isEnabled());
    // After the message, the widgets still show the refused reply unchanged.
    CheckShows(*dialog, reply);
}

void TestMailFrm::passwordCharacterNeverShown_data()
{
    QTest::addColumn<QString>("character");
    // There is one row per entry of UnencodableCharacters, named as that list names it.
    for (const auto &[name, character] : UnencodableCharacters())
        QTest::newRow(name) << character;
}

void TestMailFrm::passwordCharacterNeverShown()
{
    QFETCH(QString, character);

    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());
    QTest::mouseClick(dialog->TxtPwd(), Qt::LeftButton);
    dialog->TxtPwd()->selectAll();
    QTest::keyClick(dialog->TxtPwd(), Qt::Key_Delete);
    // The character comes third, after "ab", which is the 3 passed to RefusedSecretMessage along
    // with the field name.
    const QString typed = QStringLiteral("ab") + character + QStringLiteral("cdef");
    TypeText(dialog->TxtPwd(), typed);
    QCOMPARE(dialog->TxtPwd()->text(), typed);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QCOMPARE(rig.messages.LastText(), RefusedSecretMessage(3, QStringLiteral("Password")));
    // The message gives the position but never the password character itself.
    QVERIFY(!rig.messages.LastText().contains(character));
    QVERIFY(rig.link.sent.isEmpty());

    // Any other box still shows the character it refuses.
    QTest::mouseClick(dialog->TxtPwd(), Qt::LeftButton);
    dialog->TxtPwd()->selectAll();
    QTest::keyClick(dialog->TxtPwd(), Qt::Key_Delete);
    // With the password cleared, the account box holds the only bad character. Its message is
    // therefore the one shown, and it must quote the character.
    QTest::mouseClick(dialog->TxtAccount(), Qt::LeftButton);
    TypeText(dialog->TxtAccount(), character);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
    QCOMPARE(rig.messages.shown.size(), 2);
    QVERIFY2(rig.messages.LastText().contains(character), qPrintable(rig.messages.LastText()));
}

void TestMailFrm::overlongReplyValueShownWhole()
{
    MailSettings reply = ExampleReply();
    // The value is one more than the display-name limit of 40 and arrives in the reply.
    reply.NameToView = QString(41, QLatin1Char('n'));

    DialogRig rig;
    const auto dialog = Open(rig, reply);
    QLineEdit *box = dialog->TxtName2View();
    QCOMPARE(box->text(), reply.NameToView);

    // It cannot grow, and once brought within the limit it keeps to it.
    QTest::mouseClick(box, Qt::LeftButton);
    // At the end of the 41 characters an extra x is refused. Backspace brings the text to 40, and
    // none of "xy" fits, leaving 40 n's.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(box->text().size(), 41);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("xy"));
    QCOMPARE(box->text(), QString(40, QLatin1Char('n')));
}

void TestMailFrm::disabledBoxesAreValidatedToo()
{
    MailSettings reply = ExampleReply();
    reply.SendYes = false;
    reply.GatewayAddress.clear();

    DialogRig rig;
    const auto dialog = Open(rig, reply);

    // With sending off only OptCheck (or Reset) makes OK available.
    ClickCheck(dialog->OptCheck());
    ClickCheck(dialog->OptCheck());
    CheckSendingControlsEnabled(*dialog, false);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QCOMPARE(rig.messages.LastText(), AddressFormatMessage);
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(dialog->isVisible());
}

void TestMailFrm::validOkSendsExampleAndCloses()
{
    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());

    QTest::mouseClick(dialog->TxtMask(), Qt::LeftButton);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    // After the MAC come the server, account, domain, password, sender, receiver, gateway, mask,
    // sending flag, authentication flag and display name. ExampleReply's four empty fields produce
    // the run of commas.
    const QString expected = QStringLiteral("[:]LUMS|SMTCG%10.20.30.40.50.60,192.168.1.20,allarmi,,,,,192.168.1.1,"
                                            "255.255.255.0,1,0,Impianto[#]");
    // This guards the literal itself at 98 characters.
    QCOMPARE(expected.size(), 98);
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.link.sent, QStringList { expected });
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    // What was sent is not written back anywhere.
    QCOMPARE(rig.session.Devices().Record(0)->Mail, ExampleReply());
}

void TestMailFrm::editedValuesAreSentAsTyped()
{
    MailSettings reply = ExampleReply();
    reply.SendYes = false;

    DialogRig rig;
    const auto dialog = Open(rig, reply);

    // OptCheck goes first, since OptAuth and the boxes take no click while sending is off.
    ClickCheck(dialog->OptCheck());
    ClickCheck(dialog->OptAuth());
    // The reply's password and sender are empty, so what is typed becomes the whole value.
    QTest::mouseClick(dialog->TxtPwd(), Qt::LeftButton);
    QTest::keyClicks(dialog->TxtPwd(), QStringLiteral("segreto"));
    QTest::mouseClick(dialog->TxtSender(), Qt::LeftButton);
    QTest::keyClicks(dialog->TxtSender(), QStringLiteral("impianto.nord@esempio.it"));
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QVERIFY(rig.messages.shown.isEmpty());
    // Both flags are now 1, and the typed password and sender fill their positions in the
    // datagram.
    QCOMPARE(rig.link.sent,
        QStringList { QStringLiteral("[:]LUMS|SMTCG%10.20.30.40.50.60,192.168.1.20,allarmi,,segreto,"
                                     "impianto.nord@esempio.it,,192.168.1.1,255.255.255.0,1,1,Impianto[#]") });
    QVERIFY(!dialog->isVisible());
}

void TestMailFrm::resetThenCancelChangesNothing()
{
    MailSettings reply = ExampleReply();
    reply.SendYes = false;

    DialogRig rig;
    const auto dialog = Open(rig, reply);

    // Reset loads Defaults into every widget and into WorkingSettings. Its SendYes turns the
    // sending controls on, and OK becomes available.
    QTest::mouseClick(dialog->ResetButton(), Qt::LeftButton);
    CheckShows(*dialog, Defaults());
    CheckSendingControlsEnabled(*dialog, true);
    QVERIFY(dialog->OKButton()->isEnabled());
    QCOMPARE(dialog->WorkingSettings(), Defaults());

    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QVERIFY(rig.link.sent.isEmpty());
    // Cancel after Reset leaves rig.defaults and the device record as they were.
    QCOMPARE(rig.defaults, Defaults());
    QCOMPARE(rig.session.Devices().Record(0)->Mail, reply);
}

void TestMailFrm::closeBoxAndEscapeSendNothing()
{
    DialogRig rig;
    const auto dialog = Open(rig, ExampleReply());

    QTest::mouseClick(dialog->TxtServer(), Qt::LeftButton);
    // Return and Escape in a box leave the dialog open; only close() rejects it.
    QTest::keyClick(dialog->TxtServer(), Qt::Key_Return);
    QTest::keyClick(dialog->TxtServer(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());

    dialog->close();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(rig.link.sent.isEmpty());
    QVERIFY(rig.messages.shown.isEmpty());
}

void TestMailFrm::dialogServesTheDeviceThatReplied()
{
    DialogRig rig;
    MailSettings third = Defaults();
    third.ServerAddress = QStringLiteral("172.16.0.9");
    // The third device gets different settings, so any mix-up with the selection would show in the
    // datagram or in that record.
    rig.session.Devices().Record(2)->Mail = third;
    // The list's selection has moved on to the third device meanwhile.
    rig.selected = 3;

    // Index 0 is passed although selected is 3, so the dialog follows the index, not the list
    // selection.
    const auto dialog = Open(rig, ExampleReply(), 0);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Parametri SMTP di MAC: 10.20.30.40.50.60"));
    CheckShows(*dialog, ExampleReply());

    QTest::mouseClick(dialog->TxtServer(), Qt::LeftButton);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);

    QCOMPARE(rig.link.sent.size(), 1);
    QVERIFY(rig.link.sent.first().startsWith(QStringLiteral("[:]LUMS|SMTCG%10.20.30.40.50.60,192.168.1.20,")));
    // The third device's record is left exactly as it was set.
    QCOMPARE(rig.session.Devices().Record(2)->Mail, third);
}

void TestMailFrm::longMacStaysOnScreen_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("300") << 300;
    QTest::newRow("65000") << 65000;
}

void TestMailFrm::longMacStaysOnScreen()
{
    QFETCH(int, length);

    DialogRig rig;
    // The first device's MAC becomes a long text built from the given piece and length.
    const QString mac = LongText(QStringLiteral("255.255.WWW."), length);
    rig.session.Devices().Record(0)->Mac = mac;
    const auto dialog = Open(rig, ExampleReply());

    // The dialog keeps its fixed size, and its frame stays within the available screen area.
    QCOMPARE(dialog->size(), QSize(305, 564));
    QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
    for (QWidget *button : { dialog->ResetButton(), dialog->CancelButton(), dialog->OKButton() })
        CheckOnScreen(button);
    // The title keeps 11 characters from each end of the MAC around a single ellipsis, 23
    // characters in all.
    QCOMPARE(dialog->windowTitle(),
        QStringLiteral("Parametri SMTP di MAC: ") + mac.left(11) + QChar(0x2026) + mac.right(11));

    // The title is cut, not the MAC the settings go back to.
    QTest::mouseClick(dialog->TxtServer(), Qt::LeftButton);
    QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
    QCOMPARE(rig.link.sent.size(), 1);
    // The datagram still carries the whole MAC, followed by the comma before the server.
    QVERIFY(rig.link.sent.first().startsWith(QStringLiteral("[:]LUMS|SMTCG%") + mac + QLatin1Char(',')));
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// class is declared in this .cpp file.
QTEST_MAIN(TestMailFrm)
#include "tst_MailFrm.moc"
