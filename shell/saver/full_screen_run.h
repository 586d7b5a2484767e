// One full-screen run at a time. A run shows itself by its window, and from
// the start of the renderer's full-screen run, before that window exists, by
// a named mutex the renderer holds until its process ends.
#pragma once

// Whether a full-screen run is on screen or starting.
bool fullScreenRunUnderway();

// Brings the full-screen window forward, if it exists yet, and ends the process.
[[noreturn]] void giveWayToFullScreenRun();

// Claims the full-screen run for this process, for as long as it lives. False
// when another process has claimed it.
bool claimFullScreenRun();
