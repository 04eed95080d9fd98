// A 640 x 360 lossless clip played through the interface's video wrapper on
// the recording device (decode into the system-memory planes, the changed
// rectangle copied to the drawing textures), against FFmpeg's own decode
// loop copying each frame into planes of the same sizes. One frame an
// iteration, looping at the end; compare the two interleaved.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "GFX/Device/reShader.h"
#include "GFX/UI/gfxBinkWrapper.h"
#include "Platform/Clock/TickCount.h"
#include "bench/BenchRecordingDevice.h"
#include "bench/BenchWorkFolder.h"
#include "tests/Platform/Video/TestClip.h"

namespace {

// At 25 frames a second a frame lasts exactly 40 ms, with no remainder lost in 1000 / kRate; the
// clip runs 1.2 seconds.
constexpr int kWidth = 640, kHeight = 360, kFrames = 30, kRate = 25;
constexpr const char* kClip = "bench.mkv";

// The time reported through FakeTick. It moves only when the benchmark adds to it, so playback
// does not depend on how long an iteration takes.
uint32_t g_uTick = 0;
uint32_t FakeTick() { return g_uTick; }

void BM_WrapperDecodeAndUpload(benchmark::State& state)
{
    BenchWorkFolder folder;
    TestClip::Write(kClip, {.iWidth = kWidth, .iHeight = kHeight, .iFrames = kFrames, .iRate = kRate});
    BenchRecordingDevice device;
    device.Start();
    Platform::SetTickSource(FakeTick);
    {
        // The inner scope destroys the video and releases this shader reference before the tick
        // source is reset and the device stopped.
        BAS::RCPtr<GFX::Shader> pShader(new GFX::Shader);
        GFX::BinkWrapper video;
        if (!video.Open(kClip))
            state.SkipWithError("the clip did not open");
        video.SetLooping(true);
        video.EnsureTextures();
        for (auto _ : state) {
            // Moves the clock by one frame's 40 ms, so each PrepareDraw finds the next frame due.
            g_uTick += 1000 / kRate;
            video.PrepareDraw(*pShader);
        }
    }
    Platform::SetTickSource(nullptr);
    device.Stop();
}

// Copies row by row because a decoder's line size may exceed the visible width; the target is
// packed with no padding.
void CopyPlane(const uint8_t* pFrom, int iPitch, std::vector<uint8_t>& to, int iWidth, int iHeight)
{
    for (int y = 0; y < iHeight; ++y)
        std::memcpy(to.data() + size_t(y) * size_t(iWidth), pFrom + ptrdiff_t(y) * iPitch, size_t(iWidth));
}

void BM_LibraryDecodeLoop(benchmark::State& state)
{
    BenchWorkFolder folder;
    TestClip::Write(kClip, {.iWidth = kWidth, .iHeight = kHeight, .iFrames = kFrames, .iRate = kRate});
    AVFormatContext* pFormat = nullptr;
    avformat_open_input(&pFormat, kClip, nullptr, nullptr);
    avformat_find_stream_info(pFormat, nullptr);
    const int iStream = av_find_best_stream(pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* pCodec = avcodec_find_decoder(pFormat->streams[iStream]->codecpar->codec_id);
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    avcodec_parameters_to_context(pContext, pFormat->streams[iStream]->codecpar);
    avcodec_open2(pContext, pCodec, nullptr);
    AVPacket* pPacket = av_packet_alloc();
    AVFrame* pFrame = av_frame_alloc();
    // The chroma planes have half the width and half the height: 640 x 360 = 230400 bytes of luma,
    // 320 x 180 = 57600 for each of the others.
    std::vector<uint8_t> y(size_t(kWidth) * kHeight), cr(y.size() / 4), cb(y.size() / 4);
    for (auto _ : state) {
        // Asks for a frame first and reads packets only while the decoder has none to give, since
        // one packet need not yield one frame at once.
        while (avcodec_receive_frame(pContext, pFrame) != 0) {
            if (av_read_frame(pFormat, pPacket) < 0) {
                // At the end of the file the demuxer goes back to the start. The flush must go
                // with it: it clears the decoder's state from the old position before packets from
                // the new one arrive.
                av_seek_frame(pFormat, iStream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(pContext);
                continue;
            }
            if (pPacket->stream_index == iStream)
                avcodec_send_packet(pContext, pPacket);
            // av_read_frame hands over a new reference each time, so it is dropped for packets of
            // other streams too before pPacket is reused.
            av_packet_unref(pPacket);
        }
        CopyPlane(pFrame->data[0], pFrame->linesize[0], y, kWidth, kHeight);
        // FFmpeg's planar order is Y, Cb, Cr, so index 1 goes to cb and index 2 to cr.
        CopyPlane(pFrame->data[1], pFrame->linesize[1], cb, kWidth / 2, kHeight / 2);
        CopyPlane(pFrame->data[2], pFrame->linesize[2], cr, kWidth / 2, kHeight / 2);
        benchmark::DoNotOptimize(y.data());
    }
    av_frame_free(&pFrame);
    av_packet_free(&pPacket);
    avcodec_free_context(&pContext);
    avformat_close_input(&pFormat);
}

BENCHMARK(BM_WrapperDecodeAndUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryDecodeLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
