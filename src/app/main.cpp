#include "mainwindow/Main.h"

#include "config/Language.h"
#include "config/Translations.h"
#include "core/Version.h"
#include "dialogs/QtMessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumiscan"));
    QApplication::setApplicationVersion(QStringLiteral(LUMISCAN_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumiscan.png")));
    // Ties the window to the installed lumiscan.desktop, whose icon some desktops show instead.
    QApplication::setDesktopFileName(QStringLiteral("lumiscan"));

    // Before any text is made, the configuration's complaints included.
    Translations translations;
    const QString workingDirectory = QDir::currentPath();
    translations.Install(WindowLanguage(workingDirectory));

    QtMessageBoxes messages;
    Program program;
    if (!Main(program, messages, workingDirectory))
        return 1;
    return QApplication::exec();
}
