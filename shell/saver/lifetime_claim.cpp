#include "shell/saver/lifetime_claim.h"

#include <windows.h>

bool claimForLifetime(const char* name)
{
    // The handle stays open until the process ends: that is the claim.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

bool claimHeld(const char* name)
{
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
}
