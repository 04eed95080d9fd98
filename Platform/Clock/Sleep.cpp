/*
 * Sleeps through a replaceable function or, when none is set, through the POSIX calls.
 */
#include "Platform/Clock/Sleep.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <sched.h>

namespace Platform {

namespace {

void SystemSleep(uint32_t uMilliseconds)
{
    if (uMilliseconds == 0) {
        sched_yield();
        return;
    }
    // 1500 ms becomes 1 s and 500,000,000 ns; nanosleep rejects a nanosecond part of a full
    // second.
    timespec rest{static_cast<time_t>(uMilliseconds / 1000u), static_cast<long>(uMilliseconds % 1000u) * 1000000L};
    // A signal cuts the sleep short; sleep what is left.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

std::atomic<SleepFunction> s_pfnSleep{nullptr};

} // namespace

void Sleep(uint32_t uMilliseconds)
{
    // Loaded once, so a concurrent reset to null cannot fall between test and call.
    const SleepFunction pfnSleep = s_pfnSleep.load(std::memory_order_relaxed);
    if (pfnSleep)
        pfnSleep(uMilliseconds);
    else
        SystemSleep(uMilliseconds);
}

void SetSleepFunction(SleepFunction pfnSleep) { s_pfnSleep.store(pfnSleep, std::memory_order_relaxed); }

} // namespace Platform
