#pragma once
// Sleeping the calling thread for whole milliseconds; 0 only yields. Tests
// replace it so that a sleep moves a fake tick instead of waiting.
#include <cstdint>

namespace Platform {

void Sleep(uint32_t uMilliseconds);

using SleepFunction = void (*)(uint32_t uMilliseconds);
// Null restores the system's sleep.
void SetSleepFunction(SleepFunction pfnSleep);

} // namespace Platform
