#pragma once

#include "PendingChanges.h"

#include <QString>

class DeviceLink;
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
    // closed, then one datagram. False, after one critical message, when any step failed.
    bool Send(const QString &datagram, Binding binding);
    // A request meant for one device.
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
