#pragma once

#include "CliSession.h"
#include "CommandContext.h"
#include "batch/ChangeBatch.h"

// The steps every one-device command shares. First the device is looked up, the search ending a
// moment (settings.SettleMs) after it has answered: true, with its table index, when its MAC
// answered on one adapter only, or on the one wanted.Adapter names. Otherwise the message has been
// printed and exitStatus holds the status to return: 1 not found, or found on more than one
// adapter with none named (nothing may be sent then), 3 network.
// A change that carries a password (Carries::Secret) is looked up with more care, since a host on
// another network can answer for any MAC and may answer first, or alone while the device is off:
// every answer of the whole wait is heard, and when the search went out of more than one adapter
// nothing is sent unless wanted.Adapter names the one.
enum class Carries { Values, Secret };
bool LookUpDevice(CommandContext &context, CliSession &loop, const WantedDevice &wanted, const Waits &settings,
    int &deviceIndex, int &exitStatus, Carries carries = Carries::Values);

// Then its one change is sent to the device looked up, the answer awaited with retries, and the
// outcome reported as the window does ("Variazione eseguita", "Variazione fallita"), after the
// device and its adapter. Returns the exit status.
int RunSingleChange(CommandContext &context, CliSession &loop, const ChangeJob &job, const Waits &settings);

// A device for people: its MAC and the adapter it answers on, "10.20.30.40.0.1 su eth0".
QString DeviceLabel(const QString &mac, const QString &adapter);

// What is said of a device heard on the adapter asked for only once the table was full.
QString UnlistedText(const QString &mac, const QString &adapter);

// What a one-device command says when the device stays silent.
QString NoAnswerText(const QString &mac, const QString &adapter);

// Both, for a change that needs nothing else from the device first: job.Mac is looked up on
// adapter (empty for any), and job is sent to the device found.
int LookUpAndChange(CommandContext &context, CliSession &loop, ChangeJob job, const QString &adapter,
    const Waits &settings, Carries carries = Carries::Values);
