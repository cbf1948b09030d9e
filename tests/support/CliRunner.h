#pragma once

#include "ConfigFixture.h"
#include "core/CsvReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <functional>

// lumiscan-cli as an operator runs it: the built program (LUMISCAN_CLI, given by the test's
// target) as a child process, in a directory holding config.ini, its output read back.

struct Outcome
{
    int status = -1;
    // The text with LF line ends, for the checks to compare line by line: the program ends its
    // lines as the platform's console does (CRLF on Windows, LF elsewhere; CSV records always CRLF).
    QString out;
    QString err;
    QByteArray rawOut;
};

inline QString WithLfEnds(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class Cli
{
public:
    explicit Cli(int family = 1) : m_config(family) { }

    Outcome Run(const QStringList &arguments, const QByteArray &input = QByteArray()) const
    {
        return RunIn(m_config.Directory(), arguments, { input });
    }

    // Standard input in pieces, a pause after each but the last: a pipe that a slow writer feeds.
    Outcome RunPaced(const QStringList &arguments, const QList<QByteArray> &pieces) const
    {
        return RunIn(m_config.Directory(), arguments, pieces);
    }

    // meanwhile() runs every 50 ms while the program does: what other hosts send during a search.
    Outcome RunWhile(const QStringList &arguments, const std::function<void()> &meanwhile) const
    {
        return RunIn(m_config.Directory(), arguments, { QByteArray() }, meanwhile);
    }

    // Standard output written to a file (or a device such as /dev/full) instead of read back.
    Outcome RunToFile(const QStringList &arguments, const QString &outputFile) const
    {
        return RunIn(m_config.Directory(), arguments, { QByteArray() }, {}, outputFile);
    }

    // The suites compare the programs' Italian texts: the language is fixed by --lang it, whatever
    // the machine speaks (Wine, for one, takes the C locale for English).
    static Outcome RunIn(const QString &directory, const QStringList &arguments,
        const QList<QByteArray> &pieces = { QByteArray() }, const std::function<void()> &meanwhile = {},
        const QString &outputFile = QString())
    {
        return Start(directory, QStringList { QStringLiteral("--lang"), QStringLiteral("it") } + arguments, pieces,
            meanwhile, outputFile, {});
    }

    // Exactly these arguments, the language left to them, config.ini and the system; environment
    // adds variables, or takes them away when empty (LC_ALL, say, to let LANG speak).
    static Outcome RunAsIs(
        const QString &directory, const QStringList &arguments, const QHash<QString, QString> &environment = {})
    {
        return Start(directory, arguments, { QByteArray() }, {}, QString(), environment);
    }

private:
    static Outcome Start(const QString &directory, const QStringList &arguments, const QList<QByteArray> &pieces,
        const std::function<void()> &meanwhile, const QString &outputFile, const QHash<QString, QString> &variables)
    {
        QProcess process;
        process.setProgram(QStringLiteral(LUMISCAN_CLI));
        process.setArguments(arguments);
        process.setWorkingDirectory(directory);
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        // Standard input is read in the locale's encoding: the usual one, whatever runs the tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable) {
            if (variable.value().isEmpty())
                environment.remove(variable.key());
            else
                environment.insert(variable.key(), variable.value());
        }
        process.setProcessEnvironment(environment);
        process.start();
        Outcome outcome;
        if (!process.waitForStarted(5000))
            return outcome;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            process.write(pieces.at(i));
            process.waitForBytesWritten(5000);
            if (i + 1 < pieces.size())
                QThread::msleep(400);
        }
        process.closeWriteChannel();
        QElapsedTimer clock;
        clock.start();
        while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            if (meanwhile)
                meanwhile();
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.rawOut = process.readAllStandardOutput();
        outcome.out = WithLfEnds(outcome.rawOut);
        outcome.err = WithLfEnds(process.readAllStandardError());
        return outcome;
    }

public:
    // The working directory, with its config.ini.
    QString Directory() const { return m_config.Directory(); }

    // A file in the working directory.
    QString Write(const QString &name, const QByteArray &content) const
    {
        QFile file(QDir(m_config.Directory()).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return file.fileName();
    }

    // The devices as discover --format csv lists them: MAC to its record.
    QHash<QString, QHash<QString, QString>> Inventory() const
    {
        const Outcome outcome = Run({ QStringLiteral("discover"), QStringLiteral("--format"), QStringLiteral("csv"),
            QStringLiteral("--wait"), QStringLiteral("0.5") });
        QHash<QString, QHash<QString, QString>> devices;
        const CsvDocument csv = ReadCsv(outcome.out.toUtf8());
        for (qsizetype row = 1; row < csv.Records.size(); ++row) {
            QHash<QString, QString> device;
            for (qsizetype column = 0; column < csv.Records.first().size(); ++column)
                device.insert(csv.Records.first().at(column), csv.Records.at(row).value(column));
            devices.insert(device.value(QStringLiteral("mac")), device);
        }
        return devices;
    }

private:
    ConfigFixture m_config;
};

#define VERIFY_STATUS(outcome, expected)                                                                               \
    QVERIFY2((outcome).status == (expected),                                                                           \
        qPrintable(QStringLiteral("status %1\nstdout:\n%2\nstderr:\n%3")                                               \
                       .arg((outcome).status)                                                                          \
                       .arg((outcome).out, (outcome).err)))

// The records of CSV output under its header, as one text per row: "key=value;key=value".
inline QStringList CsvRows(const QString &text)
{
    const CsvDocument csv = ReadCsv(text.toUtf8());
    QStringList rows;
    for (qsizetype row = 1; row < csv.Records.size(); ++row) {
        QStringList cells;
        for (qsizetype column = 0; column < csv.Records.first().size(); ++column)
            cells << csv.Records.first().at(column) + QLatin1Char('=') + csv.Records.at(row).value(column);
        rows << cells.join(QLatin1Char(';'));
    }
    return rows;
}
