// Opens arbitrary bytes as a sound file through the sound layer's file
// callbacks and decodes a few buffers, wrapping at loop points taken from the
// input. At most 16 buffers are decoded per input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Platform/FSound/SoundStream.h"

namespace {

struct MemoryFile {
    const uint8_t* pData;
    int32_t iSize;
    int32_t iPosition;
};

MemoryFile g_file;

void* Open(const char*) { return &g_file; }
void Close(void*) {}
int32_t Read(void* pBuffer, int32_t iSize, void*)
{
    const int32_t iCount = std::clamp(g_file.iSize - g_file.iPosition, 0, std::max(iSize, 0));
    std::memcpy(pBuffer, g_file.pData + g_file.iPosition, static_cast<size_t>(iCount));
    g_file.iPosition += iCount;
    return iCount;
}
int32_t Seek(void*, int32_t iPosition, signed char iOrigin)
{
    const int64_t iBase = iOrigin == 1 ? g_file.iPosition : iOrigin == 2 ? g_file.iSize : 0;
    g_file.iPosition = static_cast<int32_t>(std::clamp<int64_t>(iBase + iPosition, 0, g_file.iSize));
    return 0;
}
int32_t Tell(void*) { return g_file.iPosition; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > 0x10000)
        return 0;
    uint32_t uStart = 0;
    uint32_t uEnd = 0;
    std::memcpy(&uStart, data, 4);
    std::memcpy(&uEnd, data + 4, 4);
    const uint32_t uMode = (data[8] & 1 ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF) | (data[8] & 2 ? FSOUND_MONO : 0);
    g_file = {data + 9, static_cast<int32_t>(size - 9), 0};
    SoundPool pool;
    SoundStream* pStream = SoundStream::Open("fuzz", uMode, {Open, Close, Read, Seek, Tell}, pool);
    if (!pStream)
        return 0;
    pStream->SetLoopPoints(uStart % 100000, uEnd % 100000);
    pStream->SetDecodeFrame(uStart % 1000);
    for (int i = 0; i < 16; ++i) {
        uint32_t uFirst = 0;
        if (pStream->Decode(uFirst) == 0)
            break;
    }
    pStream->Close(pool);
    return 0;
}
