/*
 * Cuts ranges off one buffer by moving m_uTop up, and takes the space back only when no range is
 * left in use. Alloc enters the wrapper in m_live and becomes its manager; Free takes it out
 * again. A device loss empties the wrappers and saves the buffer's size, from which the reset
 * rebuilds it.
 */
#include "GFX/Device/reDynVBStack.h"

#include <algorithm>

namespace GFX {

DynVBStack::DynVBStack() : DeviceLostRestorer(kRestorePass2) { m_live.reserve(1024); }

IDynVbStack* DynVBStack::Create(uint32_t uVertexCount)
{
    DynVBStack* pStack = new DynVBStack();
    if (!CreateVertexBuffer(pStack->m_buffer, uVertexCount, 32, 0)) {
        delete pStack;
        return nullptr;
    }
    return pStack;
}

DynVBStack::~DynVBStack()
{
    // Wrappers still holding a range keep their buffer reference but no longer name the stack.
    for (VertexBuffer* pVb : m_live) pVb->m_pManager = nullptr;
}

bool DynVBStack::Alloc(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t)
{
    vb.Free();
    if (IVBManager* pManager = vb.m_pManager) {
        vb.m_pManager = nullptr;
        pManager->Free(vb);
    }
    // In 64 bits, since 65536 vertices of 65536 bytes would wrap to 0 in 32 bits and pass the
    // check.
    const uint64_t uBytes = uint64_t(uCount) * uStride;
    if (!m_buffer.HasRange() || uBytes > GetFreeBytes()) return false;
    vb.Attach(uCount, m_uTop, uStride, m_buffer.m_pBuffer);
    vb.m_pManager = this;
    ++m_uLive;
    m_uTop += uint32_t(uBytes);
    m_live.push_back(&vb);
    return true;
}

void DynVBStack::Free(VertexBuffer& vb)
{
    // A wrapper not on the list is ignored, so a repeated Free cannot lower m_uLive twice.
    const auto it = std::find(m_live.begin(), m_live.end(), &vb);
    if (it == m_live.end()) return;
    *it = m_live.back();
    m_live.pop_back();
    --m_uLive;
    if (m_uLive == 0) {
        m_uTop = 0;
        m_bRestart = true;
    }
}

void DynVBStack::OnDeviceLost()
{
    // Without a buffer, the sizes saved by an earlier loss stay as they were for the next reset.
    if (!m_buffer.HasRange()) return;
    m_uSavedCount = m_buffer.m_uCount;
    m_uSavedStride = m_buffer.m_uStride;
    for (VertexBuffer* pVb : m_live) {
        pVb->Free();
        pVb->m_pManager = nullptr;
    }
    m_live.clear();
    m_buffer.Free();
}

bool DynVBStack::OnDeviceReset(int32_t)
{
    const bool bOk = CreateVertexBuffer(m_buffer, m_uSavedCount, m_uSavedStride, 0);
    m_uLive = 0;
    m_uTop = 0;
    m_bRestart = false;
    return bOk;
}

} // namespace GFX
