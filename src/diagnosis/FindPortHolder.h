#pragma once

#include "DiagnosisReport.h"

// The program holding this local UDP port, as far as the system tells without privileges: on
// Linux the socket's inode from /proc/net/udp and udp6, then the process among /proc/*/fd that
// has it open (only one's own processes can be read); on Windows the owner that
// GetExtendedUdpTable gives, and its image name. One file per platform.
PortHolder FindPortHolder(quint16 port);
