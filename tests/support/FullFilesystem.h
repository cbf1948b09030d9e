#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own that the test fills to the brim, for what writes files to meet a
// full disk. On Linux, as root: a tmpfs mounted in a mount namespace of this process's own, made
// private first, so that nothing of it reaches the machine's mounts (the tests' isolated network
// is a network namespace only). Elsewhere, or when it cannot be mounted, Unavailable() says why,
// for the test to skip with.
class FullFilesystem
{
public:
    FullFilesystem();
    ~FullFilesystem();
    FullFilesystem(const FullFilesystem &) = delete;
    FullFilesystem &operator=(const FullFilesystem &) = delete;

    // Empty when the file system is there.
    QString Unavailable() const { return m_unavailable; }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    QString Directory() const { return m_dir.path(); }

    // Takes up the free space with a file of its own until exactly room bytes are left (a whole
    // number of 4 KiB pages); false, with Unavailable() saying why, when it cannot.
    bool Fill(qint64 room);
    // The name of that file, for a test that lists the directory.
    static QString FillerName() { return QStringLiteral(".filler"); }

private:
    QTemporaryDir m_dir;
    QString m_unavailable;
    bool m_mounted = false;
};
