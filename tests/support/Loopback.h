#pragma once

#include <QNetworkInterface>

// The loopback adapter's index: what answers from a simulator on this machine arrive with.
inline int LoopbackIndex()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &adapter : interfaces) {
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack))
            return adapter.index();
    }
    return 0;
}
