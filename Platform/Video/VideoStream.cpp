/*
 * Opening reads the whole file once to build m_framePts, the sorted times that turn a frame number
 * into a seek target and a decoded frame's time back into a number. Decode then picks the cheapest
 * way to a frame: the one still held in m_pFrame, decoding on, or a seek followed by decoding up
 * to it. NextFrame reads the file and feeds both decoders, so audio reaches the sink only as
 * pictures are decoded. CopyOut writes the result into the caller's planes.
 */
#include "Platform/Video/VideoStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace Platform::Video {

namespace {

// A file from a mod should not fill the log with the decoder's complaints.
void QuietenLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

AVCodecContext* OpenDecoder(const AVStream& stream)
{
    const AVCodec* pCodec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!pCodec)
        return nullptr;
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    if (!pContext || avcodec_parameters_to_context(pContext, stream.codecpar) < 0 ||
        avcodec_open2(pContext, pCodec, nullptr) < 0) {
        avcodec_free_context(&pContext);
        return nullptr;
    }
    return pContext;
}

void CopyRows(const uint8_t* pFrom, int32_t iFromPitch, uint8_t* pTo, uint32_t uToPitch, uint32_t uWidth,
              uint32_t uHeight)
{
    if (!pTo)
        return;
    for (uint32_t y = 0; y < uHeight; ++y)
        std::memcpy(pTo + size_t(y) * uToPitch, pFrom + ptrdiff_t(y) * iFromPitch, uWidth);
}

} // namespace

std::unique_ptr<VideoStream> VideoStream::Open(const std::string& strPath, uint32_t uMaxSide)
{
    QuietenLibraryLog();
    std::unique_ptr<VideoStream> pStream(new VideoStream);
    if (!pStream->Prepare(strPath, uMaxSide))
        return nullptr;
    return pStream;
}

VideoStream::~VideoStream()
{
    // FFmpeg's free functions accept null, so this also cleans up after a Prepare that stopped
    // partway.
    sws_freeContext(m_pScale);
    av_packet_free(&m_pPacket);
    av_frame_free(&m_pFrame);
    av_frame_free(&m_pAudioFrame);
    avcodec_free_context(&m_pVideo);
    avcodec_free_context(&m_pAudio);
    avformat_close_input(&m_pFormat);
}

bool VideoStream::Prepare(const std::string& strPath, uint32_t uMaxSide)
{
    if (avformat_open_input(&m_pFormat, strPath.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_pFormat, nullptr) < 0)
        return false;
    m_iVideoStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_iVideoStream < 0)
        return false;
    const AVStream& video = *m_pFormat->streams[m_iVideoStream];
    const int32_t iWidth = video.codecpar->width, iHeight = video.codecpar->height;
    if (iWidth <= 0 || iHeight <= 0 || uint32_t(iWidth) > uMaxSide || uint32_t(iHeight) > uMaxSide)
        return false;
    m_uWidth = uint32_t(iWidth);
    m_uHeight = uint32_t(iHeight);
    // Falls back from the average rate to r_frame_rate and then to 25/1, so the numerator is never
    // 0 where the pacing divides by it.
    AVRational rate = video.avg_frame_rate.num > 0 && video.avg_frame_rate.den > 0 ? video.avg_frame_rate
                                                                                   : video.r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = {25, 1};
    m_uRateNum = uint32_t(rate.num);
    m_uRateDen = uint32_t(rate.den);
    m_pVideo = OpenDecoder(video);
    m_pFrame = av_frame_alloc();
    m_pAudioFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (!m_pVideo || !m_pFrame || !m_pAudioFrame || !m_pPacket)
        return false;
    m_iAudioStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_AUDIO, -1, m_iVideoStream, nullptr, 0);
    // A sound track that cannot be decoded does not stop the video: index -1 makes AudioParameters
    // return null and NextFrame pass over its packets.
    if (m_iAudioStream >= 0 && !(m_pAudio = OpenDecoder(*m_pFormat->streams[m_iAudioStream])))
        m_iAudioStream = -1;
    return IndexFrames();
}

// Frame numbers come from presentation times, so the whole file is read
// once without decoding; then playback starts from the first frame.
bool VideoStream::IndexFrames()
{
    while (av_read_frame(m_pFormat, m_pPacket) >= 0) {
        if (m_pPacket->stream_index == m_iVideoStream) {
            const int64_t iPts = m_pPacket->pts != AV_NOPTS_VALUE ? m_pPacket->pts : m_pPacket->dts;
            m_framePts.push_back(iPts != AV_NOPTS_VALUE ? iPts : int64_t(m_framePts.size()));
        }
        av_packet_unref(m_pPacket);
    }
    // Packets come in decoding order, which B-frames make differ from showing order: times 0, 3,
    // 1, 2 become 0, 1, 2, 3.
    std::sort(m_framePts.begin(), m_framePts.end());
    return !m_framePts.empty() && Seek(0);
}

const AVCodecParameters* VideoStream::AudioParameters() const
{
    return m_iAudioStream >= 0 ? m_pFormat->streams[m_iAudioStream]->codecpar : nullptr;
}

bool VideoStream::Seek(uint32_t uIndex)
{
    // Aims first for a keyframe at or before the target; if that fails, goes to the first frame,
    // from where NextFrame can still decode forward.
    if (av_seek_frame(m_pFormat, m_iVideoStream, m_framePts[uIndex], AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(m_pFormat, m_iVideoStream, m_framePts.front(), AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        return false;
    // Both decoders must forget data from the old position before they get packets from the new
    // one.
    avcodec_flush_buffers(m_pVideo);
    if (m_pAudio)
        avcodec_flush_buffers(m_pAudio);
    // Leaves data[0] null, so Decode does not take the old picture for a held frame.
    av_frame_unref(m_pFrame);
    m_bFlushed = false;
    m_uNextIndex = uIndex;
    return true;
}

bool VideoStream::NextFrame()
{
    for (;;) {
        const int32_t iReceived = avcodec_receive_frame(m_pVideo, m_pFrame);
        if (iReceived == 0) {
            const int64_t iPts = m_pFrame->best_effort_timestamp;
            // With times 0, 40, 80, a frame at 40 gets index 1; one at 90 would get 3 and is
            // capped to 2. A frame without a time takes the index expected next.
            const auto it = std::lower_bound(m_framePts.begin(), m_framePts.end(), iPts);
            uint32_t uIndex = iPts == AV_NOPTS_VALUE ? m_uNextIndex : uint32_t(it - m_framePts.begin());
            uIndex = std::min(uIndex, FrameCount() - 1);
            // Frames before the one a seek asked for are decoded only as references.
            if (uIndex < m_uNextIndex) {
                av_frame_unref(m_pFrame);
                continue;
            }
            m_uFrameIndex = uIndex;
            m_uNextIndex = uIndex + 1;
            return true;
        }
        if (iReceived != AVERROR(EAGAIN) || m_bFlushed)
            return false;
        if (av_read_frame(m_pFormat, m_pPacket) < 0) {
            // A null packet makes the decoder hand out the frames it still holds back; reading
            // must not resume until Seek clears m_bFlushed.
            avcodec_send_packet(m_pVideo, nullptr);
            m_bFlushed = true;
            continue;
        }
        // A packet the decoder refuses is dropped; the next may decode.
        if (m_pPacket->stream_index == m_iVideoStream)
            avcodec_send_packet(m_pVideo, m_pPacket);
        else if (m_pPacket->stream_index == m_iAudioStream)
            DecodeAudio(*m_pPacket);
        av_packet_unref(m_pPacket);
    }
}

void VideoStream::DecodeAudio(const AVPacket& packet)
{
    if (avcodec_send_packet(m_pAudio, &packet) < 0)
        return;
    while (avcodec_receive_frame(m_pAudio, m_pAudioFrame) == 0) {
        // The frame is released right after the call, so the sink must copy what it wants to keep.
        if (m_audioSink)
            m_audioSink(*m_pAudioFrame);
        av_frame_unref(m_pAudioFrame);
    }
}

bool VideoStream::Decode(uint32_t uIndex, const Planes& out)
{
    if (uIndex >= FrameCount())
        return false;
    const bool bHeld = m_pFrame->data[0] && m_uFrameIndex == uIndex;
    if (!bHeld) {
        // With m_uNextIndex at 10, frames 10 and 11 are reached by decoding on, while 9 or 12
        // seek.
        if (uIndex < m_uNextIndex || uIndex > m_uNextIndex + 1) {
            if (!Seek(uIndex))
                return false;
        }
        // May stop past uIndex when that frame does not come out of the decoder; the later picture
        // is then copied out, and stays held for the request that matches it.
        do {
            if (!NextFrame())
                return false;
        } while (m_uFrameIndex < uIndex);
    }
    CopyOut(out);
    return true;
}

void VideoStream::CopyOut(const Planes& out)
{
    const AVFrame& frame = *m_pFrame;
    const uint32_t uCWidth = (m_uWidth + 1) / 2, uCHeight = (m_uHeight + 1) / 2;
    const bool bPlanar420 = frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P;
    if (bPlanar420 && uint32_t(frame.width) == m_uWidth && uint32_t(frame.height) == m_uHeight) {
        CopyRows(frame.data[0], frame.linesize[0], out.pY, out.uYPitch, m_uWidth, m_uHeight);
        // FFmpeg orders the planes Y, Cb, Cr, unlike Planes, so index 1 goes to pCb.
        CopyRows(frame.data[1], frame.linesize[1], out.pCb, out.uCbPitch, uCWidth, uCHeight);
        CopyRows(frame.data[2], frame.linesize[2], out.pCr, out.uCrPitch, uCWidth, uCHeight);
        return;
    }
    // Other layouts and sizes (a stream may change size midway) are scaled
    // into the planes the caller registered.
    if (!out.pY || !out.pCr || !out.pCb || frame.width <= 0 || frame.height <= 0)
        return;
    // Returns the same context while sizes and format stay equal, otherwise frees it and makes a
    // new one, so the result must replace m_pScale.
    m_pScale = sws_getCachedContext(m_pScale, frame.width, frame.height, AVPixelFormat(frame.format), int(m_uWidth),
                                    int(m_uHeight), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_pScale)
        return;
    uint8_t* const planes[4] = {out.pY, out.pCb, out.pCr, nullptr};
    const int pitches[4] = {int(out.uYPitch), int(out.uCbPitch), int(out.uCrPitch), 0};
    sws_scale(m_pScale, frame.data, frame.linesize, 0, frame.height, planes, pitches);
}

} // namespace Platform::Video
