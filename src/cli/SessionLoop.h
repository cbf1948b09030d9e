#pragma once

#include "ConsoleMessageBoxes.h"
#include "core/AppState.h"
#include "protocol/DeviceSession.h"
#include "protocol/UdpLink.h"

#include <QHash>
#include <QStringList>
#include <functional>

class Console;

// The command line's side of a DeviceSession: the state, the link and the session, driven by a
// short timer instead of the window's one-second tick, so that a command is limited by the
// devices' answers and not by waiting for the next tick.
class SessionLoop
{
public:
    static constexpr int TickMs = 10;

    SessionLoop(qint16 applicationType, Console &console);
    SessionLoop(const SessionLoop &) = delete;
    SessionLoop &operator=(const SessionLoop &) = delete;

    AppState &State() { return m_state; }
    DeviceSession &Session() { return m_session; }
    ConsoleMessageBoxes &Messages() { return m_messages; }
    // The port could not be bound or a datagram could not leave: the command must stop (exit 3).
    bool LinkFailed() const { return m_messages.LinkFailed(); }

    // Handles what arrives, tick by tick, and asks step() after each tick whether it is done.
    // True when step() said so; false after timeoutMs (never, when negative) or a link failure.
    bool RunUntil(const std::function<bool()> &step, int timeoutMs);

    // A new search; false when the port could not be bound or the request could not leave.
    bool Search();
    // A new search that ends as soon as every MAC of macs is listed, or after timeoutMs.
    // False on a link failure.
    bool Lookup(const QStringList &macs, int timeoutMs);
    // The first listed device whose MAC names the same six numbers as mac (CanonicalMac), or
    // nullptr / -1.
    const DeviceRecord *Find(const QString &mac) const;
    int IndexOf(const QString &mac) const;

private:
    AppState m_state;
    ConsoleMessageBoxes m_messages;
    UdpLink m_link;
    DeviceSession m_session;
    // Canonical MAC to table index, for the records listed so far: a plan of 255 rows looks every
    // device up many times, and the table only grows between two searches.
    mutable QHash<QString, int> m_index;
    mutable int m_indexed = 0;
};
