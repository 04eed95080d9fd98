#pragma once
// The sound back-end: a fixed set of numbered channels, one sound file
// streaming on each, with volumes in percent, 3-D positions, one listener
// (z up), a master volume, a rolloff factor and distances. Sounds started by
// Play stay paused until the next Update, so a caller sets volume and
// position first and everything started between two updates begins together.
#include <cstdint>

#include "BAS/Core/crMath.h"

namespace BAS {

// Play flags; other bits are ignored.
inline constexpr uint32_t spfPositional = 0x1;
inline constexpr uint32_t spfStereo = 0x2;
inline constexpr uint32_t spfLooping = 0x4;

// Results of playing.
inline constexpr int32_t sprStarted = 0;
inline constexpr int32_t sprBusy = 1;
inline constexpr int32_t sprOffsetPastEnd = 2;
inline constexpr int32_t sprDisabled = 3;
inline constexpr int32_t sprNotFound = 4;

// The most channels a back-end opens; a description asking for more is refused.
inline constexpr int32_t kMaxSoundChannels = 1024;

class ISoundLib {
public:
    // Loop points in ms, -1 for the sound's start or end.
    virtual int32_t Play(int32_t iChannel, const char* szFile, int32_t iOffsetMs, uint32_t uFlags,
                         int32_t iLoopStartMs, int32_t iLoopEndMs) = 0;
    virtual bool IsPlaying(int32_t iChannel) = 0;
    virtual void Stop(int32_t iChannel) = 0;
    virtual void SetPaused(int32_t iChannel, bool bPaused) = 0;
    virtual int32_t GetMaxChannels() = 0;
    virtual int32_t GetVolume(int32_t iChannel) = 0;
    virtual void SetVolume(int32_t iChannel, int32_t iPercent) = 0;
    // Changes the looping of a playing channel, keeping its position.
    virtual void SetLoop(int32_t iChannel, int32_t iLoopStartMs, int32_t iLoopEndMs) = 0;
    // 0 when the file cannot be opened.
    virtual int32_t GetLengthMs(const char* szFile) = 0;
    virtual void SetPosition(int32_t iChannel, const Vector3f& position) = 0;
    virtual void SetListener(const Vector3f& position, const Vector3f& target) = 0;
    // The main window handle is not needed on this platform.
    virtual void Init(int32_t iChannels, void* const* ppWindow) = 0;
    virtual void Update() = 0;
    virtual void SetMasterVolume(int32_t iPercent) = 0;
    virtual int32_t GetMasterVolume() = 0;
    virtual void SetRolloffFactor(float fFactor) = 0;
    virtual void SetMinMaxDistance(int32_t iChannel, float fMin, float fMax) = 0;
    virtual void SetDefaultMinMaxDistance(float fMin, float fMax) = 0;
    virtual ~ISoundLib() = default;
};

} // namespace BAS
