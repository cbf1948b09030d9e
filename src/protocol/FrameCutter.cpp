#include "FrameCutter.h"

#include "Protocol.h"

#include <QStringView>
#include <algorithm>

namespace {
constexpr qsizetype MarkerLength = 3;

// Both markers begin with "[", which is rare elsewhere. Qt's search for one character runs
// vectorised; its search for a three-character string hashes every position, and was the larger
// part of the receive path's time.
bool MarkerAt(QStringView text, qsizetype at, QStringView marker)
{
    return text.size() - at >= MarkerLength && text[at + 1] == marker[1] && text[at + 2] == marker[2];
}

qsizetype IndexOfMarker(QStringView text, QStringView marker)
{
    for (qsizetype at = text.indexOf(marker.front()); at >= 0; at = text.indexOf(marker.front(), at + 1)) {
        if (MarkerAt(text, at, marker))
            return at;
    }
    return -1;
}

// Forward, keeping the last: texts here hold few "[", and a frame's own start marker is near its
// beginning, where a backward scan would arrive last.
qsizetype LastIndexOfMarker(QStringView text, QStringView marker)
{
    qsizetype last = -1;
    for (qsizetype at = text.indexOf(marker.front()); at >= 0; at = text.indexOf(marker.front(), at + 1)) {
        if (MarkerAt(text, at, marker))
            last = at;
    }
    return last;
}
} // namespace

void FrameCutter::Append(const QString &text, int tag)
{
    if (text.isEmpty())
        return;
    const bool newRun = m_runs.empty() || m_runs.back().Tag != tag;
    if (Size() + text.size() > TotalBound || (newRun && qsizetype(m_runs.size()) >= TagRunBound)) {
        ++m_dropped;
        return;
    }

    const qsizetype oldSize = m_buffer.size();
    m_buffer += text;
    if (newRun)
        m_runs.push_back({ oldSize, tag });

    // A marker may straddle the seam between two datagrams: look back two characters.
    const qsizetype from = std::max(m_lastEnd, oldSize - (MarkerLength - 1));
    const qsizetype end = LastIndexOfMarker(QStringView(m_buffer).mid(from), Protocol::EndMarker);
    if (end >= 0)
        m_lastEnd = from + end + MarkerLength;

    BoundIncompleteTail();
}

void FrameCutter::BoundIncompleteTail()
{
    if (IncompleteSize() <= IncompleteBound)
        return;
    // Keep only the start of the last frame, if it alone fits: an honest frame is never this long.
    const QStringView tail = QStringView(m_buffer).mid(m_lastEnd);
    const qsizetype start = LastIndexOfMarker(tail, Protocol::StartMarker);
    const qsizetype keepFrom = (start >= 0 && tail.size() - start <= IncompleteBound) ? start : tail.size();
    m_buffer.remove(m_lastEnd, keepFrom);
    if (m_buffer.size() == m_pos) {
        Clear();
        return;
    }

    // Runs inside the removed text collapse onto its end; of those, the last one tags what is kept.
    const qsizetype removedEnd = m_lastEnd + keepFrom;
    for (TagRun &run : m_runs) {
        if (run.Start >= removedEnd)
            run.Start -= keepFrom;
        else if (run.Start > m_lastEnd)
            run.Start = m_lastEnd;
    }
    auto last = std::unique(
        m_runs.rbegin(), m_runs.rend(), [](const TagRun &a, const TagRun &b) { return a.Start == b.Start; });
    m_runs.erase(m_runs.begin(), last.base());
}

std::optional<QString> FrameCutter::TakeFrame(int *tag)
{
    const QStringView rest = QStringView(m_buffer).mid(m_pos, m_lastEnd - m_pos);
    const qsizetype end = IndexOfMarker(rest, Protocol::EndMarker);
    if (end < 0) {
        // Nothing complete: what waits for its end starts at its first "[:]".
        const qsizetype start = IndexOfMarker(QStringView(m_buffer).mid(m_pos), Protocol::StartMarker);
        if (start > 0) {
            m_pos += start;
            m_lastEnd = m_pos;
            DropRunsBefore(m_pos);
        }
        Compact();
        return std::nullopt;
    }

    const QStringView piece = rest.left(end);
    // The last start marker begins the frame: no field may hold "[:]", so an earlier one belongs to
    // a frame whose end was lost, and must not take this whole frame down with it.
    const qsizetype start = LastIndexOfMarker(piece, Protocol::StartMarker);
    QString frame = (start >= 0 ? piece.mid(start) : piece).toString();
    if (tag)
        *tag = TagAt(m_pos + std::max<qsizetype>(start, 0));
    m_pos += end + MarkerLength;
    DropRunsBefore(m_pos);
    Compact();
    return frame;
}

int FrameCutter::TagAt(qsizetype position) const
{
    // The last run that starts at or before position.
    const auto after = std::upper_bound(
        m_runs.cbegin(), m_runs.cend(), position, [](qsizetype pos, const TagRun &run) { return pos < run.Start; });
    return after == m_runs.cbegin() ? 0 : std::prev(after)->Tag;
}

void FrameCutter::DropRunsBefore(qsizetype position)
{
    // Only the run holding position is still needed at the front.
    while (m_runs.size() > 1 && m_runs[1].Start <= position)
        m_runs.pop_front();
}

void FrameCutter::Compact()
{
    if (m_pos == m_buffer.size()) {
        Clear();
        return;
    }
    // Drop the consumed head only once it outweighs the rest, so each character moves O(1) times.
    if (m_pos > 4096 && m_pos > m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_lastEnd -= m_pos;
        for (TagRun &run : m_runs)
            run.Start = std::max<qsizetype>(0, run.Start - m_pos);
        m_pos = 0;
    }
}

void FrameCutter::Clear()
{
    m_buffer.clear();
    m_runs.clear();
    m_pos = 0;
    m_lastEnd = 0;
}
