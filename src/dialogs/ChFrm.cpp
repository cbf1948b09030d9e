#include "ChFrm.h"

#include "DeviceTextLabel.h"
#include "core/AppState.h"
#include "core/MessageBoxes.h"
#include "protocol/ChangeSender.h"
#include "validation/Validation.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ModeTexts
{
    QString caption;
    QString oldLab;
    QString newLab;
};

// What the dialog shows for each ChangeMode it serves; an empty caption for any other mode.
ModeTexts TextsFor(qint16 changeMode)
{
    switch (changeMode) {
    case 1:
        return { QStringLiteral("Modifica nome di MAC: "), QStringLiteral("Nome attuale"),
            QStringLiteral("Nuovo Nome") };
    case 2:
        return { QStringLiteral("Modifica IP di MAC: "), QStringLiteral("IP attuale"), QStringLiteral("Nuovo IP") };
    case 4:
        return { QStringLiteral("Modifica Nome IO di MAC: "), QStringLiteral("Nome attuale"),
            QStringLiteral("Nuovo Nome") };
    default:
        return {};
    }
}

QString CurrentValue(qint16 changeMode, const DeviceRecord &record)
{
    switch (changeMode) {
    case 1:
        return record.Name;
    case 2:
        return record.IpAddress;
    case 4:
        return record.AlarmName;
    default:
        return {};
    }
}

bool Serves(qint16 changeMode)
{
    return changeMode == 1 || changeMode == 2 || changeMode == 4;
}

constexpr int MinimumWidth = 320;

} // namespace

ChFrm::ChFrm(AppState &state, RequestSender &sender, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow)
    : PlainDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state),
      m_sender(sender),
      m_messages(messages),
      m_deviceIndex(deviceIndex)
{
    setObjectName(QStringLiteral("ChFrm"));

    m_oldLab = new QLabel(this);
    m_oldLab->setObjectName(QStringLiteral("OldLab"));

    // The value comes from the network: markup in a device's name is shown, never interpreted,
    // and however long it is, it does not widen the dialog.
    m_oldName = new DeviceTextLabel(this);
    m_oldName->setObjectName(QStringLiteral("OldName"));
    m_oldName->setAutoFillBackground(true);
    m_oldName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_oldName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette oldPalette = m_oldName->palette();
    oldPalette.setColor(QPalette::Window, Qt::white);
    oldPalette.setColor(QPalette::WindowText, Qt::blue);
    m_oldName->setPalette(oldPalette);

    m_newLab = new QLabel(this);
    m_newLab->setObjectName(QStringLiteral("NewLab"));

    m_txtNew = new QLineEdit(this);
    m_txtNew->setObjectName(QStringLiteral("TxtNew"));
    QPalette newPalette = m_txtNew->palette();
    newPalette.setColor(QPalette::Text, Qt::red);
    m_txtNew->setPalette(newPalette);
    m_newLab->setBuddy(m_txtNew);

    m_cancelButton = MakePlainButton(QStringLiteral("Annulla"), QStringLiteral("CancelButton"), this);
    m_okButton = MakePlainButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_oldLab);
    layout->addWidget(m_oldName);
    layout->addSpacing(8);
    layout->addWidget(m_newLab);
    layout->addWidget(m_txtNew);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    setTabOrder(m_txtNew, m_cancelButton);
    setTabOrder(m_cancelButton, m_okButton);

    Load(mainWindow);

    // Connected after the load so that emptying the box there does not count as an edit.
    const auto enableOk = [this] { m_okButton->setEnabled(true); };
    connect(m_txtNew, &QLineEdit::textChanged, this, enableOk);
    OnClickInside(m_txtNew, enableOk);
    connect(m_okButton, &QPushButton::clicked, this, &ChFrm::Accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ChFrm::Load(QWidget *mainWindow)
{
    const qint16 mode = m_state.ChangeMode;
    const DeviceRecord *record = m_state.Devices.Record(m_deviceIndex);

    if (Serves(mode)) {
        const ModeTexts texts = TextsFor(mode);
        setWindowTitle(texts.caption + MacForCaption(record ? record->Mac : QString()));
        m_oldLab->setText(texts.oldLab);
        m_newLab->setText(texts.newLab);
        m_oldName->SetDeviceText(record ? CurrentValue(mode, *record) : QString());
        m_txtNew->setMaxLength(NewValueInputLimit(mode));
        m_txtNew->setAccessibleName(texts.newLab);
    }
    m_txtNew->clear();
    m_okButton->setEnabled(false);
    m_txtNew->setFocus();

    // Fixed size first: the placement centres the final outer frame.
    FixSizeForMacCaption(this, TextsFor(mode).caption, MinimumWidth);
    CentreOn(this, mainWindow);
}

void ChFrm::Accept()
{
    const qint16 mode = m_state.ChangeMode;
    if (!Serves(mode))
        return;

    const QString value = m_txtNew->text();
    const QString message = CheckNewValue(mode, value);
    if (!message.isEmpty()) {
        m_messages.Critical(message);
        return;
    }
    // Passed as typed: the sender trims, cuts and normalises for the device.
    SendChange(m_state, m_sender, m_deviceIndex, QString(), QString(), QString(), value);
    accept();
}
