#include "RequestSender.h"

#include "DeviceLink.h"
#include "Protocol.h"
#include "core/MessageBoxes.h"
#include "devices/DeviceRecord.h"

RequestSender::RequestSender(DeviceLink &link, MessageBoxes &messages) : m_link(link), m_messages(messages) { }

bool RequestSender::EnsureBound()
{
    if (!m_link.IsClosed())
        return true;
    if (m_link.Bind())
        return true;
    m_messages.Critical(BindFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
    return false;
}

bool RequestSender::Send(const QString &datagram, Binding binding)
{
    m_link.SetDestination(QLatin1String(Protocol::BroadcastAddress));
    if (binding == Binding::BindIfClosed && !EnsureBound())
        return false;
    if (m_link.Send(datagram))
        return true;
    m_messages.Critical(SendFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
    return false;
}

bool RequestSender::SendToDevice(const DeviceRecord &device, const QString &datagram, Binding binding)
{
    Q_UNUSED(device);
    return Send(datagram, binding);
}

bool RequestSender::SendChange(ChangeKind kind, const DeviceRecord &device, const QString &datagram)
{
    if (!SendToDevice(device, datagram, Binding::BindIfClosed))
        return false;
    m_changes.Sent(kind, device.Mac);
    return true;
}

QString BindFailureMessage(quint16 port, const QString &reason)
{
    return QStringLiteral("Impossibile usare la porta UDP %1: %2").arg(port).arg(reason);
}

QString SendFailureMessage(quint16 port, const QString &reason)
{
    return QStringLiteral("Impossibile inviare dalla porta UDP %1: %2").arg(port).arg(reason);
}
