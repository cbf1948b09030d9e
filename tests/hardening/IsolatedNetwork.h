#pragma once

#include <QNetworkInterface>
#include <QString>

// These tests broadcast and change routes: they may only ever run inside the private network
// namespace of scripts/isolated-net, which holds the loopback interface alone.
inline bool InsideIsolatedNetwork()
{
    if (qEnvironmentVariable("LUMISCAN_ISOLATED") != QLatin1String("1"))
        return false;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

#define REQUIRE_ISOLATED_NETWORK()                                                                                     \
    do {                                                                                                               \
        if (!InsideIsolatedNetwork())                                                                                  \
            QSKIP("needs the private network namespace: run through scripts/isolated-net (ctest does)");               \
    } while (false)
