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

// Tells the system that the pages holding only `bytes` (a resource that has
// been read and will not be needed for a long while) need not stay in memory:
// they are read again from the module's file should the resource be used
// again. The few bytes sharing a page with other data stay.
void releaseResourcePages(const ResourceBytes& bytes);

// RT_RCDATA, as a type name.
inline const char* rcdataType() { return MAKEINTRESOURCEA(10); }
