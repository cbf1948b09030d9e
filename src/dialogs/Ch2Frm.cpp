#include "Ch2Frm.h"

#include "core/AppState.h"
#include "core/MessageBoxes.h"
#include "protocol/ChangeSender.h"
#include "validation/Validation.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint16 CredentialsMode = 3;
const QString CaptionPrefix = QStringLiteral("Modifica dei parametri di accesso di MAC: ");
constexpr int InputLimit = 18;
constexpr int MinimumWidth = 360;

QLineEdit *MakeBox(const QString &objectName, const QColor &textColour, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, textColour);
    box->setPalette(palette);
    return box;
}

QLabel *MakeLabel(const QString &objectName, const QString &text, QLineEdit *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

} // namespace

Ch2Frm::Ch2Frm(AppState &state, RequestSender &sender, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow)
    : PlainDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state),
      m_sender(sender),
      m_messages(messages),
      m_deviceIndex(deviceIndex)
{
    setObjectName(QStringLiteral("Ch2Frm"));
    setWindowTitle(QStringLiteral("Modifica parametri di accesso"));

    const QString oldTexts[2]
        = { QStringLiteral("Inserire UserName attuale"), QStringLiteral("Inserire Password attuale") };
    const QString newTexts[2]
        = { QStringLiteral("Inserire nuovo UserName"), QStringLiteral("Inserire nuova Password") };

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    for (int i = 0; i < 2; ++i) {
        const QString suffix = QLatin1Char('_') + QString::number(i);
        m_txtOld[i] = MakeBox(QStringLiteral("TxtOld") + suffix, Qt::blue, this);
        m_txtNew[i] = MakeBox(QStringLiteral("TxtNew") + suffix, Qt::red, this);
        m_oldLab[i] = MakeLabel(QStringLiteral("OldLab") + suffix, oldTexts[i], m_txtOld[i], this);
        m_newLab[i] = MakeLabel(QStringLiteral("NewLab") + suffix, newTexts[i], m_txtNew[i], this);

        grid->addWidget(m_oldLab[i], 0, i);
        grid->addWidget(m_txtOld[i], 1, i);
        grid->addWidget(m_newLab[i], 3, i);
        grid->addWidget(m_txtNew[i], 4, i);
    }
    grid->setRowMinimumHeight(2, 10);

    m_cancelButton = MakePlainButton(QStringLiteral("Annulla"), QStringLiteral("CancelButton"), this);
    m_okButton = MakePlainButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    setTabOrder(m_txtOld[0], m_txtOld[1]);
    setTabOrder(m_txtOld[1], m_txtNew[0]);
    setTabOrder(m_txtNew[0], m_txtNew[1]);
    setTabOrder(m_txtNew[1], m_cancelButton);
    setTabOrder(m_cancelButton, m_okButton);

    Load(mainWindow);

    // Connected after the load so that emptying the boxes there does not count as an edit.
    const auto enableOk = [this] { m_okButton->setEnabled(true); };
    for (QLineEdit *box : { m_txtOld[0], m_txtOld[1], m_txtNew[0], m_txtNew[1] }) {
        connect(box, &QLineEdit::textChanged, this, enableOk);
        OnClickInside(box, enableOk);
    }
    connect(m_okButton, &QPushButton::clicked, this, &Ch2Frm::Accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Ch2Frm::Load(QWidget *mainWindow)
{
    if (m_state.ChangeMode == CredentialsMode) {
        const DeviceRecord *record = m_state.Devices.Record(m_deviceIndex);
        setWindowTitle(CaptionPrefix + MacForCaption(record ? record->Mac : QString()));
        for (QLineEdit *box : { m_txtOld[0], m_txtOld[1], m_txtNew[0], m_txtNew[1] }) {
            box->clear();
            box->setMaxLength(InputLimit);
        }
    }
    m_okButton->setEnabled(false);
    m_txtOld[0]->setFocus();

    // Fixed size first: the placement centres the final outer frame.
    FixSizeForMacCaption(this, CaptionPrefix, MinimumWidth);
    CentreOn(this, mainWindow);
}

void Ch2Frm::Accept()
{
    if (m_state.ChangeMode != CredentialsMode)
        return;

    const QString oldUser = m_txtOld[0]->text();
    const QString oldPassword = m_txtOld[1]->text();
    const QString newUser = m_txtNew[0]->text();
    const QString newPassword = m_txtNew[1]->text();
    const QString message = CheckCredentials(oldUser, oldPassword, newUser, newPassword);
    if (!message.isEmpty()) {
        m_messages.Critical(message);
        return;
    }
    SendChange(m_state, m_sender, m_deviceIndex, oldUser, oldPassword, newUser, newPassword);
    accept();
}
