#pragma once

#include "DialogSupport.h"
#include "core/MailSettings.h"

#include <array>

class DeviceSession;
class MessageBoxes;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Shows and changes the mail settings of the device at deviceIndex in the table: the one whose
// "SMTP%" reply opened it. Its title, its values and the target of its OK all come from that device.
class MailFrm : public PlainDialog
{
    Q_OBJECT

public:
    // defaults: what Reset shows, the mail defaults of config.ini.
    MailFrm(DeviceSession &session, const MailSettings &defaults, MessageBoxes &messages, int deviceIndex,
        QWidget *parent = nullptr);

    QCheckBox *OptCheck() const { return m_optCheck; }
    QCheckBox *OptAuth() const { return m_optAuth; }
    QLineEdit *TxtServer() const { return m_txtServer; }
    QLineEdit *TxtDomain() const { return m_txtDomain; }
    QLineEdit *TxtAccount() const { return m_txtAccount; }
    QLineEdit *TxtPwd() const { return m_txtPwd; }
    QLineEdit *TxtGateway() const { return m_txtGateway; }
    QLineEdit *TxtMask() const { return m_txtMask; }
    QLineEdit *TxtSender() const { return m_txtSender; }
    QLineEdit *TxtName2View() const { return m_txtName2View; }
    QLineEdit *TxtReceiver() const { return m_txtReceiver; }
    QPushButton *ResetButton() const { return m_resetButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }
    QPushButton *OKButton() const { return m_okButton; }

    const MailSettings &WorkingSettings() const { return m_workingSettings; }

private:
    void Load();
    void ShowSettings();
    void Reset();
    void Accept();
    // The nine boxes and OptAuth: what OptCheck and SendYes enable together.
    std::array<QWidget *, 10> SendingControls() const;
    void SetSendingControlsEnabled(bool enabled);

    DeviceSession &m_session;
    const MailSettings &m_defaults;
    MessageBoxes &m_messages;
    int m_deviceIndex = -1;
    MailSettings m_workingSettings;
    bool m_loading = false;

    QCheckBox *m_optCheck = nullptr;
    QCheckBox *m_optAuth = nullptr;
    QLineEdit *m_txtServer = nullptr;
    QLineEdit *m_txtDomain = nullptr;
    QLineEdit *m_txtAccount = nullptr;
    QLineEdit *m_txtPwd = nullptr;
    QLineEdit *m_txtGateway = nullptr;
    QLineEdit *m_txtMask = nullptr;
    QLineEdit *m_txtSender = nullptr;
    QLineEdit *m_txtName2View = nullptr;
    QLineEdit *m_txtReceiver = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
