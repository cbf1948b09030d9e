#pragma once

#include "DialogSupport.h"
#include "validation/Settings.h"

class DeviceSession;
class DeviceTextLabel;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes one value of the device at deviceIndex: its name, IP address or alarm name, as setting
// says (any other setting leaves it blank, and its OK does nothing). The buttons open it for the
// selected device, the alarm-name answer for the device that answered. Loaded afresh at every
// showing from the setting and that record.
class ChFrm : public PlainDialog
{
    Q_OBJECT

public:
    ChFrm(Setting setting, DeviceSession &session, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow);

    QLineEdit *TxtNew() const { return m_txtNew; }
    QPushButton *OKButton() const { return m_okButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

private:
    void Load(QWidget *mainWindow);
    void Accept();

    Setting m_setting;
    DeviceSession &m_session;
    MessageBoxes &m_messages;
    int m_deviceIndex = -1;
    QLabel *m_oldLab = nullptr;
    DeviceTextLabel *m_oldName = nullptr;
    QLabel *m_newLab = nullptr;
    QLineEdit *m_txtNew = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
