/*
 * Creates the vertex declaration for grass, holds the pointer to the one in use, and builds the
 * sway table that the packing functions look up.
 */
#include "GFX/Terrain/trGrassVertex.h"

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Render/reMeshEncoding.h"

namespace GFX {

namespace {

// A plain pointer without a reference of its own: whoever sets it must clear it before releasing
// the declaration.
IDirect3DVertexDeclaration9*& SharedDecl()
{
    static IDirect3DVertexDeclaration9* s_pDecl = nullptr;
    return s_pDecl;
}

} // namespace

IDirect3DVertexDeclaration9* GetGrassVertexDecl() { return SharedDecl(); }

void SetGrassVertexDecl(IDirect3DVertexDeclaration9* pDecl) { SharedDecl() = pDecl; }

IDirect3DVertexDeclaration9* CreateGrassVertexDecl()
{
    // Offsets and types must follow GrassVertex field by field: 8 bytes of position, two 4-byte
    // colours, then two 4-byte pairs, 24 in all.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 8, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 1},
        {0, 16, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 20, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END,
    };
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    const HRESULT hr = g_pD3DDevice ? g_pD3DDevice->CreateVertexDeclaration(elements, &pDecl) : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        ReportDXError(hr, "Grass vertex declaration");
        return nullptr;
    }
    return pDecl;
}

const GrassWindTable& GetGrassWindTable()
{
    // Filled once, on the first call; the 512 entries match the mask of 511 in GrassWindPairs.
    static const GrassWindTable s_table = [] {
        GrassWindTable table;
        for (uint32_t i = 0; i < 512; ++i) {
            table.sine[i] = SwaySine(i);
            table.cosine[i] = SwayCosine(i);
        }
        return table;
    }();
    return s_table;
}

} // namespace GFX
