#pragma once

#include "ChangeBatch.h"

class CommandContext;
class SessionLoop;

// The steps every one-device command shares: look the device up (stopping as soon as it has
// answered), send its one change, wait for the answer with retries, and report as the window
// does ("Variazione eseguita", "Variazione fallita"). Returns the exit status.
int RunSingleChange(
    CommandContext &context, SessionLoop &loop, const ChangeJob &job, const ChangeBatch::Settings &settings);

// The lookup alone: true when the device answered; otherwise the message has been printed and
// exitStatus holds the status to return (1 not found, 3 network).
bool LookUpDevice(CommandContext &context, SessionLoop &loop, const QString &mac, int waitMs, int &exitStatus);
