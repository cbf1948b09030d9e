#include "DialogSupport.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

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

void FixSizeForMacCaption(QWidget *dialog, const QString &captionPrefix, int minimumWidth)
{
    // Room the title bar keeps for its icon and buttons beside the caption.
    constexpr int TitleBarExtra = 150;
    const QString widestMac = QStringLiteral("255.255.255.255.255.255");

    if (dialog->layout())
        dialog->layout()->activate();
    const int titleWidth = QFontMetrics(dialog->font()).horizontalAdvance(captionPrefix + widestMac) + TitleBarExtra;
    const QSize needed = dialog->sizeHint();
    dialog->setFixedSize(qMax(qMax(minimumWidth, titleWidth), needed.width()), needed.height());
}

void CentreOn(QWidget *dialog, const QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    // For a window, move() places the outer frame: exactly the rectangle the placement is about.
    const QRect outer = mainWindow->frameGeometry();
    const QRect own = dialog->frameGeometry();
    dialog->move(outer.left() + (outer.width() - own.width()) / 2, outer.top() + (outer.height() - own.height()) / 2);
}
