#include "UdpLink.h"

#include "core/Windows1252.h"

#include <QNetworkDatagram>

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

bool UdpLink::Send(const QString &text)
{
    if (IsClosed()) {
        // Sending from an unbound socket would bind a random port, where no reply would ever be heard.
        m_error = QStringLiteral("socket non collegato");
        return false;
    }
    const QByteArray bytes = Windows1252::Encode(text);
    if (m_socket.writeDatagram(bytes, m_remoteHost, m_remotePort) != bytes.size()) {
        m_error = m_socket.errorString();
        return false;
    }
    m_error.clear();
    return true;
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
        Q_EMIT DatagramReceived(Windows1252::Decode(datagram.data()));
    }
}
