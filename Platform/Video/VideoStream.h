#pragma once
// One video file through FFmpeg: its frames indexed by time at opening, then
// decoded in order into 4:2:0 planes, seeking only when asked for a frame out
// of order. Audio packets met on the way go to the sound sink.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVCodecParameters;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Platform::Video {

struct Planes {
    uint8_t* pY = nullptr;
    uint8_t* pCr = nullptr;
    uint8_t* pCb = nullptr;
    uint32_t uYPitch = 0, uCrPitch = 0, uCbPitch = 0;
};

class VideoStream {
public:
    using AudioSink = std::function<void(const AVFrame& frame)>;

    // Null when FFmpeg refuses the file, it has no video frames or a side is
    // 0 or above iMaxSide.
    static std::unique_ptr<VideoStream> Open(const std::string& strPath, uint32_t uMaxSide);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    uint32_t Width() const { return m_uWidth; }
    uint32_t Height() const { return m_uHeight; }
    uint32_t FrameCount() const { return static_cast<uint32_t>(m_framePts.size()); }
    uint32_t RateNum() const { return m_uRateNum; }
    uint32_t RateDen() const { return m_uRateDen; }
    // The audio stream's parameters, null when the file has none.
    const AVCodecParameters* AudioParameters() const;
    void SetAudioSink(AudioSink sink) { m_audioSink = std::move(sink); }

    // Decodes frame uIndex (0-based) into the planes (null planes are
    // skipped); false when it cannot be had.
    bool Decode(uint32_t uIndex, const Planes& out);

private:
    VideoStream() = default;
    bool Prepare(const std::string& strPath, uint32_t uMaxSide);
    bool IndexFrames();
    bool Seek(uint32_t uIndex);
    // The next frame in file order; false at the end or on an error.
    bool NextFrame();
    void DecodeAudio(const AVPacket& packet);
    void CopyOut(const Planes& out);

    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pVideo = nullptr;
    AVCodecContext* m_pAudio = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVFrame* m_pAudioFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    SwsContext* m_pScale = nullptr;
    int32_t m_iVideoStream = -1;
    int32_t m_iAudioStream = -1;
    uint32_t m_uWidth = 0, m_uHeight = 0;
    uint32_t m_uRateNum = 0, m_uRateDen = 1;
    std::vector<int64_t> m_framePts;  // sorted presentation times, one a frame
    uint32_t m_uNextIndex = 0;        // the frame NextFrame gives, in index order
    uint32_t m_uFrameIndex = 0;       // the frame in m_pFrame
    bool m_bFlushed = false;          // the decoder was told the file ended
    AudioSink m_audioSink;
};

} // namespace Platform::Video
