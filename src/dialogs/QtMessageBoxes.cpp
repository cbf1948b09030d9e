/*
 * Implements the four MessageBoxes calls through one helper. The helper builds a modal QMessageBox
 * over the active window, runs it and returns the button pressed; only Confirm looks at that
 * result.
 */
#include "QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString Title = QStringLiteral("LUM");

QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    // The parent is whichever window is active at the time, or none if no window is active; exec
    // blocks until the operator closes the box.
    QMessageBox box(icon, Title, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    box.setObjectName(QStringLiteral("LumMessageBox"));
    // Texts can carry a path or a system reason: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtMessageBoxes::Critical(const QString &text)
{
    Show(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::Information(const QString &text)
{
    Show(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::Exclamation(const QString &text)
{
    Show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::Confirm(const QString &text)
{
    // Only an explicit Ok returns true; Cancel, or closing the box any other way, returns false.
    return Show(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}
