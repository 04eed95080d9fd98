#pragma once
// The engine-wide buffer lists: one Direct3D buffer per request, always
// static and managed, so they survive device resets untouched. Their
// buffers carry no manager; owners give them back through Free.
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

class SimpleVertexBufferList final : public VertexBufferList {
public:
    void Free(VertexBuffer& vb) override;
    // The flags are ignored: the buffer is managed and static.
    bool Alloc(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t uFlags) override;
    uint32_t GetLiveCount() const override { return 0; }
    uint32_t GetFreeBytes() const override { return 0; }
    // Buffers allocated and not yet freed.
    uint32_t GetBufferCount() const override { return m_uBuffers; }

private:
    uint32_t m_uBuffers = 0;
};

class SimpleIndexBufferList final : public IndexBufferList {
public:
    void Free(IndexBuffer& ib) override;
    bool Alloc(IndexBuffer& ib, uint32_t uCount, uint32_t uFlags) override;
    uint32_t GetLiveCount() const override { return 0; }
    uint32_t GetFreeBytes() const override { return 0; }
    uint32_t GetBufferCount() const override { return m_uBuffers; }

private:
    uint32_t m_uBuffers = 0;
};

} // namespace GFX
