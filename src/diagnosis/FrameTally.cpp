/*
 * Tallies, per adapter, what arrived during the wait. Add counts every datagram, counts text with
 * neither marker as no reply, and feeds the rest to that adapter's own FrameCutter. Count
 * classifies each whole frame by the family prefix after the start marker. It also keeps the
 * canonical MAC of each "I AM" answer in a per-family set, so repeated answers count one device.
 * For folds the raw tally into Answers and Devices for the family in force.
 */
#include "FrameTally.h"

#include "core/MacAddress.h"
#include "protocol/Protocol.h"

void FrameTally::Add(const QString &datagram, int adapterIndex)
{
    // operator[] creates the entry on the first datagram, so Adapters() lists the adapter even if
    // no frame ever completes.
    Adapter &adapter = m_adapters[adapterIndex];
    ++adapter.Tally.Datagrams;
    // Text that holds no marker at all can belong to no frame: some other program's datagram.
    if (!datagram.contains(Protocol::StartMarker) && !datagram.contains(Protocol::EndMarker)) {
        ++adapter.Tally.NotReplies;
        return;
    }
    adapter.Cutter.Append(datagram);
    // One datagram may complete several frames, so all of them are taken.
    while (const std::optional<QString> frame = adapter.Cutter.TakeFrame())
        Count(adapter, *frame);
}

void FrameTally::Count(Adapter &adapter, const QString &frame) const
{
    int family = 0;
    QString body;
    if (frame.startsWith(Protocol::StartMarker)) {
        body = frame.mid(Protocol::StartMarker.size());
        // Family 1 is tried before 2, and the first prefix that matches wins.
        for (const int candidate : { 1, 2 }) {
            if (body.startsWith(Protocol::FamilyPrefixFor(candidate))) {
                family = candidate;
                body = body.mid(Protocol::FamilyPrefixFor(candidate).size());
                break;
            }
        }
    }
    // Covers both a frame without the start marker and one with an unknown family prefix.
    if (family == 0) {
        ++adapter.Tally.NotReplies;
        return;
    }
    // With no family known, nothing counts as the other family.
    if (m_family != 0 && family != m_family)
        ++adapter.Tally.OtherFamily;
    // Frames of a known family that are not "I AM" answers add nothing beyond the other-family
    // count.
    if (!body.startsWith(Protocol::IAm))
        return;

    (family == 1 ? adapter.Tally.Family1Answers : adapter.Tally.Family2Answers) += 1;
    // Keeps the text before the first '%', then before the first ',': "a,b%c" gives "a".
    const QString mac = body.mid(Protocol::IAm.size()).section(QLatin1Char('%'), 0, 0).section(QLatin1Char(','), 0, 0);
    // Macs[0] is never filled; families index their own set.
    adapter.Macs[family].insert(MacAddress::Canonical(mac));
}

FrameTally::Counts FrameTally::For(int adapterIndex) const
{
    const auto found = m_adapters.constFind(adapterIndex);
    // An adapter nothing arrived on reads as all zeros.
    if (found == m_adapters.constEnd())
        return {};
    Counts counts = found->Tally;
    if (m_family == 0) {
        counts.Answers = counts.Family1Answers + counts.Family2Answers;
        // The two sets are summed, so a MAC that answered in both families counts once in each.
        counts.Devices = int(found->Macs[1].size() + found->Macs[2].size());
    } else {
        // 3 - family swaps 1 and 2.
        const int other = 3 - m_family;
        counts.Answers = m_family == 1 ? counts.Family1Answers : counts.Family2Answers;
        counts.Devices = int(found->Macs[m_family].size());
        counts.OtherFamilyDevices = int(found->Macs[other].size());
    }
    return counts;
}
