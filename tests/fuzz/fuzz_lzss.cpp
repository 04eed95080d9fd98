// LZSS streams: decoding any bytes with any parameter into an exactly sized
// buffer stays in bounds, and what the compressor makes of the input decodes
// back to it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "BAS/Files/blkLZSSCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 3 || uSize > 70000)
        return 0;
    const uint8_t uParameter = pData[0];
    const uint32_t uCapacity = uint32_t(pData[1]) << 8 | pData[2];
    const uint8_t* pStream = pData + 3;
    const uint32_t uLength = uint32_t(uSize - 3);

    std::vector<uint8_t> out(uCapacity);
    uint32_t n = uCapacity;
    if (BAS::LZSSDecompress(pStream, uLength, out.data(), n, uParameter) && n > uCapacity)
        __builtin_trap();

    if (!BAS::IsValidLZSSParameter(uParameter))
        return 0;
    std::vector<uint8_t> packed(9 * size_t(uLength) / 8 + 2), back(uLength);
    uint32_t m = uint32_t(packed.size());
    if (!BAS::LZSSCompress(pStream, uLength, packed.data(), m, uParameter))
        __builtin_trap();
    uint32_t k = uLength;
    if (!BAS::LZSSDecompress(packed.data(), m, back.data(), k, uParameter) || k != uLength ||
        (uLength && std::memcmp(back.data(), pStream, uLength) != 0))
        __builtin_trap();
    return 0;
}
