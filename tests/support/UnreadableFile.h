#pragma once

#include <QString>

// For as long as it lives, this process cannot read the file, as on an operator's machine where
// config.ini is out of reach: on Linux its permissions are taken away, and so is the right of root
// to override them (set aside, not given up); on Windows it is held open without sharing, as a
// program that locks it would.
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString &path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

private:
    QString m_path;
    bool m_restoreOverride = false;
    void *m_handle = nullptr;
};
