#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// For code that opens a modal dialog with exec(): act runs on the dialog once its own event
// loop turns, which is the only moment a test can reach it.
inline void WhenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

// The same, then the dialog is cancelled, as if the operator pressed "Annulla".
inline void InspectModal(std::function<void(QWidget *)> check)
{
    WhenModal([check](QWidget *modal) {
        check(modal);
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}
