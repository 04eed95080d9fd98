#pragma once
// What the vertex and index wrappers share about locking a part of their range.
#include <cstdint>

namespace GFX {

// Dynamic buffers: mode 0 no-overwrite, 1 discard, others none; static ones none.
uint32_t LockFlags(bool bDynamic, uint32_t uMode);

struct BufferRange {
    bool bValid = false;
    uint32_t uOffset = 0, uSize = 0;
};
// The bytes of uCount elements from uFirst of a range at uOffset, in 64 bits,
// so a range past 4 GB is refused rather than wrapped.
BufferRange RangeOf(bool bHasBuffer, uint32_t uOffset, uint32_t uFirst, uint32_t uCount, uint32_t uStride);

} // namespace GFX
