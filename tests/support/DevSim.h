#pragma once

#include <QProcess>
#include <QStringList>
#include <QtTest>

// The MAC of simulated device n, as devsim writes it.
inline QString SimMac(int n)
{
    return QStringLiteral("10.20.30.40.%1.%2").arg(n / 256).arg(n % 256);
}

// One tools/devsim process for the length of a test. ctest tells where the program is, and
// every test already runs inside its own isolated network.
class DevSim
{
public:
    bool Start(const QStringList &arguments)
    {
        const QString program = qEnvironmentVariable("LUMISCAN_DEVSIM");
        if (program.isEmpty())
            return false;
        m_process.setProgram(program);
        m_process.setArguments(QStringList(arguments) << QStringLiteral("--verbose"));
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        // It says so on stderr once its port is bound.
        QByteArray said;
        for (int i = 0; i < 100 && !said.contains("listening"); ++i) {
            m_process.waitForReadyRead(100);
            said += m_process.readAllStandardError();
        }
        m_log = said;
        return said.contains("listening");
    }

    // The datagrams devsim received so far: the text of each "recv" line, after the sender.
    QStringList Received()
    {
        // Whatever the pipe holds by now, without waiting for the event loop to fetch it.
        while (m_process.waitForReadyRead(20))
            ;
        m_log += m_process.readAllStandardError();
        QStringList received;
        const QStringList lines = QString::fromLatin1(m_log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("devsim: recv ")))
                received << line.section(QLatin1Char(' '), 3);
        }
        return received;
    }

    ~DevSim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
    QByteArray m_log;
};
