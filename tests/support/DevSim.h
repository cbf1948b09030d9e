#pragma once

#include <QProcess>
#include <QStringList>
#include <QtTest>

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
        return said.contains("listening");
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
};
