/*
 * Owns the resources that trails share and hands out slots of the vertex buffer. InitTrails reads
 * the script variables once and creates the vertex buffer, declaration and shader; trails then
 * take a slot and ask for the index buffer of their column count, which is built on first request.
 * All of it sits in one function-local state whose slot count also records the set-up stage. There
 * is no locking here, so callers must not use it from several threads at once.
 */
#include "GFX/Scene/gfxTrails.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

TOK::LuaInt g_varMaxTrails("gfx.MaxTrails", nullptr, 0);
TOK::LuaInt g_varMaxTrailLength("gfx.MaxTrailLength", nullptr, 0);
TOK::LuaInt g_varTrailSamplingTime("gfx.TrailSamplingTime", nullptr, 0);
TOK::LuaInt g_varHideTrails("gfx.HideTrails", nullptr, 0);

namespace {

constexpr const char* kTrailShaderName = "GFX/trail.fx";

struct TrailState {
    // -1 means not set up yet, so InitTrails may run; 0 means no trails, whether by setting,
    // failure or shutdown.
    int32_t iSlots = -1;
    uint32_t uRows = 0;
    std::vector<uint8_t> used;
    std::unique_ptr<VertexBuffer> pVertices;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    BAS::RCPtr<Shader> pShader;
    // Indexed directly by column count, hence the extra element.
    std::array<std::unique_ptr<IndexBuffer>, kMaxTrailColumns + 1> indexBuffers;
};

TrailState& State()
{
    static TrailState s_state;
    return s_state;
}

// Index buffers are freed but their wrappers stay, because trails keep plain pointers to them. The
// slot count is left to the caller to set.
void FreeResources(TrailState& s)
{
    s.pShader = nullptr;
    s.pVertices.reset();
    for (std::unique_ptr<IndexBuffer>& pBuffer : s.indexBuffers)
        if (pBuffer) pBuffer->Free();
    if (s.pDecl) s.pDecl->Release();
    s.pDecl = nullptr;
    s.used.clear();
}

bool CreateSharedVertexBuffer(TrailState& s)
{
    // Computed in 64 bits because the product can pass 32: 4096 slots of 8192 rows need 4294967296
    // bytes, one more than the limit.
    const uint64_t uVertices = uint64_t(s.iSlots) * s.uRows * kMaxTrailColumns;
    if (uVertices * sizeof(TrailVertex) > 0xFFFFFFFFu) {
        BAS_LOG_ERROR(g_catGFX, "Trails: %d trails of %u rows need %llu bytes, more than a buffer holds; no trails",
                      s.iSlots, s.uRows, static_cast<unsigned long long>(uVertices * sizeof(TrailVertex)));
        return false;
    }
    s.pVertices = std::make_unique<VertexBuffer>();
    // CreateVertexBuffer reports its own failure.
    return CreateVertexBuffer(*s.pVertices, uint32_t(uVertices), sizeof(TrailVertex), kVertexBufferManaged);
}

bool CreateDecl(TrailState& s)
{
    // Must match TrailVertex: three floats fill bytes 0 to 11, and the two shorts start at 12.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END,
    };
    const HRESULT hr = g_pD3DDevice->CreateVertexDeclaration(elements, &s.pDecl);
    if (SUCCEEDED(hr)) return true;
    ReportDXError(hr, "Trail vertex declaration creation failed");
    return false;
}

} // namespace

void InitTrails()
{
    TrailState& s = State();
    if (s.iSlots >= 0) return;
    s.iSlots = std::max(g_varMaxTrails.Get(), 0);
    if (s.iSlots == 0) return;
    // Two rows are the least that form a quad, and they keep the divisor rows - 1 in AddSample
    // above 0.
    s.uRows = uint32_t(std::clamp(g_varMaxTrailLength.Get(), 2, int32_t(kMaxTrailRows)));
    if (!CreateSharedVertexBuffer(s) || !CreateDecl(s)) {
        FreeResources(s);
        // Recorded as 0, not -1, so a failed set-up is not repeated by every trail that tries to
        // start.
        s.iSlots = 0;
        return;
    }
    s.used.assign(size_t(s.iSlots), 0);
    if (g_pShaderCache) s.pShader = g_pShaderCache->GetShader(kTrailShaderName);
}

void ShutdownTrails()
{
    TrailState& s = State();
    FreeResources(s);
    s.iSlots = 0;
}

void ResetTrails()
{
    ShutdownTrails();
    TrailState& s = State();
    // Destroys the wrappers too, so no trail set up earlier may be drawn after this: its index
    // buffer pointer would dangle.
    for (std::unique_ptr<IndexBuffer>& pBuffer : s.indexBuffers) pBuffer.reset();
    s.iSlots = -1;
    s.uRows = 0;
}

int32_t GetTrailSlotCount() { return State().iSlots; }

uint32_t GetTrailRows() { return State().uRows; }

int32_t TakeTrailSlot()
{
    std::vector<uint8_t>& used = State().used;
    const auto it = std::find(used.begin(), used.end(), 0);
    if (it == used.end()) return -1;
    *it = 1;
    return int32_t(it - used.begin());
}

// A negative slot turns into a huge size_t and fails the range check, so it is ignored.
void FreeTrailSlot(int32_t iSlot)
{
    std::vector<uint8_t>& used = State().used;
    // After a shutdown the flags are gone with the buffer.
    if (size_t(iSlot) < used.size()) used[size_t(iSlot)] = 0;
}

VertexBuffer* GetTrailVertexBuffer() { return State().pVertices.get(); }

IDirect3DVertexDeclaration9* GetTrailVertexDecl() { return State().pDecl; }

Shader* GetTrailShader() { return State().pShader.Get(); }

void BuildTrailIndices(uint16_t* pIndices, uint32_t uRows, uint32_t uColumns)
{
    // Visits 2(L - 1) row pairs. With 4 rows they are 0-1, 1-2, 2-3, 3-0, 0-1, 1-2, so a full
    // strip from row 3 reads the last three.
    for (uint32_t r = 0; r + 2 < 2 * uRows; ++r) {
        const uint32_t b = (r % uRows) * uColumns;
        const uint32_t a = ((r + 1) % uRows) * uColumns;
        for (uint32_t c = 0; c + 1 < uColumns; ++c) {
            // Two triangles sharing a diagonal: with two columns, rows 0 and 1 give 0, 1, 3 and 0,
            // 3, 2.
            const uint16_t quad[6] = {uint16_t(b + c), uint16_t(b + c + 1), uint16_t(a + c + 1),
                                      uint16_t(b + c), uint16_t(a + c + 1), uint16_t(a + c)};
            pIndices = std::copy(std::begin(quad), std::end(quad), pIndices);
        }
    }
}

// Call after InitTrails, as the count needs the row number. A wrapper whose device buffer is gone
// is filled again in place, so its address stays the same.
IndexBuffer* GetTrailIndexBuffer(uint32_t uColumns)
{
    TrailState& s = State();
    std::unique_ptr<IndexBuffer>& pBuffer = s.indexBuffers[uColumns];
    if (pBuffer && pBuffer->m_pBuffer) return pBuffer.get();
    if (!pBuffer) pBuffer = std::make_unique<IndexBuffer>();
    const uint32_t uCount = 12 * (s.uRows - 1) * (uColumns - 1);
    if (!CreateIndexBuffer16(*pBuffer, uCount)) return nullptr;
    // The wrappers report a failed lock or unlock themselves; a buffer
    // left unwritten is given back, so the next set-up tries again.
    auto* pIndices = static_cast<uint16_t*>(pBuffer->Lock(kLockNoOverwrite, 0, uCount));
    if (!pIndices) {
        pBuffer->Free();
        return nullptr;
    }
    BuildTrailIndices(pIndices, s.uRows, uColumns);
    pBuffer->Unlock();
    return pBuffer.get();
}

} // namespace GFX
