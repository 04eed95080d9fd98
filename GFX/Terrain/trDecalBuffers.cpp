/*
 * Keeps the geometry of all terrain decals in one vertex and one index buffer, with each decal
 * owning a range in both. An upload gives back the decal's old range and writes its copy into a
 * new one; when none is free it raises a rebuild flag instead. The repack then lays out every
 * linked decal afresh from its own copy and clears the flag. Device loss drops buffers and ranges
 * together and raises both flags, so the same repack restores them.
 */
#include "GFX/Terrain/trDecalBuffers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trTerrainDecal.h"

namespace GFX {

TOK::LuaInt g_varHideDecals("gfx.HideDecals", nullptr, 0);
TOK::LuaInt g_varDecalsNumVertices("gfx.DecalsNumVertices", nullptr, 10240);
TOK::LuaInt g_varDecalsNumIndices("gfx.DecalsNumIndices", nullptr, 20480);

namespace {

// The two halves of the shared state, so one repack and one upload serve both.
struct VertexSide {
    using Element = DecalVertex;
    using Buffer = VertexBuffer;
    static constexpr uint32_t kHeadroom = kDecalVertexHeadroom;
    static int32_t Least() { return g_varDecalsNumVertices.Get(); }
    static const std::vector<Element>& Copy(const TerrainDecalRenderObj& d) { return d.GetVertices(); }
    static int32_t& Start(TerrainDecalRenderObj& d) { return d.m_iVertexStart; }
    static BWList& Ranges(DecalBuffers& s) { return s.vertexRanges; }
    static std::unique_ptr<Buffer>& Shared(DecalBuffers& s) { return s.pVertices; }
    static bool& Rebuild(DecalBuffers& s) { return s.bRebuildVertices; }
    static bool Create(Buffer& b, uint32_t n) { return CreateVertexBuffer(b, n, sizeof(Element), kVertexBufferManaged); }
    // The two wrappers take their lock arguments in different orders: range then flags here, flags
    // then range for indices.
    static void* Lock(Buffer& b, uint32_t uFirst, uint32_t n) { return b.Lock(uFirst, n, kLockNoOverwrite); }
};

// Indices are copied unchanged wherever the decal's vertices land, so they must count from the
// decal's own first vertex.
struct IndexSide {
    using Element = uint16_t;
    using Buffer = IndexBuffer;
    static constexpr uint32_t kHeadroom = kDecalIndexHeadroom;
    static int32_t Least() { return g_varDecalsNumIndices.Get(); }
    static const std::vector<Element>& Copy(const TerrainDecalRenderObj& d) { return d.GetIndices(); }
    static int32_t& Start(TerrainDecalRenderObj& d) { return d.m_iIndexStart; }
    static BWList& Ranges(DecalBuffers& s) { return s.indexRanges; }
    static std::unique_ptr<Buffer>& Shared(DecalBuffers& s) { return s.pIndices; }
    static bool& Rebuild(DecalBuffers& s) { return s.bRebuildIndices; }
    static bool Create(Buffer& b, uint32_t n) { return CreateIndexBuffer16(b, n); }
    static void* Lock(Buffer& b, uint32_t uFirst, uint32_t n) { return b.Lock(kLockNoOverwrite, uFirst, n); }
};

// Every decal's copy back to back from the start of a buffer that holds
// them all with headroom; the buffer is made anew only when it is smaller.
template <typename Side>
void Repack(DecalBuffers& s)
{
    using Element = typename Side::Element;
    BWList& ranges = Side::Ranges(s);
    std::unique_ptr<typename Side::Buffer>& pBuffer = Side::Shared(s);
    uint32_t uTotal = 0;
    for (TerrainDecalRenderObj* p = s.pHead; p; p = p->m_pNext) uTotal += uint32_t(Side::Copy(*p).size());
    // The largest of the present size, the need with headroom, and the script's minimum. With a
    // minimum of 10240 and no larger list, 3000 vertices give 10240 and 10000 give 10512. Holding
    // the script value at 0 keeps a negative one from turning into a huge unsigned size.
    const uint32_t uCapacity =
        std::max({ranges.GetTotalSize(), uTotal + Side::kHeadroom, uint32_t(std::max(Side::Least(), 0))});
    // Decided before the list is cleared, while its total still describes the existing buffer.
    const bool bKeep = pBuffer && pBuffer->m_pBuffer && ranges.GetTotalSize() >= uCapacity;
    ranges.Clear();
    if (!bKeep) {
        // The creation reports its own failure; the flag stays for the next draw.
        pBuffer = std::make_unique<typename Side::Buffer>();
        if (!Side::Create(*pBuffer, uCapacity)) {
            pBuffer.reset();
            return;
        }
    }
    ranges.Grow(uCapacity);
    // The wrappers report a failed lock or unlock; the flag stays set.
    auto* pBase = uTotal ? static_cast<Element*>(Side::Lock(*pBuffer, 0, uTotal)) : nullptr;
    // With nothing to copy no lock was taken, so a null base is a failure only when there are
    // elements.
    if (uTotal && !pBase) return;
    for (TerrainDecalRenderObj* p = s.pHead; p; p = p->m_pNext) {
        const std::vector<Element>& copy = Side::Copy(*p);
        if (copy.empty()) continue;
        uint32_t uStart = 0;
        // The list was just emptied and is larger than the total, so the result needs no check.
        // Only the first uTotal elements are locked, so the ranges must come out from 0 without
        // gaps.
        ranges.Allocate(uStart, uint32_t(copy.size()), false);
        std::memcpy(pBase + uStart, copy.data(), copy.size() * sizeof(Element));
        Side::Start(*p) = int32_t(uStart);
    }
    if (pBase) pBuffer->Unlock();
    // Reached only after every copy is in place; each earlier return leaves the flag set and the
    // repack is tried again.
    Side::Rebuild(s) = false;
}

template <typename Side>
void Upload(TerrainDecalRenderObj& decal)
{
    using Element = typename Side::Element;
    DecalBuffers& s = GetDecalBuffers();
    BWList& ranges = Side::Ranges(s);
    int32_t& iStart = Side::Start(decal);
    // Given back before allocating, so the new range may reuse the space of the old one.
    if (iStart != kNoDecalRange) ranges.Release(uint32_t(iStart));
    // Cleared at once, so that the early returns below do not leave the decal pointing at a range
    // it no longer owns.
    iStart = kNoDecalRange;
    const std::vector<Element>& copy = Side::Copy(decal);
    // With a rebuild pending there is no need to write now: the repack reads the decal's copy
    // itself.
    if (Side::Rebuild(s) || copy.empty()) return;
    uint32_t uStart = 0;
    if (!ranges.Allocate(uStart, uint32_t(copy.size()), false)) {
        Side::Rebuild(s) = true;
        return;
    }
    iStart = int32_t(uStart);
    // The buffer exists here: the repack clears the flag only with a buffer in place, and the
    // release raises it again.
    void* p = Side::Lock(*Side::Shared(s), uStart, uint32_t(copy.size()));
    if (!p) return;
    std::memcpy(p, copy.data(), copy.size() * sizeof(Element));
    Side::Shared(s)->Unlock();
}

} // namespace

DecalBuffers& GetDecalBuffers()
{
    static DecalBuffers s_buffers;
    return s_buffers;
}

void RepackDecalBuffers()
{
    DecalBuffers& s = GetDecalBuffers();
    if (s.bRebuildVertices) Repack<VertexSide>(s);
    if (s.bRebuildIndices) Repack<IndexSide>(s);
}

void ReleaseDecalBuffers()
{
    DecalBuffers& s = GetDecalBuffers();
    s.pVertices.reset();
    s.pIndices.reset();
    s.vertexRanges.Clear();
    s.indexRanges.Clear();
    s.bRebuildVertices = true;
    s.bRebuildIndices = true;
    // The starts must go with the lists; otherwise the next upload would give back a range that
    // the cleared list does not hold.
    for (TerrainDecalRenderObj* p = s.pHead; p; p = p->m_pNext) {
        p->m_iVertexStart = kNoDecalRange;
        p->m_iIndexStart = kNoDecalRange;
    }
}

void RegisterDecalBufferRelease()
{
    // The device empties its lists when it is made again, so every new decal looks.
    std::vector<DeviceLostCallback>& callbacks = DeviceLostCallbacks();
    if (std::find(callbacks.begin(), callbacks.end(), &ReleaseDecalBuffers) == callbacks.end())
        callbacks.push_back(&ReleaseDecalBuffers);
}

IDirect3DVertexDeclaration9* GetDecalVertexDecl()
{
    DecalBuffers& s = GetDecalBuffers();
    if (s.pDecl || !g_pD3DDevice) return s.pDecl;
    // Offsets 0, 4, 8 and 12 follow the 16 bytes of DecalVertex, so the two must change together.
    // D3DCOLOR reaches the shader as (R, G, B, A): the first colour arrives as tangent x, tangent
    // y, binormal x, binormal y.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 8, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 1},
        D3DDECL_END,
    };
    const HRESULT hr = g_pD3DDevice->CreateVertexDeclaration(elements, &s.pDecl);
    if (FAILED(hr)) {
        ReportDXError(hr, "Decal vertex declaration creation failed");
        // Left null, so that the next call tries the creation again.
        s.pDecl = nullptr;
    }
    return s.pDecl;
}

void ShutdownDecals()
{
    ReleaseDecalBuffers();
    DecalBuffers& s = GetDecalBuffers();
    if (s.pDecl) s.pDecl->Release();
    s.pDecl = nullptr;
    // Back to -1, so that a later draw looks the texture up again.
    s.iClipTexture = -1;
}

void UploadDecalVertices(TerrainDecalRenderObj& decal) { Upload<VertexSide>(decal); }

void UploadDecalIndices(TerrainDecalRenderObj& decal) { Upload<IndexSide>(decal); }

} // namespace GFX
