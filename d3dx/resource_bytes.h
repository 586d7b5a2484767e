// The bytes of a module's resource, as the loaders read them.
#pragma once

#include <windows.h>

struct ResourceBytes {
    const void* data = nullptr;
    DWORD size = 0;
};

// The resource `name` of `type` in `module` (null: the program's own); empty
// when there is none. The bytes live as long as the module.
ResourceBytes findResourceBytes(HMODULE module, const char* name, const char* type);

// RT_RCDATA, as a type name.
inline const char* rcdataType() { return MAKEINTRESOURCEA(10); }
