#include "d3dx/resource_bytes.h"

#include <cstdint>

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

void releaseResourcePages(const ResourceBytes& bytes)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const uintptr_t page = system.dwPageSize;
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes.data);
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes.size) / page * page;
    // A resource's pages are never written, so resetting them loses nothing;
    // where the system does not reset such pages, they simply stay.
    if (bytes.data && end > first)
        VirtualAlloc(reinterpret_cast<void*>(first), end - first, MEM_RESET, PAGE_READONLY);
}
