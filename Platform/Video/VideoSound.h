#pragma once
// A video's sound on one OpenAL source of the current context: decoded audio
// frames turned into 16-bit buffers (mono, or the first two channels) and
// queued; buffers played out are taken back before new ones are queued, and
// no more than a second of sound waits at once.
#include <cstdint>
#include <memory>

struct AVCodecParameters;
struct AVFrame;

namespace Platform::Video {

class VideoSound {
public:
    // Null when no OpenAL context is current or the stream has no channels.
    static std::unique_ptr<VideoSound> Open(const AVCodecParameters& audio);
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    void Queue(const AVFrame& frame);
    // Gain 1 at 100 %; negative volumes are silence.
    void SetVolume(int32_t iVolume, int32_t iFullVolume);
    void Pause(bool bPause);
    // Drops what is queued, after a jump.
    void Flush();

private:
    VideoSound() = default;
    void Reclaim();

    uint32_t m_uSource = 0;
    uint32_t m_uChannels = 0;
    int32_t m_iRate = 0;
    uint64_t m_uQueuedFrames = 0;
    bool m_bPaused = false;
};

} // namespace Platform::Video
