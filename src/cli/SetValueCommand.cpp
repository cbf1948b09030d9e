#include "SetValueCommand.h"

#include "CommandContext.h"
#include "ExitStatus.h"
#include "Plan.h"
#include "SessionLoop.h"
#include "SingleChange.h"
#include "core/DeviceTexts.h"

namespace {

// argument: the value's name as the help shows it, "NOME" or "INDIRIZZO".
int RunSetValue(CommandContext &context, qint16 changeMode, const QString &argument)
{
    qint16 family = 0;
    ChangeBatch::Settings settings;
    QString adapter;
    if (!context.ReadBatchSettings(settings) || !context.ReadAdapter(adapter) || !context.ReadFamily(family))
        return ExitUsage;
    if (changeMode == 4 && family != 2)
        return context.RuleError(DeviceTexts::NotAvailable);

    const QString mac = context.Arguments().at(0);
    const QString value = context.Arguments().at(1);
    if (!context.CheckMac(mac))
        return ExitUsage;
    // Led by the value's name, as the help names it: "NOME: ...".
    if (const QString message = CheckTypedValue(changeMode, value); !message.isEmpty())
        return context.RuleError(argument + QStringLiteral(": ") + message);

    ChangeJob job;
    job.Mac = mac;
    job.ChangeMode = changeMode;
    ChangeKindOfMode(changeMode, job.Kind);
    job.Text4 = value; // as typed: the sender trims, cuts and normalises
    SessionLoop loop(family, context.Io());
    return LookUpAndChange(context, loop, job, adapter, settings);
}

Command SetValue(
    const QString &name, const QString &argument, const QString &summary, const QString &details, qint16 changeMode)
{
    Command command;
    command.Name = name;
    command.Arguments = QStringLiteral("MAC ") + argument;
    command.Summary = summary;
    command.Details = details
        + QStringLiteral(
            "\n\nIl valore \u00e8 controllato come nella finestra di Lumiscan (stesse regole, stessi messaggi) e "
            "inviato\ncome lo invia la finestra (spazi iniziali e finali tolti). Il dispositivo viene prima cercato: "
            "la ricerca\nfinisce poco dopo che ha risposto (--settle). Se lo stesso MAC risponde su pi\u00f9 schede "
            "di rete non si\ninvia nulla finch\u00e9 --adapter non indica quale. Se ha gi\u00e0 il valore richiesto "
            "non si invia nulla.\nSe non risponde alla variazione, la si invia di nuovo (--retries), dopo averlo "
            "cercato ancora: se\nmostra gi\u00e0 il nuovo valore, la variazione \u00e8 stata eseguita.");
    command.Options = { CommonOptions::Adapter(), CommonOptions::Wait(false), CommonOptions::Settle(),
        CommonOptions::Timeout(), CommonOptions::Retries(), CommonOptions::Family() };
    command.MinArguments = 2;
    command.MaxArguments = 2;
    command.Run
        = [changeMode, argument](CommandContext &context) { return RunSetValue(context, changeMode, argument); };
    return command;
}

} // namespace

Command SetNameCommand()
{
    return SetValue(QStringLiteral("set-name"), QStringLiteral("NOME"),
        QStringLiteral("cambia il nome di un dispositivo"),
        QStringLiteral("NOME: al massimo 20 caratteri, senza | ? * # % @ < > [ ] . , ; :"), 1);
}

Command SetIpCommand()
{
    return SetValue(QStringLiteral("set-ip"), QStringLiteral("INDIRIZZO"),
        QStringLiteral("cambia l'indirizzo IP di un dispositivo"),
        QStringLiteral("INDIRIZZO: X.Y.Z.W con numeri da 0 a 255 (non 0.0.0.0 n\u00e9 255.255.255.255), al massimo 15 "
                       "caratteri."),
        2);
}

Command SetAlarmNameCommand()
{
    return SetValue(QStringLiteral("set-alarm-name"), QStringLiteral("NOME"),
        QStringLiteral("cambia il nome allarme di un dispositivo (solo famiglia 2)"),
        QStringLiteral("NOME: al massimo 40 caratteri, senza | ? * # % @ < > [ ] . , ; :"), 4);
}
