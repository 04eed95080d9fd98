#pragma once
// Where one patch's triangle list lies in a shared index buffer. With a
// count of 0 the first field of a layer's range holds a state instead.
#include <cstdint>

namespace GFX {

// States of a layer range without indices.
inline constexpr uint32_t kLayerNothing = 0;
inline constexpr uint32_t kLayerWholePatch = 1;
inline constexpr uint32_t kLayerAlmostFull = 2;

struct IndexRange {
    uint32_t uStart = 0;
    uint32_t uCount = 0;
    // The renderer's slot of a layer range, -1 throughout; 0 in a water range.
    int32_t iSlot = 0;
};

} // namespace GFX
