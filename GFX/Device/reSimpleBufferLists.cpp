/*
 * Creates one buffer per request and counts those outstanding; Alloc and Free must be paired on
 * the same list for the count to hold.
 */
#include "GFX/Device/reSimpleBufferLists.h"

namespace GFX {

// A failed creation is not counted, so the count stays the buffers that exist.
bool SimpleVertexBufferList::Alloc(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t)
{
    if (!CreateVertexBuffer(vb, uCount, uStride, kVertexBufferManaged)) return false;
    ++m_uBuffers;
    return true;
}

void SimpleVertexBufferList::Free(VertexBuffer& vb)
{
    // Tested before vb.Free, so a buffer that holds no range leaves the count alone.
    if (vb.HasRange() && m_uBuffers > 0) --m_uBuffers;
    vb.Free();
    if (IVBManager* pManager = vb.m_pManager) {
        // Cleared first, so the manager receives a buffer that no longer points to it.
        vb.m_pManager = nullptr;
        pManager->Free(vb);
    }
}

bool SimpleIndexBufferList::Alloc(IndexBuffer& ib, uint32_t uCount, uint32_t)
{
    if (!CreateIndexBuffer16(ib, uCount)) return false;
    ++m_uBuffers;
    return true;
}

void SimpleIndexBufferList::Free(IndexBuffer& ib)
{
    if (ib.m_pBuffer && m_uBuffers > 0) --m_uBuffers;
    ib.Free();
}

} // namespace GFX
