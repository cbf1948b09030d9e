#include "ApplyCommand.h"

#include "CliSession.h"
#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "batch/AddressChecks.h"
#include "batch/ChangeReport.h"
#include "batch/Plan.h"
#include "core/BoundedRead.h"
#include "core/MacAddress.h"
#include "core/PlainText.h"
#include "core/TextEscaping.h"
#include "core/TextFile.h"
#include "core/TextTable.h"
#include "devices/DeviceMarks.h"
#include "protocol/ChangeSender.h"
#include "validation/Validation.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 MaxPlanBytes = 16 * 1024 * 1024;

struct ApplyText
{
    Q_DECLARE_TR_FUNCTIONS(ApplyCommand)
};

struct ResultWords
{
    QString forPeople;
    QString forScripts;
};

ResultWords WordsFor(ChangeJob::Outcome outcome)
{
    // Scripts read the report's words.
    const QString forScripts = ChangeReport::OutcomeKey(outcome);
    switch (outcome) {
    case ChangeJob::Outcome::Ok:
        return { ApplyText::tr("OK"), forScripts };
    case ChangeJob::Outcome::Refused:
        return { ApplyText::tr("rifiutata"), forScripts };
    case ChangeJob::Outcome::Unchanged:
        return { ApplyText::tr("invariata"), forScripts };
    case ChangeJob::Outcome::NotSent:
        return { ApplyText::tr("non inviata"), forScripts };
    case ChangeJob::Outcome::NoAnswer:
    case ChangeJob::Outcome::Pending:
        break;
    }
    return { ApplyText::tr("nessuna risposta"), forScripts };
}

bool ReadPlanFile(CommandContext &context, const QString &path, QByteArray &bytes)
{
    QFile file(path);
    const bool fromStdin = path == QLatin1String("-");
    if (!fromStdin && !file.open(QIODevice::ReadOnly)) {
        context.UsageError(ApplyText::tr("impossibile leggere %1: %2").arg(EscapedText(path), file.errorString()));
        return false;
    }
    switch (fromStdin ? context.Io().ReadAll(MaxPlanBytes, bytes) : ReadWhole(file, MaxPlanBytes, bytes)) {
    case ReadResult::Whole:
        return true;
    case ReadResult::TooLarge:
        context.UsageError(ApplyText::tr("%1 \u00e8 troppo grande per un piano").arg(EscapedText(path)));
        return false;
    case ReadResult::Failed:
        break;
    }
    context.UsageError(
        ApplyText::tr("impossibile leggere %1: %2")
            .arg(EscapedText(path), fromStdin ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString()));
    return false;
}

// What the new addresses would leave to be done, said before anything leaves (see AddressChecks).
// Warnings only: a plan may move devices to the network they belong to.
void WarnAboutAddresses(CommandContext &context, CliSession &loop, const QList<ChangeJob> &jobs)
{
    QList<DeviceKey> moving;
    for (const ChangeJob &job : jobs) {
        if (job.Kind == Setting::Ip)
            moving.append({ job.Mac, job.AdapterIndex });
    }
    const AddressChecks checks(loop.Devices(), moving);
    for (const ChangeJob &job : jobs) {
        if (job.Kind != Setting::Ip)
            continue;
        const QString address = Settings::Prepared(job.Kind, job.Values.value(0));
        const QString where
            = QStringLiteral("lumiscan-cli: ") + ApplyText::tr("avviso: riga %1, colonna ip: ").arg(job.Row);
        if (const DeviceRecord *holder = checks.HeldBy(job.AdapterIndex, address))
            context.Io().Err(where + AddressChecks::HeldText(address, holder->Mac, holder->AdapterName));
        const DeviceRecord *device = loop.Devices().Record(DeviceIndexOf(loop.Devices(), job.Mac, job.AdapterIndex));
        if (device && AddressChecks::AdapterHolds(address, device->AdapterSubnets))
            context.Io().Err(where + AddressChecks::AdapterHoldsText(address, device->AdapterName));
        if (device && AddressChecks::Outside(address, *device))
            context.Io().Err(where + AddressChecks::OutsideText(address, device->AdapterName, device->AdapterSubnets));
    }
}

// Every error, row by row, and that nothing left.
int ReportPlanErrors(CommandContext &context, const QString &path, QList<PlanError> errors)
{
    std::stable_sort(
        errors.begin(), errors.end(), [](const PlanError &a, const PlanError &b) { return a.Row < b.Row; });
    context.Io().Err(QStringLiteral("lumiscan-cli: ")
        + ApplyText::tr(
            "il piano %1 non \u00e8 valido (%n errori); nulla \u00e8 stato inviato:", nullptr, int(errors.size()))
              .arg(EscapedText(path)));
    for (const PlanError &error : std::as_const(errors))
        context.Io().Err(QStringLiteral("  ") + error.Text());
    return ExitUsage;
}

int Run(CommandContext &context)
{
    OutputFormat format;
    qint16 family = 0;
    Waits settings;
    if (!context.ReadFormat(format) || !context.ReadBatchSettings(settings) || !context.ReadFamily(family))
        return ExitUsage;
    const QString path = context.Arguments().at(0);
    const QString reportPath = context.Value(QStringLiteral("report"));
    if (context.IsSet(QStringLiteral("report")) && reportPath.isEmpty())
        return context.UsageError(ApplyText::tr("--report vuole il nome di un file"));
    QByteArray bytes;
    if (!ReadPlanFile(context, path, bytes))
        return ExitUsage;

    Plan plan = ReadPlan(bytes, family);
    if (plan.Rows.isEmpty())
        return ReportPlanErrors(context, path, plan.Errors);

    // An adapter this computer does not have can never be the one a device answers on.
    const QStringList adapters = CommandContext::AdapterNames();
    QSet<int> unknownAdapter;
    for (const PlanRow &row : std::as_const(plan.Rows)) {
        if (!row.Adapter.isEmpty() && !adapters.contains(row.Adapter)) {
            plan.Errors.append({ row.Row, QStringLiteral("adapter"), UnknownAdapterText(row.Adapter) });
            unknownAdapter.insert(row.Row);
        }
    }

    // Every device of the plan must answer, so that each change goes out with the device's own
    // MAC text and current values, exactly as the window would send it.
    QList<WantedDevice> wanted;
    for (const PlanRow &row : std::as_const(plan.Rows)) {
        if (MacAddress::IsValid(row.Mac) && !unknownAdapter.contains(row.Row))
            wanted.append({ row.Mac, row.Adapter });
    }
    CliSession loop(family, context.Io());
    if (!loop.Lookup(wanted, settings.LookupMs, settings.SettleMs))
        return ExitNetwork;
    QHash<int, int> deviceOfRow;
    for (const PlanRow &row : std::as_const(plan.Rows)) {
        if (!MacAddress::IsValid(row.Mac) || unknownAdapter.contains(row.Row))
            continue;
        const DeviceMatch match = MatchDevice(loop.Devices(), { row.Mac, row.Adapter });
        const QString found = match.Adapters.join(QStringLiteral(", "));
        if (match.Found())
            deviceOfRow.insert(row.Row, match.Index);
        else if (match.Adapters.isEmpty())
            plan.Errors.append({ row.Row, QStringLiteral("mac"),
                ApplyText::tr("dispositivo non trovato dalla ricerca (attesa %1 s)")
                    .arg(SecondsText(settings.LookupMs)) });
        else if (match.Unlisted)
            plan.Errors.append({ row.Row, QStringLiteral("adapter"),
                ApplyText::tr("il dispositivo ha risposto su questa scheda di rete quando gi\u00e0 %1 dispositivi "
                              "avevano risposto: non \u00e8 stato elencato")
                    .arg(DeviceTable::MaxDevices) });
        else if (match.Ambiguous)
            plan.Errors.append({ row.Row, QStringLiteral("mac"),
                ApplyText::tr("il dispositivo risponde su pi\u00f9 schede di rete (%1): indicare quale nella "
                              "colonna adapter")
                    .arg(found) });
        else
            plan.Errors.append({ row.Row, QStringLiteral("adapter"),
                ApplyText::tr("il dispositivo non risponde su questa scheda di rete (risponde su %1)").arg(found) });
    }
    if (!plan.Errors.isEmpty())
        return ReportPlanErrors(context, path, plan.Errors);

    ChangeBatch batch(loop.Session(), settings.Batch());
    for (const PlanRow &row : std::as_const(plan.Rows)) {
        QList<int> before;
        for (const PlanChange &change : row.Changes) {
            const DeviceRecord &device = *loop.Devices().Record(deviceOfRow.value(row.Row));
            ChangeJob job;
            job.Row = row.Row;
            job.Mac = row.Mac;
            job.AdapterIndex = device.AdapterIndex;
            job.AdapterName = device.AdapterName;
            job.Kind = change.setting;
            job.Values = { change.value };
            // The address last: a device may be out of reach for a moment once it changes.
            if (Settings::Row(change.setting).Current == CurrentValue::IpAddress)
                job.After = before;
            before.append(batch.Add(job));
        }
    }

    WarnAboutAddresses(context, loop, batch.Jobs());
    if (context.IsSet(QStringLiteral("dry-run"))) {
        TextTable table({ QStringLiteral("row"), QStringLiteral("mac"), QStringLiteral("adapter"),
                            QStringLiteral("change"), QStringLiteral("value"), QStringLiteral("request") },
            { ApplyText::tr("Riga"), ApplyText::tr("MAC"), ApplyText::tr("Scheda di rete"), ApplyText::tr("Modifica"),
                ApplyText::tr("Valore"), ApplyText::tr("Richiesta") });
        table.SetNumeric(0);
        for (const ChangeJob &job : batch.Jobs()) {
            const DeviceRecord &record
                = *loop.Devices().Record(DeviceIndexOf(loop.Devices(), job.Mac, job.AdapterIndex));
            QString request;
            if (!ChangeBatch::DeviceShows(record, job))
                request = BuildChangeRequest(job.Kind, record, job.Values);
            else if (format == OutputFormat::Table)
                request = ApplyText::tr("(invariata: non sar\u00e0 inviata)");
            table.AddRow({ QString::number(job.Row), job.Mac, job.AdapterName, Settings::PlanColumn(job.Kind),
                job.Values.value(0), request });
        }
        context.Io().Out(table.ToText(format));
        return ExitDone;
    }

    // The values before, for the report: what the devices announced at the lookup.
    QList<QString> before;
    for (const ChangeJob &job : batch.Jobs())
        before.append(
            ValueOf(*loop.Devices().Record(DeviceIndexOf(loop.Devices(), job.Mac, job.AdapterIndex)), job.Kind));

    const int total = int(batch.Jobs().size());
    QElapsedTimer shown;
    shown.start();
    const bool linkOk = loop.Run(batch, [&] {
        if (shown.elapsed() < 100)
            return;
        shown.restart();
        context.Io().Progress(
            ApplyText::tr("Inviate %1 di %2, concluse %3").arg(batch.SentCount()).arg(total).arg(batch.DoneCount()));
    });
    context.Io().EndProgress();

    TextTable table({ QStringLiteral("row"), QStringLiteral("mac"), QStringLiteral("adapter"), QStringLiteral("change"),
                        QStringLiteral("value"), QStringLiteral("result") },
        { ApplyText::tr("Riga"), ApplyText::tr("MAC"), ApplyText::tr("Scheda di rete"), ApplyText::tr("Modifica"),
            ApplyText::tr("Valore"), ApplyText::tr("Esito") });
    table.SetNumeric(0);
    int failed = 0;
    QHash<ChangeJob::Outcome, int> counts;
    for (const ChangeJob &job : batch.Jobs()) {
        const ResultWords words = WordsFor(job.Result);
        table.AddRow({ QString::number(job.Row), job.Mac, job.AdapterName, Settings::PlanColumn(job.Kind),
            job.Values.value(0), format == OutputFormat::Table ? words.forPeople : words.forScripts });
        ++counts[job.Result];
        if (job.Result != ChangeJob::Outcome::Ok && job.Result != ChangeJob::Outcome::Unchanged)
            ++failed;
    }
    context.Io().Out(table.ToText(format));
    // Each count with its plural ("1 variazione", "2 variazioni"): the forms are in the translations.
    const int unanswered = counts.value(ChangeJob::Outcome::NoAnswer);
    const int notSent = counts.value(ChangeJob::Outcome::NotSent);
    QString summary = ApplyText::tr("%n variazioni", nullptr, total) + QStringLiteral(": ")
        + ApplyText::tr("%n eseguite", nullptr, counts.value(ChangeJob::Outcome::Ok)) + QStringLiteral(", ")
        + ApplyText::tr("%n invariate", nullptr, counts.value(ChangeJob::Outcome::Unchanged)) + QStringLiteral(", ")
        + ApplyText::tr("%n rifiutate", nullptr, counts.value(ChangeJob::Outcome::Refused)) + QStringLiteral(", ")
        + ApplyText::tr("%n senza risposta", nullptr, unanswered);
    if (notSent > 0)
        summary += QStringLiteral(", ") + ApplyText::tr("%n non inviate", nullptr, notSent);
    context.Io().Err(summary);
    if (!reportPath.isEmpty()) {
        ChangeReport report(QDateTime::currentDateTime(), QSysInfo::machineHostName(), family);
        for (qsizetype i = 0; i < batch.Jobs().size(); ++i)
            report.Add(batch.Jobs().at(i), before.at(i));
        if (const QString reason = report.Save(reportPath); !reason.isEmpty()) {
            context.Io().Err(QStringLiteral("lumiscan-cli: ")
                + ApplyText::tr("impossibile scrivere il rapporto in %1: %2").arg(EscapedText(reportPath), reason));
            return ExitOutput;
        }
    }
    if (!linkOk)
        return ExitNetwork;
    return failed == 0 ? ExitDone : ExitFailed;
}

} // namespace

Command ApplyCommand()
{
    Command command;
    command.Name = QStringLiteral("apply");
    command.Arguments = ApplyText::tr("PIANO.csv");
    command.Summary = ApplyText::tr("applica un piano di messa in servizio a molti dispositivi");
    command.Details = ApplyText::tr(
        "Il piano \u00e8 un file CSV (UTF-8, UTF-16 con BOM o Windows-1252; virgolette come in RFC 4180;\n"
        "\";\" come separatore se l'intestazione usa \";\"; \"-\" legge standard input) con una riga di\n"
        "intestazione e una riga per dispositivo. Colonne: mac (obbligatoria) e una o pi\u00f9 fra name, ip,\n"
        "alarm_name (solo famiglia 2), in qualsiasi ordine. Una cella vuota lascia l'impostazione com'\u00e8.\n"
        "La colonna facoltativa adapter indica la scheda di rete su cui il dispositivo deve rispondere: serve\n"
        "quando lo stesso MAC risponde su pi\u00f9 schede di rete, e senza di essa un tale MAC \u00e8 un errore.\n"
        "Un elenco scritto da discover --format csv o da \"Esporta elenco\u2026\" della finestra \u00e8 un piano\n"
        "da cui partire: le sue colonne firmware, software e note non sono lette.\n\n"
        "Prima di inviare qualsiasi cosa si legge e si controlla tutto il piano: colonne sconosciute, MAC ripetuti,\n"
        "indirizzi IP ripetuti, ogni valore che la finestra rifiuterebbe, ogni MAC che la ricerca non trova o che\n"
        "risponde su pi\u00f9 schede di rete senza che la colonna adapter dica quale sono elencati insieme, riga\n"
        "per riga, e non si invia nulla (stato 2). Con --dry-run ci si ferma qui e si scrive ci\u00f2 che verrebbe\n"
        "inviato. Altrimenti le variazioni partono senza attendere ognuna la sua risposta (in ogni riga nome e\n"
        "nome allarme prima dell'indirizzo IP), quelle senza risposta si inviano di nuovo (--retries) dopo una\n"
        "nuova ricerca, e si scrive la tabella dei risultati: riga, MAC, scheda di rete, modifica, valore, esito\n"
        "(OK, rifiutata, nessuna risposta, invariata, non inviata; in csv e json: ok, refused, no_answer,\n"
        "unchanged, not_sent). Una variazione il cui valore il dispositivo ha gi\u00e0 non viene\n"
        "inviata (invariata): si pu\u00f2 applicare di nuovo lo stesso piano dopo un errore. Un dispositivo la\n"
        "cui scheda di rete non c'\u00e8 pi\u00f9 non riceve nulla (non inviata), gli altri s\u00ec.\n"
        "Su un terminale, standard error mostra l'avanzamento.\n\n"
        "Con --report FILE si scrive anche il rapporto: data e ora, computer, famiglia e per ogni variazione\n"
        "riga, MAC, scheda di rete, modifica, valore prima e dopo, esito e tentativi (mai una password);\n"
        "scritto per intero o per nulla (stato 4 se non si pu\u00f2 scrivere).");
    command.Options = { CommonOptions::Format(),
        QCommandLineOption(
            QStringLiteral("dry-run"), ApplyText::tr("controlla il piano e scrive cosa verrebbe inviato")),
        QCommandLineOption(QStringLiteral("report"),
            ApplyText::tr("scrive anche il rapporto della messa in servizio in FILE: JSON se finisce in .json, "
                          "altrimenti CSV (come \"Salva rapporto\u2026\" della finestra)"),
            QStringLiteral("FILE")),
        CommonOptions::Wait(false), CommonOptions::Settle(), CommonOptions::Timeout(), CommonOptions::Retries(),
        CommonOptions::Family() };
    command.MinArguments = 1;
    command.MaxArguments = 1;
    command.Run = Run;
    return command;
}
