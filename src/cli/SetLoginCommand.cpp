#include "SetLoginCommand.h"

#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "InputText.h"
#include "SessionLoop.h"
#include "SingleChange.h"
#include "validation/Validation.h"

#include <algorithm>
#include <iterator>

namespace {

const QString Labels[4] = { QStringLiteral("UserName attuale"), QStringLiteral("Password attuale"),
    QStringLiteral("Nuovo UserName"), QStringLiteral("Nuova Password") };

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
    const auto where = [&](int i) {
        return terminal ? Labels[i] : QStringLiteral("riga %1 di standard input (%2)").arg(i + 1).arg(Labels[i]);
    };
    QString values[4];
    for (int i = 0; i < 4; ++i) {
        QString problem;
        const std::optional<QString> value
            = terminal ? io.ReadSecret(Labels[i] + QStringLiteral(": "), problem) : io.ReadLine(problem);
        if (!value && problem.isEmpty()) {
            return context.UsageError(QStringLiteral("servono quattro righe su standard input: UserName attuale, "
                                                     "Password attuale, nuovo UserName, nuova Password"));
        }
        if (!value)
            return context.RuleError(where(i) + QStringLiteral(": ") + problem);
        values[i] = *value;
    }
    // Credentials are secrets: a message gives the faulty character's position, never the character.
    for (int i = 0; i < 4; ++i) {
        if (const QString message = CheckControlCharacters(values[i], true); !message.isEmpty())
            return context.RuleError(where(i) + QStringLiteral(": ") + message);
    }
    // The dialog's rules and texts, each message led by the value it is about.
    if (const std::optional<ValueProblem> problem = CredentialsProblem(values[0], values[1], values[2], values[3])) {
        const ValueField fields[4]
            = { ValueField::OldUserName, ValueField::OldPassword, ValueField::NewUserName, ValueField::NewPassword };
        const int i = int(std::find(std::begin(fields), std::end(fields), problem->Field) - std::begin(fields));
        return context.RuleError(where(i) + QStringLiteral(": ") + problem->Message);
    }

    ChangeJob job;
    job.Mac = mac;
    job.Kind = ChangeKind::Login;
    job.ChangeMode = 3;
    job.Text1 = values[0];
    job.Text2 = values[1];
    job.Text3 = values[2];
    job.Text4 = values[3];
    SessionLoop loop(family, context.Io());
    return LookUpAndChange(context, loop, job, adapter, settings, Carries::Secret);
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
        "mai dalla riga di comando, che gli altri utenti del computer possono leggere. Si leggono nella codifica\n"
        "della localizzazione (di solito UTF-8): una riga che non vi \u00e8 testo completo \u00e8 rifiutata. Ognuno:\n"
        "da 5 a 18 caratteri, senza spazi, caratteri di controllo n\u00e9 | ? * % # @ < > [ ] . , ; :\n"
        "Un messaggio su un valore lo nomina e indica la posizione di un carattere, mai il carattere.\n"
        "Prima di inviare si ascoltano tutte le risposte alla ricerca (--wait): un host di un'altra rete pu\u00f2\n"
        "rispondere con qualsiasi MAC. Se la ricerca parte da pi\u00f9 schede di rete, le credenziali si inviano\n"
        "solo con --adapter, sulla scheda indicata; senza, non si invia nulla (stato 1).\n"
        "Una variazione delle credenziali senza risposta non viene inviata di nuovo: se il dispositivo l'avesse\n"
        "eseguita, il nuovo invio con le credenziali vecchie sarebbe rifiutato.");
    command.Options
        = { CommonOptions::Adapter(), CommonOptions::Wait(true), CommonOptions::Timeout(), CommonOptions::Family() };
    command.MinArguments = 1;
    command.MaxArguments = 1;
    command.Run = Run;
    return command;
}
