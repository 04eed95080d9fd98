#pragma once
// Full-motion video in the shape the engine's video player is written
// against: a file opened by its operating-system path, decoded frame by
// frame into Y, Cr and Cb planes whose memory the caller registers (its
// system-memory textures), paced by the engine's millisecond tick, its sound
// played on an OpenAL source of the sound layer's device. Built on FFmpeg.
// Main thread only, like the caller.
//
// Frames are numbered from 1. The current frame is the one the next
// BinkDoFrame decodes; BinkNextFrame and BinkGoto move it, and after the
// last frame BinkNextFrame comes back to frame 1.
#include <cstdint>

struct BinkVideo;

// The caller registers the frame buffers; the only mode this layer has.
inline constexpr uint32_t BINK_OPEN_CALLER_BUFFERS = 0x4000;
// Sides above this are refused at opening, like a file FFmpeg cannot read.
inline constexpr uint32_t BINK_MAX_SIDE = 4096;
inline constexpr uint32_t BINK_FRAME_BUFFER_COUNT = 2;
// 100 %: the unit of BinkSetVolume.
inline constexpr int32_t BINK_FULL_VOLUME = 32768;

struct BinkSummary {
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    uint32_t uFrameCount = 0;
    // Frames per second as uFrameRate / uFrameRateDiv.
    uint32_t uFrameRate = 0;
    uint32_t uFrameRateDiv = 1;
};

struct BinkPlane {
    bool bAllocate = false;
    uint8_t* pBuffer = nullptr;
    uint32_t uPitch = 0;
};

struct BinkFrameBuffer {
    BinkPlane y, cr, cb, alpha;
};

// Filled by BinkGetFrameBuffersInfo with the sizes and the planes to
// allocate; the caller fills in the memory and hands it back with
// BinkRegisterFrameBuffers before each BinkDoFrame. uCurrent is the buffer
// the library decodes into, so after a decode it holds the newest frame.
struct BinkFrameBuffers {
    uint32_t uCount = 0;
    uint32_t uYWidth = 0, uYHeight = 0;
    uint32_t uCWidth = 0, uCHeight = 0;
    uint32_t uCurrent = 0;
    BinkFrameBuffer buffers[BINK_FRAME_BUFFER_COUNT];
};

struct BinkRect {
    int32_t iLeft = 0, iTop = 0, iWidth = 0, iHeight = 0;
};
// BinkGetRects writes at most this many.
inline constexpr uint32_t BINK_MAX_RECTS = 1;

enum class BinkSoundOutput {
    // Videos play without sound.
    None,
    // A source of the OpenAL context current when a video opens (the sound
    // layer's device); silent when none is current.
    OpenAL,
};
void BinkSetSoundSystem(BinkSoundOutput output);

// Null when the file is missing, FFmpeg cannot read it, it has no video
// stream or frames, or a side is 0 or above BINK_MAX_SIDE. The name is a path
// relative to the working folder, found without regard to case.
BinkVideo* BinkOpen(const char* szName, uint32_t uFlags);
void BinkClose(BinkVideo* pVideo);

void BinkGetSummary(const BinkVideo* pVideo, BinkSummary* pSummary);
void BinkGetFrameBuffersInfo(const BinkVideo* pVideo, BinkFrameBuffers* pBuffers);
void BinkRegisterFrameBuffers(BinkVideo* pVideo, const BinkFrameBuffers* pBuffers);
uint32_t BinkGetCurrentFrame(const BinkVideo* pVideo);

// True while the current frame is not due yet (and always while paused).
bool BinkWait(BinkVideo* pVideo);
// Decodes the current frame into the current buffer's planes; false when it
// could not be decoded (the planes then keep what they had).
bool BinkDoFrame(BinkVideo* pVideo);
// True when the frame after the one just decoded is already due: the player
// is behind and should decode on without showing.
bool BinkShouldSkip(BinkVideo* pVideo);
void BinkNextFrame(BinkVideo* pVideo);
// Frames outside 1 to the frame count go to the nearest end.
void BinkGoto(BinkVideo* pVideo, uint32_t uFrame, uint32_t uFlags);
// The rectangles changed since the last call: the whole frame after a decode,
// none otherwise.
uint32_t BinkGetRects(BinkVideo* pVideo, uint32_t uFlags, BinkRect* pRects);

void BinkPause(BinkVideo* pVideo, bool bPause);
// In BINK_FULL_VOLUME units; negative is silence. Only track 0 exists.
void BinkSetVolume(BinkVideo* pVideo, uint32_t uTrack, int32_t iVolume);
