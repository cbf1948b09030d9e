#pragma once

#include "ConsoleMessageBoxes.h"
#include "core/AppState.h"
#include "protocol/DeviceSession.h"
#include "protocol/UdpLink.h"

#include <QHash>
#include <QStringList>
#include <functional>

class Console;

// A device the operator named by its MAC as typed, and, when more than one network might answer
// for it, by the adapter it must answer on (its name, as discover lists it); empty for any.
struct WantedDevice
{
    QString Mac;
    QString Adapter;
};

// What the search found for a WantedDevice.
struct DeviceMatch
{
    // The device's table index, when it answered on the adapter asked for or, with none asked for,
    // on one adapter only; -1 otherwise.
    int Index = -1;
    // Every adapter its MAC answered on, in the order of their first answers.
    QStringList Adapters;

    // Heard on more than one adapter and none was asked for: a host on another network can answer
    // with any MAC, so nothing may be sent until the operator says which one is meant.
    bool Ambiguous = false;
    // Heard on the adapter asked for, but only once the table was full: it could not be listed.
    bool Unlisted = false;

    bool Found() const { return Index >= 0; }
};

// The command line's side of a DeviceSession: the state, the link and the session, driven by a
// short timer instead of the window's one-second tick, so that a command is limited by the
// devices' answers and not by waiting for the next tick.
class SessionLoop
{
public:
    static constexpr int TickMs = 10;
    // Listening on once every device looked up has answered, so that the same MAC answering on a
    // second adapter is heard too.
    static constexpr int DefaultSettleMs = 300;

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
    // A new search that ends settleMs after every device of wanted has answered (on its adapter,
    // when one is named), or after timeoutMs. False on a link failure.
    bool Lookup(const QList<WantedDevice> &wanted, int timeoutMs, int settleMs = DefaultSettleMs);
    // A new search whose answers are gathered for the whole of waitMs. False on a link failure.
    bool Listen(int waitMs);
    // The adapters, by name, the last search went out of; empty when it was not scoped to any
    // (loopback only, where the system routes it).
    QStringList SearchedAdapters() const;
    // The listed device whose MAC names the same six numbers as wanted's (CanonicalMac).
    DeviceMatch Match(const WantedDevice &wanted) const;
    // The listed device whose MAC names the same six numbers as mac, on this adapter; -1 for none.
    int IndexOf(const QString &mac, int adapterIndex) const;

private:
    AppState m_state;
    ConsoleMessageBoxes m_messages;
    UdpLink m_link;
    DeviceSession m_session;
};
