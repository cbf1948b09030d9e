#pragma once

#include "validation/Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One change a plan asks for: a cell that is not empty.
struct PlanChange
{
    Setting setting = Setting::Name;
    // Exactly as typed in the cell: the sender trims, cuts and normalises as for the dialog.
    QString value;
};

struct PlanRow
{
    int Row = 0; // as a spreadsheet numbers it: the header is row 1
    QString Mac; // as typed, blanks around it dropped
    // The adapter the device must answer on, from the optional adapter column; empty for any.
    QString Adapter;
    // In sending order: the name and the alarm name before the IP address, since a device may be
    // hard to reach for a moment once its address changes.
    QList<PlanChange> Changes;
};

// What is wrong with a plan, row by row; row 0 for the file as a whole, an empty column for the
// row as a whole.
struct PlanError
{
    int Row = 0;
    QString Column;
    QString Message;

    // "riga 3, colonna name: ..." on one line.
    QString Text() const;
};

struct Plan
{
    QList<PlanRow> Rows;
    QList<PlanError> Errors;
};

// Reads and validates a whole plan: a CSV file whose header names the columns mac (required),
// name, ip, alarm_name and adapter, in any order and case. A list exported as CSV (by the window's
// "Esporta elenco…" or by discover) is a plan to start from: its firmware, software and note
// columns are read past, and its ip and name hold the devices' own values, which are sent as they
// stand, so a value left as it was is "unchanged" and nothing leaves for it. Every value is
// checked as the single-value dialog checks it, and longer than its box takes is refused too; the
// alarm name only exists for device family 2. Every error is reported, not just the first. Blank
// rows are skipped; an empty cell leaves that setting as it is.
Plan ReadPlan(const QByteArray &csv, qint16 applicationType);

// Checks one value of the name, the address or the alarm name as ReadPlan does: the dialog's own
// rule, and what its box would not take (control characters, see CheckControlCharacters; more
// characters than its input limit). The message, or empty when the value passes.
QString CheckTypedValue(Setting setting, const QString &value);
