#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QtEndian>

#ifdef Q_OS_LINUX
#include <cstring>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "TestLan.h"

// A point-to-point adapter of the test LAN, as a VPN makes one: a tun device in the test's own
// isolated network, up, with an address, and no broadcast. What the test writes into it arrives
// on that adapter as if the far end of the tunnel had sent it. It goes when this does.
class Tunnel
{
public:
    Tunnel() = default;
    Tunnel(const Tunnel &) = delete;
    Tunnel &operator=(const Tunnel &) = delete;
    ~Tunnel()
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }

    // The adapter `name` with address/prefix (for example 10.99.0.1/24). Unsupported where no tun
    // device can be made (no /dev/net/tun, or not allowed to open it).
    TestLan::Outcome Create(const QString &name, const QString &addressWithPrefix)
    {
#ifdef Q_OS_LINUX
        m_fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        if (m_fd < 0) {
            m_error = QStringLiteral("cannot open /dev/net/tun: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return TestLan::Outcome::Unsupported;
        }
        struct ifreq request;
        std::memset(&request, 0, sizeof request);
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        const QByteArray bytes = name.toLatin1();
        std::memcpy(request.ifr_name, bytes.constData(), qMin<size_t>(size_t(bytes.size()), IFNAMSIZ - 1));
        if (::ioctl(m_fd, TUNSETIFF, &request) < 0) {
            m_error = QStringLiteral("cannot make %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)));
            return TestLan::Outcome::Unsupported;
        }
        if (!TestLan::RunIp(
                { QStringLiteral("addr"), QStringLiteral("add"), addressWithPrefix, QStringLiteral("dev"), name })
            || !TestLan::RunIp(
                { QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("dev"), name, QStringLiteral("up") })) {
            m_error = QStringLiteral("cannot set %1 up").arg(name);
            return TestLan::Outcome::Failed;
        }
        return TestLan::Outcome::Ready;
#else
        Q_UNUSED(name);
        Q_UNUSED(addressWithPrefix);
        m_error = QStringLiteral("no tun devices on this platform");
        return TestLan::Outcome::Unsupported;
#endif
    }

    QString Error() const
    {
        return m_error;
    }

    // One UDP datagram arriving from the far end of the tunnel.
    bool Inject(
        const QHostAddress &from, quint16 fromPort, const QHostAddress &to, quint16 toPort, const QByteArray &payload)
    {
        QByteArray packet(28, '\0');
        uchar *p = reinterpret_cast<uchar *>(packet.data());
        p[0] = 0x45; // IPv4, a 20-byte header
        qToBigEndian<quint16>(quint16(28 + payload.size()), p + 2);
        qToBigEndian<quint16>(0x4000, p + 6); // don't fragment
        p[8] = 64; // time to live
        p[9] = 17; // UDP
        qToBigEndian<quint32>(from.toIPv4Address(), p + 12);
        qToBigEndian<quint32>(to.toIPv4Address(), p + 16);
        quint32 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum += qFromBigEndian<quint16>(p + i);
        while (sum >> 16)
            sum = (sum & 0xffff) + (sum >> 16);
        qToBigEndian<quint16>(quint16(~sum), p + 10);
        qToBigEndian<quint16>(fromPort, p + 20);
        qToBigEndian<quint16>(toPort, p + 22);
        qToBigEndian<quint16>(quint16(8 + payload.size()), p + 24); // no UDP checksum: allowed over IPv4
        packet += payload;
#ifdef Q_OS_LINUX
        return m_fd >= 0 && ::write(m_fd, packet.constData(), size_t(packet.size())) == packet.size();
#else
        return false;
#endif
    }

private:
    int m_fd = -1;
    QString m_error;
};
