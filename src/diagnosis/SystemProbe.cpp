/*
 * Shared probe logic: Finish signals completion once, and Annotate copies one adapter's rp_filter
 * and profile into its report.
 */
#include "SystemProbe.h"

void SystemProbe::Finish()
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT Finished();
}

void SystemProbe::Annotate(AdapterReport &adapter) const
{
    adapter.RpFilter = m_rpFilter.value(adapter.Index, -1);
    adapter.NetworkProfile = m_profileByIndex.value(adapter.Index, m_profileByName.value(adapter.Name));
}
