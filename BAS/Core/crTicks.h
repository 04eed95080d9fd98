#pragma once
// The host clocks the engine reads: the system's millisecond tick, which
// wraps at 32 bits (differences are taken unsigned), and a fine counter for
// timing calls on the same clock.
#include <cstdint>

namespace BAS {

uint32_t TickCount();
uint64_t PerformanceCounter();
// Counts of PerformanceCounter per second.
uint64_t PerformanceFrequency();
// What TickCount answered at that reading of PerformanceCounter: both run
// on one clock, so a timed call needs to read it only once.
uint32_t TickCountAt(uint64_t uCounter);

} // namespace BAS
