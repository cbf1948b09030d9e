#include "SetLoginCommand.h"

#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "SessionLoop.h"
#include "SingleChange.h"
#include "validation/Validation.h"

namespace {

const QString Prompts[4] = { QStringLiteral("UserName attuale: "), QStringLiteral("Password attuale: "),
    QStringLiteral("Nuovo UserName: "), QStringLiteral("Nuova Password: ") };

int Run(CommandContext &context)
{
    qint16 family = 0;
    ChangeBatch::Settings settings;
    QString adapter;
    if (!context.ReadBatchSettings(settings) || !context.ReadAdapter(adapter) || !context.ReadFamily(family))
        return ExitUsage;
    const QString mac = context.Arguments().at(0);
    if (!context.CheckMac(mac))
        return ExitUsage;

    // Never from the arguments, which every user of the machine can read while the program runs.
    Console &io = context.Io();
    const bool terminal = io.StdinIsTerminal();
    QString values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<QString> value = terminal ? io.ReadSecret(Prompts[i]) : io.ReadLine();
        if (!value) {
            return context.UsageError(QStringLiteral(
                "servono quattro righe in UTF-8 su standard input: UserName attuale, Password attuale, nuovo "
                "UserName, nuova Password"));
        }
        values[i] = *value;
    }
    if (const QString message = CheckCredentials(values[0], values[1], values[2], values[3]); !message.isEmpty())
        return context.RuleError(message);

    ChangeJob job;
    job.Mac = mac;
    job.Kind = ChangeKind::Login;
    job.ChangeMode = 3;
    job.Text1 = values[0];
    job.Text2 = values[1];
    job.Text3 = values[2];
    job.Text4 = values[3];
    SessionLoop loop(family, context.Io());
    return LookUpAndChange(context, loop, job, adapter, settings);
}

} // namespace

Command SetLoginCommand()
{
    Command command;
    command.Name = QStringLiteral("set-login");
    command.Arguments = QStringLiteral("MAC");
    command.Summary = QStringLiteral("cambia UserName e Password di accesso di un dispositivo");
    command.Details = QStringLiteral(
        "I quattro valori (UserName attuale, Password attuale, nuovo UserName, nuova Password) si leggono dal\n"
        "terminale senza eco, oppure, se standard input non \u00e8 un terminale, uno per riga da standard input;\n"
        "mai dalla riga di comando, che gli altri utenti del computer possono leggere. Ognuno: da 5 a 18\n"
        "caratteri, senza spazi n\u00e9 | ? * % # @ < > [ ] . , ; :\n"
        "Una variazione delle credenziali senza risposta non viene inviata di nuovo: se il dispositivo l'avesse\n"
        "eseguita, il nuovo invio con le credenziali vecchie sarebbe rifiutato.");
    command.Options = { CommonOptions::Adapter(), CommonOptions::Wait(false), CommonOptions::Settle(),
        CommonOptions::Timeout(), CommonOptions::Family() };
    command.MinArguments = 1;
    command.MaxArguments = 1;
    command.Run = Run;
    return command;
}
