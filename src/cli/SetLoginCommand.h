#pragma once

#include "Command.h"

// lumiscan-cli set-login: the credentials dialog's change, the four values never on the command line.
Command SetLoginCommand();
