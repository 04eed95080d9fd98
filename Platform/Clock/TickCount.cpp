#include "Platform/Clock/TickCount.h"

#include <atomic>
#include <ctime>

namespace Platform {

namespace {

// CLOCK_BOOTTIME counts across suspends, as the uptime tick does.
uint32_t SystemTick()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const uint64_t uMilliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(uMilliseconds);
}

std::atomic<TickSource> s_pfnSource{nullptr};

} // namespace

uint32_t GetTickCount()
{
    const TickSource pfnSource = s_pfnSource.load(std::memory_order_relaxed);
    return pfnSource ? pfnSource() : SystemTick();
}

void SetTickSource(TickSource pfnSource) { s_pfnSource.store(pfnSource, std::memory_order_relaxed); }

} // namespace Platform
