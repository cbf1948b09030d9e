#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

// A modal dialog whose buttons answer neither Escape nor Enter: Enter presses only the button
// that has the focus, as the operators' other tools do, and Escape does not close it.
class PlainDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A push button that never becomes the dialog's default button, named for assistive tools by its caption.
QPushButton *MakePlainButton(const QString &caption, const QString &objectName, QWidget *parent);

// Calls action at every mouse press inside box while box is enabled: in these dialogs a click
// into a box makes OK available even when nothing is typed.
void OnClickInside(QWidget *box, std::function<void()> action);

// Fixes dialog at the size its layout needs, and at least minimumWidth, and wide enough for a title of
// captionPrefix and the widest MAC: the dialog keeps one size whichever device it is opened for.
// It is never wider than the screen it opens on, less a margin.
void FixSizeForMacCaption(QWidget *dialog, const QString &captionPrefix, int minimumWidth);

// A MAC as a window caption shows it: whole when it is no longer than the widest MAC, otherwise cut
// in the middle to that length, so that whatever a host announces the title stays short.
QString MacForCaption(const QString &mac);

// Centres dialog on mainWindow by their outer frames, title bar and borders included: the
// difference is halved toward zero. Only a dialog that would leave the screen's available area
// is moved back inside it. Where the window system learns the dialog's frame only once it is
// shown, the main window's frame stands in for it until then, and the placement is made again
// with the real one.
void CentreOn(QWidget *dialog, const QWidget *mainWindow);
