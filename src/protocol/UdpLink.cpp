#include "UdpLink.h"

#include "NetworkAdapters.h"
#include "core/Windows1252.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

UdpLink::UdpLink(const QString &remoteHost, quint16 remotePort, quint16 localPort, QObject *parent) : DeviceLink(parent)
{
    Configure(remoteHost, remotePort, localPort);
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpLink::ReadPending);
}

void UdpLink::Configure(const QString &remoteHost, quint16 remotePort, quint16 localPort)
{
    m_remoteHost = QHostAddress(remoteHost);
    m_remotePort = remotePort;
    m_localPort = localPort;
}

bool UdpLink::IsClosed() const
{
    return m_socket.state() != QAbstractSocket::BoundState;
}

bool UdpLink::Bind()
{
    // Not shared: a second copy of the tool must learn that the port is taken, not steal half the replies.
    if (m_socket.bind(QHostAddress::AnyIPv4, m_localPort, QAbstractSocket::DontShareAddress)) {
        m_error.clear();
        return true;
    }
    m_error = m_socket.errorString();
    m_socket.abort();
    return false;
}

void UdpLink::SetDestination(const QString &host)
{
    m_remoteHost = QHostAddress(host);
}

bool UdpLink::ReadyToSend()
{
    m_failures.clear();
    if (!IsClosed())
        return true;
    // Sending from an unbound socket would bind a random port, where no reply would ever be heard.
    m_error = tr("socket non collegato");
    return false;
}

bool UdpLink::Send(const QString &text)
{
    if (!ReadyToSend())
        return false;
    const QByteArray bytes = Windows1252::Encode(text);

    // A datagram to 255.255.255.255 leaves by one adapter only, the one the system's route picks:
    // devices behind the others would never hear it. It goes out of each adapter in turn instead,
    // still to the limited broadcast address, which a device on a foreign subnet hears too.
    const QList<NetworkAdapter> adapters = SearchAdapters();
    ListLocalAddresses();
    m_adapterNames.clear();
    m_adapterSubnets.clear();
    m_scope = SearchScope { !adapters.isEmpty(), {} };
    if (adapters.isEmpty())
        return Write(bytes, NetworkAdapter {});
    QStringList reasons;
    for (const NetworkAdapter &adapter : adapters) {
        m_adapterNames.insert(adapter.Index, adapter.Name);
        m_adapterSubnets.insert(adapter.Index, adapter.Subnets);
        if (Write(bytes, adapter)) {
            m_scope.Adapters.append(adapter.Index);
        } else {
            m_failures.append({ adapter.Name, m_error });
            reasons << adapter.Name + QStringLiteral(": ") + m_error;
        }
    }
    if (m_failures.size() < adapters.size()) {
        m_error.clear();
        return true;
    }
    m_error = adapters.size() == 1 ? m_failures.first().Reason : reasons.join(QStringLiteral("; "));
    m_failures.clear();
    return false;
}

bool UdpLink::SendVia(const QString &text, int adapterIndex, const QString &adapterName)
{
    if (!ReadyToSend())
        return false;
    const NetworkAdapter adapter = AvailableAdapter(adapterIndex);
    if (adapterIndex > 0 && (adapter.Index == 0 || adapter.Name != adapterName)) {
        m_error = tr("scheda di rete non disponibile");
        return false;
    }
    // The answer counts only if it does not come from this computer: its addresses may have
    // changed since the search.
    ListLocalAddresses();
    // Loopback carries no broadcast of its own: what came in there is answered as the system routes it.
    return Write(Windows1252::Encode(text), adapter.IsLoopback ? NetworkAdapter {} : adapter);
}

bool UdpLink::Write(const QByteArray &bytes, const NetworkAdapter &adapter)
{
    QNetworkDatagram datagram(bytes, m_remoteHost, m_remotePort);
    // Passed to the system with the datagram (IP_PKTINFO): the route to the broadcast address is
    // bypassed, and the datagram leaves by that adapter, from its own address. From one without an
    // address Linux sends it from another adapter's: only a raw socket could send from 0.0.0.0.
    if (adapter.Index > 0) {
        datagram.setInterfaceIndex(static_cast<uint>(adapter.Index));
        if (!adapter.Address.isNull())
            datagram.setSender(adapter.Address);
    }
    if (m_socket.writeDatagram(datagram) != bytes.size()) {
        m_error = m_socket.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

bool UdpLink::AdapterAvailable(int adapterIndex, const QString &adapterName) const
{
    if (adapterIndex <= 0)
        return true;
    const NetworkAdapter adapter = AvailableAdapter(adapterIndex);
    return adapter.Index != 0 && adapter.Name == adapterName;
}

void UdpLink::ListLocalAddresses()
{
    m_localAddresses.clear();
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            m_localAddresses.insert(address.toIPv4Address());
    }
}

QString UdpLink::AdapterName(int adapterIndex) const
{
    if (adapterIndex <= 0)
        return QString();
    auto known = m_adapterNames.constFind(adapterIndex);
    if (known == m_adapterNames.constEnd()) {
        // Loopback, or an adapter that came up since the search: asked once, then remembered.
        known = m_adapterNames.insert(adapterIndex, AdapterByIndex(adapterIndex).Name);
    }
    return *known;
}

QList<AdapterSubnet> UdpLink::AdapterSubnets(int adapterIndex) const
{
    if (adapterIndex <= 0)
        return {};
    auto known = m_adapterSubnets.constFind(adapterIndex);
    if (known == m_adapterSubnets.constEnd())
        known = m_adapterSubnets.insert(adapterIndex, AdapterByIndex(adapterIndex).Subnets);
    return *known;
}

void UdpLink::Close()
{
    m_socket.close();
}

void UdpLink::ReadPending()
{
    // A bounded batch: under a flood the socket notifier fires again, and timers still get their turn.
    for (int batch = 0; batch < 512 && m_socket.hasPendingDatagrams(); ++batch) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            break;
        // A program on this computer can send to an adapter's own address, or its subnet's
        // broadcast, and the system tags it with that adapter. Searched on loopback alone, devices
        // and the tool share the computer, as in the demo and the tests.
        if (m_scope.Scoped && m_localAddresses.contains(datagram.senderAddress().toIPv4Address()))
            continue;
        Q_EMIT DatagramReceived(Windows1252::Decode(datagram.data()), static_cast<int>(datagram.interfaceIndex()));
    }
}
