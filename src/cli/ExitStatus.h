#pragma once

// What lumiscan-cli tells its caller; the same numbers are listed in its --help.
enum ExitStatus : int {
    ExitDone = 0, // everything asked was done
    ExitFailed = 1, // some change refused or unanswered, or a device not found
    ExitUsage = 2, // bad usage, bad plan or bad configuration: nothing was sent
    ExitNetwork = 3, // the port or the network could not be used
    ExitOutput = 4, // standard output or the report could not be written whole: what was asked may have been done
};
