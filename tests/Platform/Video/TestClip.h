/*
 * Write turns an Options value into a Matroska file: it opens the encoders, writes the header,
 * then paints and encodes frame after frame before flushing and writing the trailer. OpenEncoder
 * adds the stream whose packets Drain later hands to the muxer, so the encoders must be open
 * before the header is written. The painter decides the picture, and the Pattern functions let a
 * reader of decoded planes work out which frame it sees.
 */
#pragma once
// Tiny lossless test videos written with FFmpeg's own encoder: FFV1 in
// Matroska, 4:2:0, each frame a pattern that codes its number, optionally
// with a 16-bit PCM track of a steady square wave.
#include <cstdint>
#include <functional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace TestClip {

// Frame n (from 1): Y = n + x + 2y, Cb = 128 + n, Cr = 255 - n (all mod 256).
inline uint8_t PatternY(uint32_t n, uint32_t x, uint32_t y) { return uint8_t(n + x + 2 * y); }
inline uint8_t PatternCb(uint32_t n) { return uint8_t(128 + n); }
inline uint8_t PatternCr(uint32_t n) { return uint8_t(255 - n); }

// Fills frame n's planes; the default draws the numbered pattern.
using Painter = std::function<void(uint32_t n, AVFrame& frame)>;

inline void PaintNumbered(uint32_t n, AVFrame& frame)
{
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.data[0][y * frame.linesize[0] + x] = PatternY(n, uint32_t(x), uint32_t(y));
    // Chroma sizes are halved rounding up, so a 15 x 9 picture has 8 x 5 chroma samples and its
    // odd last column and row are covered too.
    for (int y = 0; y < (frame.height + 1) / 2; ++y)
        for (int x = 0; x < (frame.width + 1) / 2; ++x) {
            frame.data[1][y * frame.linesize[1] + x] = PatternCb(n);
            frame.data[2][y * frame.linesize[2] + x] = PatternCr(n);
        }
}

// Designated initialisers must follow the order of declaration here. iRate is a divisor in Write
// and must not be 0; if it goes evenly into iSampleRate, sound and picture last equally long.
struct Options {
    int iWidth = 16;
    int iHeight = 8;
    int iFrames = 20;
    int iRate = 10;  // frames a second
    bool bSound = false;
    int iSampleRate = 8000;
    int16_t iAmplitude = 16000;
    Painter paint = PaintNumbered;
};

namespace detail {

// Sends one frame, then takes out packets until the encoder wants more input or has ended. A null
// frame starts the flush, after which the encoder accepts no further frames.
inline bool Drain(AVCodecContext* pCodec, AVStream* pStream, AVFormatContext* pOut, AVFrame* pFrame)
{
    if (avcodec_send_frame(pCodec, pFrame) < 0)
        return false;
    AVPacket* pPacket = av_packet_alloc();
    while (avcodec_receive_packet(pCodec, pPacket) == 0) {
        // The encoder counts in its own time base, while the muxer may have picked another for the
        // stream when the header was written.
        av_packet_rescale_ts(pPacket, pCodec->time_base, pStream->time_base);
        pPacket->stream_index = pStream->index;
        av_interleaved_write_frame(pOut, pPacket);
    }
    av_packet_free(&pPacket);
    return true;
}

inline AVCodecContext* OpenEncoder(AVCodecID id, const std::function<void(AVCodecContext&)>& setUp,
                                   AVFormatContext* pOut, AVStream*& pStream)
{
    const AVCodec* pCodec = avcodec_find_encoder(id);
    AVCodecContext* pContext = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
    if (!pContext)
        return nullptr;
    // The settings made here and the global header flag below must be in place before
    // avcodec_open2, which acts on them.
    setUp(*pContext);
    if (pOut->oformat->flags & AVFMT_GLOBALHEADER)
        pContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    pStream = avformat_new_stream(pOut, nullptr);
    if (avcodec_open2(pContext, pCodec, nullptr) < 0 ||
        avcodec_parameters_from_context(pStream->codecpar, pContext) < 0) {
        avcodec_free_context(&pContext);
        return nullptr;
    }
    pStream->time_base = pContext->time_base;
    return pContext;
}

} // namespace detail

// False when FFmpeg could not write the file.
inline bool Write(const std::string& strPath, const Options& o = {})
{
    AVFormatContext* pOut = nullptr;
    if (avformat_alloc_output_context2(&pOut, nullptr, "matroska", strPath.c_str()) < 0)
        return false;
    AVStream* pVideoStream = nullptr;
    AVStream* pAudioStream = nullptr;
    AVCodecContext* pVideo = detail::OpenEncoder(
        AV_CODEC_ID_FFV1,
        [&](AVCodecContext& c) {
            c.width = o.iWidth;
            c.height = o.iHeight;
            c.pix_fmt = AV_PIX_FMT_YUV420P;
            c.time_base = {1, o.iRate};
            c.framerate = {o.iRate, 1};
        },
        pOut, pVideoStream);
    AVCodecContext* pAudio = !o.bSound ? nullptr
                                       : detail::OpenEncoder(
                                             AV_CODEC_ID_PCM_S16LE,
                                             [&](AVCodecContext& c) {
                                                 c.sample_fmt = AV_SAMPLE_FMT_S16;
                                                 c.sample_rate = o.iSampleRate;
                                                 c.ch_layout = AV_CHANNEL_LAYOUT_MONO;
                                                 c.time_base = {1, o.iSampleRate};
                                             },
                                             pOut, pAudioStream);
    // The chain stops at the first failure, so the header is written only with the encoders open
    // and the file ready to take bytes.
    bool bOk = pVideo && (!o.bSound || pAudio) && avio_open(&pOut->pb, strPath.c_str(), AVIO_FLAG_WRITE) >= 0 &&
               avformat_write_header(pOut, nullptr) >= 0;
    AVFrame* pFrame = av_frame_alloc();
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = o.iWidth;
    pFrame->height = o.iHeight;
    bOk = bOk && av_frame_get_buffer(pFrame, 0) >= 0;
    const int iSamplesPerFrame = o.iSampleRate / o.iRate;
    AVFrame* pSamples = av_frame_alloc();
    if (pAudio) {
        pSamples->format = AV_SAMPLE_FMT_S16;
        pSamples->sample_rate = o.iSampleRate;
        pSamples->nb_samples = iSamplesPerFrame;
        av_channel_layout_copy(&pSamples->ch_layout, &pAudio->ch_layout);
        bOk = bOk && av_frame_get_buffer(pSamples, 0) >= 0;
    }
    for (int i = 0; bOk && i < o.iFrames; ++i) {
        // The encoder may still hold a reference to the previous picture's buffer; this gives
        // pFrame a buffer of its own before it is painted again.
        bOk = av_frame_make_writable(pFrame) >= 0;
        o.paint(uint32_t(i + 1), *pFrame);
        pFrame->pts = i;
        bOk = bOk && detail::Drain(pVideo, pVideoStream, pOut, pFrame);
        if (pAudio && bOk) {
            bOk = av_frame_make_writable(pSamples) >= 0;
            auto* pPcm = reinterpret_cast<int16_t*>(pSamples->data[0]);
            // The sign flips every 20 samples, which is 200 Hz at 8000 samples a second. The count
            // restarts with each picture, but the default 800 samples are 20 whole periods, so the
            // wave joins without a jump.
            for (int s = 0; s < iSamplesPerFrame; ++s)
                pPcm[s] = (s / 20) % 2 ? o.iAmplitude : int16_t(-o.iAmplitude);
            // Counted in samples: at the default rates i = 3 gives 2400, or 0.3 s, the same moment
            // as video pts 3.
            pSamples->pts = int64_t(i) * iSamplesPerFrame;
            bOk = bOk && detail::Drain(pAudio, pAudioStream, pOut, pSamples);
        }
    }
    if (bOk) {
        detail::Drain(pVideo, pVideoStream, pOut, nullptr);
        if (pAudio)
            detail::Drain(pAudio, pAudioStream, pOut, nullptr);
        bOk = av_write_trailer(pOut) >= 0;
    }
    // Failed paths arrive here too: the free calls accept null contexts, and pb is set only once
    // the file was opened. Freeing pOut frees its streams as well.
    av_frame_free(&pFrame);
    av_frame_free(&pSamples);
    avcodec_free_context(&pVideo);
    avcodec_free_context(&pAudio);
    if (pOut->pb)
        avio_closep(&pOut->pb);
    avformat_free_context(pOut);
    return bOk;
}

} // namespace TestClip
