/*
 * Answers the millisecond tick from a replaceable source or, without one, from the system's
 * boot-time clock.
 */
#include "Platform/Clock/TickCount.h"

#include <atomic>
#include <ctime>

namespace Platform {

namespace {

std::atomic<TickSource> s_pfnSource{nullptr};

} // namespace

// CLOCK_BOOTTIME counts across suspends, as the uptime tick does.
uint64_t GetSystemNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint32_t GetTickCount()
{
    const TickSource pfnSource = s_pfnSource.load(std::memory_order_relaxed);
    // The cast keeps the low 32 bits, so the system's tick restarts at 0 after about 49.7 days.
    return pfnSource ? pfnSource() : static_cast<uint32_t>(GetSystemNanoseconds() / 1000000u);
}

void SetTickSource(TickSource pfnSource) { s_pfnSource.store(pfnSource, std::memory_order_relaxed); }

} // namespace Platform
