/*
 * Finds which process holds a local UDP port using only what /proc shows an unprivileged user.
 * SocketsOn reads the kernel's IPv4 and IPv6 UDP tables into socket inodes and owner uids.
 * FindPortHolder turns each inode into the "socket:[inode]" text that a descriptor link points to,
 * then walks every /proc/<pid>/fd looking for one. The first match gives the pid, and ProgramOf
 * names it. When no readable process has the socket open, the first socket's uid still names the
 * user, and a note says why the process is missing.
 */
#include "FindPortHolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// One socket row: its inode, kept as the raw bytes so it can be joined straight into a link
// target, and its owner's uid.
struct Socket
{
    QByteArray Inode;
    uint Uid = 0;
};

// The sockets bound to port in one of /proc/net/udp and udp6: "sl local rem st ... uid timeout inode".
QList<Socket> SocketsOn(const QString &table, quint16 port)
{
    QList<Socket> sockets;
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return sockets;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Starts at 1 because the first line holds the column headings. simplified() collapses the
    // padding, so column 1 is the local address, 7 the uid and 9 the inode.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // Skips short rows, such as the empty text after the last newline.
        if (fields.size() < 10)
            continue;
        bool ok = false;
        const QByteArray local = fields.at(1);
        // The port is the hex after the last colon, so udp6's long addresses parse too:
        // "0100007F:1F90" gives 0x1F90 = 8080.
        const uint localPort = local.mid(local.lastIndexOf(':') + 1).toUInt(&ok, 16);
        if (!ok || localPort != port)
            continue;
        sockets.append({ fields.at(9), fields.at(7).toUInt() });
    }
    return sockets;
}

QString UserName(uint uid)
{
    const passwd *entry = getpwuid(uid);
    // With no passwd entry, the numeric uid stands in as the name.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString ProgramOf(const QString &pid)
{
    // The executable's name where it can be read; else the kernel's short name of the process.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!exe.isEmpty())
        return QFileInfo(exe).fileName();
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
}

} // namespace

PortHolder FindPortHolder(quint16 port)
{
    PortHolder holder;
    const QList<Socket> sockets
        = SocketsOn(QStringLiteral("/proc/net/udp"), port) + SocketsOn(QStringLiteral("/proc/net/udp6"), port);
    if (sockets.isEmpty()) {
        holder.Note = QCoreApplication::translate("Diagnosis", "il sistema non elenca alcun socket sulla porta");
        return holder;
    }
    // Found means the kernel lists the port, even when no process below can be matched to it.
    holder.Found = true;
    QSet<QByteArray> wanted;
    for (const Socket &socket : sockets)
        wanted.insert("socket:[" + socket.Inode + ']');

    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        const qint64 number = pid.toLongLong(&numeric);
        // Skips non-numeric entries of /proc such as "self".
        if (!numeric)
            continue;
        // Another user's descriptors cannot be listed: those processes are passed over.
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // QDir::System is what lets entries whose target is no file, such as socket links, be
        // listed.
        const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : entries) {
            // For example, "/proc/123/fd/socket:[4567]" leaves "socket:[4567]".
            const QByteArray target = QFile::encodeName(QFile::symLinkTarget(fds.filePath(fd)));
            // symLinkTarget makes the target absolute: only its last part names the socket.
            if (!wanted.contains(target.mid(target.lastIndexOf('/') + 1)))
                continue;
            holder.Pid = number;
            holder.Program = ProgramOf(pid);
            // User is filled in only when the owner is someone other than the user running this
            // program.
            if (sockets.constFirst().Uid != getuid())
                holder.User = UserName(sockets.constFirst().Uid);
            // Stops at the first process found, even if others share the socket.
            return holder;
        }
    }
    // Reached only when the kernel listed a socket but no readable descriptor matched it.
    holder.User = UserName(sockets.constFirst().Uid);
    holder.Note = sockets.constFirst().Uid == getuid()
        ? QCoreApplication::translate("Diagnosis", "nessun processo leggibile ha il socket aperto")
        : QCoreApplication::translate(
            "Diagnosis", "i processi di un altro utente si leggono solo con i privilegi di amministratore");
    return holder;
}
