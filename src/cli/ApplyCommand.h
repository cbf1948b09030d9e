#pragma once

#include "Command.h"

// lumiscan-cli apply: a commissioning plan, checked whole before anything is sent.
Command ApplyCommand();
