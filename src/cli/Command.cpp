#include "Command.h"

#include <QCoreApplication>

namespace {

// The help's words; option names, formats and keys are the program's, and stay as they are.
struct HelpText
{
    Q_DECLARE_TR_FUNCTIONS(Command)
};

} // namespace

namespace CommonOptions {

QCommandLineOption Help()
{
    return QCommandLineOption({ QStringLiteral("h"), QStringLiteral("help") }, HelpText::tr("mostra questo aiuto"));
}

QCommandLineOption Family()
{
    return QCommandLineOption(QStringLiteral("family"),
        HelpText::tr("famiglia dei dispositivi, 1 o 2 (predefinita: Type di [application] in config.ini)"),
        QStringLiteral("N"));
}

QCommandLineOption Wait(bool fixedWait)
{
    return QCommandLineOption(QStringLiteral("wait"),
        fixedWait ? HelpText::tr("attesa delle risposte alla ricerca, in secondi (predefinita: 2)")
                  : HelpText::tr("attesa massima della ricerca dei dispositivi, in secondi (predefinita: 2)"),
        HelpText::tr("SECONDI"));
}

QCommandLineOption Timeout()
{
    return QCommandLineOption(QStringLiteral("timeout"),
        HelpText::tr("attesa della risposta a ogni invio, in secondi (predefinita: 2)"), HelpText::tr("SECONDI"));
}

QCommandLineOption Retries()
{
    return QCommandLineOption(QStringLiteral("retries"),
        HelpText::tr("nuovi invii di una variazione rimasta senza risposta, da 0 a 10 (predefiniti: 2)"),
        QStringLiteral("N"));
}

QCommandLineOption Format(const QString &formats)
{
    return QCommandLineOption(QStringLiteral("format"),
        HelpText::tr("formato dell'uscita: %1 (predefinito: table)").arg(formats), HelpText::tr("FORMATO"));
}

QCommandLineOption Settle()
{
    return QCommandLineOption(QStringLiteral("settle"),
        HelpText::tr("ascolto dopo che i dispositivi cercati hanno risposto, per sentire lo stesso MAC su un'altra "
                     "scheda di rete, in secondi (predefinito: 0,3)"),
        HelpText::tr("SECONDI"));
}

QCommandLineOption Adapter()
{
    return QCommandLineOption(QStringLiteral("adapter"),
        HelpText::tr("la scheda di rete su cui il dispositivo deve rispondere (nome esatto, es. eth0): serve "
                     "quando lo stesso MAC risponde su pi\u00f9 schede"),
        HelpText::tr("NOME"));
}

} // namespace CommonOptions

namespace {

QString OptionLine(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString left = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        left += QLatin1Char(' ') + option.valueName();
    if (!left.startsWith(QLatin1String("-h")))
        left.prepend(QStringLiteral("    "));
    return QStringLiteral("  ") + left.leftJustified(26) + QLatin1Char(' ') + option.description() + QLatin1Char('\n');
}

} // namespace

QString ExitStatusHelp()
{
    return HelpText::tr("Stato di uscita:\n"
                        "  0  tutto eseguito\n"
                        "  1  qualche variazione rifiutata o senza risposta, o un dispositivo non trovato\n"
                        "  2  uso errato, piano non valido o configurazione non valida: nulla \u00e8 stato inviato\n"
                        "  3  la porta UDP 65530 o la rete non sono utilizzabili (per esempio la porta \u00e8 "
                        "occupata da Lumiscan o da un altro lumiscan-cli)\n"
                        "  4  standard output o il rapporto non scritti per intero (per esempio disco pieno): "
                        "quanto richiesto pu\u00f2 essere stato eseguito comunque\n");
}

QString ProgramHelp(const QList<Command> &commands)
{
    QString text = HelpText::tr("Uso: lumiscan-cli COMANDO [OPZIONI] [ARGOMENTI]\n\n"
                                "Trova e configura i dispositivi in rete con lo stesso protocollo e le stesse regole "
                                "di Lumiscan.\nLa famiglia dei dispositivi viene da config.ini nella cartella "
                                "corrente, come per Lumiscan, o da --family.\n\nComandi:\n");
    for (const Command &command : commands) {
        QString left = command.Name;
        if (!command.Arguments.isEmpty())
            left += QLatin1Char(' ') + command.Arguments;
        text += QStringLiteral("  ") + left.leftJustified(30) + QLatin1Char(' ') + command.Summary + QLatin1Char('\n');
    }
    text += QStringLiteral("  ") + HelpText::tr("help [COMANDO]").leftJustified(30) + QLatin1Char(' ')
        + HelpText::tr("mostra questo aiuto o quello di un comando") + QStringLiteral("\n\n") + HelpText::tr("Opzioni:")
        + QStringLiteral("\n  -h, --help       ") + HelpText::tr("mostra questo aiuto")
        + QStringLiteral("\n  --version        ") + HelpText::tr("mostra la versione")
        + QStringLiteral("\n  --lang it|en     ")
        + HelpText::tr("lingua dei messaggi, con ogni comando (predefinita: Language di [application] in config.ini, "
                       "altrimenti la lingua del sistema)")
        + QStringLiteral("\n\n")
        + HelpText::tr("L'aiuto di ogni comando: lumiscan-cli help COMANDO, oppure lumiscan-cli COMANDO --help.")
        + QStringLiteral("\n\n");
    return text + ExitStatusHelp();
}

QString CommandHelp(const Command &command)
{
    QString usage = command.Name;
    if (!command.Arguments.isEmpty())
        usage += QLatin1Char(' ') + command.Arguments;
    const QString summary = command.Summary.left(1).toUpper() + command.Summary.mid(1);
    QString text = HelpText::tr("Uso: lumiscan-cli %1 [OPZIONI]").arg(usage) + QStringLiteral("\n\n") + summary
        + QStringLiteral(".\n");
    if (!command.Details.isEmpty())
        text += QLatin1Char('\n') + command.Details + QLatin1Char('\n');
    text += QLatin1Char('\n') + HelpText::tr("Opzioni:") + QLatin1Char('\n');
    for (const QCommandLineOption &option : command.Options)
        text += OptionLine(option);
    text += OptionLine(CommonOptions::Help());
    return text + QLatin1Char('\n') + ExitStatusHelp();
}
