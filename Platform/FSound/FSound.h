#pragma once
// Sound output in the shape the engine's sound back-end is written against:
// numbered channels, each playing one stream; streams decoded incrementally
// from files read through callbacks the engine installs; one 3-D listener, a
// master volume, a rolloff factor and per-channel distances. Built on OpenAL
// Soft (mixing, 3-D, the device) and libsndfile (WAV, Ogg Vorbis and the
// other formats it reads). Process-wide, like the library it stands in for;
// one caller at a time.
//
// Streaming: a playing channel holds a few decoded buffers queued in OpenAL,
// refilled by FSOUND_Update, so memory does not grow with a file's length.
// Coordinates are right-handed: with the listener facing +y and +z up, a
// sound at +x is heard on the right.
#include <cstdint>

// 0 is no stream.
using FSOUND_STREAM = uint32_t;
// A stream's format record.
struct FSOUND_SAMPLE {
    int32_t iFrequency = 0;
};

// Stream mode bits.
inline constexpr uint32_t FSOUND_LOOP_OFF = 0x1;
inline constexpr uint32_t FSOUND_LOOP_NORMAL = 0x2;
inline constexpr uint32_t FSOUND_MONO = 0x20;
inline constexpr uint32_t FSOUND_STEREO = 0x40;
// Not placed in space: heard at the listener.
inline constexpr uint32_t FSOUND_2D = 0x2000;
// Mixed down to one channel.
inline constexpr uint32_t FSOUND_FORCEMONO = 0x40000;

// The channel argument that means every channel.
inline constexpr int32_t FSOUND_ALL = -3;

enum FSOUND_OUTPUTTYPES : int32_t {
    // The system's sound device; OpenAL's null device when there is none.
    FSOUND_OUTPUT_DEFAULT,
    // Mixed into memory on request (FSOUND_RenderLoopback), for tests.
    FSOUND_OUTPUT_LOOPBACK,
};

// Output kind and memory pool are chosen before FSOUND_Init. Without a pool
// the layer allocates from the heap.
bool FSOUND_SetOutput(FSOUND_OUTPUTTYPES output);
bool FSOUND_SetMemorySystem(void* pPool, int32_t iPoolSize);

// The most channels FSOUND_Init opens.
inline constexpr int32_t FSOUND_MAXCHANNELS = 1024;

// False when already initialised, when asked for more than FSOUND_MAXCHANNELS
// (no channel then exists), and when no device could be opened: the channels
// then exist but play nothing, and every sound ends at once.
bool FSOUND_Init(int32_t iMixRate, int32_t iMaxChannels);
// Stops and closes every stream, then the device.
void FSOUND_Close();
int32_t FSOUND_GetMaxChannels();
// Refills the queued buffers of every playing channel.
void FSOUND_Update();
// Interleaved stereo floats at the mix rate; false unless the output is the
// loopback one.
bool FSOUND_RenderLoopback(float* pFrames, int32_t iFrameCount);

// File access. open answers a handle, null when the file cannot be opened;
// seek takes SEEK_SET, SEEK_CUR or SEEK_END.
using FSOUND_OPENCALLBACK = void* (*)(const char* szName);
using FSOUND_CLOSECALLBACK = void (*)(void* pHandle);
using FSOUND_READCALLBACK = int32_t (*)(void* pBuffer, int32_t iSize, void* pHandle);
using FSOUND_SEEKCALLBACK = int32_t (*)(void* pHandle, int32_t iPosition, signed char iOrigin);
using FSOUND_TELLCALLBACK = int32_t (*)(void* pHandle);
void FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK pOpen, FSOUND_CLOSECALLBACK pClose, FSOUND_READCALLBACK pRead,
                              FSOUND_SEEKCALLBACK pSeek, FSOUND_TELLCALLBACK pTell);

// Streams. The channel layout (mono or the file's own) is fixed at opening;
// later mode changes affect looping only.
FSOUND_STREAM FSOUND_Stream_Open(const char* szName, uint32_t uMode);
bool FSOUND_Stream_Close(FSOUND_STREAM stream);
// Starts the stream on the channel, stopping what played there; answers the
// channel, or -1 for a channel outside the range or an unknown stream.
int32_t FSOUND_Stream_PlayEx(int32_t iChannel, FSOUND_STREAM stream, bool bPaused);
// Takes the stream off its channel; it stays open where it was.
bool FSOUND_Stream_Stop(FSOUND_STREAM stream);
int32_t FSOUND_Stream_GetLengthMs(FSOUND_STREAM stream);
bool FSOUND_Stream_SetTime(FSOUND_STREAM stream, int32_t iMs);
int32_t FSOUND_Stream_GetTime(FSOUND_STREAM stream);
uint32_t FSOUND_Stream_GetMode(FSOUND_STREAM stream);
bool FSOUND_Stream_SetMode(FSOUND_STREAM stream, uint32_t uMode);
// In sample frames, the end included; used while the mode loops.
bool FSOUND_Stream_SetLoopPoints(FSOUND_STREAM stream, uint32_t uStart, uint32_t uEnd);
FSOUND_SAMPLE* FSOUND_Stream_GetSample(FSOUND_STREAM stream);
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* pSample, int32_t* piFrequency);

// Channels. A paused channel and one whose stream still has sound to give
// are playing.
bool FSOUND_IsPlaying(int32_t iChannel);
bool FSOUND_StopSound(int32_t iChannel);
bool FSOUND_SetPaused(int32_t iChannel, bool bPaused);
// 0 to 255; kept by the channel across the streams it plays.
bool FSOUND_SetVolume(int32_t iChannel, int32_t iVolume);
int32_t FSOUND_GetVolume(int32_t iChannel);
void FSOUND_SetSFXMasterVolume(int32_t iVolume);
int32_t FSOUND_GetSFXMasterVolume();

// 3-D, without velocities (no Doppler effect).
bool FSOUND_3D_SetAttributes(int32_t iChannel, const float* pPosition);
void FSOUND_3D_Listener_SetAttributes(const float* pPosition, float fForwardX, float fForwardY, float fForwardZ,
                                      float fTopX, float fTopY, float fTopZ);
void FSOUND_3D_SetRolloffFactor(float fFactor);
// Full volume up to the minimum, then falling with distance as
// min / (min + rolloff * (distance - min)), no further past the maximum.
bool FSOUND_3D_SetMinMaxDistance(int32_t iChannel, float fMin, float fMax);
