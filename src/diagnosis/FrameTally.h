#pragma once

#include "protocol/FrameCutter.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// What arrived on each adapter while the diagnosis listened, frame by frame: the answers of the
// family in force, the other family's frames, and what is no device's reply at all. Each adapter's
// datagrams are cut into frames on their own, so that a frame split over two datagrams is whole
// and one adapter's text never completes another's frame.
class FrameTally
{
public:
    struct Counts
    {
        int Datagrams = 0;
        int Answers = 0;
        int Devices = 0;
        int Family1Answers = 0;
        int Family2Answers = 0;
        int OtherFamily = 0;
        int OtherFamilyDevices = 0;
        int NotReplies = 0;
    };

    // family: 1 or 2; 0 when none is known, and the answers of both count.
    explicit FrameTally(int family) : m_family(family) { }

    void Add(const QString &datagram, int adapterIndex);

    Counts For(int adapterIndex) const;
    // The adapters anything arrived on, 0 among them when the system did not say.
    QList<int> Adapters() const { return m_adapters.keys(); }

private:
    struct Adapter
    {
        FrameCutter Cutter;
        Counts Tally;
        QSet<QString> Macs[3]; // "I AM%" of family 1 and 2, by their six numbers
    };

    void Count(Adapter &adapter, const QString &frame) const;

    int m_family;
    QHash<int, Adapter> m_adapters;
};
