#pragma once

#include <QByteArrayView>
#include <QString>

// Writes bytes as the whole content of the file at path, or leaves the file as it was: the bytes
// go to a new file beside it, which takes its place only once every byte is written. Returns
// empty on success, else the system's reason (to quote after the path in a message).
QString WriteWholeFile(const QString &path, QByteArrayView bytes);
