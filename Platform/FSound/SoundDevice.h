#pragma once
// The OpenAL device and context behind the sound layer: the system's device,
// OpenAL's null device on a machine without sound output, or the loopback
// device that mixes into memory when asked.
#include <cstdint>

namespace SoundDevice {

// Makes the context current; false when no device opened.
bool Open(bool bLoopback, int32_t iMixRate, int32_t iSources);
void Close();
bool IsLoopback();
bool Render(float* pFrames, int32_t iFrameCount);

} // namespace SoundDevice
