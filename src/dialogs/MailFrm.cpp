#include "MailFrm.h"

#include "core/MessageBoxes.h"
#include "protocol/DeviceSession.h"
#include "validation/Validation.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

namespace {

// The layout is drawn in twips; 15 of them make a pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;

QRect Twips(int left, int top, int width, int height)
{
    return { left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel };
}

const QSize ClientSize(4575 / TwipsPerPixel, 8460 / TwipsPerPixel);
// Every caption sits at its box's left edge, 240 twips above it.
constexpr int LabelWidth = 3960 / TwipsPerPixel;
constexpr int LabelHeight = 195 / TwipsPerPixel;
constexpr int LabelRise = 240 / TwipsPerPixel;
// 8.25 points at 96 dots per inch: the size the layout was drawn for.
constexpr int FontPixels = 11;

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

int Limit(ValueField field)
{
    return Settings::Field(field).InputLimit;
}

// A value from a device may be longer than the box admits: it is shown whole, so that OK
// refuses it, and the limit only keeps the operator from making it longer still.
void Fill(QLineEdit *box, const QString &text, ValueField field)
{
    box->setMaxLength(qMax(Limit(field), static_cast<int>(text.size())));
    box->setText(text);
}

} // namespace

MailFrm::MailFrm(
    DeviceSession &session, const MailSettings &defaults, MessageBoxes &messages, int deviceIndex, QWidget *parent)
    : PlainDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session),
      m_defaults(defaults),
      m_messages(messages),
      m_deviceIndex(deviceIndex)
{
    setObjectName(QStringLiteral("MailFrm"));
    QFont regular = font();
    regular.setPixelSize(FontPixels);
    setFont(regular);
    QFont bold = regular;
    bold.setWeight(QFont::Bold);

    int labelIndex = 0;
    const auto makeBox = [&](const QString &name, ValueField field, const QRect &geometry) {
        const QString caption = Settings::DialogLabel(field);
        const int limit = Limit(field);
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setGeometry(geometry);
        box->setFont(bold);
        box->setMaxLength(limit);
        box->setAccessibleName(caption);
        connect(box, &QLineEdit::textEdited, box,
            [box, limit](const QString &text) { box->setMaxLength(qMax(limit, static_cast<int>(text.size()))); });
        // A click into an enabled box makes OK available even if nothing is typed; typing alone does not.
        OnClickInside(box, [this] { m_okButton->setEnabled(true); });

        auto *label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("OldLab_") + QString::number(labelIndex++));
        label->setGeometry(geometry.left(), geometry.top() - LabelRise, LabelWidth, LabelHeight);
        label->setBuddy(box);
        return box;
    };
    const auto makeCheck = [&](const QString &name, const QString &caption, const QRect &geometry) {
        auto *check = new QCheckBox(caption, this);
        check->setObjectName(name);
        // Wider than drawn if the font needs it: a clipped caption helps nobody.
        check->setGeometry(geometry.adjusted(0, 0, qMax(0, check->sizeHint().width() - geometry.width()), 0));
        check->setAccessibleName(caption);
        return check;
    };
    const auto makeButton = [&](const QString &name, const QString &caption, const QRect &geometry) {
        QPushButton *button = MakePlainButton(caption, name, this);
        button->setGeometry(geometry);
        return button;
    };

    // Top to bottom, as the operator reads them.
    m_optCheck = makeCheck(QStringLiteral("OptCheck"), tr("Invio E-Mail abilitato"), Twips(165, 210, 1725, 300));
    m_txtServer = makeBox(QStringLiteral("TxtServer"), ValueField::MailServer, Twips(150, 975, 4245, 285));
    m_txtDomain = makeBox(QStringLiteral("TxtDomain"), ValueField::MailDomain, Twips(150, 1650, 4245, 285));
    m_txtAccount = makeBox(QStringLiteral("TxtAccount"), ValueField::MailAccount, Twips(150, 2325, 4245, 285));
    m_txtPwd = makeBox(QStringLiteral("TxtPwd"), ValueField::MailPassword, Twips(150, 3030, 4245, 285));
    m_txtGateway = makeBox(QStringLiteral("TxtGateway"), ValueField::MailGateway, Twips(150, 3765, 4245, 285));
    m_txtMask = makeBox(QStringLiteral("TxtMask"), ValueField::MailMask, Twips(150, 4485, 4245, 285));
    m_optAuth = makeCheck(
        QStringLiteral("OptAuth"), tr("Richiesta autenticazione del server di posta"), Twips(165, 5055, 4020, 300));
    m_txtSender = makeBox(QStringLiteral("TxtSender"), ValueField::MailSender, Twips(150, 5865, 4245, 285));
    m_txtName2View = makeBox(QStringLiteral("TxtName2View"), ValueField::MailNameToView, Twips(135, 6585, 4245, 285));
    m_txtReceiver = makeBox(QStringLiteral("TxtReceiver"), ValueField::MailReceiver, Twips(150, 7275, 4245, 285));
    m_resetButton = makeButton(QStringLiteral("ResetButton"), tr("Reset"), Twips(435, 7845, 1215, 375));
    m_cancelButton = makeButton(QStringLiteral("CancelButton"), tr("Annulla"), Twips(1695, 7845, 1215, 375));
    m_okButton = makeButton(QStringLiteral("OKButton"), tr("OK"), Twips(2955, 7845, 1215, 375));

    m_txtPwd->setEchoMode(QLineEdit::Password);
    m_txtPwd->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    // Focus order by tab index, not by position: the buttons come first.
    QWidget *const order[] = { m_cancelButton, m_okButton, m_optCheck, m_resetButton, m_txtServer, m_txtAccount,
        m_txtPwd, m_txtGateway, m_txtMask, m_txtSender, m_txtReceiver, m_optAuth, m_txtDomain, m_txtName2View };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    setFixedSize(ClientSize);

    Load();
    m_cancelButton->setFocus();

    // Toggled, not clicked: a screen reader's toggle action changes a box without a click, and must
    // act as one. The checks ShowSettings sets come through here too: the handler does nothing while
    // loading, and ShowSettings ends by setting the sending controls and OK itself, so a Reset
    // comes out the same.
    connect(m_optCheck, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_loading)
            return;
        SetSendingControlsEnabled(checked);
        m_okButton->setEnabled(true);
    });
    connect(m_optAuth, &QCheckBox::toggled, m_okButton, [this] { m_okButton->setEnabled(true); });
    connect(m_resetButton, &QPushButton::clicked, this, &MailFrm::Reset);
    connect(m_okButton, &QPushButton::clicked, this, &MailFrm::Accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MailFrm::Load()
{
    // The device that replied: its settings are shown, and sent back, under its own MAC.
    const DeviceRecord *record = m_session.Devices().Record(m_deviceIndex);
    setWindowTitle(Settings::DialogCaption(Setting::Mail) + MacForCaption(record ? record->Mac : QString()));
    m_loading = true;
    m_workingSettings = record ? record->Mail : MailSettings();
    ShowSettings();
    m_loading = false;
}

std::array<QWidget *, 10> MailFrm::SendingControls() const
{
    return { m_txtServer, m_txtDomain, m_txtAccount, m_txtPwd, m_txtGateway, m_txtMask, m_txtSender, m_txtReceiver,
        m_txtName2View, m_optAuth };
}

void MailFrm::SetSendingControlsEnabled(bool enabled)
{
    for (QWidget *control : SendingControls())
        control->setEnabled(enabled);
}

void MailFrm::ShowSettings()
{
    const MailSettings &s = m_workingSettings;
    m_optCheck->setChecked(s.SendYes);
    Fill(m_txtServer, s.ServerAddress, ValueField::MailServer);
    Fill(m_txtDomain, s.Domain, ValueField::MailDomain);
    Fill(m_txtAccount, s.Account, ValueField::MailAccount);
    Fill(m_txtPwd, s.Password, ValueField::MailPassword);
    Fill(m_txtGateway, s.GatewayAddress, ValueField::MailGateway);
    Fill(m_txtMask, s.Mask, ValueField::MailMask);
    Fill(m_txtSender, s.SenderAddress, ValueField::MailSender);
    Fill(m_txtReceiver, s.ReceiverAddress, ValueField::MailReceiver);
    Fill(m_txtName2View, s.NameToView, ValueField::MailNameToView);
    m_optAuth->setChecked(s.Authentication);
    SetSendingControlsEnabled(s.SendYes);
    m_cancelButton->setEnabled(true);
    m_okButton->setEnabled(false);
    m_resetButton->setEnabled(true);
}

void MailFrm::Reset()
{
    m_workingSettings = m_defaults;
    ShowSettings();
    m_okButton->setEnabled(true);
}

void MailFrm::Accept()
{
    MailSettingsTexts texts;
    texts.ServerAddress = m_txtServer->text();
    texts.Account = m_txtAccount->text();
    texts.Domain = m_txtDomain->text();
    texts.Password = m_txtPwd->text();
    texts.SenderAddress = m_txtSender->text();
    texts.ReceiverAddress = m_txtReceiver->text();
    texts.GatewayAddress = m_txtGateway->text();
    texts.Mask = m_txtMask->text();
    texts.SendYes = Flag(m_optCheck->isChecked());
    texts.Authentication = Flag(m_optAuth->isChecked());
    texts.NameToView = m_txtName2View->text();

    const QString message = DialogMessage(CheckMailTexts(texts));
    if (!message.isEmpty()) {
        m_messages.Critical(message);
        return;
    }
    // Without a device there is nobody to send to: nothing leaves.
    m_session.SendMailSettings(m_deviceIndex, texts);
    accept();
}
