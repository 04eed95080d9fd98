/*
 * Turns a file reached through callbacks into runs of 16-bit frames. Open builds the record in
 * pool memory and lets libsndfile read through small adapters, which get the stream's m_file as
 * their user data; Close takes both down again. Decode keeps two positions, the frame wanted next
 * and the frame the decoder stands at, and seeks only when they differ, so SetDecodeFrame and a
 * loop jump merely change the wanted one.
 */
#include "Platform/FSound/SoundStream.h"

#include <sndfile.h>

#include <algorithm>
#include <new>

namespace {

// More than 7.1 is no sound a game ships: a header that says so is damage,
// and its frames would be decoded to be thrown away.
constexpr int kMaxFileChannels = 8;

// The adapters are templates because SoundStream::File is private and cannot be named here; Open,
// being a member, supplies it. The length is found by seeking to the end, then the old position is
// restored, since the decoder goes on reading from there.
template <class File>
sf_count_t FileLength(void* pUser)
{
    auto* pFile = static_cast<File*>(pUser);
    const int iHere = pFile->callbacks.pTell(pFile->pHandle);
    pFile->callbacks.pSeek(pFile->pHandle, 0, SEEK_END);
    const int iLength = pFile->callbacks.pTell(pFile->pHandle);
    pFile->callbacks.pSeek(pFile->pHandle, iHere, SEEK_SET);
    return iLength;
}

template <class File>
sf_count_t FileSeek(sf_count_t iOffset, int iWhence, void* pUser)
{
    auto* pFile = static_cast<File*>(pUser);
    pFile->callbacks.pSeek(pFile->pHandle, static_cast<int>(iOffset), static_cast<signed char>(iWhence));
    return pFile->callbacks.pTell(pFile->pHandle);
}

template <class File>
sf_count_t FileRead(void* pBuffer, sf_count_t iCount, void* pUser)
{
    auto* pFile = static_cast<File*>(pUser);
    // The callback counts in 32 bits, so a larger request is cut; the count returned tells the
    // decoder.
    return pFile->callbacks.pRead(pBuffer, static_cast<int>(std::min<sf_count_t>(iCount, 0x7FFFFFFF)),
                                  pFile->pHandle);
}

sf_count_t FileWrite(const void*, sf_count_t, void*) { return 0; }

template <class File>
sf_count_t FileTell(void* pUser)
{
    auto* pFile = static_cast<File*>(pUser);
    return pFile->callbacks.pTell(pFile->pHandle);
}

} // namespace

SoundStream* SoundStream::Open(const char* szName, uint32_t uMode, const FileCallbacks& callbacks, SoundPool& pool)
{
    if (!callbacks.pOpen || !szName)
        return nullptr;
    void* pHandle = callbacks.pOpen(szName);
    if (!pHandle)
        return nullptr;
    void* pMemory = pool.Allocate(sizeof(SoundStream));
    if (!pMemory) {
        callbacks.pClose(pHandle);
        return nullptr;
    }
    auto* pStream = new (pMemory) SoundStream;
    // Filled before sf_open_virtual, which already reads through it. The decoder keeps this
    // address, so the record must stay in place until Close.
    pStream->m_file = {callbacks, pHandle};
    pStream->m_uMode = uMode;

    static SF_VIRTUAL_IO s_io = {FileLength<File>, FileSeek<File>, FileRead<File>, FileWrite, FileTell<File>};
    SF_INFO info{};
    SNDFILE* pDecoder = sf_open_virtual(&s_io, SFM_READ, &info, &pStream->m_file);
    const bool bUsable = pDecoder && info.channels > 0 && info.channels <= kMaxFileChannels && info.samplerate > 0 &&
                         info.frames >= 0;
    if (bUsable) {
        pStream->m_pDecoder = pDecoder;
        pStream->m_uFileChannels = static_cast<uint32_t>(info.channels);
        // OpenAL places only mono sounds in space, and plays at most stereo.
        const bool bMono = (uMode & (FSOUND_MONO | FSOUND_FORCEMONO)) || info.channels > 2;
        pStream->m_uOutChannels = bMono ? 1 : static_cast<uint32_t>(info.channels);
        pStream->m_iRate = info.samplerate;
        pStream->m_uLength = static_cast<uint32_t>(std::min<sf_count_t>(info.frames, 0x7FFFFFFF));
        // The end is inclusive: 1000 frames loop from 0 to 999 unless SetLoopPoints says
        // otherwise.
        pStream->m_uLoopEnd = pStream->m_uLength ? pStream->m_uLength - 1 : 0;
        pStream->m_sample.iFrequency = info.samplerate;
        // Sized for the file's channels, not the output's, because mixing to mono happens in
        // place: stereo takes 8192 * 2 * 2 = 32768 bytes.
        pStream->m_pBuffer =
            static_cast<int16_t*>(pool.Allocate(sizeof(int16_t) * kBufferFrames * pStream->m_uFileChannels));
    } else if (pDecoder) {
        sf_close(pDecoder);
    }
    if (!bUsable || !pStream->m_pBuffer) {
        // Close copes with a half-built stream: a decoder refused above was never stored in
        // m_pDecoder, and Free ignores a null buffer.
        pStream->Close(pool);
        return nullptr;
    }
    return pStream;
}

void SoundStream::Close(SoundPool& pool)
{
    if (m_pDecoder)
        sf_close(static_cast<SNDFILE*>(m_pDecoder));
    m_file.callbacks.pClose(m_file.pHandle);
    pool.Free(m_pBuffer);
    this->~SoundStream();
    pool.Free(this);
}

void SoundStream::SetDecodeFrame(uint32_t uFrame)
{
    m_uDecodeFrame = std::min(uFrame, m_uLength);
    m_bUsedUp = false;
}

bool SoundStream::SetLoopPoints(uint32_t uStart, uint32_t uEnd)
{
    if (m_uLength == 0)
        return false;
    uEnd = std::min(uEnd, m_uLength - 1);
    if (uStart > uEnd)
        return false;
    m_uLoopStart = uStart;
    m_uLoopEnd = uEnd;
    return true;
}

uint32_t SoundStream::Decode(uint32_t& uStartFrame)
{
    auto* pDecoder = static_cast<SNDFILE*>(m_pDecoder);
    // The second try serves the loop jump: the first only moves the position to the loop start,
    // the second decodes there.
    for (int iTry = 0; iTry < 2 && !m_bUsedUp; ++iTry) {
        // With loop points 100 and 499 the limit is 500: at frame 400 at most 100 frames are read,
        // and the next call starts at 100.
        const uint32_t uLimit = IsLooping() ? m_uLoopEnd + 1 : m_uLength;
        if (m_uDecodeFrame >= uLimit) {
            if (!IsLooping()) {
                m_bUsedUp = true;
                break;
            }
            m_uDecodeFrame = m_uLoopStart;
            continue;
        }
        if (m_uFileFrame != m_uDecodeFrame) {
            if (sf_seek(pDecoder, m_uDecodeFrame, SEEK_SET) < 0) {
                m_bUsedUp = true;
                break;
            }
            m_uFileFrame = m_uDecodeFrame;
        }
        const sf_count_t iWant = std::min(uLimit - m_uDecodeFrame, kBufferFrames);
        const sf_count_t iGot = sf_readf_short(pDecoder, m_pBuffer, iWant);
        if (iGot <= 0) {
            // The file holds fewer frames than its header said.
            m_bUsedUp = true;
            break;
        }
        if (m_uOutChannels == 1 && m_uFileChannels > 1) {
            for (sf_count_t i = 0; i < iGot; ++i) {
                int32_t iSum = 0;
                for (uint32_t c = 0; c < m_uFileChannels; ++c)
                    iSum += m_pBuffer[i * m_uFileChannels + c];
                // Writing in place works because i never passes i * m_uFileChannels, where reading
                // stands. The sum needs 32 bits: two samples of 30000 make 60000, their mean
                // 30000.
                m_pBuffer[i] = static_cast<int16_t>(iSum / static_cast<int32_t>(m_uFileChannels));
            }
        }
        uStartFrame = m_uDecodeFrame;
        m_uDecodeFrame += static_cast<uint32_t>(iGot);
        m_uFileFrame = m_uDecodeFrame;
        return static_cast<uint32_t>(iGot);
    }
    return 0;
}
