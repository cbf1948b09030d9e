#pragma once

#include <QString>
#include <deque>
#include <optional>

// The receive buffer: datagram text goes in as it arrives, whole frames come out at the tick.
// Frames may be packed several to a datagram or split over datagrams; text outside frames is dropped.
//
// Every operation is linear in the text it is given: nothing re-scans or re-copies the whole
// buffer per frame, so a flood costs time in proportion to its size, not its square.
//
// Each datagram may carry a tag (the adapter it arrived on); a frame comes out with the tag of the
// datagram that held its start marker.
class FrameCutter
{
public:
    // The most text kept that does not yet end in "[#]": junk cannot grow memory past it.
    static constexpr qsizetype IncompleteBound = 64 * 1024;
    // The most text kept at all. Only reached when frames arrive far faster than they are handled
    // (the tick waiting in a message box under a flood); datagrams beyond it are dropped whole.
    static constexpr qsizetype TotalBound = 16 * 1024 * 1024;
    // The most changes of tag kept at once: datagrams alternating between adapters faster than
    // frames are handled are dropped beyond it, as beyond TotalBound.
    static constexpr qsizetype TagRunBound = 64 * 1024;

    void Append(const QString &text, int tag = 0);

    // The next complete frame: the text from its start marker (the last "[:]" before its "[#]")
    // up to, not including, its "[#]". A piece with no "[:]" before its "[#]" comes out whole.
    // nullopt when no "[#]" is left; the text waiting for its end stays, stripped of anything
    // before its first "[:]". tag, when given, receives the frame's tag.
    std::optional<QString> TakeFrame(int *tag = nullptr);

    void Clear();

    // Text held and not yet cut into frames.
    qsizetype Size() const { return m_buffer.size() - m_pos; }
    // Of that, the text after the last "[#]": what a frame still waits for.
    qsizetype IncompleteSize() const { return m_buffer.size() - m_lastEnd; }
    QString Pending() const { return m_buffer.mid(m_pos); }
    // Datagrams refused because TotalBound was reached.
    qsizetype DroppedDatagrams() const { return m_dropped; }

private:
    // From Start on (a position in m_buffer), the text came with Tag.
    struct TagRun
    {
        qsizetype Start;
        int Tag;
    };

    void BoundIncompleteTail();
    void Compact();
    int TagAt(qsizetype position) const;
    void DropRunsBefore(qsizetype position);

    QString m_buffer;
    std::deque<TagRun> m_runs;
    qsizetype m_pos = 0; // start of the text not yet cut
    qsizetype m_lastEnd = 0; // just after the last "[#]" in the buffer; m_pos when there is none
    qsizetype m_dropped = 0;
};
