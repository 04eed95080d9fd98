#pragma once
// The millisecond tick: milliseconds since the system started, wrapping in
// 32 bits. Tests replace the source to run the clock by hand.
#include <cstdint>

namespace Platform {

uint32_t GetTickCount();

using TickSource = uint32_t (*)();
// Null restores the system's tick.
void SetTickSource(TickSource pfnSource);

} // namespace Platform
