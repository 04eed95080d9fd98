#pragma once
// The horizontal format-0 subtables of a TrueType 'kern' table: pairs of
// glyph indices with their amounts in font units, in the table's order.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Fonts {

struct GlyphKerning {
    uint16_t left = 0, right = 0;
    int16_t value = 0;
};

// Reads what lies inside the bytes; a table cut short yields the pairs before the cut.
std::vector<GlyphKerning> ReadKernTable(const uint8_t* pTable, size_t uSize);

} // namespace Platform::Fonts
