#pragma once

#include "config/Configuration.h"
#include "mainwindow/MainFrm.h"
#include "protocol/UdpLink.h"

#include <memory>

class MessageBoxes;

// Everything that lives for the whole run.
struct Program
{
    Configuration Config;
    std::unique_ptr<UdpLink> Link;
    std::unique_ptr<MainFrm> Window;
};

// Start-up: reads the device family from config.ini in workingDirectory, builds and loads the
// main window and shows it. False after a configuration error has been shown: the program must
// then end, and no window has been shown.
bool Main(Program &program, MessageBoxes &messages, const QString &workingDirectory);
