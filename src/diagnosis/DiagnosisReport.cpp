/*
 * Sums the per-adapter counts into report-wide totals and tells whether any verdict is a Problem;
 * only TotalAnswers adds the answers tied to no adapter.
 */
#include "DiagnosisReport.h"

int DiagnosisReport::TotalAnswers() const
{
    int total = UnattributedAnswers;
    for (const AdapterReport &adapter : Adapters)
        total += adapter.Answers;
    return total;
}

// A MAC that answered on two adapters counts once for each, since each adapter's Devices is summed
// as is.
int DiagnosisReport::TotalDevices() const
{
    int total = 0;
    for (const AdapterReport &adapter : Adapters)
        total += adapter.Devices;
    return total;
}

int DiagnosisReport::TotalOtherFamily() const
{
    int total = 0;
    for (const AdapterReport &adapter : Adapters)
        total += adapter.OtherFamily;
    return total;
}

bool DiagnosisReport::HasProblems() const
{
    for (const Verdict &verdict : Verdicts) {
        if (verdict.Severity == Verdict::Level::Problem)
            return true;
    }
    return false;
}
