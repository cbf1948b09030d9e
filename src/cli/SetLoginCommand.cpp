#include "SetLoginCommand.h"

#include "CliSession.h"
#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "SingleChange.h"
#include "core/TextEscaping.h"
#include "validation/Validation.h"

#include <QCoreApplication>

namespace {

int Run(CommandContext &context)
{
    qint16 family = 0;
    Waits settings;
    QString adapter;
    if (!context.ReadBatchSettings(settings) || !context.ReadAdapter(adapter) || !context.ReadFamily(family))
        return ExitUsage;
    const QString mac = context.Arguments().at(0);
    if (!context.CheckMac(mac))
        return ExitUsage;

    // Never from the arguments, which every user of the machine can read while the program runs.
    Console &io = context.Io();
    const bool terminal = io.StdinIsTerminal();
    const QList<ValueField> &fields = Settings::Row(Setting::Login).Fields;
    const auto where = [&](int i) {
        const QString label = Settings::Label(fields.at(i));
        return terminal
            ? label
            : QCoreApplication::translate("SetLoginCommand", "riga %1 di standard input (%2)").arg(i + 1).arg(label);
    };
    QStringList values;
    for (int i = 0; i < fields.size(); ++i) {
        QString problem;
        const std::optional<QString> value = terminal
            ? io.ReadSecret(Settings::Label(fields.at(i)) + QStringLiteral(": "), problem)
            : io.ReadLine(problem);
        if (!value && problem.isEmpty()) {
            return context.UsageError(QCoreApplication::translate("SetLoginCommand",
                "servono quattro righe su standard input: UserName attuale, Password attuale, nuovo UserName, nuova "
                "Password"));
        }
        if (!value)
            return context.RuleError(where(i) + QStringLiteral(": ") + problem);
        values.append(*value);
    }
    // Credentials are secrets: a message gives the faulty character's position, never the character.
    for (int i = 0; i < values.size(); ++i) {
        if (const QString message = CheckControlCharacters(values[i], true); !message.isEmpty())
            return context.RuleError(where(i) + QStringLiteral(": ") + message);
    }
    // The dialog's rules and texts, each message led by the value it is about.
    if (const std::optional<ValueProblem> problem = CheckValues(Setting::Login, values))
        return context.RuleError(where(int(fields.indexOf(problem->Field))) + QStringLiteral(": ") + problem->Message);

    ChangeJob job;
    job.Mac = mac;
    job.Kind = Setting::Login;
    job.Values = values;
    CliSession loop(family, context.Io());
    return LookUpAndChange(context, loop, job, adapter, settings, Carries::Secret);
}

} // namespace

Command SetLoginCommand()
{
    Command command;
    const FieldRow &value = Settings::Field(ValueField::NewPassword);
    command.Name = Settings::Command(Setting::Login);
    command.Arguments = QStringLiteral("MAC");
    command.Summary = Settings::CommandSummary(Setting::Login);
    command.Details = QCoreApplication::translate("SetLoginCommand",
        "I quattro valori (UserName attuale, Password attuale, nuovo UserName, nuova Password) si leggono dal\n"
        "terminale senza eco, oppure, se standard input non \u00e8 un terminale, uno per riga da standard input;\n"
        "mai dalla riga di comando, che gli altri utenti del computer possono leggere. Si leggono nella codifica\n"
        "della localizzazione (di solito UTF-8): una riga che non vi \u00e8 testo completo \u00e8 rifiutata. Ognuno:\n"
        "da %1 a %2 caratteri, senza spazi, caratteri di controllo n\u00e9 %3\n"
        "Un messaggio su un valore lo nomina e indica la posizione di un carattere, mai il carattere.\n"
        "Prima di inviare si ascoltano tutte le risposte alla ricerca (--wait): un host di un'altra rete pu\u00f2\n"
        "rispondere con qualsiasi MAC. Se la ricerca parte da pi\u00f9 schede di rete, le credenziali si inviano\n"
        "solo con --adapter, sulla scheda indicata; senza, non si invia nulla (stato 1).\n"
        "Una variazione delle credenziali senza risposta non viene inviata di nuovo: se il dispositivo l'avesse\n"
        "eseguita, il nuovo invio con le credenziali vecchie sarebbe rifiutato.")
                          .arg(value.MinLength)
                          .arg(value.MaxLength)
                          .arg(Settings::ForbiddenForPeople(ValueField::NewPassword));
    command.Options
        = { CommonOptions::Adapter(), CommonOptions::Wait(true), CommonOptions::Timeout(), CommonOptions::Family() };
    command.MinArguments = 1;
    command.MaxArguments = 1;
    command.Run = Run;
    return command;
}
