/*
 * Finds which process holds a local UDP port on Windows through the IP Helper owner tables.
 * FindOwner fetches the IPv4 table, or the IPv6 one, with owning pids and scans it for the port.
 * FindPortHolder asks IPv4 first and falls back to IPv6, and ImageName turns the pid into an
 * executable file name. A pid of 0 or an unreadable name leaves Found set but adds a note
 * explaining what is missing.
 */
#include "FindPortHolder.h"

#include <QCoreApplication>
#include <QFileInfo>

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <vector>

namespace {

// The owner of a socket bound to port in the table of one address family; 0 when none is.
bool FindOwner(ULONG family, quint16 port, DWORD &pid)
{
    DWORD size = 0;
    std::vector<char> buffer;
    // With size 0 and this starting result, the first call only reports the size needed. The loop
    // then reallocates and retries up to four times while the table keeps outgrowing the buffer.
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    // The table may grow between the two calls.
    for (int attempt = 0; attempt < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        // On the first pass the buffer is empty, so nullptr is passed in.
        buffer.resize(size);
        result = GetExtendedUdpTable(
            buffer.empty() ? nullptr : buffer.data(), &size, FALSE, family, UDP_TABLE_OWNER_PID, 0);
    }
    if (result != NO_ERROR)
        return false;
    if (family == AF_INET) {
        const auto *table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID *>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            // The port sits in network byte order in the low 16 bits of the DWORD: the cast keeps
            // those bits and ntohs swaps them.
            if (ntohs(u_short(table->table[i].dwLocalPort)) == port) {
                pid = table->table[i].dwOwningPid;
                return true;
            }
        }
    } else {
        // Any family other than AF_INET is read as the IPv6 table layout.
        const auto *table = reinterpret_cast<const MIB_UDP6TABLE_OWNER_PID *>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            if (ntohs(u_short(table->table[i].dwLocalPort)) == port) {
                pid = table->table[i].dwOwningPid;
                return true;
            }
        }
    }
    return false;
}

QString ImageName(DWORD pid)
{
    // pid 4 gets the name "System" without the process being opened.
    if (pid == 4)
        return QStringLiteral("System");
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return QString();
    // length goes in as the buffer's capacity in characters and comes back as the number written.
    wchar_t path[MAX_PATH * 2];
    DWORD length = DWORD(std::size(path));
    QString name;
    if (QueryFullProcessImageNameW(process, 0, path, &length))
        name = QFileInfo(QString::fromWCharArray(path, int(length))).fileName();
    // Closed whether or not the name query succeeded.
    CloseHandle(process);
    return name;
}

} // namespace

PortHolder FindPortHolder(quint16 port)
{
    PortHolder holder;
    DWORD pid = 0;
    // The IPv6 table is asked only when IPv4 has no socket on the port.
    if (!FindOwner(AF_INET, port, pid) && !FindOwner(AF_INET6, port, pid)) {
        holder.Note = QCoreApplication::translate("Diagnosis", "il sistema non elenca alcun socket sulla porta");
        return holder;
    }
    holder.Found = true;
    holder.Pid = pid;
    // No process is opened for pid 0; the note below says the system did not name one.
    holder.Program = pid == 0 ? QString() : ImageName(pid);
    if (pid == 0)
        holder.Note = QCoreApplication::translate("Diagnosis", "il sistema non dice quale programma");
    else if (holder.Program.isEmpty())
        holder.Note = QCoreApplication::translate(
            "Diagnosis", "il nome del programma si legge solo con i privilegi di amministratore");
    return holder;
}
