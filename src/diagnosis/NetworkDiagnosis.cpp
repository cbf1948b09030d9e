/*
 * Runs one diagnosis from Start to the Finished signal. Start records the program, checks
 * config.ini and settles the family, then lists adapters, starts the SystemProbe and sends the
 * search. While m_wait runs, each datagram from the link goes to a FrameTally built for that
 * family. The report is finished only once both the wait is over and the probe is done, whichever
 * comes last. TryFinish then merges the probe's notes and the tally's counts into each adapter,
 * computes the verdicts and emits Finished once.
 */
#include "NetworkDiagnosis.h"

#include "ConfigCheck.h"
#include "DiagnosisVerdicts.h"
#include "FindPortHolder.h"
#include "core/Version.h"
#include "protocol/DeviceLink.h"
#include "protocol/NetworkAdapters.h"
#include "protocol/Protocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkInterface>
#include <QSet>

NetworkDiagnosis::NetworkDiagnosis(DeviceLink &link, const Options &options, QObject *parent)
    : QObject(parent), m_link(link), m_options(options)
{
    // The timer ends the listening window; the probe's own completion is the other condition for
    // finishing.
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &NetworkDiagnosis::WaitOver);
    connect(&m_probe, &SystemProbe::Finished, this, &NetworkDiagnosis::TryFinish);
}

NetworkDiagnosis::~NetworkDiagnosis()
{
    // Cuts the link connection in the destructor body, before m_tally, which its lambda uses, is
    // destroyed.
    disconnect(m_listening);
}

void NetworkDiagnosis::Start()
{
    // A second Start is ignored.
    if (m_started)
        return;
    m_started = true;
    m_report.Program = QCoreApplication::applicationName();
    m_report.Version = QStringLiteral(LUMISCAN_VERSION);
    m_report.ProgramPath = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());

    ConfigReport &config = m_report.Config;
    config = CheckConfig(m_options.ConfigPath, m_options.Family);
    // A family the caller gives takes precedence over the file's. Otherwise the file's family
    // applies with ConfigFile as its source, and failing both, CheckConfig's result stands.
    if (m_options.Family == 1 || m_options.Family == 2) {
        config.Family = m_options.Family;
        config.Source = m_options.Source;
    } else if (config.FileFamily != 0) {
        config.Family = config.FileFamily;
        config.Source = ConfigReport::FamilySource::ConfigFile;
    }

    // Adapters are listed first because the probe reads that list; the search goes last so the
    // probe's commands run during the wait.
    ListAdapters();
    m_probe.Start(m_report.Adapters, m_options.FirewallRule);
    RunSearch();
}

void NetworkDiagnosis::ListAdapters()
{
    // Searched or not as the link decides it: the very list a search goes out of.
    QSet<int> searched;
    const QList<NetworkAdapter> searchAdapters = SearchAdapters();
    for (const NetworkAdapter &adapter : searchAdapters)
        searched.insert(adapter.Index);

    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        AdapterReport adapter;
        adapter.Index = interface.index();
        adapter.Name = interface.humanReadableName();
        adapter.Up = flags.testFlag(QNetworkInterface::IsUp);
        adapter.Running = flags.testFlag(QNetworkInterface::IsRunning);
        adapter.Loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        adapter.PointToPoint = flags.testFlag(QNetworkInterface::IsPointToPoint);
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                adapter.Addresses.append({ entry.ip(), qMax(0, entry.prefixLength()) });
        }
        adapter.Searched = searched.contains(adapter.Index);
        if (!adapter.Searched) {
            // The first condition that holds gives the reason. An adapter that is up, running and
            // not loopback, yet was not searched, is put down to NoBroadcast.
            adapter.SkipReason = adapter.Loopback ? AdapterReport::Skip::Loopback
                : !adapter.Up                     ? AdapterReport::Skip::Down
                : !adapter.Running                ? AdapterReport::Skip::NotRunning
                                                  : AdapterReport::Skip::NoBroadcast;
        }
        m_report.Adapters.append(adapter);
    }
}

void NetworkDiagnosis::RunSearch()
{
    m_report.Port.Number = m_link.LocalPort();
    // Built with the family just settled, so Count judges other-family frames against it.
    m_tally = std::make_unique<FrameTally>(m_report.Config.Family);
    // Connected before anything is sent, so even an immediate answer is counted.
    m_listening = connect(&m_link, &DeviceLink::DatagramReceived, this,
        [this](const QString &text, int adapterIndex) { m_tally->Add(text, adapterIndex); });

    // Read before the search, to tell whether this program already held the port.
    const bool wasBound = !m_link.IsClosed();
    bool sent = false;
    if (m_search) {
        m_search();
        // The link clears its error whenever a datagram leaves.
        sent = !m_link.IsClosed() && m_link.ErrorString().isEmpty();
    } else if (!m_link.IsClosed() || m_link.Bind()) {
        m_link.SetDestination(QLatin1String(Protocol::BroadcastAddress));
        sent = m_link.Send(Protocol::WhoAreYouRequest());
    }

    PortReport &port = m_report.Port;
    // Still closed after the search means the port could not be taken, so the report looks up
    // whoever holds it.
    if (m_link.IsClosed()) {
        // Nothing can be heard: the report goes on without a search, and names who has the port.
        port.Free = false;
        port.Error = m_link.ErrorString();
        port.Holder = FindPortHolder(port.Number);
        disconnect(m_listening);
        m_waitOver = true;
        // Told through the event loop, as when the wait is over: never from inside Start().
        QTimer::singleShot(0, this, &NetworkDiagnosis::TryFinish);
        return;
    }
    // The port is this program's own when the link was already bound or the caller's search was
    // used. Free means the diagnosis bound it itself.
    port.ThisProgram = wasBound || m_search;
    port.Free = !port.ThisProgram;
    if (port.ThisProgram) {
        port.Holder.Found = true;
        port.Holder.Pid = QCoreApplication::applicationPid();
        port.Holder.Program = m_report.Program;
    }

    SearchReport &search = m_report.Search;
    search.Attempted = true;
    search.Sent = sent;
    search.WaitMs = m_options.WaitMs;
    const SearchScope scope = m_link.LastSendScope();
    search.Scoped = scope.Scoped;
    if (!sent)
        search.Error = m_link.ErrorString();
    const QList<AdapterFailure> failures = m_link.Failures();
    for (AdapterReport &adapter : m_report.Adapters) {
        // Per-adapter send results exist only for searched adapters and only when the send was
        // scoped to listed adapters.
        if (!adapter.Searched || !scope.Scoped)
            continue;
        adapter.Sent = sent && scope.Adapters.contains(adapter.Index);
        if (adapter.Sent)
            continue;
        // The overall error is the default, replaced by an adapter failure whose name matches.
        adapter.SendError = search.Error;
        for (const AdapterFailure &failure : failures) {
            if (failure.Adapter == adapter.Name)
                adapter.SendError = failure.Reason;
        }
    }
    // The listening window starts only after the send.
    m_wait.start(m_options.WaitMs);
}

void NetworkDiagnosis::WaitOver()
{
    // Datagrams after the wait are no longer counted.
    disconnect(m_listening);
    m_waitOver = true;
    TryFinish();
}

void NetworkDiagnosis::TryFinish()
{
    // Called both by the wait and by the probe, in either order; m_finished makes the later call a
    // no-op once the report is out.
    if (!m_waitOver || !m_probe.IsDone() || m_finished)
        return;
    m_finished = true;

    QSet<int> listed;
    for (AdapterReport &adapter : m_report.Adapters) {
        listed.insert(adapter.Index);
        m_probe.Annotate(adapter);
        if (!m_tally)
            continue;
        const FrameTally::Counts counts = m_tally->For(adapter.Index);
        adapter.Datagrams = counts.Datagrams;
        adapter.Answers = counts.Answers;
        adapter.Devices = counts.Devices;
        adapter.Family1Answers = counts.Family1Answers;
        adapter.Family2Answers = counts.Family2Answers;
        adapter.OtherFamily = counts.OtherFamily;
        adapter.OtherFamilyDevices = counts.OtherFamilyDevices;
        adapter.NotReplies = counts.NotReplies;
    }
    if (m_tally) {
        const QList<int> heardOn = m_tally->Adapters();
        for (const int index : heardOn) {
            // Datagrams on an index no adapter has, such as 0 when the system did not say, count
            // as unattributed answers.
            if (!listed.contains(index))
                m_report.UnattributedAnswers += m_tally->For(index).Answers;
        }
    }
    m_report.System = m_probe.Result();
    // Verdicts come last because they read every other part of the report.
    m_report.Verdicts = DiagnosisVerdicts(m_report);
    Q_EMIT Finished(m_report);
}
