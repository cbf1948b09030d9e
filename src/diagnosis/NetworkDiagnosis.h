#pragma once

#include "DiagnosisReport.h"
#include "FrameTally.h"
#include "SystemProbe.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class DeviceLink;

// "Nothing is found", taken apart: config.ini, the UDP port, every adapter of the computer and
// what came back on each within the wait, and what the system may drop. It sends nothing but the
// search request. Start() returns at once; the wait runs on a timer, the system's own commands
// run alongside, and Finished() brings the whole report, verdicts included.
class NetworkDiagnosis : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString ConfigPath;
        // The family in force when the caller knows it (--family, the window's own); 0: the one
        // config.ini names.
        int Family = 0;
        ConfigReport::FamilySource Source = ConfigReport::FamilySource::None;
        int WaitMs = 2000;
        // The firewall rule that lets this program's answers in (FirewallRuleNames).
        QString FirewallRule;
    };

    NetworkDiagnosis(DeviceLink &link, const Options &options, QObject *parent = nullptr);
    ~NetworkDiagnosis() override;

    // The search to run instead of sending "?WHORU" through the link (which the diagnosis binds
    // first when it is closed): the window's own, which refreshes its list as "Cerca
    // Dispositivi" does and binds the link itself. The port then belongs to this program.
    void SetSearch(std::function<void()> search) { m_search = std::move(search); }

    void Start();
    bool IsRunning() const { return m_started && !m_finished; }

Q_SIGNALS:
    void Finished(const DiagnosisReport &report);

private:
    void ListAdapters();
    void RunSearch();
    void WaitOver();
    void TryFinish();

    DeviceLink &m_link;
    Options m_options;
    std::function<void()> m_search;
    DiagnosisReport m_report;
    std::unique_ptr<FrameTally> m_tally;
    SystemProbe m_probe;
    QTimer m_wait;
    QMetaObject::Connection m_listening;
    bool m_started = false;
    bool m_waitOver = false;
    bool m_finished = false;
};
