/*
 * A dialog that changes a device's login: the old user name and password, then the new ones, in a
 * two-column grid. The constructor builds the widgets, lets Load empty the boxes and size and
 * centre the window, and only then connects the edit signals, so OK stays disabled until the user
 * edits or clicks a box. Accept validates all four values together through CheckValues for
 * Setting::Login. If they fail, the message goes to MessageBoxes and the dialog stays open. If
 * they pass, the values go to DeviceSession::SendChange for m_deviceIndex.
 */
#include "Ch2Frm.h"

#include "core/MessageBoxes.h"
#include "protocol/DeviceSession.h"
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

// Lower bound on the width passed to FixSizeForMacCaption.
constexpr int MinimumWidth = 360;

// Sets the text colour through the box's palette. The caller uses blue for the old values and red
// for the new ones.
QLineEdit *MakeBox(const QString &objectName, const QColor &textColour, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, textColour);
    box->setPalette(palette);
    return box;
}

// The buddy lets the label's mnemonic move focus to the box, and the same text becomes the box's
// accessible name.
QLabel *MakeLabel(const QString &objectName, const QString &text, QLineEdit *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

} // namespace

Ch2Frm::Ch2Frm(DeviceSession &session, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow)
    : PlainDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session),
      m_messages(messages),
      m_deviceIndex(deviceIndex)
{
    setObjectName(QStringLiteral("Ch2Frm"));
    setWindowTitle(tr("Modifica parametri di accesso"));

    const QString oldTexts[2]
        = { Settings::DialogLabel(ValueField::OldUserName), Settings::DialogLabel(ValueField::OldPassword) };
    const QString newTexts[2]
        = { Settings::DialogLabel(ValueField::NewUserName), Settings::DialogLabel(ValueField::NewPassword) };

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Column i holds one credential. Rows 0–1 are the old label and box, row 2 is a spacer, and
    // rows 3–4 are the new label and box.
    for (int i = 0; i < 2; ++i) {
        // Gives object names such as "TxtOld_0" and "NewLab_1".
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

    m_cancelButton = MakePlainButton(tr("Annulla"), QStringLiteral("CancelButton"), this);
    m_okButton = MakePlainButton(tr("OK"), QStringLiteral("OKButton"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Tab order runs across each row, then down to Cancel and OK.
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
    // Record may return null. The caption then gets an empty MAC.
    const DeviceRecord *record = m_session.Devices().Record(m_deviceIndex);
    const QString caption = Settings::DialogCaption(Setting::Login);
    setWindowTitle(caption + MacForCaption(record ? record->Mac : QString()));
    for (QLineEdit *box : { m_txtOld[0], m_txtOld[1], m_txtNew[0], m_txtNew[1] }) {
        box->clear();
        // Every box, passwords included, takes the input limit of the OldUserName field.
        box->setMaxLength(Settings::Field(ValueField::OldUserName).InputLimit);
    }
    // OK re-enables only through the edit and click hooks connected in the constructor.
    m_okButton->setEnabled(false);
    m_txtOld[0]->setFocus();

    // Fixed size first: the placement centres the final outer frame.
    FixSizeForMacCaption(this, caption, MinimumWidth);
    CentreOn(this, mainWindow);
}

void Ch2Frm::Accept()
{
    // This order (old user, old password, new user, new password) is the order both CheckValues
    // and SendChange receive.
    const QStringList values { m_txtOld[0]->text(), m_txtOld[1]->text(), m_txtNew[0]->text(), m_txtNew[1]->text() };
    // An empty message means all four values passed the check.
    const QString message = DialogMessage(CheckValues(Setting::Login, values));
    if (!message.isEmpty()) {
        // Returns without closing, so the typed values stay in the boxes for correction.
        m_messages.Critical(message);
        return;
    }
    m_session.SendChange(Setting::Login, m_deviceIndex, values);
    // Closes only after the change has been handed to the session.
    accept();
}
