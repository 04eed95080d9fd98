// SuperFastHash, with the length as the initial value and its final
// avalanche; the trailing bytes are taken unsigned.
#include "BAS/Core/crHash.h"

#include <cstring>

namespace BAS {

namespace {

uint32_t Load16(const uint8_t* p)
{
    // Assembling the value from single bytes makes it independent of alignment and of the
    // machine's byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

} // namespace

uint32_t HashBytes(const void* pData, size_t nLength)
{
    if (!pData)
        return 0;
    const auto* p = static_cast<const uint8_t*>(pData);
    // An empty input starts at 0, and the final mixing keeps 0 at 0.
    uint32_t h = uint32_t(nLength);
    for (size_t nGroups = nLength / 4; nGroups > 0; --nGroups, p += 4) {
        h += Load16(p);
        const uint32_t t = (Load16(p + 2) << 11) ^ h;
        h = (h << 16) ^ t;
        h += h >> 11;
    }
    // The loop has moved p past the whole groups, so it now points at the one to three bytes left;
    // 7 bytes make one group and case 3.
    switch (nLength % 4) {
    case 3:
        h += Load16(p);
        h ^= h << 16;
        h ^= uint32_t(p[2]) << 18;
        h += h >> 11;
        break;
    case 2:
        h += Load16(p);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += p[0];
        h ^= h << 10;
        h += h >> 1;
        break;
    }
    // These steps spread the last bytes over all bits.
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 2;
    h += h >> 15;
    h ^= h << 10;
    return h;
}

uint32_t HashString(const char* szText)
{
    return szText ? HashBytes(szText, std::strlen(szText)) : 0;
}

} // namespace BAS
