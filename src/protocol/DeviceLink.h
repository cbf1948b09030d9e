#pragma once

#include "devices/AdapterSubnet.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// An adapter a datagram could not leave by, and the system's reason.
struct AdapterFailure
{
    QString Adapter;
    QString Reason;
};

// Why a request could not leave, and what the operator is told.
struct LinkFailure
{
    enum class Kind {
        PortUnavailable, // the tool's port could not be bound: no answer can ever be heard
        SendFailed, // the request left by no adapter
        SomeAdaptersFailed, // it left by some adapters only: the devices behind the others miss it
        AdapterGone, // the device's adapter has gone since the search: nothing was sent to it
    };

    Kind kind = Kind::SendFailed;
    QString Message;

    // Nothing more can be sent or heard: a command ends here.
    bool EndsTheConversation() const { return kind == Kind::PortUnavailable || kind == Kind::SendFailed; }
};

// The adapters a search went out of: only from there can its answers count. Unscoped when there
// was no adapter to choose (loopback only) and the datagram went as the system routes it.
struct SearchScope
{
    bool Scoped = false;
    QList<int> Adapters;

    bool Admits(int adapterIndex) const { return !Scoped || Adapters.contains(adapterIndex); }
};

// The one datagram channel to the devices: exactly the socket operations the tool needs.
// Text crosses it as Windows-1252, one byte per character.
class DeviceLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool IsClosed() const = 0;
    // Binds the configured local port; on failure the link stays closed and ErrorString() says why.
    virtual bool Bind() = 0;
    virtual void SetDestination(const QString &host) = 0;
    // One datagram to the destination and the remote port out of every adapter a search uses,
    // listed afresh now; where there is none, one datagram as the system routes it. True when it
    // left by at least one adapter, and Failures() names those it could not leave by; false when
    // it left by none, and ErrorString() says why.
    virtual bool Send(const QString &text) = 0;
    // One datagram out of this adapter only, while it is still the adapter of that name (see
    // AdapterAvailable); 0, or the loopback adapter, as the system routes it.
    virtual bool SendVia(const QString &text, int adapterIndex, const QString &adapterName) = 0;
    // Whether this adapter can still carry a datagram, and is still the one of that name: an
    // adapter removed since the search leaves its index free for another one, which may lead to
    // another network altogether (0 always can).
    virtual bool AdapterAvailable(int adapterIndex, const QString &adapterName) const = 0;
    // The adapter's name for people; empty when unknown.
    virtual QString AdapterName(int adapterIndex) const = 0;
    // The adapter's IPv4 subnets; none for loopback, an adapter without an address, or one unknown.
    virtual QList<AdapterSubnet> AdapterSubnets(int adapterIndex) const = 0;
    virtual QList<AdapterFailure> Failures() const = 0;
    // The adapters the last Send left by (the search is the one request that Send carries).
    virtual SearchScope LastSendScope() const = 0;
    virtual void Close() = 0;

    virtual quint16 LocalPort() const = 0;
    virtual QString ErrorString() const = 0;

Q_SIGNALS:
    // adapterIndex: the adapter it arrived on, 0 when the system does not say. Once a search has
    // gone out of the computer's adapters, a datagram sent from one of the computer's own
    // addresses is not passed on: a program on this computer is not a device, whichever adapter
    // the system tags its datagram with.
    void DatagramReceived(const QString &text, int adapterIndex);
};

Q_DECLARE_METATYPE(LinkFailure)
