// A float render or sampler state goes to the device as the float's own bits.
#pragma once

#include <windows.h>

#include <cstring>

inline DWORD floatBits(float value)
{
    DWORD bits;
    static_assert(sizeof bits == sizeof value, "a float state is 32 bits");
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
