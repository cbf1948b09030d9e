#pragma once

#include <QStringList>

class Console;

// lumiscan-cli from its arguments (the program's name first) to its exit status: the language of
// its texts (--lang, config.ini, the system's), the command named, its options parsed, its help,
// and the program's help and version.
int CliMain(const QStringList &arguments, Console &console);
