#include "FrameCutter.h"

#include "Protocol.h"

#include <QStringView>

namespace {
constexpr qsizetype MarkerLength = 3;
}

void FrameCutter::Append(const QString &text)
{
    if (text.isEmpty())
        return;
    if (Size() + text.size() > TotalBound) {
        ++m_dropped;
        return;
    }

    const qsizetype oldSize = m_buffer.size();
    m_buffer += text;

    // A marker may straddle the seam between two datagrams: look back two characters.
    const qsizetype from = std::max(m_lastEnd, oldSize - (MarkerLength - 1));
    const qsizetype end = QStringView(m_buffer).mid(from).lastIndexOf(Protocol::EndMarker);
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
    const qsizetype start = tail.lastIndexOf(Protocol::StartMarker);
    const qsizetype keepFrom = (start >= 0 && tail.size() - start <= IncompleteBound) ? start : tail.size();
    m_buffer.remove(m_lastEnd, keepFrom);
    if (m_buffer.size() == m_pos)
        Clear();
}

std::optional<QString> FrameCutter::TakeFrame()
{
    const QStringView rest = QStringView(m_buffer).mid(m_pos, m_lastEnd - m_pos);
    const qsizetype end = rest.indexOf(Protocol::EndMarker);
    if (end < 0) {
        // Nothing complete: what waits for its end starts at its first "[:]".
        const qsizetype start = QStringView(m_buffer).mid(m_pos).indexOf(Protocol::StartMarker);
        if (start > 0) {
            m_pos += start;
            m_lastEnd = m_pos;
        }
        Compact();
        return std::nullopt;
    }

    const QStringView piece = rest.left(end);
    // The last start marker begins the frame: no field may hold "[:]", so an earlier one belongs to
    // a frame whose end was lost, and must not take this whole frame down with it.
    const qsizetype start = piece.lastIndexOf(Protocol::StartMarker);
    QString frame = (start >= 0 ? piece.mid(start) : piece).toString();
    m_pos += end + MarkerLength;
    Compact();
    return frame;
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
        m_pos = 0;
    }
}

void FrameCutter::Clear()
{
    m_buffer.clear();
    m_pos = 0;
    m_lastEnd = 0;
}
