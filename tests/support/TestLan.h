#pragma once

#include <QHostAddress>
#include <QMap>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>
#include <memory>
#include <vector>

// A test LAN inside the test's own isolated network: segments behind adapters named as on a
// laptop (wlan0, eth0 ...), each a private namespace with its own devsim, made by
// scripts/lan-segment. Segment n (counted from 1 in the order they are added) is 10.<76+n>.0.0/16:
// the adapter has .0.1, the segment's end .0.2. ctest tells where the script and devsim are
// (LUMISCAN_LAN_SEGMENT, LUMISCAN_DEVSIM). Everything is taken down when this goes.
class TestLan
{
public:
    enum class Outcome { Ready, Unsupported, Failed };

    TestLan() = default;
    TestLan(const TestLan &) = delete;
    TestLan &operator=(const TestLan &) = delete;

    ~TestLan()
    {
        // Each segment ends its devsim and takes its adapter with it.
        for (const std::unique_ptr<Segment> &segment : m_segments)
            segment->process.terminate();
        for (const std::unique_ptr<Segment> &segment : m_segments)
            Stop(*segment);
    }

    // How the adapter of a segment is set up.
    enum class Adapter {
        Plain,
        DefaultRoute, // this namespace's default route goes out of it, as on a laptop (one segment only)
        NoAddress, // no IPv4 address on this side, as a cable to a switch without DHCP leaves it
    };

    // Adds a segment behind adapter, with devsim started there with devsimArguments (and
    // --verbose, for Log), and waits until it listens. defaultRoute: this namespace's default
    // route goes out of adapter, as on a laptop (give it to the first segment only).
    // Unsupported: no veth pair or namespace can be made here (see Error()).
    Outcome AddSegment(const QString &adapter, const QStringList &devsimArguments, bool defaultRoute = false)
    {
        return AddSegment(adapter, devsimArguments, defaultRoute ? Adapter::DefaultRoute : Adapter::Plain);
    }

    Outcome AddSegment(const QString &adapter, const QStringList &devsimArguments, Adapter kind)
    {
        const QString script = qEnvironmentVariable("LUMISCAN_LAN_SEGMENT");
        const QString devsim = qEnvironmentVariable("LUMISCAN_DEVSIM");
        if (script.isEmpty() || devsim.isEmpty()) {
            // The Windows build says why it has none.
            m_error = qEnvironmentVariable("LUMISCAN_NO_TEST_LAN",
                QStringLiteral("LUMISCAN_LAN_SEGMENT and LUMISCAN_DEVSIM are unset: run through ctest"));
            return Outcome::Unsupported;
        }
        auto segment = std::make_unique<Segment>();
        segment->adapter = adapter;
        segment->index = ++m_lastIndex;
        QStringList arguments;
        if (kind == Adapter::DefaultRoute)
            arguments << QStringLiteral("--default-route");
        else if (kind == Adapter::NoAddress)
            arguments << QStringLiteral("--no-address");
        arguments << adapter << QString::number(segment->index) << devsim << devsimArguments
                  << QStringLiteral("--verbose");
        // Should the test be killed outright (a ctest time-out), the segment still goes.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            segment->process.start(script, arguments);
        else
            segment->process.start(setpriv,
                QStringList { QStringLiteral("--pdeathsig"), QStringLiteral("TERM"), QStringLiteral("--"), script }
                    + arguments);
        if (!segment->process.waitForStarted(5000)) {
            m_error = QStringLiteral("cannot start %1: %2").arg(script, segment->process.errorString());
            return Outcome::Failed;
        }
        // devsim says so on stderr once its port is bound; the segment ends early if it could not be made.
        QElapsedTimer clock;
        clock.start();
        while (!segment->log.contains("listening") && segment->process.state() != QProcess::NotRunning
            && clock.elapsed() < 15000) {
            segment->process.waitForReadyRead(100);
            segment->log += segment->process.readAllStandardError();
        }
        segment->log += segment->process.readAllStandardError();
        if (!segment->log.contains("listening")) {
            const bool unsupported = segment->process.state() == QProcess::NotRunning
                && segment->process.exitStatus() == QProcess::NormalExit && segment->process.exitCode() == 77;
            m_error = QStringLiteral("segment %1 did not come up: %2")
                          .arg(adapter, QString::fromLocal8Bit(segment->log).trimmed());
            segment->process.terminate();
            Stop(*segment);
            return unsupported ? Outcome::Unsupported : Outcome::Failed;
        }
        m_segments.push_back(std::move(segment));
        return Outcome::Ready;
    }

    QString Error() const { return m_error; }

    // The adapter's interface index in this namespace, 0 if there is none.
    static int InterfaceIndex(const QString &adapter) { return QNetworkInterface::interfaceIndexFromName(adapter); }

    // The adapter's own address, 10.<76+n>.0.1 for segment n.
    QHostAddress AdapterAddress(const QString &adapter) const
    {
        const Segment *segment = Find(adapter);
        return segment ? QHostAddress(QStringLiteral("10.%1.0.1").arg(76 + segment->index)) : QHostAddress();
    }

    bool SetLinkUp(const QString &adapter, bool up)
    {
        return RunIp({ QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("dev"), adapter,
            up ? QStringLiteral("up") : QStringLiteral("down") });
    }

    // The adapter goes, as an unplugged one would; its segment's devsim goes on with no way out.
    bool DeleteAdapter(const QString &adapter)
    {
        return RunIp({ QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("dev"), adapter });
    }

    // Every line the segment's devsim has logged so far ("devsim: recv ...", "devsim: send ...").
    QStringList Log(const QString &adapter)
    {
        Segment *segment = Find(adapter);
        if (!segment)
            return {};
        // Whatever the pipe holds by now, without waiting for the event loop to fetch it.
        while (segment->process.waitForReadyRead(20))
            ;
        segment->log += segment->process.readAllStandardError();
        return QString::fromLatin1(segment->log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The datagrams the segment's devsim received so far: the text of each "recv" line, after the sender.
    QStringList Received(const QString &adapter)
    {
        QStringList received;
        const QStringList lines = Log(adapter);
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("devsim: recv ")))
                received << line.section(QLatin1Char(' '), 3);
        }
        return received;
    }

    // ip(8) in this namespace; false when it failed.
    static bool RunIp(const QStringList &arguments, QByteArray *output = nullptr)
    {
        const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"),
            { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                QStringLiteral("/bin") });
        if (ip.isEmpty())
            return false;
        QProcess process;
        process.start(ip, arguments);
        const bool ok
            = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (output)
            *output = process.readAllStandardOutput();
        return ok;
    }

private:
    struct Segment
    {
        QString adapter;
        int index = 0;
        QProcess process;
        QByteArray log;
    };

    static void Stop(Segment &segment)
    {
        if (!segment.process.waitForFinished(10000)) {
            segment.process.kill();
            segment.process.waitForFinished(3000);
        }
    }

    Segment *Find(const QString &adapter) const
    {
        for (const std::unique_ptr<Segment> &segment : m_segments) {
            if (segment->adapter == adapter)
                return segment.get();
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<Segment>> m_segments;
    int m_lastIndex = 0;
    QString m_error;
};

// Adds a segment to lan, or skips the test where this machine cannot make one.
#define ADD_SEGMENT(lan, ...)                                                                                          \
    do {                                                                                                               \
        const TestLan::Outcome outcome_ = (lan).AddSegment(__VA_ARGS__);                                               \
        if (outcome_ == TestLan::Outcome::Unsupported)                                                                 \
            QSKIP(qPrintable((lan).Error()));                                                                          \
        QVERIFY2(outcome_ == TestLan::Outcome::Ready, qPrintable((lan).Error()));                                      \
    } while (false)
