#pragma once

#include "Command.h"
#include "validation/Settings.h"

// lumiscan-cli set-name, set-ip, set-alarm-name: the command of each setting with one value, as
// the single-value dialog changes it.
Command SetValueCommand(Setting setting);
