#include "CliMain.h"

#include "ApplyCommand.h"
#include "Command.h"
#include "CommandContext.h"
#include "Console.h"
#include "DiagnoseCommand.h"
#include "DiscoverCommand.h"
#include "ExitStatus.h"
#include "MailCommand.h"
#include "SetLoginCommand.h"
#include "SetValueCommand.h"
#include "config/Language.h"
#include "config/Startup.h"
#include "config/Translations.h"
#include "core/TextEscaping.h"
#include "core/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

struct CliText
{
    Q_DECLARE_TR_FUNCTIONS(CliMain)
};

QList<Command> Commands()
{
    QList<Command> commands { DiscoverCommand() };
    // Every setting with one value has its set- command, in the table's order.
    for (const Setting setting : Settings::All()) {
        if (Settings::Row(setting).Fields.size() == 1)
            commands.append(SetValueCommand(setting));
    }
    return commands
        + QList<Command> { SetLoginCommand(), MailShowCommand(), MailSetCommand(), ApplyCommand(), DiagnoseCommand() };
}

// The command that arguments (without the program's name) start with, and how many words name it.
const Command *FindCommand(const QList<Command> &commands, const QStringList &words, int &wordsUsed)
{
    for (const Command &command : commands) {
        const QStringList name = command.Name.split(QLatin1Char(' '));
        if (words.mid(0, name.size()) == name) {
            wordsUsed = int(name.size());
            return &command;
        }
    }
    return nullptr;
}

int UnknownCommand(Console &console, const QStringList &words)
{
    console.Err(QStringLiteral("lumiscan-cli: ")
        + CliText::tr("comando sconosciuto: %1").arg(EscapedText(words.join(QLatin1Char(' ')))));
    console.Err(CliText::tr("I comandi: lumiscan-cli help"));
    return ExitUsage;
}

// QCommandLineParser's own complaint, in the program's language.
QString ParserError(const QCommandLineParser &parser)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        QStringList names;
        for (const QString &name : parser.unknownOptionNames())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + EscapedText(name));
        return CliText::tr("opzione sconosciuta: %1").arg(names.join(QStringLiteral(", ")));
    }
    // Qt's own complaint comes in Qt's translation of the language (qtbase_it.qm says "Valore
    // mancante dopo ..."): it is recognised by what that translation makes of Qt's English.
    const auto qtSays = [&](const char *english) {
        const char *const context = "QCommandLineParser";
        const QString said = QCoreApplication::translate(context, english);
        return parser.errorText().startsWith(said.section(QStringLiteral("%1"), 0, 0));
    };
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QString option = EscapedText(quoted.match(parser.errorText()).captured(1));
    if (qtSays("Missing value after '%1'."))
        return CliText::tr("manca il valore dell'opzione %1").arg(option);
    if (qtSays("Unexpected value after '%1'."))
        return CliText::tr("l'opzione %1 non vuole un valore").arg(option);
    return EscapedText(parser.errorText());
}

int Run(const QStringList &arguments, Console &console)
{
    const QList<Command> commands = Commands();
    const QStringList words = arguments.mid(1);

    if (words.isEmpty()) {
        console.Err(ProgramHelp(commands).trimmed());
        return ExitUsage;
    }
    const QString first = words.constFirst();
    if (first == QLatin1String("-h") || first == QLatin1String("--help")
        || (first == QLatin1String("help") && words.size() == 1)) {
        console.Out(ProgramHelp(commands));
        return ExitDone;
    }
    if (first == QLatin1String("--version")) {
        console.Out(QStringLiteral("lumiscan-cli %1\n").arg(QStringLiteral(LUMISCAN_VERSION)));
        return ExitDone;
    }
    if (first == QLatin1String("help")) {
        int used = 0;
        const QStringList topic = words.mid(1);
        if (const Command *command = FindCommand(commands, topic, used); command && used == topic.size()) {
            console.Out(CommandHelp(*command));
            return ExitDone;
        }
        // "help mail": both mail commands.
        QString text;
        for (const Command &command : commands) {
            if (command.Name.startsWith(topic.join(QLatin1Char(' ')) + QLatin1Char(' ')))
                text += CommandHelp(command) + QLatin1Char('\n');
        }
        if (text.isEmpty())
            return UnknownCommand(console, topic);
        console.Out(text);
        return ExitDone;
    }

    int used = 0;
    const Command *command = FindCommand(commands, words, used);
    if (!command)
        return UnknownCommand(console, words.mid(0, first == QLatin1String("mail") ? 2 : 1));

    QCommandLineParser parser;
    parser.addOptions(command->Options);
    parser.addOption(CommonOptions::Help());
    const QStringList rest = words.mid(used);
    if (!parser.parse(QStringList { arguments.constFirst() } + rest)) {
        console.Err(QStringLiteral("lumiscan-cli: ") + ParserError(parser));
        console.Err(CliText::tr("Aiuto: lumiscan-cli help %1").arg(command->Name));
        return ExitUsage;
    }
    CommandContext context(*command, parser, console);
    if (parser.isSet(QStringLiteral("help"))) {
        console.Out(CommandHelp(*command));
        return ExitDone;
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < command->MinArguments)
        return context.UsageError(CliText::tr("mancano argomenti: %1").arg(command->Arguments));
    if (count > command->MaxArguments)
        return context.UsageError(
            CliText::tr("troppi argomenti: %1").arg(EscapedText(parser.positionalArguments().join(QLatin1Char(' ')))));
    return command->Run(context);
}

// Output that did not reach its file or pipe whole is the caller's to know, whatever the command
// did: a table cut short would otherwise pass for the whole list.
int Finish(Console &console, int status)
{
    const QString failure = console.OutputFailure();
    if (failure.isEmpty())
        return status;
    if (!console.OutputReaderGone())
        console.Err(
            QStringLiteral("lumiscan-cli: ") + CliText::tr("impossibile scrivere su standard output: %1").arg(failure));
    return ExitOutput;
}

// --lang VALUE or --lang=VALUE, anywhere before "--", taken out of arguments: the language is
// chosen before any text is made, a command's help and its parser's complaints included. The last
// one given counts; one without a value names no language.
std::optional<QString> TakeLanguageOption(QStringList &arguments)
{
    std::optional<QString> value;
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QLatin1String("--");) {
        const QString &word = arguments.at(i);
        if (word == QLatin1String("--lang")) {
            value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
            arguments.remove(i, qMin<qsizetype>(2, arguments.size() - i));
        } else if (word.startsWith(QLatin1String("--lang="))) {
            value = word.mid(7);
            arguments.remove(i);
        } else {
            ++i;
        }
    }
    return value;
}

// One line, whichever values named no language.
QString LanguageWarning(const LanguageChoice &choice)
{
    QStringList problems;
    if (choice.UnknownOption)
        problems << CliText::tr("--lang vuole it o en, non \"%1\"").arg(EscapedText(*choice.UnknownOption));
    if (choice.UnknownConfig)
        problems << CliText::tr("Language di [application] in config.ini vuole it o en, non \"%1\"")
                        .arg(EscapedText(*choice.UnknownConfig));
    return QStringLiteral("lumiscan-cli: ") + problems.join(QStringLiteral("; "));
}

} // namespace

int CliMain(const QStringList &arguments, Console &console)
{
    QStringList words = arguments;
    const std::optional<QString> option = TakeLanguageOption(words);
    const LanguageChoice language
        = ChooseLanguage(option, ConfigLanguage(ConfigPath(QDir::currentPath())), SystemLanguages());
    Translations translations;
    translations.Install(language.Chosen);
    if (language.WarningDue())
        console.Err(LanguageWarning(language));
    return Finish(console, Run(words, console));
}
