#pragma once
// The millisecond tick: milliseconds since the system started, wrapping in
// 32 bits. Tests replace the source to run the clock by hand.
#include <cstdint>

namespace Platform {

uint32_t GetTickCount();
// Nanoseconds on the clock behind the system's tick, for timing calls: its
// value / 1,000,000 is what the system's tick answers at that moment.
uint64_t GetSystemNanoseconds();

using TickSource = uint32_t (*)();
// Null restores the system's tick.
void SetTickSource(TickSource pfnSource);

} // namespace Platform
