#pragma once

#include "DialogSupport.h"

#include <array>

class DeviceSession;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the login credentials of the device at deviceIndex, the selected one. Element 0 of each
// array is the user name, element 1 the password.
class Ch2Frm : public PlainDialog
{
    Q_OBJECT

public:
    Ch2Frm(DeviceSession &session, MessageBoxes &messages, int deviceIndex, QWidget *mainWindow);

    QLineEdit *TxtOld(int i) const { return m_txtOld.at(i); }
    QLineEdit *TxtNew(int i) const { return m_txtNew.at(i); }
    QPushButton *OKButton() const { return m_okButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

private:
    void Load(QWidget *mainWindow);
    void Accept();

    DeviceSession &m_session;
    MessageBoxes &m_messages;
    int m_deviceIndex = -1;
    std::array<QLabel *, 2> m_oldLab {};
    std::array<QLineEdit *, 2> m_txtOld {};
    std::array<QLabel *, 2> m_newLab {};
    std::array<QLineEdit *, 2> m_txtNew {};
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
