#include "SimOptions.h"
#include "Simulator.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

// A second guard besides the variable: the private namespace holds the loopback interface only.
bool OnlyLoopbackIsUp()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int)
{
    g_stopRequested = 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));

    QString error;
    const std::optional<SimOptions> options = SimOptions::Parse(QCoreApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 2;
    }

    // Its replies are broadcasts: outside the private namespace they would reach the real network.
    if (qEnvironmentVariable("LUMISCAN_ISOLATED") != QLatin1String("1") || !OnlyLoopbackIsUp()) {
        std::fprintf(
            stderr, "devsim: refusing to start outside the isolated network; run it through scripts/isolated-net\n");
        return 3;
    }

    Simulator simulator(*options);
    if (!simulator.Start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }

    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &app, [] {
        if (g_stopRequested)
            QCoreApplication::quit();
    });
    stopWatch.start(100);

    return app.exec();
}
