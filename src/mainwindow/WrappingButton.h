#pragma once

#include <QPushButton>

// A push button whose caption wraps onto further lines when it does not fit, like the
// two-line "Cambia UserName e Password"; text() stays the caption as written.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    WrappingButton(const QString &caption, QWidget *parent = nullptr);

    // Where the caption is drawn: all of the button but a pixel of its frame, as on the classic
    // buttons the captions were fitted to. The same in every style: the native Windows style keeps
    // a wider margin, where "Cambia UserName e Password" would need a third line.
    QRect CaptionArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
