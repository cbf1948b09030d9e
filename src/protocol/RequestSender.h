#pragma once

#include "DeviceLink.h"
#include "PendingChanges.h"

#include <QString>

class MessageBoxes;
struct DeviceRecord;

// Sends request frames over the link, and tells the operator when the system refuses: a port
// held by another program or a send the network stack rejects. It also remembers every change
// that left, so that only the answer to a change sent is taken as one.
class RequestSender
{
public:
    enum class Binding { BindIfClosed, AsIs };

    RequestSender(DeviceLink &link, MessageBoxes &messages);

    // Destination set again to the broadcast address, the port bound first when asked and still
    // closed, then one datagram out of every adapter. False, after one critical message, when it
    // left by none; when it left by some only, true after one critical message naming the others.
    bool Send(const QString &datagram, Binding binding);
    // A request meant for one device leaves only by the adapter the device answered on: its
    // settings, its credentials above all, never reach the operator's other networks. When that
    // adapter has gone, one critical message and nothing is sent.
    bool SendToDevice(const DeviceRecord &device, const QString &datagram, Binding binding);
    // A change for one device: sent as SendToDevice does, the port bound when closed, and
    // remembered as awaiting its answer once it has left.
    bool SendChange(ChangeKind kind, const DeviceRecord &device, const QString &datagram);
    // Binds when closed; false after one critical message.
    bool EnsureBound();

    DeviceLink &Link() { return m_link; }
    PendingChanges &Changes() { return m_changes; }
    const PendingChanges &Changes() const { return m_changes; }

private:
    DeviceLink &m_link;
    MessageBoxes &m_messages;
    PendingChanges m_changes;
};

// The texts of the socket failures (none exists on the devices' side).
QString BindFailureMessage(quint16 port, const QString &reason);
QString SendFailureMessage(quint16 port, const QString &reason);
QString SomeAdaptersFailedMessage(quint16 port, const QList<AdapterFailure> &failures);
QString AdapterGoneMessage(const QString &adapterName);
