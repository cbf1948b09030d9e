#include "UnreadableFile.h"

#include <QFile>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sets or clears the effective right to read any file whatever its mode; false if it could not.
bool SetOverride(bool allowOverride)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 bits = CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    data[0].effective = allowOverride ? (data[0].effective | (data[0].permitted & bits)) : (data[0].effective & ~bits);
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UnreadableFile::UnreadableFile(const QString &path) : m_path(path)
{
    QFile::setPermissions(path, QFileDevice::Permissions());
    m_restoreOverride = SetOverride(false);
}

UnreadableFile::~UnreadableFile()
{
    if (m_restoreOverride)
        SetOverride(true);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
