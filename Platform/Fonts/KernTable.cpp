#include "Platform/Fonts/KernTable.h"

namespace Platform::Fonts {

namespace {

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

} // namespace

std::vector<GlyphKerning> ReadKernTable(const uint8_t* pTable, size_t uSize)
{
    std::vector<GlyphKerning> pairs;
    // Version 0 only: the later layout has 32-bit headers and other formats.
    if (uSize < 4 || Word(pTable) != 0)
        return pairs;
    const uint16_t uTables = Word(pTable + 2);
    size_t at = 4;
    for (uint16_t t = 0; t < uTables && at + 6 <= uSize; ++t) {
        const size_t uLength = Word(pTable + at + 2);
        const uint16_t uCoverage = Word(pTable + at + 4);
        const bool bHorizontalFormat0 = (uCoverage >> 8) == 0 && (uCoverage & 0x7) == 0x1;
        if (bHorizontalFormat0 && at + 14 <= uSize) {
            const uint16_t uPairs = Word(pTable + at + 6);
            const uint8_t* p = pTable + at + 14;
            for (uint16_t i = 0; i < uPairs && size_t(p - pTable) + 6 <= uSize; ++i, p += 6)
                pairs.push_back({Word(p), Word(p + 2), int16_t(Word(p + 4))});
        }
        // Large subtables overflow their 16-bit length: the last one may claim less than it holds.
        if (uLength < 6)
            break;
        at += uLength;
    }
    return pairs;
}

} // namespace Platform::Fonts
