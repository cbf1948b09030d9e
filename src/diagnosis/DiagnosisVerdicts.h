#pragma once

#include "DiagnosisReport.h"

// The closing lines of a report, in Italian: one per problem found, each saying what to do, and
// the notes that help; "Nessun problema trovato" when devices answered and nothing is wrong.
// A pure function of the report (its Verdicts aside).
QList<Verdict> DiagnosisVerdicts(const DiagnosisReport &report);

// An ignored line of config.ini as the verdicts and the text name it: "riga 7, [mail_1] Acount".
QString IgnoredKeyText(const IgnoredKey &ignored);
