#pragma once

#include "DeviceLink.h"
#include "NetworkAdapters.h"
#include "Protocol.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QUdpSocket>

class UdpLink : public DeviceLink
{
    Q_OBJECT

public:
    explicit UdpLink(const QString &remoteHost = QLatin1String(Protocol::BroadcastAddress),
        quint16 remotePort = Protocol::DevicePort, quint16 localPort = Protocol::ToolPort, QObject *parent = nullptr);

    void Configure(const QString &remoteHost, quint16 remotePort, quint16 localPort);

    bool IsClosed() const override;
    bool Bind() override;
    void SetDestination(const QString &host) override;
    bool Send(const QString &text) override;
    bool SendVia(const QString &text, int adapterIndex, const QString &adapterName) override;
    bool AdapterAvailable(int adapterIndex, const QString &adapterName) const override;
    QString AdapterName(int adapterIndex) const override;
    QList<AdapterSubnet> AdapterSubnets(int adapterIndex) const override;
    QList<AdapterFailure> Failures() const override { return m_failures; }
    SearchScope LastSendScope() const override { return m_scope; }
    void Close() override;

    quint16 LocalPort() const override { return m_localPort; }
    QString ErrorString() const override { return m_error; }

private:
    void ReadPending();
    bool ReadyToSend();
    bool Write(const QByteArray &bytes, const NetworkAdapter &adapter);
    void ListLocalAddresses();

    QUdpSocket m_socket;
    QHostAddress m_remoteHost;
    quint16 m_remotePort = 0;
    quint16 m_localPort = 0;
    QString m_error;
    QList<AdapterFailure> m_failures;
    SearchScope m_scope;
    // This computer's own IPv4 addresses, listed at every send: what a local program sends from.
    QSet<quint32> m_localAddresses;
    // Names and subnets seen at the last search, so that a flood of answers costs no system call each.
    mutable QHash<int, QString> m_adapterNames;
    mutable QHash<int, QList<AdapterSubnet>> m_adapterSubnets;
};
