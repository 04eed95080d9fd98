/*
 * Builds the Direct3D 9 vertex declaration for single-stream position and texture vertices; the
 * caller receives a reference it must release.
 */
#include "GFX/Scene/gfxPositionUvDecl.h"

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderDevice.h"

namespace GFX {

IDirect3DVertexDeclaration9* CreatePositionUvDecl(const char* szFailure)
{
    // The texture coordinate starts at byte 12, after three 4-byte floats.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END,
    };
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    if (const HRESULT hr = g_pD3DDevice->CreateVertexDeclaration(elements, &pDecl); FAILED(hr)) {
        ReportDXError(hr, "%s", szFailure);
        return nullptr;
    }
    return pDecl;
}

} // namespace GFX
