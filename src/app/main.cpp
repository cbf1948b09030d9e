#include "mainwindow/Main.h"

#include "dialogs/QtMessageBoxes.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumiscan"));
    QApplication::setApplicationVersion(QStringLiteral("2.6"));

    QtMessageBoxes messages;
    Program program;
    if (!Main(program, messages, QDir::currentPath()))
        return 1;
    return QApplication::exec();
}
