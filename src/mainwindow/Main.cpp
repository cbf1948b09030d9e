/*
 * Runs start-up in a fixed order: font, configuration, link, then window. A configuration error
 * returns before Link and Window are created.
 */
#include "Main.h"

#include "BundledFont.h"
#include "config/Startup.h"
#include "core/MessageBoxes.h"

bool Main(Program &program, MessageBoxes &messages, const QString &workingDirectory)
{
    // Before anything is shown, the configuration's own complaints included.
    BundledFont::UseForApplication();
    const QString path = ConfigPath(workingDirectory);
    if (const ConfigError error = ReadFamily(path, program.Config); error.IsError()) {
        messages.Critical(error.Message());
        return false;
    }

    program.Link = std::make_unique<UdpLink>();
    program.Window = std::make_unique<MainFrm>(program.Config, *program.Link, messages, path);
    // Load shows its own error; the window then stays built but is never shown.
    if (!program.Window->Load())
        return false;
    program.Window->show();
    return true;
}
