/*
 * Starts the Windows probe's commands side by side: one netsh query per firewall rule and a
 * PowerShell script for network profiles. The run lambda starts each QProcess without a console
 * window and records it in Commands. It routes normal exit to a parser and a crash, a failure to
 * start or a timeout to a failure handler. Every path ends in done, which decrements m_running and
 * calls Finish at zero. Start holds one extra count until all commands are launched, so a command
 * that fails at once cannot finish the probe early.
 */
#include "SystemProbe.h"
#include "WindowsFirewallText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <string>
#include <windows.h>

namespace {

// A program of the system's own folder; its bare name (found on the PATH) where that is unknown.
QString SystemProgram(const QString &relative, const QString &name)
{
    // The path under SystemRoot is used only when the variable is set and the file exists;
    // otherwise the bare name is left to the PATH.
    const QString root = qEnvironmentVariable("SystemRoot");
    const QString path = QDir(root).filePath(relative);
    return !root.isEmpty() && QFileInfo::exists(path) ? QDir::toNativeSeparators(path) : name;
}

// Console programs write to a pipe in the OEM code page.
QString FromOem(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    // The first call only measures the wide length, and the second converts into a buffer of that
    // size. A failed measure gives 0 and an empty string.
    const int length = MultiByteToWideChar(CP_OEMCP, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    std::wstring wide(size_t(qMax(length, 0)), L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, bytes.constData(), int(bytes.size()), wide.data(), length);
    return QString::fromStdWString(wide);
}

} // namespace

void SystemProbe::Start(const QList<AdapterReport> &, const QString &thisProgramRule)
{
    m_result.Platform = QStringLiteral("windows");
    // Held until every command has been started: one that cannot start says so at once, and the
    // others must still be waited for.
    ++m_running;

    // Each command is started at once; their answers come back through the event loop.
    const auto run = [this](const QString &program, const QStringList &arguments, bool utf8,
                         std::function<void(const QString &output, int exitCode)> read,
                         std::function<void(const QString &error)> fail) {
        auto *process = new QProcess(this);
        // No console window flashes up, even from the windowed program.
        process->setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments *create) { create->flags |= CREATE_NO_WINDOW; });
        // An index is captured, not a reference, because later appends may move the list's
        // elements.
        const qsizetype command = m_result.Commands.size();
        // ExitCode stays -1 unless the process exits normally.
        m_result.Commands.append({ program, arguments, -1, QString() });
        ++m_running;
        auto *timer = new QTimer(process);
        timer->setSingleShot(true);
        // done stops the timer and cuts the process's links to the probe, so a later finished,
        // such as one after a kill, runs no second handler. deleteLater is used because done runs
        // inside the process's own signals.
        const auto done = [this, process, timer] {
            timer->stop();
            process->disconnect(this);
            process->deleteLater();
            if (--m_running == 0)
                Finish();
        };
        // A crash or kill arrives here as a non-normal exit and is reported through fail.
        connect(process, &QProcess::finished, this,
            [this, process, command, utf8, read, fail, done](int exitCode, QProcess::ExitStatus status) {
                if (status == QProcess::NormalExit) {
                    m_result.Commands[command].ExitCode = exitCode;
                    const QByteArray output = process->readAllStandardOutput();
                    read(utf8 ? QString::fromUtf8(output) : FromOem(output), exitCode);
                } else {
                    m_result.Commands[command].Error = process->errorString();
                    fail(QCoreApplication::translate("Diagnosis", "%1 si \u00e8 interrotto").arg(process->program()));
                }
                done();
            });
        connect(process, &QProcess::errorOccurred, this,
            [this, process, command, fail, done](QProcess::ProcessError error) {
                // Only a failure to start is handled here; a crash also arrives through finished.
                if (error != QProcess::FailedToStart)
                    return;
                m_result.Commands[command].Error = process->errorString();
                fail(QCoreApplication::translate("Diagnosis", "%1 non \u00e8 disponibile: %2")
                         .arg(QFileInfo(process->program()).fileName(), process->errorString()));
                done();
            });
        // On timeout the process is killed, and done runs at once without waiting for it to end.
        connect(timer, &QTimer::timeout, this, [this, process, command, fail, done] {
            m_result.Commands[command].Error = QStringLiteral("timeout");
            process->kill();
            fail(QCoreApplication::translate("Diagnosis", "%1 non ha risposto in %2 s")
                     .arg(QFileInfo(process->program()).fileName())
                     .arg(CommandTimeoutMs / 1000));
            done();
        });
        // The timer starts before the process, so the timeout also covers a slow start.
        timer->start(CommandTimeoutMs);
        process->start(program, arguments);
    };

    const QString netsh = SystemProgram(QStringLiteral("System32/netsh.exe"), QStringLiteral("netsh.exe"));
    // Each rule's entry is appended before its command runs, so the parser can fill it by index.
    // The rule is marked when it is the one this program relies on.
    for (const QString &name : { FirewallRuleNames::Window, FirewallRuleNames::Cli }) {
        const qsizetype rule = m_result.Rules.size();
        m_result.Rules.append(
            { name, name == thisProgramRule, FirewallRule::State::Unknown, FirewallRule::State::Unknown, QString() });
        run(
            netsh, WindowsFirewallText::ShowRuleArguments(name), false,
            [this, rule](const QString &output, int exitCode) {
                WindowsFirewallText::ReadShowRule(output, exitCode, m_result.Rules[rule]);
            },
            [this, rule](const QString &error) { m_result.Rules[rule].Detail = error; });
    }

    const QString powershell = SystemProgram(
        QStringLiteral("System32/WindowsPowerShell/v1.0/powershell.exe"), QStringLiteral("powershell.exe"));
    run(
        powershell,
        { QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
            WindowsFirewallText::ProfilesScript() },
        true,
        [this](const QString &output, int exitCode) {
            const WindowsFirewallText::Profiles profiles = WindowsFirewallText::ReadProfiles(output);
            m_profileByIndex = profiles.ByIndex;
            m_profileByName = profiles.ByName;
            m_result.FirewallProfiles = profiles.Firewall;
            // An empty result in both maps records an error with the exit code, even if the
            // command succeeded.
            if (profiles.ByIndex.isEmpty() && profiles.ByName.isEmpty())
                m_result.ProfilesError = QCoreApplication::translate(
                    "Diagnosis", "PowerShell non ha elencato alcun profilo di rete (stato di uscita %1)")
                                             .arg(exitCode);
        },
        [this](const QString &error) { m_result.ProfilesError = error; });
    // Releases the hold. If every command has already ended, for example by failing to start,
    // Finish is posted through the event loop rather than called from inside Start.
    if (--m_running == 0)
        QTimer::singleShot(0, this, &SystemProbe::Finish);
}
