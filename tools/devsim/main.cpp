#include "SimOptions.h"
#include "Simulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

// The network namespace this process is in, as "net:[inode]"; empty where the system has none
// to name (Windows, Wine).
QString OwnNetworkNamespace()
{
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/net"));
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

// The replies are broadcasts: on the machine's own network they would reach the real LAN. So the
// simulator runs only inside scripts/isolated-net, which sets LUMISCAN_ISOLATED and names the
// namespace it was started from - the machine's own - in LUMISCAN_HOST_NETNS; this process must be
// in another one. There, every interface that is up must be loopback or a segment's end of the
// test LAN. A namespace made by scripts/isolated-net holds loopback alone; only scripts/lan-segment
// adds interfaces, and it names a segment's end "lumseg<N>" and gives that name to nothing else.
// A real adapter gets into a namespace only when moved there on purpose, under its own name, so
// where one is up the simulator stops. The tool's ends of the test LAN (wlan0, eth0 ...) stop it
// too: by name they cannot be told from real adapters, so it never runs beside the tool there.
// Where no namespace can be named (the Windows build, run under Wine by scripts/windows-test with
// a wineserver started inside the private namespace), loopback must be all there is.
bool InsideIsolatedNetwork()
{
    if (qEnvironmentVariable("LUMISCAN_ISOLATED") != QLatin1String("1"))
        return false;
    const QString here = OwnNetworkNamespace();
    const bool named = !here.isEmpty();
    if (named) {
        const QString host = qEnvironmentVariable("LUMISCAN_HOST_NETNS");
        if (host.isEmpty() || here == host)
            return false;
    }
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack)
            && !(named && interface.name().startsWith(QLatin1String("lumseg"))))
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

    if (!InsideIsolatedNetwork()) {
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
