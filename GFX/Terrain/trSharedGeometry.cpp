/*
 * Builds one set of vertex buffers, a strip and vertex declarations in a single static, counted by
 * its users. The creating call raises the count and builds only when it was zero; the releasing
 * call lowers it and frees at zero, so the two must pair. Both vertex buffers number their 289
 * vertices row by row, the order the strip's indices rely on.
 */
#include "GFX/Terrain/trSharedGeometry.h"

#include <cstring>
#include <vector>

#include "GFX/Device/reDXError.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

void FillGrid(VertexBuffer& vb, const TOK::Terrain& terrain)
{
    auto* p = static_cast<float*>(vb.Lock(0, kPatchVertices, kLockDiscard));
    if (!p) return;
    const float fU = float(PowerOfTwoAtLeast(terrain.m_nTilesX)), fV = float(PowerOfTwoAtLeast(terrain.m_nTilesY));
    for (int32_t r = 0; r < kPatchSide; ++r)
        for (int32_t c = 0; c < kPatchSide; ++c, p += 6) {
            p[0] = 2.0f * float(c);
            p[1] = 2.0f * float(r);
            // The grid declaration's position is a FLOAT4, so these two patch coordinates travel
            // as its z and w; the pair after them is the texture coordinate at byte 16.
            p[2] = float(c) / 16.0f;
            p[3] = float(r) / 16.0f;
            // Counted from the patch's own corner, not the map's: with fU = 256, column 16 gives
            // 0.0625.
            p[4] = float(c) / fU;
            p[5] = float(r) / fV;
        }
    vb.Unlock();
}

void FillFlat(VertexBuffer& vb)
{
    auto* p = static_cast<float*>(vb.Lock(0, kPatchVertices, kLockDiscard));
    if (!p) return;
    for (int32_t r = 0; r < kPatchSide; ++r)
        for (int32_t c = 0; c < kPatchSide; ++c, p += 2) {
            p[0] = 2.0f * float(c);
            p[1] = 2.0f * float(r);
        }
    vb.Unlock();
}

// Row by row, bottom row first in each pair; degenerate triangles join the rows.
std::vector<uint16_t> StripIndices()
{
    std::vector<uint16_t> indices;
    indices.reserve(kStripIndices);
    for (int32_t r = 0; r < kPatchTiles; ++r) {
        // Row 0 ends 33, 16, 16 and row 1 starts 34, 34, 17. Two extra indices per join keep the
        // winding the same in every row, and 16 x 34 + 15 x 2 makes the 574 of kStripIndices.
        if (r > 0) indices.push_back(uint16_t((r + 1) * kPatchSide));
        for (int32_t c = 0; c < kPatchSide; ++c) {
            indices.push_back(uint16_t((r + 1) * kPatchSide + c));
            indices.push_back(uint16_t(r * kPatchSide + c));
        }
        if (r + 1 < kPatchTiles) indices.push_back(indices.back());
    }
    return indices;
}

void FillStrip(IndexBuffer& ib)
{
    const std::vector<uint16_t> indices = StripIndices();
    auto* p = static_cast<uint16_t*>(ib.Lock(kLockDiscard, 0, kStripIndices));
    if (!p) return;
    std::memcpy(p, indices.data(), indices.size() * sizeof(uint16_t));
    ib.Unlock();
}

HRESULT CreateDecl(IDirect3DDevice9* pDevice, const D3DVERTEXELEMENT9* pElements, IDirect3DVertexDeclaration9** pp)
{
    return pDevice ? pDevice->CreateVertexDeclaration(pElements, pp) : D3DERR_INVALIDCALL;
}

void ReleaseDecl(IDirect3DVertexDeclaration9*& pDecl)
{
    if (pDecl) pDecl->Release();
    pDecl = nullptr;
}

} // namespace

TerrainSharedData& GetTerrainSharedData()
{
    static TerrainSharedData s_data;
    return s_data;
}

void CreateTerrainSharedData(const TOK::Terrain& terrain, IDirect3DDevice9* pDevice)
{
    TerrainSharedData& s = GetTerrainSharedData();
    // Later users get what the first one made; their own terrain is not looked at.
    if (s.nUsers++ > 0) return;
    if (CreateVertexBuffer(s.grid, kPatchVertices, kGridVertexBytes, kVertexBufferManaged)) FillGrid(s.grid, terrain);
    if (CreateVertexBuffer(s.flat, kPatchVertices, kFlatVertexBytes, kVertexBufferManaged)) FillFlat(s.flat);
    if (CreateIndexBuffer16(s.strip, kStripIndices)) FillStrip(s.strip);

    // Stream 1 of the grid and flat declarations is a separate colour per vertex; the third
    // declaration keeps position and colour together in stream 0.
    const D3DVERTEXELEMENT9 grid[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END,
    };
    const D3DVERTEXELEMENT9 flat[] = {
        {0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_POSITION, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END,
    };
    const D3DVERTEXELEMENT9 lod[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END,
    };
    // A null device ends here too, as CreateDecl turns it into D3DERR_INVALIDCALL.
    if (FAILED(CreateDecl(pDevice, grid, &s.pGridDecl)) || FAILED(CreateDecl(pDevice, flat, &s.pFlatDecl)) ||
        FAILED(CreateDecl(pDevice, lod, &s.pLODDecl)))
        FatalDXError("Terrain failed to create vertex declaration");
}

void ReleaseTerrainSharedData()
{
    TerrainSharedData& s = GetTerrainSharedData();
    // A release without a user changes nothing, so the count never drops below zero.
    if (s.nUsers == 0 || --s.nUsers > 0) return;
    ReleaseDecl(s.pGridDecl);
    ReleaseDecl(s.pFlatDecl);
    ReleaseDecl(s.pLODDecl);
    s.grid.Free();
    s.flat.Free();
    s.strip.Free();
}

} // namespace GFX
