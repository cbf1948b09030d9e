#pragma once

#include "DiagnosisReport.h"

#include <QHash>
#include <QObject>

// Reads, without privileges and without waiting on the caller's thread, what on this computer
// may drop the devices' broadcasts: on Windows the installer's firewall rules (netsh) and each
// adapter's network profile (PowerShell), run without a console window; on Linux each adapter's
// rp_filter and a local firewall known to be active. One file per platform.
class SystemProbe : public QObject
{
    Q_OBJECT

public:
    // The longest any system command may take before it is stopped and its part told unknown.
    static constexpr int CommandTimeoutMs = 20000;

    using QObject::QObject;

    // thisProgramRule: the firewall rule that lets this program's answers in (FirewallRuleNames).
    void Start(const QList<AdapterReport> &adapters, const QString &thisProgramRule);
    bool IsDone() const { return m_done; }
    const SystemReport &Result() const { return m_result; }
    // What the platform knows of one adapter: its rp_filter, its network profile.
    void Annotate(AdapterReport &adapter) const;

Q_SIGNALS:
    void Finished();

private:
    void Finish();

    SystemReport m_result;
    bool m_done = false;
    int m_running = 0;
    QHash<int, int> m_rpFilter; // by adapter index
    QHash<int, QString> m_profileByIndex;
    QHash<QString, QString> m_profileByName;
};
