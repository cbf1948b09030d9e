#pragma once

#include "ChangeBatch.h"

class CommandContext;
class SessionLoop;

// The steps every one-device command shares. First the device is looked up, the search ending as
// soon as it has answered: true when it did; otherwise the message has been printed and
// exitStatus holds the status to return (1 not found, 3 network).
bool LookUpDevice(CommandContext &context, SessionLoop &loop, const QString &mac, int waitMs, int &exitStatus);

// Then its one change is sent to the device looked up, the answer awaited with retries, and the
// outcome reported as the window does ("Variazione eseguita", "Variazione fallita"). Returns the
// exit status.
int RunSingleChange(
    CommandContext &context, SessionLoop &loop, const ChangeJob &job, const ChangeBatch::Settings &settings);

// What a one-device command says when the device stays silent.
QString NoAnswerText(const QString &mac);

// Both, for a change that needs nothing else from the device first.
int LookUpAndChange(
    CommandContext &context, SessionLoop &loop, const ChangeJob &job, const ChangeBatch::Settings &settings);
