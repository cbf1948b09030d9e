#pragma once

#include "DeviceBank.h"
#include "SimOptions.h"
#include "protocol/FrameCutter.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

// The network side of the simulated devices: hears requests on the device port, lets the bank
// answer them, and sends the replies shaped as the options ask (delayed, packed, split, with junk).
class Simulator : public QObject
{
    Q_OBJECT

public:
    // The most one UDP datagram over IPv4 can carry.
    static constexpr qsizetype MaxDatagram = 65507;

    explicit Simulator(const SimOptions &options, QObject *parent = nullptr);

    // Binds the device port, shared so that several simulators can listen at once. Refuses, before
    // binding, a --pack whose datagrams could not be sent.
    bool Start(QString *error);

    // The longest datagram the options can make of the devices' frames as they start.
    qsizetype LongestDatagram() const;

    // The datagrams that carry frames, in sending order. A datagram that would outgrow
    // MaxDatagram ends before the frame that does not fit.
    static QList<QByteArray> Shape(const QStringList &frames, int pack, bool split, bool junk);

private:
    struct Outgoing
    {
        QByteArray Data;
        QHostAddress Address;
        quint16 Port = 0;
    };

    qsizetype FrameOnTheWire() const; // the longest frame with its junk
    void ReadPending();
    void Schedule(const QStringList &frames, const QHostAddress &address, quint16 port);
    void Drain();
    void SendOwn();
    void Log(const QString &line) const;

    SimOptions m_options;
    DeviceBank m_bank;
    QUdpSocket m_socket;
    QHash<QString, FrameCutter> m_cutters; // one receive buffer per requester
    QList<Outgoing> m_queue;
    bool m_draining = false;
    QTimer m_sendTimer;
};
