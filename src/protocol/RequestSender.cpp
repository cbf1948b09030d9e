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
    if (!m_link.Send(datagram)) {
        m_messages.Critical(SendFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
        return false;
    }
    // The adapters that did carry it may still be answered: the operator hears of the others once.
    if (const QList<AdapterFailure> failures = m_link.Failures(); !failures.isEmpty())
        m_messages.Critical(SomeAdaptersFailedMessage(m_link.LocalPort(), failures));
    return true;
}

bool RequestSender::SendToDevice(const DeviceRecord &device, const QString &datagram, Binding binding)
{
    m_link.SetDestination(QLatin1String(Protocol::BroadcastAddress));
    if (!m_link.AdapterAvailable(device.AdapterIndex, device.AdapterName)) {
        m_messages.Critical(AdapterGoneMessage(device.AdapterName));
        return false;
    }
    if (binding == Binding::BindIfClosed && !EnsureBound())
        return false;
    if (m_link.SendVia(datagram, device.AdapterIndex, device.AdapterName))
        return true;
    m_messages.Critical(SendFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
    return false;
}

bool RequestSender::SendChange(ChangeKind kind, const DeviceRecord &device, const QString &datagram)
{
    if (!SendToDevice(device, datagram, Binding::BindIfClosed))
        return false;
    m_changes.Sent(kind, device.Key());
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

QString SomeAdaptersFailedMessage(quint16 port, const QList<AdapterFailure> &failures)
{
    QString text = QStringLiteral("Impossibile inviare dalla porta UDP %1 su queste schede di rete:").arg(port);
    for (const AdapterFailure &failure : failures)
        text += QStringLiteral("\n") + failure.Adapter + QStringLiteral(": ") + failure.Reason;
    return text;
}

QString AdapterGoneMessage(const QString &adapterName)
{
    return QStringLiteral("La scheda di rete \"%1\" su cui il dispositivo ha risposto non \u00e8 pi\u00f9 disponibile: "
                          "non \u00e8 stato inviato nulla. Eseguire una nuova ricerca.")
        .arg(adapterName);
}
