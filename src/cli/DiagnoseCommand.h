#pragma once

#include "Command.h"

// lumiscan-cli diagnose: why no device is found, for the technician and for support.
Command DiagnoseCommand();
