#include "tests/support/guarded_bytes.h"

#include <cstring>

GuardedBytes::GuardedBytes(const std::vector<uint8_t>& bytes) : size_(static_cast<UINT>(bytes.size()))
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    const size_t readable = (bytes.size() + page - 1) / page * page;
    pages_ = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, readable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD previous;
    if (!pages_ || !VirtualProtect(pages_ + readable, page, PAGE_NOACCESS, &previous))
        return;
    uint8_t* start = pages_ + readable - bytes.size();
    if (!bytes.empty())
        std::memcpy(start, bytes.data(), bytes.size());
    data_ = start;
}

GuardedBytes::~GuardedBytes()
{
    if (pages_)
        VirtualFree(pages_, 0, MEM_RELEASE);
}
