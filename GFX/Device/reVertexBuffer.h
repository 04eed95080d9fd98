#pragma once
// Vertex and index data live in Direct3D buffers wrapped by ranges: a wrapper
// names one range of one buffer (the buffer, a byte offset, a count, a
// stride), so several wrappers can share a buffer. A manager hands out the
// ranges and takes them back when a wrapper goes.
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

namespace GFX {

class VertexBuffer;

class IVBManager {
public:
    virtual void Free(VertexBuffer& vb) = 0;
    virtual ~IVBManager() = default;
    virtual bool Alloc(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t uFlags) = 0;
    virtual uint32_t GetLiveCount() const = 0;
};

// The engine-wide lists add two queries.
class VertexBufferList : public IVBManager {
public:
    virtual uint32_t GetFreeBytes() const = 0;
    virtual uint32_t GetBufferCount() const = 0;
};

inline constexpr uint32_t kNoOffset = 0xFFFFFFFFu;

// Lock modes of the wrappers, for dynamic buffers: 0 no-overwrite, 1 discard.
inline constexpr uint32_t kLockNoOverwrite = 0;
inline constexpr uint32_t kLockDiscard = 1;

class VertexBuffer {
public:
    VertexBuffer() = default;
    // Frees the range and gives it back to its manager.
    virtual ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Takes the range, with a reference to the buffer, after freeing the one it had.
    void Attach(uint32_t uCount, uint32_t uOffset, uint32_t uStride, IDirect3DVertexBuffer9* pBuffer);
    // Lets go of the range: no buffer, no offset, nothing queued for it.
    void Free();
    // count x stride bytes from vertex uFirst of the range; null on failure.
    virtual void* Lock(uint32_t uFirst, uint32_t uCount, uint32_t uMode);
    void Unlock();
    // Binds the buffer to the stream, from vertex uFirst of the range with useOffset.
    void Activate(uint32_t uStream, uint32_t uFirst, bool bUseOffset);

    bool HasRange() const { return m_pBuffer != nullptr; }

    IVBManager* m_pManager = nullptr;
    IDirect3DVertexBuffer9* m_pBuffer = nullptr;
    uint32_t m_uOffset = kNoOffset;
    uint32_t m_uCount = 0;
    uint32_t m_uStride = 0;
    uint8_t m_bDynamic = 0;
};

// Flag of CreateVertexBuffer: a static buffer in the managed pool; without
// it the buffer is dynamic in the default pool.
inline constexpr uint32_t kVertexBufferManaged = 0x2;

// Creates a buffer of count x stride bytes and attaches all of it to vb.
bool CreateVertexBuffer(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t uFlags);

} // namespace GFX
