#pragma once
// The host clocks the engine reads: a millisecond tick that wraps at 32 bits
// (differences are taken unsigned), and a fine counter for timing calls.
#include <cstdint>

namespace BAS {

uint32_t TickCount();
uint64_t PerformanceCounter();
// Counts of PerformanceCounter per second.
uint64_t PerformanceFrequency();

} // namespace BAS
