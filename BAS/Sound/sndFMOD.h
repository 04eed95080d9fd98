#pragma once
// The sound back-end over the platform's sound output, with its memory in
// one fixed pool and its files read through the global file system, so
// sounds come from packs like every other resource.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crException.h"
#include "BAS/Sound/sndLib.h"
#include "Platform/FSound/SoundStream.h"

namespace BAS {

class FMODSound : public ISoundLib {
public:
    class Exception : public BAS::Exception {};

    // The pool is allocated now; the output starts in Init.
    explicit FMODSound(int32_t iPoolSize);
    ~FMODSound() override;
    FMODSound(const FMODSound&) = delete;
    FMODSound& operator=(const FMODSound&) = delete;

    int32_t Play(int32_t iChannel, const char* szFile, int32_t iOffsetMs, uint32_t uFlags, int32_t iLoopStartMs,
                 int32_t iLoopEndMs) override;
    bool IsPlaying(int32_t iChannel) override;
    void Stop(int32_t iChannel) override;
    void SetPaused(int32_t iChannel, bool bPaused) override;
    int32_t GetMaxChannels() override;
    int32_t GetVolume(int32_t iChannel) override;
    void SetVolume(int32_t iChannel, int32_t iPercent) override;
    void SetLoop(int32_t iChannel, int32_t iLoopStartMs, int32_t iLoopEndMs) override;
    int32_t GetLengthMs(const char* szFile) override;
    void SetPosition(int32_t iChannel, const Vector3f& position) override;
    void SetListener(const Vector3f& position, const Vector3f& target) override;
    void Init(int32_t iChannels, void* const* ppWindow) override;
    void Update() override;
    void SetMasterVolume(int32_t iPercent) override;
    int32_t GetMasterVolume() override;
    void SetRolloffFactor(float fFactor) override;
    void SetMinMaxDistance(int32_t iChannel, float fMin, float fMax) override;
    void SetDefaultMinMaxDistance(float fMin, float fMax) override;

private:
    bool HasStream(int32_t iChannel) const;

    std::vector<uint32_t> m_vStreams;  // per channel, 0 for none
    std::vector<int32_t> m_vPending;   // started paused since the last Update
    int32_t m_iPoolSize;
    std::unique_ptr<uint8_t[]> m_pPool;
};

// A size of 0 or less means 4 MB.
std::unique_ptr<ISoundLib> CreateFMODSound(int32_t iPoolSize);

// The file access the back-end installs: the global file system, where a
// name that does not exist is tried with "ogg", then "wav".
FileCallbacks GetSoundFileCallbacks();

} // namespace BAS
