#pragma once

#include <QHashFunctions>
#include <QString>

// Who a device is: its MAC, exactly as it sent it, on the adapter its answers arrive on. A MAC is
// only text in a datagram, which any host of any network can send: the same MAC heard on two
// adapters is two devices until the operator says which one is meant, and an answer counts only
// for the device on the adapter it came in by.
struct DeviceKey
{
    QString Mac;
    // 0: the system did not say (it does on every platform the tool runs on).
    int AdapterIndex = 0;

    friend bool operator==(const DeviceKey &a, const DeviceKey &b)
    {
        return a.AdapterIndex == b.AdapterIndex && a.Mac == b.Mac;
    }
    friend bool operator!=(const DeviceKey &a, const DeviceKey &b) { return !(a == b); }
};

inline size_t qHash(const DeviceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Mac, key.AdapterIndex);
}
