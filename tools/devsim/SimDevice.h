#pragma once

#include "core/MailSettings.h"
#include "validation/Settings.h"

#include <QString>
#include <QStringList>

struct SimOptions;

// The state of one simulated device, changed by the commands it accepts.
struct SimDevice
{
    int Number = 0; // from 1
    QString Mac;
    QString IpAddress;
    QString Firmware;
    QString Software;
    QString Name;
    QString AlarmName;
    QString User;
    QString Password;
    MailSettings Mail;
    bool Silent = false; // answers nothing
    bool RefusesChanges = false; // answers every change command with its refusal
    bool IgnoresChanges = false; // neither makes nor answers a change

    // What it answers to the read request of a setting read first: its alarm name, its mail settings.
    QString Read(Setting setting) const;
    // A change request's fields after the MAC; true when the device accepts it, and then it has the
    // new value. A name or an address is taken only with the present one, and never empty; the
    // credentials only with the present ones.
    bool Change(Setting setting, const QStringList &fields);

    // Device number (from 1 to SimOptions::MaxNumber) with distinct MAC, address, versions and names.
    static SimDevice Make(int number, const SimOptions &options);

    // The MAC of device number: six decimal numbers, never all 0 nor all 255. otherFamily gives a
    // disjoint set, for the foreign devices announced alongside.
    static QString MacFor(int number, bool otherFamily = false);
};
