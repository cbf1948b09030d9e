#include "ChFrm.h"

#include "DeviceTextLabel.h"
#include "core/MessageBoxes.h"
#include "protocol/DeviceSession.h"
#include "validation/Validation.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The settings the dialog serves: one value each, shown beside the device's current one.
bool Serves(Setting setting)
{
    return Settings::Row(setting).Fields.size() == 1;
}

constexpr int MinimumWidth = 320;

} // namespace

ChFrm::ChFrm(Setting setting, DeviceSession &session, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow)
    : PlainDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_setting(setting),
      m_session(session),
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

    m_cancelButton = MakePlainButton(tr("Annulla"), QStringLiteral("CancelButton"), this);
    m_okButton = MakePlainButton(tr("OK"), QStringLiteral("OKButton"), this);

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
    const DeviceRecord *record = m_session.Devices().Record(m_deviceIndex);
    const QString caption = Serves(m_setting) ? Settings::DialogCaption(m_setting) : QString();

    if (Serves(m_setting)) {
        setWindowTitle(caption + MacForCaption(record ? record->Mac : QString()));
        m_oldLab->setText(Settings::CurrentLabel(m_setting));
        m_newLab->setText(Settings::NewLabel(m_setting));
        m_oldName->SetDeviceText(record ? ValueOf(*record, m_setting) : QString());
        m_txtNew->setMaxLength(Settings::Field(Settings::Row(m_setting).Fields.constFirst()).InputLimit);
        m_txtNew->setAccessibleName(Settings::NewLabel(m_setting));
    }
    m_txtNew->clear();
    m_okButton->setEnabled(false);
    m_txtNew->setFocus();

    // Fixed size first: the placement centres the final outer frame.
    FixSizeForMacCaption(this, caption, MinimumWidth);
    CentreOn(this, mainWindow);
}

void ChFrm::Accept()
{
    if (!Serves(m_setting))
        return;

    const QString value = m_txtNew->text();
    const QString message = DialogMessage(CheckValues(m_setting, { value }));
    if (!message.isEmpty()) {
        m_messages.Critical(message);
        return;
    }
    // Passed as typed: the sender trims, cuts and normalises for the device.
    m_session.SendChange(m_setting, m_deviceIndex, { value });
    accept();
}
