#include "DiagnoseCommand.h"

#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "config/Startup.h"
#include "core/TextEscaping.h"
#include "diagnosis/DiagnosisFormat.h"
#include "diagnosis/NetworkDiagnosis.h"
#include "protocol/UdpLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

namespace {

int Run(CommandContext &context)
{
    const QString format
        = context.IsSet(QStringLiteral("format")) ? context.Value(QStringLiteral("format")) : QStringLiteral("text");
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return context.UsageError(
            QCoreApplication::translate("DiagnoseCommand", "--format vuole text o json, non \"%1\"")
                .arg(EscapedText(format)));
    int waitMs = 0;
    if (!context.ReadWait(waitMs))
        return ExitUsage;
    // Without --family the diagnosis reads config.ini itself, and goes on when it cannot.
    qint16 family = 0;
    if (context.IsSet(QStringLiteral("family")) && !context.ReadFamily(family))
        return ExitUsage;

    NetworkDiagnosis::Options options;
    options.ConfigPath = ConfigPath(QDir::currentPath());
    options.Family = family;
    options.Source = ConfigReport::FamilySource::Option;
    options.WaitMs = waitMs;
    options.FirewallRule = FirewallRuleNames::Cli;

    UdpLink link;
    NetworkDiagnosis diagnosis(link, options);
    DiagnosisReport report;
    QEventLoop loop;
    QObject::connect(&diagnosis, &NetworkDiagnosis::Finished, &loop, [&](const DiagnosisReport &finished) {
        report = finished;
        loop.quit();
    });
    context.Io().Progress(QCoreApplication::translate("DiagnoseCommand", "Diagnosi di rete in corso\u2026"));
    diagnosis.Start();
    loop.exec();
    context.Io().EndProgress();
    link.Close();

    context.Io().Out(format == QLatin1String("json") ? DiagnosisJson(report) : DiagnosisText(report));
    if (!report.Port.Free && !report.Port.ThisProgram)
        return ExitNetwork;
    return report.HasProblems() ? ExitFailed : ExitDone;
}

} // namespace

Command DiagnoseCommand()
{
    Command command;
    command.Name = QStringLiteral("diagnose");
    command.Summary
        = QCoreApplication::translate("DiagnoseCommand", "spiega perch\u00e9 nessun dispositivo viene trovato");
    command.Details = QCoreApplication::translate("DiagnoseCommand",
        "Invia solo la richiesta di ricerca, da ogni scheda di rete, come Lumiscan, e scrive:\n"
        "- config.ini: dove \u00e8 cercato, se c'\u00e8, la famiglia in uso e le righe che il programma non legge;\n"
        "- la porta UDP 65530: libera, o il programma che la occupa (quando il sistema lo dice);\n"
        "- ogni scheda di rete, cercata o no (e perch\u00e9 no), con i suoi indirizzi IPv4, se la ricerca\n"
        "  \u00e8 partita da l\u00ec, le risposte arrivate entro --wait, quelle dell'altra famiglia e i dati\n"
        "  che non sono risposte;\n"
        "- su Windows le regole del firewall dell'installazione e il profilo di rete di ogni scheda; su\n"
        "  Linux rp_filter e i firewall locali noti, dove si leggono senza privilegi;\n"
        "- l'esito: una riga per ogni problema, con che cosa fare.\n"
        "Senza --family la famiglia \u00e8 quella di config.ini; senza config.ini si contano le risposte di\n"
        "entrambe le famiglie. Il formato text \u00e8 per le persone; json (chiavi config, port, search,\n"
        "adapters, firewall, verdicts) \u00e8 per i programmi e per l'assistenza.\n"
        "Stato di uscita: 0 se i dispositivi hanno risposto e non c'\u00e8 alcun problema, 1 se ci sono\n"
        "problemi, 3 se la porta UDP 65530 \u00e8 occupata.");
    command.Options = { CommonOptions::Wait(true),
        QCommandLineOption(QStringLiteral("format"),
            QCoreApplication::translate("DiagnoseCommand", "formato dell'uscita: text|json (predefinito: text)"),
            QCoreApplication::translate("DiagnoseCommand", "FORMATO")),
        CommonOptions::Family() };
    command.Run = Run;
    return command;
}
