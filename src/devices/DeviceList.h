#pragma once

#include "core/TextTable.h"

#include <QList>

class DeviceTable;

// The list of devices as both programs hand it out: lumiscan-cli discover prints it, the window
// exports it. For each device its MAC, IP address, name, firmware, software and adapter; then what
// needs doing, as a note for people ("IP duplicato", "fuori rete", "più schede di rete") in the
// table and in CSV, and as the booleans ip_duplicate, foreign_subnet and several_adapters in JSON.
// rows: the table indexes of the devices, in the order they are to be written.
TextTable DeviceListTable(const DeviceTable &devices, const QList<int> &rows);
