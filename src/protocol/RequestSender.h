#pragma once

#include <QString>

class DeviceLink;
class MessageBoxes;

// Sends request frames over the link, and tells the operator when the system refuses:
// a port held by another program or a send the network stack rejects.
class RequestSender
{
public:
    enum class Binding { BindIfClosed, AsIs };

    RequestSender(DeviceLink &link, MessageBoxes &messages);

    // Destination set again to the broadcast address, the port bound first when asked and still
    // closed, then one datagram. False, after one critical message, when any step failed.
    bool Send(const QString &datagram, Binding binding);
    // Binds when closed; false after one critical message.
    bool EnsureBound();

    DeviceLink &Link() { return m_link; }

private:
    DeviceLink &m_link;
    MessageBoxes &m_messages;
};

// The texts of the socket failures (none exists on the devices' side).
QString BindFailureMessage(quint16 port, const QString &reason);
QString SendFailureMessage(quint16 port, const QString &reason);
