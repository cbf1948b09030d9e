/*
 * Builds the TextTable for a list of devices. It has ten keys, but headers only for the first
 * seven: the note (column 6) is written in table and CSV only, and the three flag columns after it
 * are written in JSON only, as booleans. Each requested row takes its record and its mark bits
 * from DeviceTable. The same marks produce both the people's note and the program's flags, so the
 * two always agree.
 */
#include "DeviceList.h"

#include "DeviceTable.h"

#include <QCoreApplication>

namespace {

// The list's words for people: its keys and flags are for programs, and stay as they are.
struct ListText
{
    // Gives ListText a tr() in the "DeviceList" context without making it a QObject.
    Q_DECLARE_TR_FUNCTIONS(DeviceList)
};

// These exact texts are what SetBoolean columns turn into JSON true and false.
QString Flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

TextTable DeviceListTable(const DeviceTable &devices, const QList<int> &rows)
{
    TextTable table(
        { QStringLiteral("mac"), QStringLiteral("ip"), QStringLiteral("name"), QStringLiteral("firmware"),
            QStringLiteral("software"), QStringLiteral("adapter"), QStringLiteral("note"),
            QStringLiteral("ip_duplicate"), QStringLiteral("foreign_subnet"), QStringLiteral("several_adapters") },
        { ListText::tr("MAC"), ListText::tr("IP"), ListText::tr("Nome"), ListText::tr("Firmware"),
            ListText::tr("Software"), ListText::tr("Scheda di rete"), ListText::tr("Note") });
    // Index 6 matches the note's place in the keys. The flags follow at 7, 8 and 9 in mark order.
    constexpr int Note = 6;
    table.SetFormats(Note, { OutputFormat::Table, OutputFormat::Csv });
    for (int flag = Note + 1; flag <= Note + 3; ++flag) {
        table.SetFormats(flag, { OutputFormat::Json });
        table.SetBoolean(flag);
    }

    for (const int row : rows) {
        const DeviceRecord *record = devices.Record(row);
        // A row index with no record is skipped, so the table can hold fewer rows than were asked
        // for.
        if (!record)
            continue;
        const int marks = devices.Marks(row);
        const bool clash = marks & DeviceTable::MarkAddressClash;
        const bool foreign = marks & DeviceTable::MarkForeignSubnet;
        const bool several = marks & DeviceTable::MarkSeveralAdapters;
        // The note parts join in a fixed order, e.g. "IP duplicato, fuori rete".
        QStringList note;
        if (clash)
            note << ListText::tr("IP duplicato");
        if (foreign)
            note << ListText::tr("fuori rete");
        if (several)
            note << ListText::tr("pi\u00f9 schede di rete");
        table.AddRow({ record->Mac, record->IpAddress, record->Name, record->Firmware, record->Software,
            record->AdapterName, note.join(QStringLiteral(", ")), Flag(clash), Flag(foreign), Flag(several) });
    }
    return table;
}
