/*
 * Turns decoded audio frames into 16-bit buffers and streams them through one OpenAL source. Queue
 * works in a fixed order: take back buffers already played, drop the frame if too much still
 * waits, convert, append, and start the source if it is not running. m_uQueuedFrames tracks what
 * waits: Queue adds to it and Reclaim subtracts. The calls expect the context that was current in
 * Open to be current still.
 */
#include "Platform/Video/VideoSound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/samplefmt.h>
}

namespace Platform::Video {

namespace {

constexpr uint64_t kMostQueuedSeconds = 1;

// One sample of any of FFmpeg's plain formats, as -1 to 1.
float ReadSample(const uint8_t* p, AVSampleFormat format)
{
    switch (format) {
    case AV_SAMPLE_FMT_U8: return (float(*p) - 128.0f) / 128.0f;
    case AV_SAMPLE_FMT_S16: {
        int16_t i;
        std::memcpy(&i, p, 2);
        return float(i) / 32768.0f;
    }
    case AV_SAMPLE_FMT_S32: {
        int32_t i;
        std::memcpy(&i, p, 4);
        return float(double(i) / 2147483648.0);
    }
    case AV_SAMPLE_FMT_FLT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case AV_SAMPLE_FMT_DBL: {
        double d;
        std::memcpy(&d, p, 8);
        return float(d);
    }
    default: return 0.0f;
    }
}

int16_t ToPcm16(float f)
{
    // NaN from a hostile stream becomes silence instead of an undefined cast.
    if (!(f == f))
        return 0;
    // -1 maps to -32767, and 0.5 to 16383.5, rounded to 16384; after the clamp the result fits 16
    // bits.
    return int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::unique_ptr<VideoSound> VideoSound::Open(const AVCodecParameters& audio)
{
    if (!alcGetCurrentContext() || audio.ch_layout.nb_channels <= 0 || audio.sample_rate <= 0)
        return nullptr;
    std::unique_ptr<VideoSound> pSound(new VideoSound);
    alGetError();
    alGenSources(1, &pSound->m_uSource);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    alSourcei(pSound->m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
    // Fixed for the life of the source, because OpenAL requires the buffers queued on one source
    // to share a format.
    pSound->m_uChannels = std::min(audio.ch_layout.nb_channels, 2);
    pSound->m_iRate = audio.sample_rate;
    return pSound;
}

VideoSound::~VideoSound()
{
    // Buffers still queued on a source cannot be deleted, so the queue is emptied before the
    // source goes.
    Flush();
    alDeleteSources(1, &m_uSource);
}

void VideoSound::Reclaim()
{
    ALint iDone = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_PROCESSED, &iDone);
    while (iDone-- > 0) {
        ALuint uBuffer = 0;
        alSourceUnqueueBuffers(m_uSource, 1, &uBuffer);
        ALint iBytes = 0;
        alGetBufferi(uBuffer, AL_SIZE, &iBytes);
        // Undoes Queue's addition: a stereo buffer of 4096 bytes is 4096 / (2 * 2) = 1024 frames.
        // The min keeps the unsigned count from wrapping below 0.
        m_uQueuedFrames -= std::min(m_uQueuedFrames, uint64_t(std::max(iBytes, 0)) / (2 * m_uChannels));
        alDeleteBuffers(1, &uBuffer);
    }
}

void VideoSound::Queue(const AVFrame& frame)
{
    const auto format = AVSampleFormat(frame.format);
    const int32_t iChannels = frame.ch_layout.nb_channels;
    if (frame.nb_samples <= 0 || iChannels <= 0 || av_get_bytes_per_sample(format) <= 0)
        return;
    Reclaim();
    // A file whose sound runs far ahead of its pictures (or a player far
    // behind) would otherwise queue without end.
    if (m_uQueuedFrames > uint64_t(m_iRate) * kMostQueuedSeconds)
        return;
    const AVSampleFormat packed = av_get_packed_sample_fmt(format);
    const bool bPlanar = av_sample_fmt_is_planar(format);
    const size_t uBytes = size_t(av_get_bytes_per_sample(format));
    std::vector<int16_t> pcm(size_t(frame.nb_samples) * m_uChannels);
    for (int32_t s = 0; s < frame.nb_samples; ++s)
        for (uint32_t c = 0; c < m_uChannels; ++c) {
            // A mono source of a stereo track hears the first channel.
            const int32_t iChannel = std::min(int32_t(c), iChannels - 1);
            // Planar formats have one array a channel; packed ones interleave the channels, so
            // sample 3 of channel 1 in 16-bit stereo lies at byte (3 * 2 + 1) * 2 = 14.
            const uint8_t* p = bPlanar ? frame.extended_data[iChannel] + size_t(s) * uBytes
                                       : frame.extended_data[0] + (size_t(s) * size_t(iChannels) + size_t(iChannel)) * uBytes;
            pcm[size_t(s) * m_uChannels + c] = ToPcm16(ReadSample(p, packed));
        }
    ALuint uBuffer = 0;
    alGenBuffers(1, &uBuffer);
    alBufferData(uBuffer, m_uChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(int16_t)), frame.sample_rate > 0 ? frame.sample_rate : m_iRate);
    alSourceQueueBuffers(m_uSource, 1, &uBuffer);
    m_uQueuedFrames += uint64_t(frame.nb_samples);
    ALint iState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &iState);
    // A source that runs out of buffers stops by itself and stays stopped, so a new buffer may
    // have to start it again.
    if (!m_bPaused && iState != AL_PLAYING)
        alSourcePlay(m_uSource);
}

void VideoSound::SetVolume(int32_t iVolume, int32_t iFullVolume)
{
    alSourcef(m_uSource, AL_GAIN, iVolume <= 0 ? 0.0f : float(iVolume) / float(iFullVolume));
}

void VideoSound::Pause(bool bPause)
{
    // Remembered so that Queue does not start a paused source. A source that has never played is
    // in neither state tested below and starts with the next Queue after the pause ends.
    m_bPaused = bPause;
    ALint iState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &iState);
    if (bPause && iState == AL_PLAYING)
        alSourcePause(m_uSource);
    else if (!bPause && iState == AL_PAUSED)
        alSourcePlay(m_uSource);
}

void VideoSound::Flush()
{
    // A stopped source has played out everything queued.
    alSourceStop(m_uSource);
    // Takes back every buffer and brings the count to 0; the next Queue starts the source again
    // unless paused.
    Reclaim();
}

} // namespace Platform::Video
