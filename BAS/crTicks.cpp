/*
 * Derives the millisecond tick and the nanosecond counter from the same steady clock, so a stored
 * counter value can be turned into the tick of its moment.
 */
#include "BAS/crTicks.h"

#include <chrono>

namespace BAS {

uint32_t TickCount()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint64_t PerformanceCounter()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

uint64_t PerformanceFrequency()
{
    return 1000000000u;
}

uint32_t TickCountAt(uint64_t uCounter)
{
    // 2500000 gives 2, and the cast wraps as in TickCount.
    return static_cast<uint32_t>(uCounter / 1000000u);
}

} // namespace BAS
