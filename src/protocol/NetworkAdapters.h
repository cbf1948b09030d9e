#pragma once

#include "devices/AdapterSubnet.h"

#include <QHostAddress>
#include <QList>
#include <QString>

// One network adapter of this machine, as the system lists it.
struct NetworkAdapter
{
    int Index = 0;
    QString Name; // for people: "eth0" here, "Ethernet 2" or "Wi-Fi" on Windows
    // Its first IPv4 address; null when it has none: the system then sends from another adapter's.
    QHostAddress Address;
    bool IsLoopback = false;
    QList<AdapterSubnet> Subnets; // every IPv4 address with its prefix; none for loopback
};

// The adapters a search goes out of, listed afresh at every call: up, running, able to broadcast,
// not loopback, with or without an IPv4 address.
QList<NetworkAdapter> SearchAdapters();

// The adapter with this index, up or not; Index 0 when there is none.
NetworkAdapter AdapterByIndex(int index);

// The adapter with this index while it is still there to carry a datagram (up and running);
// Index 0 when it has gone.
NetworkAdapter AvailableAdapter(int index);
