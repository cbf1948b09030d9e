#include "SystemProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

int ReadNumber(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int value = file.readAll().trimmed().toInt(&ok);
    return ok ? value : -1;
}

// ufw says in its own configuration whether it starts with the system.
bool UfwEnabled()
{
    QFile file(QStringLiteral("/etc/ufw/ufw.conf"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray setting = line.trimmed();
        if (setting.startsWith("ENABLED="))
            return setting.mid(8).replace('"', "").replace('\'', "").trimmed().toLower() == "yes";
    }
    return false;
}

// firewalld runs as a daemon of that name; any user may see that it runs.
bool FirewalldRunning()
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "firewalld")
            return true;
    }
    return false;
}

} // namespace

void SystemProbe::Start(const QList<AdapterReport> &adapters, const QString &)
{
    m_result.Platform = QStringLiteral("linux");
    // The kernel applies the higher of the two: "all" and the adapter's own.
    const QString conf = QStringLiteral("/proc/sys/net/ipv4/conf/%1/rp_filter");
    const int all = ReadNumber(conf.arg(QStringLiteral("all")));
    for (const AdapterReport &adapter : adapters) {
        const int own = ReadNumber(conf.arg(adapter.Name));
        if (!adapter.Loopback && own >= 0 && all >= 0)
            m_rpFilter.insert(adapter.Index, qMax(own, all));
    }

    if (UfwEnabled())
        m_result.LocalFirewall = QStringLiteral("ufw");
    else if (FirewalldRunning())
        m_result.LocalFirewall = QStringLiteral("firewalld");
    else
        m_result.LocalFirewallNote = QCoreApplication::translate("Diagnosis",
            "nessun firewall noto è attivo (ufw, firewalld); nftables e iptables si leggono solo da amministratore");
    // Told after the caller has gone back to its event loop, as the other platforms tell it.
    QTimer::singleShot(0, this, &SystemProbe::Finish);
}
