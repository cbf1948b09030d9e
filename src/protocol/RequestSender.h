#pragma once

#include "DeviceLink.h"
#include "PendingChanges.h"

#include <QObject>
#include <QString>
#include <optional>

struct DeviceRecord;

// Sends request frames over the link, and says so when the system refuses: a port held by another
// program, a send the network stack rejects, a device's adapter gone. It also remembers every
// change that left, so that only the answer to a change sent is taken as one.
class RequestSender : public QObject
{
    Q_OBJECT

public:
    enum class Binding { BindIfClosed, AsIs };

    explicit RequestSender(DeviceLink &link, QObject *parent = nullptr);

    // Destination set again to the broadcast address, the port bound first when asked and still
    // closed, then one datagram out of every adapter. False, after LinkFailed, when it left by
    // none; when it left by some only, true after LinkFailed naming the others.
    bool Send(const QString &datagram, Binding binding);
    // A request meant for one device leaves only by the adapter the device answered on: its
    // settings, its credentials above all, never reach the operator's other networks. When that
    // adapter has gone, or another now has its number, LinkFailed and nothing is sent.
    bool SendToDevice(const DeviceRecord &device, const QString &datagram, Binding binding);
    // A change for one device: sent as SendToDevice does, the port bound when closed, and
    // remembered as awaiting its answer once it has left. Its ticket; nullopt when it did not leave.
    std::optional<quint64> SendChange(
        Setting setting, const DeviceRecord &device, const QString &datagram, ChangeOrigin origin);
    // Binds when closed; false after LinkFailed.
    bool EnsureBound();

    DeviceLink &Link() { return m_link; }
    PendingChanges &Changes() { return m_changes; }
    const PendingChanges &Changes() const { return m_changes; }

Q_SIGNALS:
    void LinkFailed(const LinkFailure &failure);

private:
    void Fail(LinkFailure::Kind kind, const QString &message);

    DeviceLink &m_link;
    PendingChanges m_changes;
};

// The texts of the socket failures (none exists on the devices' side).
QString BindFailureMessage(quint16 port, const QString &reason);
QString SendFailureMessage(quint16 port, const QString &reason);
QString SomeAdaptersFailedMessage(quint16 port, const QList<AdapterFailure> &failures);
QString AdapterGoneMessage(const QString &adapterName);
