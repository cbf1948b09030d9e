#pragma once

#include "Command.h"

// lumiscan-cli discover: the inventory of the devices that answer a search.
Command DiscoverCommand();
