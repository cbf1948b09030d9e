#include "DeviceTextLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>

namespace {

constexpr qsizetype ToolTipLineLength = 80;

// Line breaks would make the label, and its dialog, grow downward without end.
QString OnOneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// A tooltip interprets markup, so the text is escaped; and it is broken into lines, so that one
// long word cannot make the tooltip wider than the screen.
QString ToolTipFor(const QString &text)
{
    QStringList lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype length = qMin(ToolTipLineLength, text.size() - start);
        if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
            --length;
        lines << text.mid(start, length).toHtmlEscaped();
        start += length;
    }
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>"))
        + QStringLiteral("</p>");
}

} // namespace

DeviceTextLabel::DeviceTextLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void DeviceTextLabel::SetDeviceText(const QString &text)
{
    m_deviceText = text;
    ShowFitted();
}

void DeviceTextLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    ShowFitted();
}

void DeviceTextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ShowFitted();
}

void DeviceTextLabel::ShowFitted()
{
    // The room QLabel itself leaves for the text: inside the frame and the margins, less the
    // indent it keeps on the left of a framed label (and as much again on the right, to be safe).
    const QFontMetrics metrics = fontMetrics();
    const int indentation
        = indent() >= 0 ? indent() : (frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    const int room = contentsRect().width() - 2 * margin() - 2 * indentation;
    const QString shown = metrics.elidedText(OnOneLine(m_deviceText), Qt::ElideRight, qMax(0, room));
    setText(shown);

    const bool whole = shown == m_deviceText;
    setToolTip(whole ? QString() : ToolTipFor(m_deviceText));
    setAccessibleDescription(whole ? QString() : m_deviceText);
}
