#pragma once

#include <QPushButton>

// A push button whose caption wraps onto further lines when it does not fit, like the
// two-line "Cambia UserName e Password"; text() stays the caption as written.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    WrappingButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
