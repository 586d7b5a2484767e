#include "d3dx/resource_bytes.h"

ResourceBytes findResourceBytes(HMODULE module, const char* name, const char* type)
{
    HMODULE from = module ? module : GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(from, name, type);
    HGLOBAL loaded = found ? LoadResource(from, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {data, SizeofResource(from, found)};
}
