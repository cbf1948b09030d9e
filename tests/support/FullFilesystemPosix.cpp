#include "FullFilesystem.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int Size = 256 * 1024;

QString SystemError(const char *call)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno)));
}

// Once per process: a mount namespace of its own in which every mount is private. Until both
// steps have worked nothing may be mounted, since a mount would show in the machine's namespace.
// Called from the main thread, whose namespace the children it starts inherit.
QString OwnMountNamespace()
{
    static const QString problem = []() -> QString {
        if (geteuid() != 0)
            return QStringLiteral("only root can mount a file system to fill (the tests run as root under "
                                  "scripts/isolated-net)");
        if (unshare(CLONE_NEWNS) != 0)
            return SystemError("unshare(CLONE_NEWNS)");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return SystemError("mount --make-rprivate /");
        return QString();
    }();
    return problem;
}

qint64 FreeBytes(const QString &path)
{
    struct statvfs fs;
    if (statvfs(QFile::encodeName(path).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

} // namespace

FullFilesystem::FullFilesystem()
{
    if (!m_dir.isValid()) {
        m_unavailable = QStringLiteral("no temporary directory: %1").arg(m_dir.errorString());
        return;
    }
    m_unavailable = OwnMountNamespace();
    if (!m_unavailable.isEmpty())
        return;
    const QByteArray options = "size=" + QByteArray::number(Size) + ",mode=0755";
    if (mount("lumiscan-full", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
            options.constData())
        != 0) {
        m_unavailable = SystemError("mount -t tmpfs");
        return;
    }
    m_mounted = true;
}

FullFilesystem::~FullFilesystem()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool FullFilesystem::Fill(qint64 room)
{
    if (!m_mounted)
        return false;
    const qint64 free = FreeBytes(m_dir.path());
    if (free < room) {
        m_unavailable = QStringLiteral("%1 bytes free, fewer than the %2 to leave").arg(free).arg(room);
        return false;
    }
    QFile filler(FilePath(FillerName()));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append) || filler.write(QByteArray(free - room, '\0')) < 0
        || !filler.flush()) {
        m_unavailable = QStringLiteral("filling %1: %2").arg(filler.fileName(), filler.errorString());
        return false;
    }
    filler.close();
    if (FreeBytes(m_dir.path()) != room) {
        m_unavailable = QStringLiteral("%1 bytes left free, not %2").arg(FreeBytes(m_dir.path())).arg(room);
        return false;
    }
    return true;
}
