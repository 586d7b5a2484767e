// Claims that a process holds for as long as it lives: named mutexes, which
// other processes see at once, before the claimant has a window to show for
// it, and which the system releases when the process ends, however it ends.
#pragma once

// Claims `name` for this process. False when it was claimed already.
bool claimForLifetime(const char* name);

// Whether some process holds the claim `name`.
bool claimHeld(const char* name);
