#pragma once

#include "protocol/DeviceLink.h"

#include <QHash>
#include <QPair>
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
    bool SendVia(const QString &text, int adapterIndex, const QString &adapterName) override
    {
        if (failSend || !bound || !AdapterAvailable(adapterIndex, adapterName))
            return false;
        sent << text;
        sentVia << qMakePair(adapterIndex, text);
        return true;
    }
    bool AdapterAvailable(int adapterIndex, const QString &adapterName) const override
    {
        return adapterIndex <= 0
            || (!goneAdapters.contains(adapterIndex) && adapterNames.value(adapterIndex) == adapterName);
    }
    QString AdapterName(int adapterIndex) const override { return adapterNames.value(adapterIndex); }
    QList<AdapterSubnet> AdapterSubnets(int adapterIndex) const override { return adapterSubnets.value(adapterIndex); }
    QList<AdapterFailure> Failures() const override { return failures; }
    SearchScope LastSendScope() const override { return scope; }
    void Close() override
    {
        ++closeCalls;
        bound = false;
    }
    quint16 LocalPort() const override { return 65530; }
    QString ErrorString() const override { return QStringLiteral("errore simulato"); }

    // What a device would have sent, arriving on this adapter.
    void Deliver(const QString &text, int adapterIndex = 0) { Q_EMIT DatagramReceived(text, adapterIndex); }

    QStringList sent;
    QList<QPair<int, QString>> sentVia; // requests meant for one device, with their adapter
    QString destination;
    bool bound = false;
    bool failBind = false;
    bool failSend = false;
    QList<AdapterFailure> failures; // a Send that left by some adapters only
    SearchScope scope; // the adapters the search went out of; unscoped, as on loopback only
    QHash<int, QString> adapterNames;
    QHash<int, QList<AdapterSubnet>> adapterSubnets;
    QList<int> goneAdapters;
    int bindCalls = 0;
    int closeCalls = 0;
};
