#include "DialogSupport.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

void PlainDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QPushButton *MakePlainButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setAccessibleName(caption);
    return button;
}

namespace {

class ClickWatcher : public QObject
{
public:
    ClickWatcher(QWidget *box, std::function<void()> action) : QObject(box), m_box(box), m_action(std::move(action))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::MouseButtonPress && m_box->isEnabled())
            m_action();
        return false;
    }

private:
    QWidget *m_box;
    std::function<void()> m_action;
};

} // namespace

void OnClickInside(QWidget *box, std::function<void()> action)
{
    new ClickWatcher(box, std::move(action));
}

namespace {

// Room kept free on each side of a dialog that would otherwise be as wide as its screen.
constexpr int ScreenMargin = 16;
const QString WidestMac = QStringLiteral("255.255.255.255.255.255");

// The frame the window system draws around window: nothing until its native window exists, and on
// some systems until it has been shown.
QMargins FrameMarginsOf(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

// The dialog's own frame once known; until then the frame of the window it belongs to, drawn by
// the same window system.
QMargins ExpectedFrameMargins(const QWidget *dialog, const QWidget *mainWindow)
{
    const QMargins own = FrameMarginsOf(dialog);
    return own.isNull() ? FrameMarginsOf(mainWindow) : own;
}

QScreen *ScreenOf(const QWidget *dialog, const QWidget *mainWindow)
{
    if (mainWindow && mainWindow->screen())
        return mainWindow->screen();
    return dialog->screen();
}

// Moves outer the least needed to lie within available; a rectangle larger than it keeps its
// top left corner, and with it the title bar, on the screen.
QRect KeptWithin(QRect outer, const QRect &available)
{
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return outer;
}

void PlaceCentred(QWidget *dialog, const QWidget *mainWindow, const QMargins &frame)
{
    const QRect mainOuter = mainWindow->frameGeometry();
    const QSize ownOuter = dialog->size().grownBy(frame);
    QRect outer(mainOuter.left() + (mainOuter.width() - ownOuter.width()) / 2,
        mainOuter.top() + (mainOuter.height() - ownOuter.height()) / 2, ownOuter.width(), ownOuter.height());
    if (const QScreen *screen = ScreenOf(dialog, mainWindow))
        outer = KeptWithin(outer, screen->availableGeometry());
    // The geometry of a window is its client area: inside the frame.
    dialog->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), dialog->size()));
}

// Places the dialog once more when it is shown, if the frame the window system then reports is
// not the one the placement assumed.
class FrameCheckOnShow : public QObject
{
public:
    FrameCheckOnShow(QWidget *dialog, const QWidget *mainWindow, const QMargins &assumed)
        : QObject(dialog), m_dialog(dialog), m_mainWindow(mainWindow), m_assumed(assumed)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog)
            return false;
        if (event->type() == QEvent::Show)
            m_shown = true;
        else if (!(m_shown && event->type() == QEvent::Move))
            return false;
        // Some window systems report the frame only after the window has been mapped: the first
        // move after showing carries it.
        const QMargins frame = FrameMarginsOf(m_dialog);
        if (frame.isNull())
            return false;
        m_dialog->removeEventFilter(this);
        if (frame != m_assumed && m_mainWindow)
            PlaceCentred(m_dialog, m_mainWindow, frame);
        return false;
    }

private:
    QWidget *m_dialog;
    QPointer<const QWidget> m_mainWindow;
    QMargins m_assumed;
    bool m_shown = false;
};

} // namespace

void FixSizeForMacCaption(QWidget *dialog, const QString &captionPrefix, int minimumWidth)
{
    // Room the title bar keeps for its icon and buttons beside the caption.
    constexpr int TitleBarExtra = 150;

    if (dialog->layout())
        dialog->layout()->activate();
    const int titleWidth = QFontMetrics(dialog->font()).horizontalAdvance(captionPrefix + WidestMac) + TitleBarExtra;
    const QSize needed = dialog->sizeHint();
    int width = qMax(qMax(minimumWidth, titleWidth), needed.width());

    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (const QScreen *screen = ScreenOf(dialog, owner)) {
        const QMargins frame = ExpectedFrameMargins(dialog, owner);
        const int room = screen->availableGeometry().width() - 2 * ScreenMargin - frame.left() - frame.right();
        width = qMin(width, room);
    }
    dialog->setFixedSize(width, needed.height());
}

QString MacForCaption(const QString &mac)
{
    const qsizetype limit = WidestMac.size();
    if (mac.size() <= limit)
        return mac;
    // Never half a surrogate pair on either side of the cut.
    qsizetype headLength = (limit - 1) / 2;
    qsizetype tailLength = limit - 1 - headLength;
    if (mac.at(headLength - 1).isHighSurrogate())
        --headLength;
    if (mac.at(mac.size() - tailLength).isLowSurrogate())
        --tailLength;
    return mac.left(headLength) + QChar(0x2026) + mac.right(tailLength);
}

void CentreOn(QWidget *dialog, const QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    // The native window first: where the window system knows the frame before showing, it tells now.
    dialog->winId();
    const QMargins assumed = ExpectedFrameMargins(dialog, mainWindow);
    PlaceCentred(dialog, mainWindow, assumed);
    new FrameCheckOnShow(dialog, mainWindow, assumed);
}
