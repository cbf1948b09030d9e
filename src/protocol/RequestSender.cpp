#include "RequestSender.h"

#include "DeviceLink.h"
#include "Protocol.h"
#include "devices/DeviceRecord.h"

#include <QCoreApplication>

RequestSender::RequestSender(DeviceLink &link, QObject *parent) : QObject(parent), m_link(link) { }

void RequestSender::Fail(LinkFailure::Kind kind, const QString &message)
{
    Q_EMIT LinkFailed(LinkFailure { kind, message });
}

bool RequestSender::EnsureBound()
{
    if (!m_link.IsClosed())
        return true;
    if (m_link.Bind())
        return true;
    Fail(LinkFailure::Kind::PortUnavailable, BindFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
    return false;
}

bool RequestSender::Send(const QString &datagram, Binding binding)
{
    m_link.SetDestination(QLatin1String(Protocol::BroadcastAddress));
    if (binding == Binding::BindIfClosed && !EnsureBound())
        return false;
    if (!m_link.Send(datagram)) {
        Fail(LinkFailure::Kind::SendFailed, SendFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
        return false;
    }
    // The adapters that did carry it may still be answered: the operator hears of the others once.
    if (const QList<AdapterFailure> failures = m_link.Failures(); !failures.isEmpty())
        Fail(LinkFailure::Kind::SomeAdaptersFailed, SomeAdaptersFailedMessage(m_link.LocalPort(), failures));
    return true;
}

bool RequestSender::SendToDevice(const DeviceRecord &device, const QString &datagram, Binding binding)
{
    m_link.SetDestination(QLatin1String(Protocol::BroadcastAddress));
    if (!m_link.AdapterAvailable(device.AdapterIndex, device.AdapterName)) {
        Fail(LinkFailure::Kind::AdapterGone, AdapterGoneMessage(device.AdapterName));
        return false;
    }
    if (binding == Binding::BindIfClosed && !EnsureBound())
        return false;
    if (m_link.SendVia(datagram, device.AdapterIndex, device.AdapterName))
        return true;
    Fail(LinkFailure::Kind::SendFailed, SendFailureMessage(m_link.LocalPort(), m_link.ErrorString()));
    return false;
}

std::optional<quint64> RequestSender::SendChange(
    Setting setting, const DeviceRecord &device, const QString &datagram, ChangeOrigin origin)
{
    if (!SendToDevice(device, datagram, Binding::BindIfClosed))
        return std::nullopt;
    return m_changes.Sent(setting, device.Key(), origin);
}

QString BindFailureMessage(quint16 port, const QString &reason)
{
    return QCoreApplication::translate("RequestSender", "Impossibile usare la porta UDP %1: %2").arg(port).arg(reason);
}

QString SendFailureMessage(quint16 port, const QString &reason)
{
    return QCoreApplication::translate("RequestSender", "Impossibile inviare dalla porta UDP %1: %2")
        .arg(port)
        .arg(reason);
}

QString SomeAdaptersFailedMessage(quint16 port, const QList<AdapterFailure> &failures)
{
    QString text = QCoreApplication::translate(
        "RequestSender", "Impossibile inviare dalla porta UDP %1 su queste schede di rete:")
                       .arg(port);
    for (const AdapterFailure &failure : failures)
        text += QStringLiteral("\n") + failure.Adapter + QStringLiteral(": ") + failure.Reason;
    return text;
}

QString AdapterGoneMessage(const QString &adapterName)
{
    return QCoreApplication::translate("RequestSender",
        "La scheda di rete \"%1\" su cui il dispositivo ha risposto non \u00e8 pi\u00f9 disponibile: "
        "non \u00e8 stato inviato nulla. Eseguire una nuova ricerca.")
        .arg(adapterName);
}
