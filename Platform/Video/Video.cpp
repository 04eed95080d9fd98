/*
 * Joins one VideoStream and an optional VideoSound into a handle that a player drives in a loop:
 * wait until BinkWait is false, register buffers, decode with BinkDoFrame, step on with
 * BinkNextFrame. Position (uCurrent) and pace (uPlayed with uStartTick) are kept apart, so looping
 * or jumping leaves the timing alone. Sound is pushed by decoding: audio frames the stream meets
 * go to the sound's queue within BinkDoFrame. Each call that takes a video accepts null.
 */
#include "Platform/Video/Video.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Clock/TickCount.h"
#include "Platform/Files/NameCase.h"
#include "Platform/Video/VideoSound.h"
#include "Platform/Video/VideoStream.h"

using Platform::Video::Planes;
using Platform::Video::VideoSound;
using Platform::Video::VideoStream;

struct BinkVideo {
    std::unique_ptr<VideoStream> pStream;
    std::unique_ptr<VideoSound> pSound;
    BinkFrameBuffers buffers;
    // Kept between 1 and the frame count, so BinkDoFrame can subtract 1 for the stream's 0-based
    // index.
    uint32_t uCurrent = 1;
    // Pacing: frame k after the clock's start is due at its start tick plus
    // k frame times; 0 frames played means the clock has not started.
    uint32_t uStartTick = 0;
    // Counts BinkDoFrame calls, failed ones too, and is never set back: it measures time, not the
    // place in the clip.
    uint64_t uPlayed = 0;
    bool bPaused = false;
    uint32_t uPauseTick = 0;
    bool bChanged = false;
};

namespace {

std::atomic<BinkSoundOutput> s_soundOutput{BinkSoundOutput::None};

// Windows spellings from scripts: back slashes and any case.
std::string FindOnDisk(const char* szName)
{
    std::string strPath(szName);
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
    std::error_code error;
    const std::string strAbsolute = std::filesystem::absolute(strPath, error).string();
    std::string strReal;
    const auto found = Platform::NameCase::Resolve(strAbsolute.c_str(), strReal);
    return found == Platform::NameCase::Found::Exact || found == Platform::NameCase::Found::OtherCase ? strReal
                                                                                                      : std::string();
}

uint32_t DueTick(const BinkVideo& video, uint64_t uFrame)
{
    // Worked out from the whole count rather than by adding a rounded frame time, so rounding
    // never builds up: at 30000/1001 frames per second, frame 30 is due after 30 * 1000 * 1001 /
    // 30000 = 1001 ms. The 64-bit uFrame comes first to keep the product from overflowing 32 bits.
    const uint64_t uMs = uFrame * 1000u * video.pStream->RateDen() / video.pStream->RateNum();
    return video.uStartTick + uint32_t(uMs);
}

// Tick comparisons survive the 32-bit wrap.
bool Reached(uint32_t uNow, uint32_t uTick) { return int32_t(uNow - uTick) >= 0; }

} // namespace

void BinkSetSoundSystem(BinkSoundOutput output) { s_soundOutput = output; }

BinkVideo* BinkOpen(const char* szName, uint32_t)
{
    if (!szName)
        return nullptr;
    const std::string strPath = FindOnDisk(szName);
    if (strPath.empty())
        return nullptr;
    auto pStream = VideoStream::Open(strPath, BINK_MAX_SIDE);
    if (!pStream)
        return nullptr;
    auto* pVideo = new BinkVideo;
    pVideo->pStream = std::move(pStream);
    if (s_soundOutput == BinkSoundOutput::OpenAL && pVideo->pStream->AudioParameters())
        pVideo->pSound = VideoSound::Open(*pVideo->pStream->AudioParameters());
    // The sink holds a bare pointer, which works because the stream calls it only from Decode,
    // while both still live in the same BinkVideo.
    if (VideoSound* pSound = pVideo->pSound.get())
        pVideo->pStream->SetAudioSink([pSound](const AVFrame& frame) { pSound->Queue(frame); });
    BinkFrameBuffers& b = pVideo->buffers;
    b.uCount = BINK_FRAME_BUFFER_COUNT;
    b.uYWidth = pVideo->pStream->Width();
    b.uYHeight = pVideo->pStream->Height();
    // Chroma sizes round up as in VideoStream::CopyOut, which writes this many bytes a row: a
    // width of 641 needs 321.
    b.uCWidth = (b.uYWidth + 1) / 2;
    b.uCHeight = (b.uYHeight + 1) / 2;
    for (BinkFrameBuffer& buffer : b.buffers)
        buffer.y.bAllocate = buffer.cr.bAllocate = buffer.cb.bAllocate = true;
    return pVideo;
}

void BinkClose(BinkVideo* pVideo) { delete pVideo; }

void BinkGetSummary(const BinkVideo* pVideo, BinkSummary* pSummary)
{
    if (!pVideo || !pSummary)
        return;
    *pSummary = {pVideo->pStream->Width(), pVideo->pStream->Height(), pVideo->pStream->FrameCount(),
                 pVideo->pStream->RateNum(), pVideo->pStream->RateDen()};
}

void BinkGetFrameBuffersInfo(const BinkVideo* pVideo, BinkFrameBuffers* pBuffers)
{
    if (pVideo && pBuffers)
        *pBuffers = pVideo->buffers;
}

void BinkRegisterFrameBuffers(BinkVideo* pVideo, const BinkFrameBuffers* pBuffers)
{
    if (!pVideo || !pBuffers)
        return;
    // Only the memory is the caller's; sizes and the current buffer stay ours.
    for (uint32_t i = 0; i < BINK_FRAME_BUFFER_COUNT; ++i) {
        BinkFrameBuffer& mine = pVideo->buffers.buffers[i];
        const BinkFrameBuffer& given = pBuffers->buffers[i];
        mine.y = {mine.y.bAllocate, given.y.pBuffer, given.y.uPitch};
        mine.cr = {mine.cr.bAllocate, given.cr.pBuffer, given.cr.uPitch};
        mine.cb = {mine.cb.bAllocate, given.cb.pBuffer, given.cb.uPitch};
    }
}

uint32_t BinkGetCurrentFrame(const BinkVideo* pVideo) { return pVideo ? pVideo->uCurrent : 0; }

bool BinkWait(BinkVideo* pVideo)
{
    if (!pVideo)
        return true;
    if (pVideo->bPaused)
        return true;
    // At 25 frames per second with the start at tick 5000, one decode makes uPlayed 1, and this
    // stays true until tick 5040. Before the first decode there is nothing to wait for.
    return pVideo->uPlayed > 0 && !Reached(Platform::GetTickCount(), DueTick(*pVideo, pVideo->uPlayed));
}

bool BinkDoFrame(BinkVideo* pVideo)
{
    if (!pVideo)
        return false;
    if (pVideo->uPlayed == 0)
        pVideo->uStartTick = Platform::GetTickCount();
    // Counted before decoding, so a frame that fails still uses up its time slot and the clip
    // keeps its pace.
    ++pVideo->uPlayed;
    // The decoder keeps its own reference frames, so every frame goes to the
    // current buffer, which then holds the newest.
    const BinkFrameBuffer& buffer = pVideo->buffers.buffers[pVideo->buffers.uCurrent];
    const Planes planes{buffer.y.pBuffer, buffer.cr.pBuffer, buffer.cb.pBuffer,
                        buffer.y.uPitch,  buffer.cr.uPitch,  buffer.cb.uPitch};
    if (!pVideo->pStream->Decode(pVideo->uCurrent - 1, planes))
        return false;
    pVideo->bChanged = true;
    return true;
}

bool BinkShouldSkip(BinkVideo* pVideo)
{
    // uPlayed already includes the frame just decoded, so DueTick gives the time of the one after
    // it.
    return pVideo && !pVideo->bPaused && pVideo->uPlayed > 0 &&
           Reached(Platform::GetTickCount(), DueTick(*pVideo, pVideo->uPlayed));
}

void BinkNextFrame(BinkVideo* pVideo)
{
    if (!pVideo)
        return;
    // Sound queued before the wrap is the clip's end and still plays.
    pVideo->uCurrent = pVideo->uCurrent >= pVideo->pStream->FrameCount() ? 1 : pVideo->uCurrent + 1;
}

void BinkGoto(BinkVideo* pVideo, uint32_t uFrame, uint32_t)
{
    if (!pVideo)
        return;
    // Opening refuses a file without frames, so the upper bound is at least 1, as std::clamp
    // requires.
    pVideo->uCurrent = std::clamp(uFrame, 1u, pVideo->pStream->FrameCount());
    if (pVideo->pSound)
        pVideo->pSound->Flush();
}

uint32_t BinkGetRects(BinkVideo* pVideo, uint32_t, BinkRect* pRects)
{
    if (!pVideo || !pRects || !pVideo->bChanged)
        return 0;
    pVideo->bChanged = false;
    pRects[0] = {0, 0, int32_t(pVideo->pStream->Width()), int32_t(pVideo->pStream->Height())};
    return 1;
}

void BinkPause(BinkVideo* pVideo, bool bPause)
{
    // A repeated pause returns here, since it would overwrite uPauseTick and lose the time already
    // paused.
    if (!pVideo || bPause == pVideo->bPaused)
        return;
    // Started at 1000, paused at 3000 and resumed at 3500, the start moves to 1500, and a frame
    // due at 4000 is now due at 4500.
    const uint32_t uNow = Platform::GetTickCount();
    // Time paused does not count: the frames due move on by it.
    if (bPause)
        pVideo->uPauseTick = uNow;
    else
        pVideo->uStartTick += uNow - pVideo->uPauseTick;
    pVideo->bPaused = bPause;
    if (pVideo->pSound)
        pVideo->pSound->Pause(bPause);
}

void BinkSetVolume(BinkVideo* pVideo, uint32_t uTrack, int32_t iVolume)
{
    if (pVideo && pVideo->pSound && uTrack == 0)
        pVideo->pSound->SetVolume(iVolume, BINK_FULL_VOLUME);
}
