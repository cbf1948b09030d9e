/*
 * Draws the button in two passes: the style paints the frame with no caption, then the caption is
 * drawn centred and word-wrapped inside CaptionArea.
 */
#include "WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrappingButton::WrappingButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) { }

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Cleared so the style draws no single-line caption beneath the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    painter.drawItemText(
        CaptionArea(), Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(), caption, QPalette::ButtonText);
}

QRect WrappingButton::CaptionArea() const
{
    return rect().adjusted(1, 1, -1, -1);
}
