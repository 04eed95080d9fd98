// LZIS streams: decoding any bytes into an exactly sized buffer stays in
// bounds, and what the compressor makes of the input at the level chosen by
// the first byte decodes back to it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "BAS/Files/blkLZISCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 3 || uSize > 70000)
        return 0;
    const uint32_t uLevel = pData[0] % 3 + 1;
    const uint32_t uCapacity = uint32_t(pData[1]) << 8 | pData[2];
    const uint8_t* pStream = pData + 3;
    const uint32_t uLength = uint32_t(uSize - 3);

    std::vector<uint8_t> out(uCapacity);
    uint32_t n = uCapacity;
    if (BAS::LZISDecompress(pStream, uLength, out.data(), n) && n > uCapacity)
        __builtin_trap();

    BAS::LZISLevel level;
    BAS::GetLZISLevel(uLevel, level);
    std::vector<uint8_t> packed(4 * size_t(uLength) / 3 + 218), back(uLength);
    uint32_t m = uint32_t(packed.size());
    if (!BAS::LZISCompress(pStream, uLength, packed.data(), m, level))
        __builtin_trap();
    uint32_t k = uLength;
    if (!BAS::LZISDecompress(packed.data(), m, back.data(), k) || k != uLength ||
        (uLength && std::memcmp(back.data(), pStream, uLength) != 0))
        __builtin_trap();
    return 0;
}
