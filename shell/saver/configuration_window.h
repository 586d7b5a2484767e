// One configuration dialog at a time, whichever program shows it. An open
// configuration shows itself by its window, and from the start of the dialog's
// process, before that window exists, by a claim the process holds until it
// ends.
#pragma once

// Whether a configuration window is open or a dialog is starting.
bool configurationUnderway();

// Brings the configuration window forward, if it exists yet, and ends the process.
[[noreturn]] void giveWayToConfiguration();

// Claims the configuration dialog for this process, for as long as it lives.
// False when another process has claimed it.
bool claimConfiguration();
