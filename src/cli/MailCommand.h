#pragma once

#include "Command.h"

// lumiscan-cli mail show and mail set: a device's e-mail (SMTP) settings.
Command MailShowCommand();
Command MailSetCommand();
