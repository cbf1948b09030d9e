#include "SetValueCommand.h"

#include "CliSession.h"
#include "CommandContext.h"
#include "ExitStatus.h"
#include "SingleChange.h"
#include "batch/Plan.h"

#include <QCoreApplication>

namespace {

int RunSetValue(CommandContext &context, Setting setting)
{
    qint16 family = 0;
    Waits settings;
    QString adapter;
    if (!context.ReadBatchSettings(settings) || !context.ReadAdapter(adapter) || !context.ReadFamily(family))
        return ExitUsage;
    if (!Settings::OfferedTo(setting, family))
        return context.RuleError(Settings::NotOfferedText());

    const QString mac = context.Arguments().at(0);
    const QString value = context.Arguments().at(1);
    if (!context.CheckMac(mac))
        return ExitUsage;
    // Led by the value's name, as the help names it: "NOME: ...".
    const QString argument = Settings::Label(Settings::Row(setting).Fields.constFirst());
    if (const QString message = CheckTypedValue(setting, value); !message.isEmpty())
        return context.RuleError(argument + QStringLiteral(": ") + message);

    ChangeJob job;
    job.Mac = mac;
    job.Kind = setting;
    job.Values = { value }; // as typed: the sender trims, cuts and normalises
    CliSession loop(family, context.Io());
    return LookUpAndChange(context, loop, job, adapter, settings);
}

// The value's rules for people: its limit and the characters it may not hold, from the table.
QString ValueHelp(ValueField field)
{
    const FieldRow &row = Settings::Field(field);
    if (row.Rule == ValueRule::Address)
        return QCoreApplication::translate("SetValueCommand",
            "%1: X.Y.Z.W con numeri da 0 a 255 (non 0.0.0.0 n\u00e9 255.255.255.255), al massimo %2 caratteri.")
            .arg(Settings::Label(field))
            .arg(row.InputLimit);
    return QCoreApplication::translate("SetValueCommand", "%1: al massimo %2 caratteri, senza %3")
        .arg(Settings::Label(field))
        .arg(row.InputLimit)
        .arg(Settings::ForbiddenForPeople(field));
}

} // namespace

Command SetValueCommand(Setting setting)
{
    const ValueField field = Settings::Row(setting).Fields.constFirst();
    Command command;
    command.Name = Settings::Command(setting);
    command.Arguments = QStringLiteral("MAC ") + Settings::Label(field);
    command.Summary = Settings::CommandSummary(setting);
    command.Details = ValueHelp(field)
        + QCoreApplication::translate("SetValueCommand",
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
    command.Run = [setting](CommandContext &context) { return RunSetValue(context, setting); };
    return command;
}
