#include "DiscoverCommand.h"

#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "InputText.h"
#include "SessionLoop.h"
#include "TextTable.h"

#include <QNetworkInterface>

namespace {

// The adapters of this machine, by the names a device's record may carry.
QStringList AdapterNames()
{
    QStringList names;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &adapter : interfaces) {
        names.append(adapter.name());
        if (adapter.humanReadableName() != adapter.name())
            names.append(adapter.humanReadableName());
    }
    return names;
}

int Run(CommandContext &context)
{
    OutputFormat format;
    qint16 family = 0;
    int waitMs = 0;
    if (!context.ReadFormat(format) || !context.ReadWait(waitMs) || !context.ReadFamily(family))
        return ExitUsage;

    const bool filtered = context.IsSet(QStringLiteral("adapter"));
    const QString adapter = context.Value(QStringLiteral("adapter"));
    if (filtered && !AdapterNames().contains(adapter)) {
        return context.UsageError(
            QStringLiteral("scheda di rete sconosciuta: \"%1\" (schede di rete di questo computer: %2)")
                .arg(EscapedText(adapter), AdapterNames().join(QStringLiteral(", "))));
    }

    SessionLoop loop(family, context.Io());
    if (!loop.Search())
        return ExitNetwork;
    // Unknown devices may answer at any moment: the whole wait is sat out.
    loop.RunUntil([] { return false; }, waitMs);
    if (loop.LinkFailed())
        return ExitNetwork;

    TextTable table({ QStringLiteral("mac"), QStringLiteral("ip"), QStringLiteral("name"), QStringLiteral("firmware"),
                        QStringLiteral("software"), QStringLiteral("adapter") },
        { QStringLiteral("MAC"), QStringLiteral("IP"), QStringLiteral("Nome"), QStringLiteral("Firmware"),
            QStringLiteral("Software"), QStringLiteral("Scheda di rete") });
    const DeviceTable &devices = loop.State().Devices;
    for (int i = 0; i < devices.DeviceCount(); ++i) {
        const DeviceRecord &record = *devices.Record(i);
        if (filtered && record.AdapterName != adapter)
            continue;
        table.AddRow(
            { record.Mac, record.IpAddress, record.Name, record.Firmware, record.Software, record.AdapterName });
    }
    context.Io().Out(table.ToText(format));
    if (format == OutputFormat::Table && table.RowCount() == 0) {
        context.Io().Err(filtered && devices.DeviceCount() > 0
                ? QStringLiteral("Nessun dispositivo ha risposto sulla scheda di rete \"%1\".").arg(adapter)
                : QStringLiteral("Nessun dispositivo ha risposto."));
    }
    return ExitDone;
}

} // namespace

Command DiscoverCommand()
{
    Command command;
    command.Name = QStringLiteral("discover");
    command.Summary = QStringLiteral("elenca i dispositivi della famiglia che rispondono alla ricerca");
    command.Details = QStringLiteral(
        "Cerca su ogni scheda di rete, come Lumiscan, attende le risposte e scrive per ogni dispositivo\n"
        "MAC, IP, nome, firmware, software e scheda di rete. Il formato table \u00e8 per le persone (colonne "
        "allineate);\n"
        "csv (RFC 4180, riga di intestazione mac,ip,name,firmware,software,adapter) e json (un array di oggetti\n"
        "con le stesse chiavi) sono per i programmi.");
    command.Options = { CommonOptions::Wait(true), CommonOptions::Format(),
        QCommandLineOption(QStringLiteral("adapter"),
            QStringLiteral("solo i dispositivi che rispondono su questa scheda di rete (nome esatto, es. eth0)"),
            QStringLiteral("NOME")),
        CommonOptions::Family() };
    command.Run = Run;
    return command;
}
