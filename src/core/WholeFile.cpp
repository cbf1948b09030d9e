#include "WholeFile.h"

#include <QSaveFile>

QString WriteWholeFile(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Flushed and checked before commit(): Qt 6.4's commit() flushes the last buffered bytes
    // itself, ignores a failure there, and puts the cut file in place of the good one.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
