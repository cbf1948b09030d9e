#include "Command.h"

#include <QCoreApplication>

namespace CommonOptions {

QCommandLineOption Help()
{
    return QCommandLineOption({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("mostra questo aiuto"));
}

QCommandLineOption Family()
{
    return QCommandLineOption(QStringLiteral("family"),
        QStringLiteral("famiglia dei dispositivi, 1 o 2 (predefinita: Type di [application] in config.ini)"),
        QStringLiteral("N"));
}

QCommandLineOption Wait(bool fixedWait)
{
    return QCommandLineOption(QStringLiteral("wait"),
        fixedWait ? QStringLiteral("attesa delle risposte alla ricerca, in secondi (predefinita: 2)")
                  : QStringLiteral("attesa massima della ricerca dei dispositivi, in secondi (predefinita: 2)"),
        QStringLiteral("SECONDI"));
}

QCommandLineOption Timeout()
{
    return QCommandLineOption(QStringLiteral("timeout"),
        QStringLiteral("attesa della risposta a ogni invio, in secondi (predefinita: 2)"), QStringLiteral("SECONDI"));
}

QCommandLineOption Retries()
{
    return QCommandLineOption(QStringLiteral("retries"),
        QStringLiteral("nuovi invii di una variazione rimasta senza risposta, da 0 a 10 (predefiniti: 2)"),
        QStringLiteral("N"));
}

QCommandLineOption Format(const QString &formats)
{
    return QCommandLineOption(QStringLiteral("format"),
        QStringLiteral("formato dell'uscita: %1 (predefinito: table)").arg(formats), QStringLiteral("FORMATO"));
}

QCommandLineOption Settle()
{
    return QCommandLineOption(QStringLiteral("settle"),
        QStringLiteral("ascolto dopo che i dispositivi cercati hanno risposto, per sentire lo stesso MAC su un'altra "
                       "scheda di rete, in secondi (predefinito: 0,3)"),
        QStringLiteral("SECONDI"));
}

QCommandLineOption Adapter()
{
    return QCommandLineOption(QStringLiteral("adapter"),
        QStringLiteral("la scheda di rete su cui il dispositivo deve rispondere (nome esatto, es. eth0): serve "
                       "quando lo stesso MAC risponde su pi\u00f9 schede"),
        QStringLiteral("NOME"));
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
    return QStringLiteral("Stato di uscita:\n"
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
    QString text = QStringLiteral("Uso: lumiscan-cli COMANDO [OPZIONI] [ARGOMENTI]\n\n"
                                  "Trova e configura i dispositivi in rete con lo stesso protocollo e le stesse regole "
                                  "di Lumiscan.\nLa famiglia dei dispositivi viene da config.ini nella cartella "
                                  "corrente, come per Lumiscan, o da --family.\n\nComandi:\n");
    for (const Command &command : commands) {
        QString left = command.Name;
        if (!command.Arguments.isEmpty())
            left += QLatin1Char(' ') + command.Arguments;
        text += QStringLiteral("  ") + left.leftJustified(30) + QLatin1Char(' ') + command.Summary + QLatin1Char('\n');
    }
    text += QStringLiteral("  ") + QStringLiteral("help [COMANDO]").leftJustified(30)
        + QStringLiteral(" mostra questo aiuto o quello di un comando\n\n"
                         "Opzioni:\n"
                         "  -h, --help       mostra questo aiuto\n"
                         "  --version        mostra la versione\n")
        + QStringLiteral("  --lang it|en     ")
        + QCoreApplication::translate("Command",
            "lingua dei messaggi, con ogni comando (predefinita: Language di [application] in config.ini, "
            "altrimenti la lingua del sistema)")
        + QStringLiteral("\n\n"
                         "L'aiuto di ogni comando: lumiscan-cli help COMANDO, oppure lumiscan-cli COMANDO --help.\n\n");
    return text + ExitStatusHelp();
}

QString CommandHelp(const Command &command)
{
    QString text = QStringLiteral("Uso: lumiscan-cli ") + command.Name;
    if (!command.Arguments.isEmpty())
        text += QLatin1Char(' ') + command.Arguments;
    const QString summary = command.Summary.left(1).toUpper() + command.Summary.mid(1);
    text += QStringLiteral(" [OPZIONI]\n\n") + summary + QStringLiteral(".\n");
    if (!command.Details.isEmpty())
        text += QLatin1Char('\n') + command.Details + QLatin1Char('\n');
    text += QStringLiteral("\nOpzioni:\n");
    for (const QCommandLineOption &option : command.Options)
        text += OptionLine(option);
    text += OptionLine(CommonOptions::Help());
    return text + QLatin1Char('\n') + ExitStatusHelp();
}
