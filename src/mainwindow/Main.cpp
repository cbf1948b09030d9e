#include "Main.h"

#include "BundledFont.h"
#include "config/Startup.h"
#include "core/MessageBoxes.h"

bool Main(Program &program, MessageBoxes &messages, const QString &workingDirectory)
{
    // Before anything is shown, the configuration's own complaints included.
    BundledFont::UseForApplication();
    const QString path = ConfigPath(workingDirectory);
    FamilySettings family;
    if (const ConfigError error = ReadFamily(path, family); error.IsError()) {
        messages.Critical(error.Message());
        return false;
    }
    program.State.ApplicationType = family.ApplicationType;
    program.State.FamilyPrefix = family.FamilyPrefix;

    program.Link = std::make_unique<UdpLink>();
    program.Window = std::make_unique<MainFrm>(program.State, *program.Link, messages, path);
    if (!program.Window->Load())
        return false;
    program.Window->show();
    return true;
}
