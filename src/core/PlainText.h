#pragma once

#include <QString>

// Leading and trailing spaces removed; only the space counts, not tabs or other white space: what
// the devices and the dialogs have always called trimming.
QString TrimSpaces(const QString &text);

// Seconds as people write them in the language of the run: "2", "0,5" in Italian, "0.5" in English.
QString SecondsText(int ms);
