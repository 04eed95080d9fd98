// The back-end keeps, per channel, the stream playing there; the platform's
// output does the decoding and mixing. A file that once failed to open is
// refused from then on without asking the file system again.
#include "BAS/Sound/sndFMOD.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "Platform/FSound/FSound.h"

namespace BAS {

namespace {

constexpr int32_t kDefaultPoolSize = 4 * 1024 * 1024;
constexpr int32_t kMixRate = 44100;
// The sound system accepts channel counts up to kMaxSoundChannels, so the build stops if the
// platform could not offer that many.
static_assert(kMaxSoundChannels <= FSOUND_MAXCHANNELS);

// Names Play could not open, for the life of the process.
std::set<std::string> g_failedNames;

// Reads from the block name their offset, so the current position the decoder expects of a file is
// kept here. The block is held until CloseFile deletes the handle.
struct FileHandle {
    RCPtr<IBlock> pBlock;
    uint32_t uPosition = 0;
};

// The name itself when it exists, else the name with "ogg", then "wav",
// in place of its extension.
std::string ChooseName(const char* szName)
{
    if (FSExists(szName))
        return szName;
    std::string strBase(szName);
    const size_t uDot = strBase.rfind('.');
    strBase = uDot == std::string::npos ? strBase : strBase.substr(0, uDot + 1);
    const std::string strOgg = strBase + "ogg";
    // For a missing "step.mp3" this tries "step.ogg" and otherwise answers "step.wav" unchecked.
    // If that is missing as well, the open in OpenFile fails.
    return FSExists(strOgg.c_str()) ? strOgg : strBase + "wav";
}

// Called back from the platform's C code, so a file system exception is turned into a null handle,
// which makes the stream open fail.
void* OpenFile(const char* szName)
{
    try {
        return new FileHandle{FSOpen(ChooseName(szName).c_str(), FS::omRead | FS::omShareRead), 0};
    } catch (const FS::Exception&) {
        return nullptr;
    }
}

void CloseFile(void* pHandle) { delete static_cast<FileHandle*>(pHandle); }

int32_t ReadFile(void* pBuffer, int32_t iSize, void* pHandle)
{
    auto* pFile = static_cast<FileHandle*>(pHandle);
    const uint32_t uSize = pFile->pBlock->GetSize();
    // Seeking can leave the position past the end, where the unsigned subtraction would wrap, so
    // nothing is left in that case. With 1000 bytes, position 900 and a request for 256, the read
    // returns 100 and the next one 0.
    const uint32_t uLeft = pFile->uPosition < uSize ? uSize - pFile->uPosition : 0;
    const uint32_t uCount = iSize > 0 ? std::min(uLeft, static_cast<uint32_t>(iSize)) : 0;
    // The decoder calling back is C code: a failed read ends the data
    // rather than unwinding through it.
    try {
        pFile->pBlock->Read(pFile->uPosition, pBuffer, uCount);
    } catch (const BAS::Exception&) {
        return 0;
    }
    pFile->uPosition += uCount;
    return static_cast<int32_t>(uCount);
}

// Origins 0, 1 and 2 count from the start, the current position and the end. Negative offsets work
// through unsigned wrap-around: -10 from position 100 gives 90. The result is not clamped;
// ReadFile copes with a position past the end.
int32_t SeekFile(void* pHandle, int32_t iPosition, signed char iOrigin)
{
    auto* pFile = static_cast<FileHandle*>(pHandle);
    const auto uPosition = static_cast<uint32_t>(iPosition);
    if (iOrigin == 0)
        pFile->uPosition = uPosition;
    else if (iOrigin == 1)
        pFile->uPosition += uPosition;
    else if (iOrigin == 2)
        pFile->uPosition = pFile->pBlock->GetSize() + uPosition;
    return 0;
}

int32_t TellFile(void* pHandle) { return static_cast<int32_t>(static_cast<FileHandle*>(pHandle)->uPosition); }

} // namespace

FileCallbacks GetSoundFileCallbacks()
{
    return {OpenFile, CloseFile, ReadFile, SeekFile, TellFile};
}

namespace {

// A positional sound is placed in space as a single source, so a stereo file is forced to mono;
// sounds without a position get the 2D flag. A loop point other than -1 is enough to loop: stereo
// with points 500 and -1 gives 2D, stereo and normal looping even without spfLooping.
uint32_t StreamMode(uint32_t uFlags, int32_t iLoopStartMs, int32_t iLoopEndMs)
{
    uint32_t uMode = 0;
    if (uFlags & spfStereo)
        uMode = (uFlags & spfPositional) ? FSOUND_FORCEMONO : (FSOUND_2D | FSOUND_STEREO);
    else
        uMode = FSOUND_MONO | ((uFlags & spfPositional) ? 0 : FSOUND_2D);
    const bool bWhole = iLoopStartMs == -1 && iLoopEndMs == -1;
    return uMode | ((uFlags & spfLooping) || !bWhole ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}

// Points outside the sound mean its start and its end.
void SetLoopPoints(FSOUND_STREAM stream, int32_t iStartMs, int32_t iEndMs)
{
    // The last millisecond is the length less one. In a 2000 ms sound, points 500 and 5000 become
    // 500 and 1999, and -1 and -1 become 0 and 1999.
    const int32_t iLast = FSOUND_Stream_GetLengthMs(stream) - 1;
    if (iStartMs < 0 || iStartMs > iLast)
        iStartMs = 0;
    if (iEndMs < 0 || iEndMs > iLast)
        iEndMs = iLast;
    int32_t iFrequency = 0;
    FSOUND_Sample_GetDefaults(FSOUND_Stream_GetSample(stream), &iFrequency);
    // At 44100 Hz, 500 ms is sample 22050. The product needs 64 bits, since 32 would overflow
    // after about 48 seconds. The lower bound of 0 matters for a sound of zero length, whose end
    // point is -1 here.
    const auto toSamples = [&](int32_t iMs) {
        return static_cast<uint32_t>(std::max<int64_t>(0, int64_t{iMs} * iFrequency / 1000));
    };
    FSOUND_Stream_SetLoopPoints(stream, toSamples(iStartMs), toSamples(iEndMs));
}

} // namespace

// The pool is sized from m_iPoolSize, not from the argument, which works because that member is
// declared before m_pPool and so is initialised first.
FMODSound::FMODSound(int32_t iPoolSize)
    : m_iPoolSize(iPoolSize > 0 ? iPoolSize : kDefaultPoolSize),
      m_pPool(new uint8_t[static_cast<size_t>(m_iPoolSize)])
{
}

// Streams are closed while the output is still up. The pool is a member and is freed after this
// body, so the platform has let go of it by then.
FMODSound::~FMODSound()
{
    for (FSOUND_STREAM stream : m_vStreams)
        if (stream)
            FSOUND_Stream_Close(stream);
    FSOUND_Close();
}

// The other methods use this as their range check. Before Init the vector is empty, so no channel
// has a stream.
bool FMODSound::HasStream(int32_t iChannel) const
{
    return iChannel >= 0 && static_cast<size_t>(iChannel) < m_vStreams.size() && m_vStreams[iChannel] != 0;
}

// The new stream is opened and its offset checked before the channel is touched, so a missing file
// or an offset past the end leaves the sound already there playing.
int32_t FMODSound::Play(int32_t iChannel, const char* szFile, int32_t iOffsetMs, uint32_t uFlags,
                        int32_t iLoopStartMs, int32_t iLoopEndMs)
{
    const uint32_t uMode = StreamMode(uFlags, iLoopStartMs, iLoopEndMs);
    if (g_failedNames.contains(szFile))
        return sprNotFound;
    const FSOUND_STREAM stream = FSOUND_Stream_Open(szFile, uMode);
    if (!stream) {
        // Told once: the name is refused from now on without a look.
        BAS_LOG_ERROR(g_catDebug, "Sound file %s is missing or holds no sound that can be played", szFile);
        g_failedNames.insert(szFile);
        return sprNotFound;
    }
    if (iOffsetMs > 0) {
        const int32_t iLength = FSOUND_Stream_GetLengthMs(stream);
        // A looping sound wraps the offset: 7000 ms into a 3000 ms loop starts at 1000. One that
        // does not loop is refused at that offset. The test for zero length avoids a division by
        // zero and sends that case to the refusal.
        if ((uFlags & spfLooping) && iLength != 0) {
            iOffsetMs %= iLength;
        } else if (iOffsetMs >= iLength) {
            FSOUND_Stream_Close(stream);
            return sprOffsetPastEnd;
        }
        FSOUND_Stream_SetTime(stream, iOffsetMs);
    }
    // Has to come before the new handle is stored, or the old stream could no longer be closed.
    Stop(iChannel);
    SetLoopPoints(stream, iLoopStartMs, iLoopEndMs);
    // Started paused, so the caller can set volume and position first; Update lets it sound. If
    // the platform refuses, the old stream is already gone and the channel stays empty.
    if (FSOUND_Stream_PlayEx(iChannel, stream, true) == -1) {
        FSOUND_Stream_Close(stream);
        BAS_THROW(Exception);
    }
    m_vStreams[static_cast<size_t>(iChannel)] = stream;
    m_vPending.push_back(iChannel);
    return sprStarted;
}

// More than a query: a stream found to have ended is closed here, which frees its channel at once
// without waiting for Update.
bool FMODSound::IsPlaying(int32_t iChannel)
{
    if (!HasStream(iChannel))
        return false;
    if (FSOUND_IsPlaying(iChannel))
        return true;
    Stop(iChannel);
    return false;
}

void FMODSound::Stop(int32_t iChannel)
{
    if (!HasStream(iChannel))
        return;
    FSOUND_StopSound(iChannel);
    FSOUND_Stream_Close(m_vStreams[static_cast<size_t>(iChannel)]);
    // The zero marks the channel as free and keeps a later Stop or the destructor from closing the
    // handle twice.
    m_vStreams[static_cast<size_t>(iChannel)] = 0;
}

void FMODSound::SetPaused(int32_t iChannel, bool bPaused) { FSOUND_SetPaused(iChannel, bPaused); }

int32_t FMODSound::GetMaxChannels() { return FSOUND_GetMaxChannels(); }

// The platform counts from 0 to 255 and both conversions round down, so 50 percent is set as 127
// and reads back as 49.
int32_t FMODSound::GetVolume(int32_t iChannel) { return FSOUND_GetVolume(iChannel) * 100 / 255; }

void FMODSound::SetVolume(int32_t iChannel, int32_t iPercent) { FSOUND_SetVolume(iChannel, iPercent * 255 / 100); }

// Changes the loop of a playing stream by stopping it, altering mode and points, and starting it
// again at the same place. It restarts paused and is heard again from the next Update.
void FMODSound::SetLoop(int32_t iChannel, int32_t iLoopStartMs, int32_t iLoopEndMs)
{
    if (!HasStream(iChannel))
        return;
    const FSOUND_STREAM stream = m_vStreams[static_cast<size_t>(iChannel)];
    // Read before the stop, so that the restart can resume from here.
    const int32_t iPosition = FSOUND_Stream_GetTime(stream);
    FSOUND_Stream_Stop(stream);
    uint32_t uMode = FSOUND_Stream_GetMode(stream);
    // Here -1 and -1 turn looping off, unlike in Play, where the looping flag can still ask for a
    // loop of the whole sound.
    if (iLoopStartMs == -1 && iLoopEndMs == -1) {
        FSOUND_Stream_SetMode(stream, (uMode & ~FSOUND_LOOP_NORMAL) | FSOUND_LOOP_OFF);
    } else {
        if (!(uMode & FSOUND_LOOP_NORMAL))
            FSOUND_Stream_SetMode(stream, (uMode & ~FSOUND_LOOP_OFF) | FSOUND_LOOP_NORMAL);
        SetLoopPoints(stream, iLoopStartMs, iLoopEndMs);
    }
    FSOUND_Stream_SetTime(stream, iPosition);
    if (FSOUND_Stream_PlayEx(iChannel, stream, true) == -1) {
        FSOUND_Stream_Close(stream);
        // Cleared before the throw, so the channel does not keep a handle that is already closed.
        m_vStreams[static_cast<size_t>(iChannel)] = 0;
        BAS_THROW(Exception);
    }
    m_vPending.push_back(iChannel);
}

// Opens a stream of its own and uses no channel. A failure gives 0 and is not entered in
// g_failedNames, so Play may still try the file.
int32_t FMODSound::GetLengthMs(const char* szFile)
{
    const FSOUND_STREAM stream = FSOUND_Stream_Open(szFile, 0);
    if (!stream)
        return 0;
    const int32_t iLength = FSOUND_Stream_GetLengthMs(stream);
    FSOUND_Stream_Close(stream);
    return iLength;
}

void FMODSound::SetPosition(int32_t iChannel, const Vector3f& position)
{
    const float afPosition[3] = {position.x, position.y, position.z};
    FSOUND_3D_SetAttributes(iChannel, afPosition);
}

void FMODSound::SetListener(const Vector3f& position, const Vector3f& target)
{
    // The platform wants a direction of unit length, not a target point: from the origin to (3, 4,
    // 0) the length is 5 and the direction (0.6, 0.8, 0).
    Vector3f forward{target.x - position.x, target.y - position.y, target.z - position.z};
    const float fLength = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    // A target on the listener gives no direction: face along +y.
    forward = fLength > 0 ? Vector3f{forward.x / fLength, forward.y / fLength, forward.z / fLength}
                          : Vector3f{0, 1, 0};
    const float afPosition[3] = {position.x, position.y, position.z};
    // The last three numbers are the up vector, so +z is up for the listener.
    FSOUND_3D_Listener_SetAttributes(afPosition, forward.x, forward.y, forward.z, 0, 0, 1);
}

void FMODSound::Init(int32_t iChannels, void* const* /*ppWindow*/)
{
    // The platform takes its memory from the pool only if told before FSOUND_Init.
    FSOUND_SetMemorySystem(m_pPool.get(), m_iPoolSize);
    // A back-end that failed to start plays nothing; the caller is not told.
    FSOUND_Init(kMixRate, iChannels);
    const FileCallbacks files = GetSoundFileCallbacks();
    // Installed before the first stream is opened, so that names given to Play and GetLengthMs go
    // through the global file system.
    FSOUND_File_SetCallbacks(files.pOpen, files.pClose, files.pRead, files.pSeek, files.pTell);
    // As many as the platform opened: it refuses a count past its bound.
    m_vStreams.assign(static_cast<size_t>(FSOUND_GetMaxChannels()), 0);
    m_vPending.clear();
    m_vPending.reserve(m_vStreams.size());
}

void FMODSound::Update()
{
    for (int32_t iChannel : m_vPending)
        FSOUND_SetPaused(iChannel, false);
    // Emptied once they are released; otherwise a channel paused later through SetPaused would be
    // resumed by the next Update.
    m_vPending.clear();
    // Closes streams that ended by themselves, so their handles do not pile up on channels nobody
    // asks about.
    for (size_t i = 0; i < m_vStreams.size(); ++i)
        if (m_vStreams[i] && !FSOUND_IsPlaying(static_cast<int32_t>(i)))
            Stop(static_cast<int32_t>(i));
    FSOUND_Update();
}

void FMODSound::SetMasterVolume(int32_t iPercent) { FSOUND_SetSFXMasterVolume(iPercent * 255 / 100); }

int32_t FMODSound::GetMasterVolume() { return FSOUND_GetSFXMasterVolume() * 100 / 255; }

void FMODSound::SetRolloffFactor(float fFactor) { FSOUND_3D_SetRolloffFactor(fFactor); }

void FMODSound::SetMinMaxDistance(int32_t iChannel, float fMin, float fMax)
{
    FSOUND_3D_SetMinMaxDistance(iChannel, fMin, fMax);
}

void FMODSound::SetDefaultMinMaxDistance(float fMin, float fMax) { FSOUND_3D_SetMinMaxDistance(FSOUND_ALL, fMin, fMax); }

std::unique_ptr<ISoundLib> CreateFMODSound(int32_t iPoolSize) { return std::make_unique<FMODSound>(iPoolSize); }

} // namespace BAS
