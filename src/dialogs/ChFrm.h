#pragma once

#include "DialogSupport.h"

struct AppState;
class DeviceTextLabel;
class MessageBoxes;
class RequestSender;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes one value of the device at deviceIndex: its name (ChangeMode 1), IP address (2) or alarm
// name (4). The buttons open it for the selected device, the alarm-name answer for the device that
// answered. Loaded afresh at every showing from ChangeMode and that record.
class ChFrm : public PlainDialog
{
    Q_OBJECT

public:
    ChFrm(AppState &state, RequestSender &sender, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow);

    QLineEdit *TxtNew() const { return m_txtNew; }
    QPushButton *OKButton() const { return m_okButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

private:
    void Load(QWidget *mainWindow);
    void Accept();

    AppState &m_state;
    RequestSender &m_sender;
    MessageBoxes &m_messages;
    int m_deviceIndex = -1;
    QLabel *m_oldLab = nullptr;
    DeviceTextLabel *m_oldName = nullptr;
    QLabel *m_newLab = nullptr;
    QLineEdit *m_txtNew = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
