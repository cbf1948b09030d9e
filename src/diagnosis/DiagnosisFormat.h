#pragma once

#include "DiagnosisReport.h"

// A report written out: for people (Italian, aligned, what the window shows and "Salva…" writes)
// and for scripts and support (JSON, always valid; its keys are in the manual page). Pure.
QString DiagnosisText(const DiagnosisReport &report);
QString DiagnosisJson(const DiagnosisReport &report);

// The adapter's address as people write it with its prefix: "10.77.0.1/16".
QString AddressText(const AdapterSubnet &address);
