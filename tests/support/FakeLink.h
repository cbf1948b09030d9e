#pragma once

#include "protocol/DeviceLink.h"

#include <QStringList>

// A link that records what would have gone out, for tests that need no real socket.
class FakeLink : public DeviceLink
{
public:
    bool IsClosed() const override { return !bound; }
    bool Bind() override
    {
        ++bindCalls;
        if (failBind)
            return false;
        bound = true;
        return true;
    }
    void SetDestination(const QString &host) override { destination = host; }
    bool Send(const QString &text) override
    {
        if (failSend || !bound)
            return false;
        sent << text;
        return true;
    }
    void Close() override
    {
        ++closeCalls;
        bound = false;
    }
    quint16 LocalPort() const override { return 65530; }
    QString ErrorString() const override { return QStringLiteral("errore simulato"); }

    // What a device would have sent.
    void Deliver(const QString &text) { Q_EMIT DatagramReceived(text); }

    QStringList sent;
    QString destination;
    bool bound = false;
    bool failBind = false;
    bool failSend = false;
    int bindCalls = 0;
    int closeCalls = 0;
};
