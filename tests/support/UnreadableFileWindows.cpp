#include "UnreadableFile.h"

#include <windows.h>

UnreadableFile::UnreadableFile(const QString &path) : m_path(path)
{
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ, 0, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        m_handle = handle;
}

UnreadableFile::~UnreadableFile()
{
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
}
