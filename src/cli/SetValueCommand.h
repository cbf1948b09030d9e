#pragma once

#include "Command.h"

// lumiscan-cli set-name, set-ip and set-alarm-name: the single-value dialog's three changes.
Command SetNameCommand();
Command SetIpCommand();
Command SetAlarmNameCommand();
