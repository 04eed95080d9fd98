/*
 * Turns a lock request into Direct3D flags and a checked byte range, without touching a buffer
 * itself.
 */
#include "GFX/Device/reBufferLock.h"

#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

uint32_t LockFlags(bool bDynamic, uint32_t uMode)
{
    if (!bDynamic) return 0;
    if (uMode == kLockNoOverwrite) return D3DLOCK_NOOVERWRITE;
    if (uMode == kLockDiscard) return D3DLOCK_DISCARD;
    return 0;
}

BufferRange RangeOf(bool bHasBuffer, uint32_t uOffset, uint32_t uFirst, uint32_t uCount, uint32_t uStride)
{
    const uint64_t uStart = uint64_t(uOffset) + uint64_t(uFirst) * uStride;
    const uint64_t uSize = uint64_t(uCount) * uStride;
    // Five elements from the tenth on, stride 32, at offset 256 give start 576 and size 160.
    if (!bHasBuffer || uOffset == kNoOffset || uStart + uSize > 0xFFFFFFFFu) return {};
    return {true, uint32_t(uStart), uint32_t(uSize)};
}

} // namespace GFX
