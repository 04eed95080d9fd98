/*
 * Hands out the platform's clocks, with nanoseconds as the unit of the fine counter.
 */
#include "BAS/Core/crTicks.h"

#include "Platform/Clock/TickCount.h"

namespace BAS {

uint32_t TickCount()
{
    return Platform::GetTickCount();
}

uint64_t PerformanceCounter()
{
    return Platform::GetSystemNanoseconds();
}

uint64_t PerformanceFrequency()
{
    return 1000000000u;
}

uint32_t TickCountAt(uint64_t uCounter)
{
    // The cast wraps at 32 bits like TickCount; 5000000000 ns gives 5000.
    return static_cast<uint32_t>(uCounter / 1000000u);
}

} // namespace BAS
