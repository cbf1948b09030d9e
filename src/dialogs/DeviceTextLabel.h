#pragma once

#include <QLabel>

// Shows a text that came from a device on one line, cut with an ellipsis where the label is too
// narrow for it; the whole text is then in its tooltip and its accessible description. The label
// never asks for more width than its layout gives it: no device can widen a dialog through it.
class DeviceTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DeviceTextLabel(QWidget *parent = nullptr);

    // Shown as plain text, never as markup.
    void SetDeviceText(const QString &text);
    const QString &DeviceText() const { return m_deviceText; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ShowFitted();

    QString m_deviceText;
};
