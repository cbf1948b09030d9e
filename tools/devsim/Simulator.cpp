#include "Simulator.h"

#include "core/Windows1252.h"

#include <QNetworkDatagram>
#include <cstdio>

namespace {

const QString JunkText = QStringLiteral("rumore%,junk ");
// Senders that are remembered at once; more than that is a flood, and their half frames are dropped.
constexpr int MaxRequesters = 256;
// Datagrams sent per turn of the event loop: a burst of a thousand would overflow the receiver's socket buffer.
constexpr int BurstSize = 32;
constexpr int BurstPauseMs = 2;

} // namespace

Simulator::Simulator(const SimOptions &options, QObject *parent) : QObject(parent), m_options(options), m_bank(options)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &Simulator::ReadPending);
}

bool Simulator::Start(QString *error)
{
    // Such a datagram would never leave: better said at once than a search that finds nothing.
    const qsizetype longest = LongestDatagram();
    if (longest > MaxDatagram) {
        *error = QStringLiteral("--pack %1 makes datagrams of up to %2 bytes, more than the %3 one UDP datagram can "
                                "carry; at most %4 of these frames fit")
                     .arg(m_options.Pack)
                     .arg(longest)
                     .arg(MaxDatagram)
                     .arg(MaxDatagram / FrameOnTheWire());
        return false;
    }
    if (!m_socket.bind(
            QHostAddress::AnyIPv4, m_options.Port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        *error = QStringLiteral("cannot bind UDP port %1: %2").arg(m_options.Port).arg(m_socket.errorString());
        return false;
    }
    if (!m_options.Send.isEmpty()) {
        connect(&m_sendTimer, &QTimer::timeout, this, &Simulator::SendOwn);
        m_sendTimer.start(m_options.SendEveryMs);
        SendOwn();
    }
    Log(QStringLiteral("listening on port %1 as %2 device(s) of family %3")
            .arg(m_options.Port)
            .arg(m_options.Devices)
            .arg(m_options.Family));
    return true;
}

qsizetype Simulator::FrameOnTheWire() const
{
    return m_bank.LongestFrame() + (m_options.Junk ? JunkText.size() : 0);
}

qsizetype Simulator::LongestDatagram() const
{
    // Cut in two, a datagram holds at most the end of one frame and the start of the next.
    return m_options.Split ? FrameOnTheWire() : FrameOnTheWire() * m_options.Pack;
}

QList<QByteArray> Simulator::Shape(const QStringList &frames, int pack, bool split, bool junk)
{
    // Lay every frame into one stream, note where datagrams must end, then cut the stream there.
    QString stream;
    QList<qsizetype> cuts;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // A device renamed at length can outgrow what was checked at start.
        const qsizetype start = cuts.isEmpty() ? 0 : cuts.constLast();
        const qsizetype piece = (junk ? JunkText.size() : 0) + frames.at(i).size();
        if (stream.size() > start && stream.size() - start + piece > MaxDatagram)
            cuts.append(stream.size());
        if (junk)
            stream += JunkText;
        if (split)
            cuts.append(stream.size() + frames.at(i).size() / 2);
        stream += frames.at(i);
        if ((i + 1) % pack == 0 || i + 1 == frames.size())
            cuts.append(stream.size());
    }

    QList<QByteArray> datagrams;
    qsizetype from = 0;
    for (const qsizetype cut : std::as_const(cuts)) {
        if (cut > from)
            datagrams.append(Windows1252::Encode(QStringView(stream).mid(from, cut - from)));
        from = cut;
    }
    return datagrams;
}

void Simulator::ReadPending()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            break;
        const QString text = Windows1252::Decode(datagram.data());
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        if (m_options.Verbose)
            Log(QStringLiteral("recv %1:%2 %3").arg(sender.toString()).arg(senderPort).arg(text));

        const QString key = sender.toString() + QLatin1Char(':') + QString::number(senderPort);
        if (!m_cutters.contains(key) && m_cutters.size() >= MaxRequesters)
            m_cutters.clear();
        FrameCutter &cutter = m_cutters[key];
        cutter.Append(text);

        QStringList replies;
        while (const std::optional<QString> frame = cutter.TakeFrame())
            replies += m_bank.Answer(*frame);
        if (cutter.Size() == 0)
            m_cutters.remove(key);

        if (m_options.ReplyToSender)
            Schedule(replies, sender, senderPort);
        else
            Schedule(replies, QHostAddress(QHostAddress::Broadcast), m_options.ToolPort);
    }
}

void Simulator::Schedule(const QStringList &frames, const QHostAddress &address, quint16 port)
{
    if (frames.isEmpty())
        return;
    QList<Outgoing> batch;
    for (const QByteArray &data : Shape(frames, m_options.Pack, m_options.Split, m_options.Junk))
        batch.append({ data, address, port });

    const auto enqueue = [this, batch] {
        m_queue += batch;
        Drain();
    };
    if (m_options.DelayMs > 0)
        QTimer::singleShot(m_options.DelayMs, this, enqueue);
    else
        enqueue();
}

void Simulator::Drain()
{
    if (m_draining)
        return;
    int sent = 0;
    while (!m_queue.isEmpty() && sent < BurstSize) {
        const Outgoing out = m_queue.takeFirst();
        const qint64 written = m_socket.writeDatagram(out.Data, out.Address, out.Port);
        if (m_options.Verbose)
            Log(QStringLiteral("send %1:%2 %3%4")
                    .arg(out.Address.toString())
                    .arg(out.Port)
                    .arg(Windows1252::Decode(out.Data))
                    .arg(written == out.Data.size() ? QString()
                                                    : QStringLiteral("  (failed: %1)").arg(m_socket.errorString())));
        ++sent;
    }
    if (!m_queue.isEmpty()) {
        m_draining = true;
        QTimer::singleShot(BurstPauseMs, this, [this] {
            m_draining = false;
            Drain();
        });
    }
}

void Simulator::SendOwn()
{
    for (const QString &text : std::as_const(m_options.Send))
        m_queue.append({ Windows1252::Encode(text), QHostAddress(QHostAddress::Broadcast), m_options.ToolPort });
    Drain();
}

void Simulator::Log(const QString &line) const
{
    if (m_options.Verbose)
        std::fprintf(stderr, "devsim: %s\n", qPrintable(line));
}
