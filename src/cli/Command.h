#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <functional>

class CommandContext;

// One command of lumiscan-cli: what --help says about it, and what runs it.
struct Command
{
    QString Name; // "discover", "mail show"
    QString Arguments; // positional arguments as help shows them: "MAC NOME"
    QString Summary; // one line for the program's help
    QString Details; // paragraphs for the command's own help
    QList<QCommandLineOption> Options;
    int MinArguments = 0;
    int MaxArguments = 0;
    std::function<int(CommandContext &)> Run;
};

// The options several commands share, each with its default in its description.
namespace CommonOptions {
QCommandLineOption Help();
QCommandLineOption Family();
// discover waits the whole time; commands that know their MACs stop once every one has answered.
QCommandLineOption Wait(bool fixedWait);
QCommandLineOption Timeout();
QCommandLineOption Retries();
QCommandLineOption Format(const QString &formats = QStringLiteral("table|csv|json"));
// Listening on once the devices looked up have answered, for the same MAC on another adapter.
QCommandLineOption Settle();
// The adapter a change must leave by, for a MAC that answers on more than one.
QCommandLineOption Adapter();
} // namespace CommonOptions

// The help of the program and of one command, in the language of the run.
QString ProgramHelp(const QList<Command> &commands);
QString CommandHelp(const Command &command);
// The exit statuses, as both helps end.
QString ExitStatusHelp();
