#include "CliMain.h"
#include "Console.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumiscan-cli"));
    Console console;
    return CliMain(QCoreApplication::arguments(), console);
}
