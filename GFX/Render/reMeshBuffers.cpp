/*
 * Allocates index and vertex ranges from the buffer managers, fills them under a lock and gives
 * them back, and creates and releases vertex declarations. In both fill functions the range is
 * allocated first, then locked, written and unlocked.
 */
#include "GFX/Render/reMeshBuffers.h"

#include <thread>

#include "GFX/Device/reRenderDevice.h"

namespace GFX {

bool FillIndexCopies(IndexBuffer& ib, IIBManager& manager, const std::vector<uint16_t>& indices, uint32_t uCopies,
                     uint32_t uVertexCount)
{
    // Multiplied in 64 bits so that a count too large for the manager is refused below instead of
    // wrapping to a small one.
    const uint64_t uCount = uint64_t(indices.size()) * uCopies;
    if (uCount == 0) return true;
    if (uCount > 0xFFFFFFFFu || !manager.Alloc(ib, static_cast<uint32_t>(uCount), kMeshBufferFlags)) return false;
    auto* p = static_cast<uint16_t*>(ib.Lock(kLockNoOverwrite, 0, static_cast<uint32_t>(uCount)));
    // The range exists even though it could not be written, and false is kept for a failed
    // allocation.
    if (!p) return true;
    // Indices 0 1 2 with 4 vertices and two copies become 0 1 2 4 5 6.
    for (uint32_t k = 0; k < uCopies; ++k)
        for (uint16_t index : indices) *p++ = static_cast<uint16_t>(index + k * uVertexCount);
    ib.Unlock();
    return true;
}

bool WriteVertexRange(VertexBuffer& vb, IVBManager& manager, uint32_t uCount, uint32_t uStride,
                      const std::function<void(uint8_t*)>& write)
{
    if (uCount == 0) return true;
    if (!manager.Alloc(vb, uCount, uStride, kMeshBufferFlags)) return false;
    if (auto* p = static_cast<uint8_t*>(vb.Lock(0, uCount, kLockNoOverwrite))) {
        write(p);
        vb.Unlock();
    }
    return true;
}

bool IsOnRenderThread()
{
    // Without a device every thread counts as the render thread.
    return !g_pRenderDevice || g_pRenderDevice->GetRenderThread() == std::this_thread::get_id();
}

void FreeMeshBuffers(const MeshBufferManagers& managers, VertexBuffer* pVertices, IndexBuffer* pIndices)
{
    // Null pointers, absent managers and ranges never allocated are skipped, so a partly built
    // mesh can be passed.
    if (pVertices && pVertices->HasRange() && managers.pVertices) managers.pVertices->Free(*pVertices);
    if (pIndices && pIndices->m_pBuffer && managers.pIndices) managers.pIndices->Free(*pIndices);
}

HRESULT CreateMeshDeclaration(IDirect3DDevice9* pDevice, std::vector<D3DVERTEXELEMENT9> elements,
                              IDirect3DVertexDeclaration9** ppDecl)
{
    // The list is taken by value, so the caller's copy does not gain the end marker.
    elements.push_back(D3DDECL_END);
    *ppDecl = nullptr;
    return pDevice ? pDevice->CreateVertexDeclaration(elements.data(), ppDecl) : D3DERR_INVALIDCALL;
}

void ReleaseDeclaration(IDirect3DVertexDeclaration9*& pDecl)
{
    if (pDecl) pDecl->Release();
    pDecl = nullptr;
}

} // namespace GFX
