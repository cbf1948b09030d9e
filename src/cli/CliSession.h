#pragma once

#include "batch/DeviceLookup.h"
#include "protocol/DeviceSession.h"
#include "protocol/UdpLink.h"

#include <QSet>
#include <QStringList>
#include <functional>

class ChangeBatch;
class Console;

// The command line's side of a DeviceSession: the link and the session, what the session tells
// written on standard error, and the waits of a command for the batch engine, which the command
// sits out at its top level.
class CliSession
{
public:
    CliSession(qint16 applicationType, Console &console);
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    DeviceSession &Session() { return m_session; }
    const DeviceTable &Devices() const { return m_session.Devices(); }
    // The port could not be bound or a datagram could not leave: the command must stop (exit 3).
    bool LinkFailed() const { return m_linkFailed; }

    // A new search, over settleMs after every device of wanted has answered (on its adapter, when
    // one is named), or after timeoutMs. False on a link failure.
    bool Lookup(const QList<WantedDevice> &wanted, int timeoutMs, int settleMs = DeviceLookup::DefaultSettleMs);
    // A new search whose answers are gathered for the whole of waitMs. False on a link failure.
    bool Listen(int waitMs);
    // The adapters, by name, the last search went out of; empty when it was not scoped to any
    // (loopback only, where the system routes it).
    QStringList SearchedAdapters() const;

    // Runs the batch to its end, progress() after every turn of its timer; false when it says the
    // link failed or a device's adapter had gone.
    bool Run(ChangeBatch &batch, const std::function<void()> &progress = {});

    // Handles what arrives, every few milliseconds, and asks step() after each turn whether it is
    // done. True when step() said so; false after timeoutMs or a link failure.
    bool RunUntil(const std::function<bool()> &step, int timeoutMs);

    // A question the window would ask: the command line cannot ask it, and says it.
    void Notice(const QString &text);

private:
    Console &m_console;
    UdpLink m_link;
    DeviceSession m_session;
    bool m_linkFailed = false;
    bool m_batchRunning = false;
    QSet<QString> m_told; // a device's adapter gone is told once
};
