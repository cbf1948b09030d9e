#include "SingleChange.h"

#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "validation/Settings.h"

#include <QCoreApplication>

namespace {

struct ChangeText
{
    Q_DECLARE_TR_FUNCTIONS(SingleChange)
};

} // namespace

QString DeviceLabel(const QString &mac, const QString &adapter)
{
    return adapter.isEmpty() ? mac : ChangeText::tr("%1 su %2").arg(mac, adapter);
}

QString NoAnswerText(const QString &mac, const QString &adapter)
{
    return QStringLiteral("lumiscan-cli: ")
        + ChangeText::tr("nessuna risposta dal dispositivo %1").arg(DeviceLabel(mac, adapter));
}

bool LookUpDevice(CommandContext &context, CliSession &loop, const WantedDevice &wanted, const Waits &settings,
    int &deviceIndex, int &exitStatus, Carries carries)
{
    const bool secret = carries == Carries::Secret;
    const bool heard
        = secret ? loop.Listen(settings.LookupMs) : loop.Lookup({ wanted }, settings.LookupMs, settings.SettleMs);
    if (!heard) {
        exitStatus = ExitNetwork;
        return false;
    }
    const DeviceMatch match = MatchDevice(loop.Devices(), wanted);
    deviceIndex = match.Index;
    const QString adapters = match.Adapters.join(QStringLiteral(", "));
    exitStatus = ExitFailed;
    if (match.Found()) {
        const QStringList searched = loop.SearchedAdapters();
        if (!secret || !wanted.Adapter.isEmpty() || searched.size() < 2)
            return true;
        context.Io().Err(QStringLiteral("lumiscan-cli: ")
            + ChangeText::tr(
                "il dispositivo %1 risponde su %2, ma la ricerca \u00e8 partita da pi\u00f9 schede di rete "
                "(%3): una password si invia solo sulla scheda indicata con --adapter; non \u00e8 stato "
                "inviato nulla")
                  .arg(wanted.Mac, adapters, searched.join(QStringLiteral(", "))));
        return false;
    }
    if (match.Adapters.isEmpty())
        context.Io().Err(
            QStringLiteral("lumiscan-cli: ") + ChangeText::tr("dispositivo %1 non trovato").arg(wanted.Mac));
    else if (match.Ambiguous)
        context.Io().Err(QStringLiteral("lumiscan-cli: ")
            + ChangeText::tr("il dispositivo %1 risponde su pi\u00f9 schede di rete (%2): non \u00e8 stato inviato "
                             "nulla; indicare quale con --adapter")
                  .arg(wanted.Mac, adapters));
    else if (match.Unlisted)
        context.Io().Err(UnlistedText(wanted.Mac, wanted.Adapter));
    else
        context.Io().Err(QStringLiteral("lumiscan-cli: ")
            + ChangeText::tr("dispositivo %1 non trovato sulla scheda di rete \"%2\" (risponde su %3)")
                  .arg(wanted.Mac, wanted.Adapter, adapters));
    return false;
}

QString UnlistedText(const QString &mac, const QString &adapter)
{
    return QStringLiteral("lumiscan-cli: ")
        + ChangeText::tr("il dispositivo %1 ha risposto sulla scheda di rete \"%2\" quando gi\u00e0 %3 dispositivi "
                         "avevano risposto: non \u00e8 stato elencato, e non gli si invia nulla")
              .arg(mac, adapter)
              .arg(DeviceTable::MaxDevices);
}

int RunSingleChange(CommandContext &context, CliSession &loop, const ChangeJob &job, const Waits &settings)
{
    ChangeBatch batch(loop.Session(), settings.Batch());
    batch.Add(job);
    if (!loop.Run(batch))
        return ExitNetwork;

    const QString who = DeviceLabel(job.Mac, job.AdapterName) + QStringLiteral(": ");
    switch (batch.Jobs().constFirst().Result) {
    case ChangeJob::Outcome::Ok:
        // The window's own texts: address and mail changes take the device a few seconds.
        context.Io().Out(who + Settings::DoneText(job.Kind) + QLatin1Char('\n'));
        return ExitDone;
    case ChangeJob::Outcome::Unchanged:
        context.Io().Out(
            who + ChangeText::tr("Nessuna variazione: il dispositivo ha gi\u00e0 questo valore") + QLatin1Char('\n'));
        return ExitDone;
    case ChangeJob::Outcome::Refused:
        context.Io().Err(who + Settings::FailedText());
        return ExitFailed;
    case ChangeJob::Outcome::NoAnswer:
    case ChangeJob::Outcome::Pending:
        context.Io().Err(NoAnswerText(job.Mac, job.AdapterName));
        return ExitFailed;
    case ChangeJob::Outcome::NotSent:
        break;
    }
    return ExitNetwork;
}

int LookUpAndChange(CommandContext &context, CliSession &loop, ChangeJob job, const QString &adapter,
    const Waits &settings, Carries carries)
{
    int status = ExitDone;
    int index = -1;
    if (!LookUpDevice(context, loop, { job.Mac, adapter }, settings, index, status, carries))
        return status;
    const DeviceRecord &record = *loop.Devices().Record(index);
    // The device's own text of its MAC, as every request carries it.
    job.Mac = record.Mac;
    job.AdapterIndex = record.AdapterIndex;
    job.AdapterName = record.AdapterName;
    return RunSingleChange(context, loop, job, settings);
}
