#include "GFX/Terrain/trGrassVertex.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crMath.h"
#include "GFX/Render/reDXError.h"
#include "GFX/Render/reMeshEncoding.h"
#include "GFX/Render/reRenderDevice.h"

namespace GFX {

namespace {

constexpr uint32_t kWindSteps = 512;
// Steps of the wind table per metre: about half a radian.
constexpr float kWindStepsPerMetre = 40.743664f;
constexpr float kWindHeightScale = 2048.0f;

uint32_t SaturateByte(float fValue)
{
    if (std::isnan(fValue)) return 0;
    return uint32_t(std::clamp(std::round(double(fValue)), 0.0, 255.0));
}

uint32_t UnitByte(float v) { return SaturateByte((v + 1.0f) * 127.5f); }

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

int16_t SaturateShort(double dValue)
{
    if (std::isnan(dValue)) return 0;
    return int16_t(std::clamp(std::round(dValue), -32768.0, 32767.0));
}

uint32_t PackDirection(float fX, float fY, float fZ) { return UnitByte(fX) << 16 | UnitByte(fY) << 8 | UnitByte(fZ); }

uint32_t PackUnitVector4(float fX, float fY, float fZ, float fW) { return UnitByte(fW) << 24 | PackDirection(fX, fY, fZ); }

GrassWind GrassWindPair(float fX, float fY, float fZ)
{
    const float fDistance = 1.0f / BAS::FastInvSqrt(fX * fX + fY * fY);
    const double dStep = std::round(double(fDistance) * kWindStepsPerMetre);
    const auto uStep = std::isfinite(dStep) ? uint32_t(int64_t(std::clamp(dStep, 0.0, 1e15)) % kWindSteps) : 0u;
    return {SaturateShort(double(SwaySine(uStep)) * fZ * kWindHeightScale),
            SaturateShort(double(SwayCosine(uStep)) * fZ * kWindHeightScale)};
}

} // namespace GFX
