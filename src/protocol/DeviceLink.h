#pragma once

#include <QObject>
#include <QString>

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
    // One datagram to the destination and the remote port.
    virtual bool Send(const QString &text) = 0;
    virtual void Close() = 0;

    virtual quint16 LocalPort() const = 0;
    virtual QString ErrorString() const = 0;

Q_SIGNALS:
    void DatagramReceived(const QString &text);
};
