#pragma once
// A range of a buffer of 16-bit indices, as vertex buffers have them.
#include <cstdint>

#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

class IndexBuffer;

class IIBManager {
public:
    virtual void Free(IndexBuffer& ib) = 0;
    virtual ~IIBManager() = default;
    virtual bool Alloc(IndexBuffer& ib, uint32_t uCount, uint32_t uFlags) = 0;
    virtual uint32_t GetLiveCount() const = 0;
};

class IndexBufferList : public IIBManager {
public:
    virtual uint32_t GetFreeBytes() const = 0;
    virtual uint32_t GetBufferCount() const = 0;
};

class IndexBuffer {
public:
    IndexBuffer() = default;
    virtual ~IndexBuffer();
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    void Attach(uint32_t uOffset, IDirect3DIndexBuffer9* pBuffer, uint32_t uCount);
    // Gives the range back to its manager, then lets go of the buffer.
    void Free();
    void* Lock(uint32_t uMode, uint32_t uFirst, uint32_t uCount);
    void Unlock();
    void Activate();

    IIBManager* m_pManager = nullptr;
    IDirect3DIndexBuffer9* m_pBuffer = nullptr;
    uint32_t m_uOffset = kNoOffset;
    uint32_t m_uCount = 0;
    uint8_t m_bDynamic = 0;
};

// A static managed buffer of uCount indices, attached whole to ib.
bool CreateIndexBuffer16(IndexBuffer& ib, uint32_t uCount);

} // namespace GFX
