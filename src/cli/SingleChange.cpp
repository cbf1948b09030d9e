#include "SingleChange.h"

#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "SessionLoop.h"
#include "protocol/ReplyDispatcher.h"

namespace {

QString DoneText(ChangeKind kind)
{
    // The window's own texts: address and mail changes take the device a few seconds.
    return kind == ChangeKind::Ip || kind == ChangeKind::Mail ? ReplyTexts::ChangeDoneRefresh : ReplyTexts::ChangeDone;
}

} // namespace

QString NoAnswerText(const QString &mac)
{
    return QStringLiteral("lumiscan-cli: nessuna risposta dal dispositivo %1").arg(mac);
}

bool LookUpDevice(CommandContext &context, SessionLoop &loop, const QString &mac, int waitMs, int &exitStatus)
{
    if (!loop.Lookup({ mac }, waitMs)) {
        exitStatus = ExitNetwork;
        return false;
    }
    if (loop.IndexOf(mac) < 0) {
        context.Io().Err(QStringLiteral("lumiscan-cli: dispositivo %1 non trovato").arg(mac));
        exitStatus = ExitFailed;
        return false;
    }
    return true;
}

int RunSingleChange(
    CommandContext &context, SessionLoop &loop, const ChangeJob &job, const ChangeBatch::Settings &settings)
{
    ChangeBatch batch(loop, settings);
    batch.Add(job);
    if (!batch.Run())
        return ExitNetwork;

    switch (batch.Jobs().constFirst().Result) {
    case ChangeJob::Outcome::Ok:
        context.Io().Out(DoneText(job.Kind) + QLatin1Char('\n'));
        return ExitDone;
    case ChangeJob::Outcome::Unchanged:
        context.Io().Out(QStringLiteral("Nessuna variazione: il dispositivo ha gi\u00e0 questo valore\n"));
        return ExitDone;
    case ChangeJob::Outcome::Refused:
        context.Io().Err(ReplyTexts::ChangeFailed);
        return ExitFailed;
    case ChangeJob::Outcome::NoAnswer:
    case ChangeJob::Outcome::Pending:
        context.Io().Err(NoAnswerText(job.Mac));
        return ExitFailed;
    case ChangeJob::Outcome::NotSent:
        break;
    }
    return ExitNetwork;
}

int LookUpAndChange(
    CommandContext &context, SessionLoop &loop, const ChangeJob &job, const ChangeBatch::Settings &settings)
{
    int status = ExitDone;
    if (!LookUpDevice(context, loop, job.Mac, settings.LookupMs, status))
        return status;
    return RunSingleChange(context, loop, job, settings);
}
