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
#include <QUdpSocket>

// The network side of the simulated devices: hears requests on the device port, lets the bank
// answer them, and sends the replies shaped as the options ask (delayed, packed, split, with junk).
class Simulator : public QObject
{
    Q_OBJECT

public:
    explicit Simulator(const SimOptions &options, QObject *parent = nullptr);

    // Binds the device port, shared so that several simulators can listen at once.
    bool Start(QString *error);

    // The datagrams that carry frames, in sending order.
    static QList<QByteArray> Shape(const QStringList &frames, int pack, bool split, bool junk);

private:
    struct Outgoing
    {
        QByteArray Data;
        QHostAddress Address;
        quint16 Port = 0;
    };

    void ReadPending();
    void Schedule(const QStringList &frames, const QHostAddress &address, quint16 port);
    void Drain();
    void Log(const QString &line) const;

    SimOptions m_options;
    DeviceBank m_bank;
    QUdpSocket m_socket;
    QHash<QString, FrameCutter> m_cutters; // one receive buffer per requester
    QList<Outgoing> m_queue;
    bool m_draining = false;
};
