#include "FullFilesystem.h"

FullFilesystem::FullFilesystem() : m_unavailable(QStringLiteral("Windows has no file system a test can mount and fill"))
{
}

FullFilesystem::~FullFilesystem() = default;

bool FullFilesystem::Fill(qint64)
{
    return false;
}
