#include "DiscoverCommand.h"

#include "CliSession.h"
#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "devices/DeviceList.h"

#include <QCoreApplication>

namespace {

struct DiscoverText
{
    Q_DECLARE_TR_FUNCTIONS(DiscoverCommand)
};

int Run(CommandContext &context)
{
    OutputFormat format;
    qint16 family = 0;
    int waitMs = 0;
    if (!context.ReadFormat(format) || !context.ReadWait(waitMs) || !context.ReadFamily(family))
        return ExitUsage;

    QString adapter;
    if (!context.ReadAdapter(adapter))
        return ExitUsage;
    const bool filtered = !adapter.isEmpty();

    CliSession loop(family, context.Io());
    if (!loop.Listen(waitMs))
        return ExitNetwork;

    const DeviceTable &devices = loop.Devices();
    QList<int> rows;
    for (int i = 0; i < devices.DeviceCount(); ++i) {
        if (!filtered || devices.Record(i)->AdapterName == adapter)
            rows.append(i);
    }
    const TextTable table = DeviceListTable(devices, rows);
    context.Io().Out(table.ToText(format));
    if (format == OutputFormat::Table && table.RowCount() == 0) {
        context.Io().Err(filtered && devices.DeviceCount() > 0
                ? DiscoverText::tr("Nessun dispositivo ha risposto sulla scheda di rete \"%1\".").arg(adapter)
                : DiscoverText::tr("Nessun dispositivo ha risposto."));
    }
    return ExitDone;
}

} // namespace

Command DiscoverCommand()
{
    Command command;
    command.Name = QStringLiteral("discover");
    command.Summary = DiscoverText::tr("elenca i dispositivi della famiglia che rispondono alla ricerca");
    command.Details = DiscoverText::tr(
        "Cerca su ogni scheda di rete, come Lumiscan, attende le risposte e scrive per ogni dispositivo\n"
        "MAC, IP, nome, firmware, software, scheda di rete e una nota su ci\u00f2 che va fatto: \"IP duplicato\"\n"
        "(un altro dispositivo ha lo stesso indirizzo), \"fuori rete\" (l'indirizzo non \u00e8 in nessuna rete\n"
        "della scheda), \"pi\u00f9 schede di rete\" (lo stesso MAC risponde su pi\u00f9 schede). Il formato table\n"
        "\u00e8 per le persone (colonne allineate); csv (RFC 4180, riga di intestazione\n"
        "mac,ip,name,firmware,software,adapter,note) e json (un array di oggetti con le chiavi mac, ip, name,\n"
        "firmware, software, adapter e i booleani ip_duplicate, foreign_subnet, several_adapters) sono per i\n"
        "programmi.");
    command.Options = { CommonOptions::Wait(true), CommonOptions::Format(),
        QCommandLineOption(QStringLiteral("adapter"),
            DiscoverText::tr("solo i dispositivi che rispondono su questa scheda di rete (nome esatto, es. eth0)"),
            DiscoverText::tr("NOME")),
        CommonOptions::Family() };
    command.Run = Run;
    return command;
}
