// Channels, the stream table and the listener over one OpenAL context. A
// channel owns one source and a few buffers; the buffers queued on the source
// are kept in play order with the file frames each holds, which gives the
// playing position without asking the decoder.
#include "Platform/FSound/FSound.h"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Platform/FSound/SoundDevice.h"
#include "Platform/FSound/SoundPool.h"
#include "Platform/FSound/SoundStream.h"

namespace {

// Buffers per channel. For a channel with a source, uFreeCount + uQueueCount stays at this number,
// which keeps the indexing of auFree and aQueue in range.
constexpr uint32_t kQueued = 4;

// One buffer on a source: uStart is the file frame its audio begins at, uFrames how many frames it
// holds.
struct Queued {
    ALuint uBuffer;
    uint32_t uStart;
    uint32_t uFrames;
};

// The settings here outlast the stream and are kept even without a source, so the setters and
// getters work on a silent channel too.
struct Channel {
    ALuint uSource = 0;  // 0 without a device
    std::array<ALuint, kQueued> auFree{};
    uint32_t uFreeCount = 0;
    std::array<Queued, kQueued> aQueue{};  // oldest first
    uint32_t uQueueCount = 0;
    FSOUND_STREAM stream = 0;
    bool bPaused = false;
    int32_t iVolume = 255;
    float afPosition[3] = {};
    float fMin = 1.0f;
    float fMax = 1e9f;
};

struct State {
    FSOUND_OUTPUTTYPES output = FSOUND_OUTPUT_DEFAULT;
    bool bInit = false;
    SoundPool pool;
    FileCallbacks callbacks;
    std::vector<Channel> channels;
    // Handles are the slot index plus one, with the slot's generation above,
    // so a closed stream's handle never reaches its slot's next stream.
    std::vector<SoundStream*> streams;
    // Runs parallel to streams, one entry per slot; a slot's entry goes up by one when its stream
    // is closed.
    std::vector<uint16_t> generations;
    int32_t iMasterVolume = 255;
    float fRolloff = 1.0f;
};

State g;

// Handle 0x00010003 means slot 2 in generation 1. Null for 0, for a slot past the table and for a
// handle whose generation has moved on.
SoundStream* Find(FSOUND_STREAM stream)
{
    const uint32_t uIndex = (stream & 0xFFFFu) - 1;
    if ((stream & 0xFFFFu) == 0 || uIndex >= g.streams.size() || g.generations[uIndex] != (stream >> 16))
        return nullptr;
    return g.streams[uIndex];
}

// Null for an index out of range, including the -1 that a stream not on a channel carries in
// m_iChannel.
Channel* FindChannel(int32_t iChannel)
{
    if (iChannel < 0 || static_cast<size_t>(iChannel) >= g.channels.size())
        return nullptr;
    return &g.channels[static_cast<size_t>(iChannel)];
}

// Pushes all of the channel's settings to its source. The stream's mode decides the placement, so
// ch.stream must be set before the call. A 2D stream sits at the listener: its position is
// relative and zero, while afPosition is kept for the next 3D stream.
void ApplySource(const Channel& ch)
{
    if (!ch.uSource)
        return;
    const SoundStream* pStream = Find(ch.stream);
    const bool b2D = pStream && (pStream->GetMode() & FSOUND_2D);
    static constexpr float kAtListener[3] = {};
    alSourcei(ch.uSource, AL_SOURCE_RELATIVE, b2D ? AL_TRUE : AL_FALSE);
    alSourcefv(ch.uSource, AL_POSITION, b2D ? kAtListener : ch.afPosition);
    alSourcef(ch.uSource, AL_GAIN, static_cast<float>(ch.iVolume) / 255.0f);
    alSourcef(ch.uSource, AL_ROLLOFF_FACTOR, g.fRolloff);
    alSourcef(ch.uSource, AL_REFERENCE_DISTANCE, ch.fMin);
    alSourcef(ch.uSource, AL_MAX_DISTANCE, ch.fMax);
}

ALint SourceState(const Channel& ch)
{
    ALint iState = AL_STOPPED;
    alGetSourcei(ch.uSource, AL_SOURCE_STATE, &iState);
    return iState;
}

// Moves played buffers from the queue to the free list. OpenAL unqueues oldest first, the order of
// aQueue, so the front entry is the one released: with A, B, C queued and one processed, A becomes
// free and B, C move up.
void Reclaim(Channel& ch)
{
    ALint iProcessed = 0;
    alGetSourcei(ch.uSource, AL_BUFFERS_PROCESSED, &iProcessed);
    for (; iProcessed > 0 && ch.uQueueCount > 0; --iProcessed) {
        ALuint uBuffer = 0;
        alSourceUnqueueBuffers(ch.uSource, 1, &uBuffer);
        ch.auFree[ch.uFreeCount++] = ch.aQueue[0].uBuffer;
        std::move(ch.aQueue.begin() + 1, ch.aQueue.begin() + ch.uQueueCount, ch.aQueue.begin());
        --ch.uQueueCount;
    }
}

// Decodes into free buffers until none is left or the stream yields no frames. The free buffer is
// taken only after a successful decode, so the end of the stream loses none.
void Fill(Channel& ch, SoundStream& stream)
{
    const ALenum format = stream.GetOutputChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    while (ch.uFreeCount > 0) {
        uint32_t uStart = 0;
        const uint32_t uFrames = stream.Decode(uStart);
        if (uFrames == 0)
            return;
        const ALuint uBuffer = ch.auFree[--ch.uFreeCount];
        alBufferData(uBuffer, format, stream.GetBuffer(),
                     static_cast<ALsizei>(uFrames * stream.GetOutputChannels() * sizeof(int16_t)), stream.GetRate());
        alSourceQueueBuffers(ch.uSource, 1, &uBuffer);
        ch.aQueue[ch.uQueueCount++] = {uBuffer, uStart, uFrames};
    }
}

// Leaves the source in its initial state: only a source that played to its
// end counts as stopped.
void ClearQueue(Channel& ch)
{
    // The rewind must come first, since OpenAL refuses to change AL_BUFFER on a playing or paused
    // source. Setting it to 0 then releases the whole queue, played or not.
    alSourceRewind(ch.uSource);
    alSourcei(ch.uSource, AL_BUFFER, 0);
    for (uint32_t i = 0; i < ch.uQueueCount; ++i)
        ch.auFree[ch.uFreeCount++] = ch.aQueue[i].uBuffer;
    ch.uQueueCount = 0;
}

// Starts or continues the source unless the channel is paused or has nothing queued. The state
// check matters because alSourcePlay on a playing source starts it again from the beginning.
void Resume(Channel& ch)
{
    if (!ch.bPaused && ch.uQueueCount > 0 && SourceState(ch) != AL_PLAYING)
        alSourcePlay(ch.uSource);
}

// Parts channel and stream on both sides and drops the queued audio. The stream is looked up
// before ch.stream is cleared; on a channel without a stream the lookup finds nothing.
void Detach(Channel& ch)
{
    if (SoundStream* pStream = Find(ch.stream))
        pStream->m_iChannel = -1;
    if (ch.uSource)
        ClearQueue(ch);
    ch.stream = 0;
}

// The product is 64 bits wide because frames * 1000 passes 32 bits after about 4.3 million frames.
// 66150 frames at 44100 Hz give 1500 ms. The rate must not be zero.
int32_t FramesToMs(uint64_t uFrames, int32_t iRate) { return static_cast<int32_t>(uFrames * 1000 / static_cast<uint64_t>(iRate)); }

} // namespace

bool FSOUND_SetOutput(FSOUND_OUTPUTTYPES output)
{
    // The output is read only when FSOUND_Init opens the device, so a later change is refused.
    if (g.bInit)
        return false;
    g.output = output;
    return true;
}

bool FSOUND_SetMemorySystem(void* pPool, int32_t iPoolSize)
{
    // Streams are opened from the pool and closed back into it, so it may not be replaced while
    // one is open. They can be opened before FSOUND_Init, hence the second test.
    if (g.bInit || std::any_of(g.streams.begin(), g.streams.end(), [](SoundStream* p) { return p != nullptr; }))
        return false;
    g.pool.Reset(pPool, iPoolSize > 0 ? static_cast<size_t>(iPoolSize) : 0);
    return true;
}

bool FSOUND_Init(int32_t iMixRate, int32_t iMaxChannels)
{
    if (g.bInit || iMaxChannels > FSOUND_MAXCHANNELS)
        return false;
    const int32_t iChannels = std::max(iMaxChannels, 0);
    const bool bOpen = SoundDevice::Open(g.output == FSOUND_OUTPUT_LOOPBACK, iMixRate, iChannels);
    // The channels are made and bInit is set even if the device did not open: they then have no
    // source, calls on them still work silently, and FSOUND_Close is needed before another
    // FSOUND_Init.
    g.channels.assign(static_cast<size_t>(iChannels), Channel{});
    g.bInit = true;
    if (!bOpen)
        return false;
    // With this model a source is at full gain up to its minimum distance, then fades: minimum 1,
    // rolloff 1 and distance 4 give 1 / (1 + 3) = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, static_cast<float>(g.iMasterVolume) / 255.0f);
    for (Channel& ch : g.channels) {
        // Clears any earlier error, so the check below sees only this channel's.
        alGetError();
        alGenSources(1, &ch.uSource);
        alGenBuffers(kQueued, ch.auFree.data());
        if (alGetError() != AL_NO_ERROR) {
            // Past what the device offers the channels stay silent.
            ch.uSource = 0;
            break;
        }
        ch.uFreeCount = kQueued;
        ApplySource(ch);
    }
    return true;
}

void FSOUND_Close()
{
    // Streams go first: closing them empties the source queues while the sources exist and gives
    // their memory back before the pool is reset. The handle is rebuilt from slot and generation
    // as FSOUND_Stream_Open made it.
    for (size_t i = 0; i < g.streams.size(); ++i)
        if (g.streams[i])
            FSOUND_Stream_Close(static_cast<FSOUND_STREAM>((uint32_t{g.generations[i]} << 16) | (i + 1)));
    for (Channel& ch : g.channels) {
        if (!ch.uSource)
            continue;
        // The source goes before its buffers, as OpenAL will not delete a buffer still attached to
        // one.
        alDeleteSources(1, &ch.uSource);
        alDeleteBuffers(kQueued, ch.auFree.data());
    }
    g.channels.clear();
    SoundDevice::Close();
    g.pool.Reset(nullptr, 0);
    g.bInit = false;
}

int32_t FSOUND_GetMaxChannels() { return static_cast<int32_t>(g.channels.size()); }

// Must be called often enough that the queued buffers do not run out between calls. Played buffers
// are reclaimed first, as only free ones can be refilled.
void FSOUND_Update()
{
    for (Channel& ch : g.channels) {
        SoundStream* pStream = Find(ch.stream);
        if (!pStream || !ch.uSource)
            continue;
        Reclaim(ch);
        Fill(ch, *pStream);
        // A source that ran dry before this refill plays on.
        Resume(ch);
    }
}

bool FSOUND_RenderLoopback(float* pFrames, int32_t iFrameCount)
{
    return SoundDevice::IsLoopback() && SoundDevice::Render(pFrames, iFrameCount);
}

void FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK pOpen, FSOUND_CLOSECALLBACK pClose, FSOUND_READCALLBACK pRead,
                              FSOUND_SEEKCALLBACK pSeek, FSOUND_TELLCALLBACK pTell)
{
    g.callbacks = {pOpen, pClose, pRead, pSeek, pTell};
}

FSOUND_STREAM FSOUND_Stream_Open(const char* szName, uint32_t uMode)
{
    SoundStream* pStream = SoundStream::Open(szName, uMode, g.callbacks, g.pool);
    if (!pStream)
        return 0;
    // The first empty slot is used again before the table grows.
    auto it = std::find(g.streams.begin(), g.streams.end(), nullptr);
    if (it == g.streams.end()) {
        // The slot number plus one must fit the handle's low 16 bits, so 0xFFFF slots is the
        // limit.
        if (g.streams.size() >= 0xFFFF) {
            pStream->Close(g.pool);
            return 0;
        }
        g.streams.push_back(nullptr);
        g.generations.push_back(0);
        it = g.streams.end() - 1;
    }
    *it = pStream;
    const size_t uIndex = static_cast<size_t>(it - g.streams.begin());
    return (uint32_t{g.generations[uIndex]} << 16) | static_cast<uint32_t>(uIndex + 1);
}

bool FSOUND_Stream_Close(FSOUND_STREAM stream)
{
    SoundStream* pStream = Find(stream);
    if (!pStream)
        return false;
    // Stopping needs a handle that still resolves, so it comes before the generation changes, and
    // the stream object is released last.
    FSOUND_Stream_Stop(stream);
    const size_t uIndex = (stream & 0xFFFFu) - 1;
    g.streams[uIndex] = nullptr;
    ++g.generations[uIndex];
    pStream->Close(g.pool);
    return true;
}

int32_t FSOUND_Stream_PlayEx(int32_t iChannel, FSOUND_STREAM stream, bool bPaused)
{
    Channel* pChannel = FindChannel(iChannel);
    SoundStream* pStream = Find(stream);
    if (!pChannel || !pStream)
        return -1;
    // A stream plays on one channel at a time and a channel holds one stream, so both old ties are
    // cut before the new one is made.
    FSOUND_Stream_Stop(stream);
    Detach(*pChannel);
    pChannel->stream = stream;
    pChannel->bPaused = bPaused;
    pStream->m_iChannel = iChannel;
    if (pChannel->uSource) {
        ApplySource(*pChannel);
        // A channel started paused is filled as well; Resume leaves its source unstarted until
        // FSOUND_SetPaused lifts the pause.
        Fill(*pChannel, *pStream);
        Resume(*pChannel);
    }
    return iChannel;
}

bool FSOUND_Stream_Stop(FSOUND_STREAM stream)
{
    SoundStream* pStream = Find(stream);
    if (!pStream)
        return false;
    if (Channel* pChannel = FindChannel(pStream->m_iChannel))
        Detach(*pChannel);
    return true;
}

int32_t FSOUND_Stream_GetLengthMs(FSOUND_STREAM stream)
{
    const SoundStream* pStream = Find(stream);
    return pStream ? FramesToMs(pStream->GetLengthFrames(), pStream->GetRate()) : 0;
}

bool FSOUND_Stream_SetTime(FSOUND_STREAM stream, int32_t iMs)
{
    SoundStream* pStream = Find(stream);
    if (!pStream || iMs < 0)
        return false;
    // Computed in 64 bits and capped at the stream's length: 1500 ms at 44100 Hz is frame 66150.
    pStream->SetDecodeFrame(static_cast<uint32_t>(
        std::min<int64_t>(int64_t{iMs} * pStream->GetRate() / 1000, pStream->GetLengthFrames())));
    Channel* pChannel = FindChannel(pStream->m_iChannel);
    if (pChannel && pChannel->uSource) {
        // Audio decoded from the old position is thrown away, then the queue is refilled from the
        // new one. A paused channel stays paused.
        ClearQueue(*pChannel);
        Fill(*pChannel, *pStream);
        Resume(*pChannel);
    }
    return true;
}

int32_t FSOUND_Stream_GetTime(FSOUND_STREAM stream)
{
    const SoundStream* pStream = Find(stream);
    if (!pStream)
        return 0;
    // Decoding runs ahead of what is heard, so this frame is the answer only when nothing is
    // queued.
    uint32_t uFrame = pStream->GetDecodeFrame();
    const Channel* pChannel = FindChannel(pStream->m_iChannel);
    if (pChannel && pChannel->uSource && pChannel->uQueueCount > 0) {
        // The source's offset counts from the oldest buffer still queued.
        ALint iOffset = 0;
        alGetSourcei(pChannel->uSource, AL_SAMPLE_OFFSET, &iOffset);
        uint32_t uLeft = static_cast<uint32_t>(std::max(iOffset, 0));
        uint32_t i = 0;
        // Walks the queue to the buffer being heard. With two buffers of 1000 frames starting at
        // 5000 and 6000, an offset of 1300 leaves 300 in the second, so frame 6300. The walk stops
        // at the last entry, and the minimum below keeps the result within it.
        while (i + 1 < pChannel->uQueueCount && uLeft >= pChannel->aQueue[i].uFrames)
            uLeft -= pChannel->aQueue[i++].uFrames;
        uFrame = pChannel->aQueue[i].uStart + std::min(uLeft, pChannel->aQueue[i].uFrames);
    }
    return FramesToMs(uFrame, pStream->GetRate());
}

uint32_t FSOUND_Stream_GetMode(FSOUND_STREAM stream)
{
    const SoundStream* pStream = Find(stream);
    return pStream ? pStream->GetMode() : 0;
}

bool FSOUND_Stream_SetMode(FSOUND_STREAM stream, uint32_t uMode)
{
    SoundStream* pStream = Find(stream);
    if (!pStream)
        return false;
    pStream->SetMode(uMode);
    return true;
}

bool FSOUND_Stream_SetLoopPoints(FSOUND_STREAM stream, uint32_t uStart, uint32_t uEnd)
{
    SoundStream* pStream = Find(stream);
    return pStream && pStream->SetLoopPoints(uStart, uEnd);
}

FSOUND_SAMPLE* FSOUND_Stream_GetSample(FSOUND_STREAM stream)
{
    SoundStream* pStream = Find(stream);
    return pStream ? pStream->GetSample() : nullptr;
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* pSample, int32_t* piFrequency)
{
    if (!pSample)
        return false;
    if (piFrequency)
        *piFrequency = pSample->iFrequency;
    return true;
}

bool FSOUND_IsPlaying(int32_t iChannel)
{
    const Channel* pChannel = FindChannel(iChannel);
    const SoundStream* pStream = pChannel ? Find(pChannel->stream) : nullptr;
    if (!pStream || !pChannel->uSource)
        return false;
    // More audio is still to be decoded, so the channel counts as playing even when paused or
    // briefly run dry.
    if (!pStream->IsUsedUp())
        return true;
    // After the last decode the queued rest still has to play out. Paused sources and those not
    // yet started are not AL_STOPPED, so they count as playing.
    return pChannel->uQueueCount > 0 && SourceState(*pChannel) != AL_STOPPED;
}

bool FSOUND_StopSound(int32_t iChannel)
{
    Channel* pChannel = FindChannel(iChannel);
    if (!pChannel)
        return false;
    Detach(*pChannel);
    return true;
}

bool FSOUND_SetPaused(int32_t iChannel, bool bPaused)
{
    Channel* pChannel = FindChannel(iChannel);
    if (!pChannel)
        return false;
    // Remembered besides pausing the source, because Resume reads it: otherwise the next
    // FSOUND_Update would start a paused source again.
    pChannel->bPaused = bPaused;
    if (pChannel->uSource && pChannel->stream) {
        if (bPaused)
            alSourcePause(pChannel->uSource);
        else
            Resume(*pChannel);
    }
    return true;
}

bool FSOUND_SetVolume(int32_t iChannel, int32_t iVolume)
{
    Channel* pChannel = FindChannel(iChannel);
    if (!pChannel)
        return false;
    pChannel->iVolume = std::clamp(iVolume, 0, 255);
    ApplySource(*pChannel);
    return true;
}

int32_t FSOUND_GetVolume(int32_t iChannel)
{
    const Channel* pChannel = FindChannel(iChannel);
    return pChannel ? pChannel->iVolume : 0;
}

void FSOUND_SetSFXMasterVolume(int32_t iVolume)
{
    // Kept whether or not the device is open; FSOUND_Init applies it to the listener. 51 gives a
    // gain of 0.2.
    g.iMasterVolume = std::clamp(iVolume, 0, 255);
    if (g.bInit)
        alListenerf(AL_GAIN, static_cast<float>(g.iMasterVolume) / 255.0f);
}

int32_t FSOUND_GetSFXMasterVolume() { return g.iMasterVolume; }

bool FSOUND_3D_SetAttributes(int32_t iChannel, const float* pPosition)
{
    Channel* pChannel = FindChannel(iChannel);
    if (!pChannel || !pPosition)
        return false;
    // Reads three floats. On a 2D stream the position is stored but not heard.
    std::copy(pPosition, pPosition + 3, pChannel->afPosition);
    ApplySource(*pChannel);
    return true;
}

void FSOUND_3D_Listener_SetAttributes(const float* pPosition, float fForwardX, float fForwardY, float fForwardZ,
                                      float fTopX, float fTopY, float fTopZ)
{
    if (pPosition)
        alListenerfv(AL_POSITION, pPosition);
    // OpenAL takes the forward vector first, then the up vector, in one array.
    const float afOrientation[6] = {fForwardX, fForwardY, fForwardZ, fTopX, fTopY, fTopZ};
    alListenerfv(AL_ORIENTATION, afOrientation);
}

void FSOUND_3D_SetRolloffFactor(float fFactor)
{
    // Stored for channels made by a later FSOUND_Init, then applied to the present ones.
    g.fRolloff = fFactor;
    for (const Channel& ch : g.channels)
        ApplySource(ch);
}

bool FSOUND_3D_SetMinMaxDistance(int32_t iChannel, float fMin, float fMax)
{
    const auto set = [&](Channel& ch) {
        ch.fMin = fMin;
        ch.fMax = fMax;
        ApplySource(ch);
    };
    // FSOUND_ALL is tested before the lookup and succeeds even with no channels.
    if (iChannel == FSOUND_ALL) {
        std::for_each(g.channels.begin(), g.channels.end(), set);
        return true;
    }
    Channel* pChannel = FindChannel(iChannel);
    if (!pChannel)
        return false;
    set(*pChannel);
    return true;
}
