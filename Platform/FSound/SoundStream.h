#pragma once
// One open sound file decoded incrementally by libsndfile, its bytes read
// through the file callbacks the engine installed. The decoder hands out one
// buffer of 16-bit frames at a time, wrapping at the loop end while looping,
// so a stream's memory is its record and one buffer whatever the file's
// length. A buffer never crosses a loop point: each covers one run of
// frames of the file, which is what playing positions are computed from.
#include <cstdint>

#include "Platform/FSound/FSound.h"
#include "Platform/FSound/SoundPool.h"

struct FileCallbacks {
    FSOUND_OPENCALLBACK pOpen = nullptr;
    FSOUND_CLOSECALLBACK pClose = nullptr;
    FSOUND_READCALLBACK pRead = nullptr;
    FSOUND_SEEKCALLBACK pSeek = nullptr;
    FSOUND_TELLCALLBACK pTell = nullptr;
};

class SoundStream {
public:
    static constexpr uint32_t kBufferFrames = 8192;

    // Null when the file cannot be opened or decoded, or the pool is full.
    static SoundStream* Open(const char* szName, uint32_t uMode, const FileCallbacks& callbacks, SoundPool& pool);
    void Close(SoundPool& pool);

    // Decodes the next run into the buffer; answers its frame count (0 when
    // a stream that does not loop is used up) and where it starts.
    uint32_t Decode(uint32_t& uStartFrame);
    const int16_t* GetBuffer() const { return m_pBuffer; }
    uint32_t GetOutputChannels() const { return m_uOutChannels; }
    int32_t GetRate() const { return m_iRate; }
    uint32_t GetLengthFrames() const { return m_uLength; }
    // Nothing is left to decode.
    bool IsUsedUp() const { return m_bUsedUp || (!IsLooping() && m_uDecodeFrame >= m_uLength); }

    // Where decoding continues; clamped to the length.
    void SetDecodeFrame(uint32_t uFrame);
    uint32_t GetDecodeFrame() const { return m_uDecodeFrame; }

    uint32_t GetMode() const { return m_uMode; }
    void SetMode(uint32_t uMode) { m_uMode = uMode; }
    // Inclusive end; false, changing nothing, when the range is empty.
    bool SetLoopPoints(uint32_t uStart, uint32_t uEnd);

    FSOUND_SAMPLE* GetSample() { return &m_sample; }

    // The channel it plays on, -1 for none.
    int32_t m_iChannel = -1;

private:
    SoundStream() = default;
    bool IsLooping() const { return (m_uMode & FSOUND_LOOP_NORMAL) != 0; }

    // What libsndfile reads through.
    struct File {
        FileCallbacks callbacks;
        void* pHandle = nullptr;
    };

    File m_file;
    void* m_pDecoder = nullptr;   // SNDFILE
    uint32_t m_uFileChannels = 0;
    uint32_t m_uOutChannels = 0;
    int32_t m_iRate = 0;
    uint32_t m_uLength = 0;
    uint32_t m_uMode = 0;
    uint32_t m_uLoopStart = 0;
    uint32_t m_uLoopEnd = 0;
    uint32_t m_uDecodeFrame = 0;
    uint32_t m_uFileFrame = 0;    // where the decoder stands
    bool m_bUsedUp = false;
    int16_t* m_pBuffer = nullptr; // kBufferFrames frames of the file's channels
    FSOUND_SAMPLE m_sample;
};
