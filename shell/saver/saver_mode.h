// The run modes that the command line selects.
#pragma once

enum SaverMode : int {
    Configure = 0,      // /c: the configuration dialog
    Preview = 1,        // /p <window>: a still picture inside the system's preview window
    Screensaver = 2,    // /s, no switch or an unknown one: the full-screen run
    Test = 3,           // /t: a captioned test window, then the end
    ChangePassword = 4, // /a: nothing
};
