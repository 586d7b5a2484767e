#include "bench/thread_cpu_clock.h"

#include <windows.h>

namespace {

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Under Wine a Windows thread is a Linux thread, and the Linux kernel's
// thread clock counts its time to the nanosecond: asked for directly
// (clock_gettime, CLOCK_THREAD_CPUTIME_ID), as Wine itself reads only the
// ticks of the thread's stat.
double linuxThreadCpuMs()
{
    struct {
        long long seconds, nanoseconds;
    } time = {};
    long result;
    constexpr long clockGettime = 228, threadCpuTimeClock = 3;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(clockGettime), "D"(threadCpuTimeClock), "S"(&time)
                     : "rcx", "r11", "memory");
    return result == 0 ? time.seconds * 1e3 + time.nanoseconds / 1e6 : 0;
}

double windowsThreadCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

} // namespace

double threadCpuMs()
{
    static const bool wine = underWine();
    return wine ? linuxThreadCpuMs() : windowsThreadCpuMs();
}
