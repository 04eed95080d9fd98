#pragma once
// The 24-byte grass vertex and the packings that fill it. Positions are
// quantised against the cell's cube, so 16 bits suffice; every conversion
// to an integer saturates, and NaN gives 0, so no input wraps to the far
// side of a cell.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BAS/Core/crMath.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

struct GrassVertex {
    // x, y, z times 300 in the cell's cube; w the shading word.
    int16_t position[4];
    // The packed normal, or the packed tangent with its sign in alpha.
    uint32_t uColor0;
    // The packed binormal of tangent-frame meshes; 0 otherwise.
    uint32_t uColor1;
    int16_t wind[2];
    // u, v times 5000.
    int16_t uv[2];
};
static_assert(sizeof(GrassVertex) == 24);

inline constexpr float kGrassPositionScale = 300.0f;
inline constexpr float kGrassTexCoordScale = 5000.0f;

// Null, reported, when the device refuses it.
IDirect3DVertexDeclaration9* CreateGrassVertexDecl();
// The live grass renderer's declaration, which its objects draw with; null
// while there is none.
IDirect3DVertexDeclaration9* GetGrassVertexDecl();
void SetGrassVertexDecl(IDirect3DVertexDeclaration9* pDecl);

// Nearest integer, halves away from zero, clamped to 16 bits; NaN gives 0.
// Inline and in single precision: the bake calls it for every word of a
// vertex.
inline int16_t SaturateShort(float fValue)
{
    const float f = std::min(std::max(fValue == fValue ? fValue : 0.0f, -32768.0f), 32767.0f);
    return int16_t(int32_t(f + std::copysign(0.5f, f)));
}

// round((v + 1) x 127.5) within a byte; NaN gives 0.
inline uint32_t UnitVectorByte(float fValue)
{
    // The lower bound first: a NaN compares false and takes it.
    const float f = std::min(std::max(0.0f, (fValue + 1.0f) * 127.5f), 255.0f);
    return uint32_t(f + 0.5f);
}

// A unit vector's components as colour bytes: 0x00RRGGBB for x, y, z; the
// four-component form puts w in alpha.
inline uint32_t PackDirection(float fX, float fY, float fZ)
{
    return UnitVectorByte(fX) << 16 | UnitVectorByte(fY) << 8 | UnitVectorByte(fZ);
}
inline uint32_t PackUnitVector4(float fX, float fY, float fZ, float fW)
{
    return UnitVectorByte(fW) << 24 | PackDirection(fX, fY, fZ);
}

// The meshes' sway table of 512 steps, copied once into one block.
struct GrassWindTable {
    float sine[512];
    float cosine[512];
};
const GrassWindTable& GetGrassWindTable();

// The sway pair of a vertex at (x, y) metres from the cell corner and z
// above the tuft's foot: the phase follows the horizontal distance through
// the table, about half a radian a metre, the amplitude the height.
struct GrassWind {
    int16_t iSine, iCosine;
};
inline GrassWind GrassWindPair(const GrassWindTable& table, float fX, float fY, float fZ)
{
    const float fDistance = 1.0f / BAS::FastInvSqrt(fX * fX + fY * fY);
    const float fStep = fDistance * 40.743664f + 0.5f;
    // Past 2^31 steps (or NaN) the phase means nothing: step 0.
    const uint32_t uStep = fStep >= 0.0f && fStep < 2.1e9f ? uint32_t(int32_t(fStep)) & 511 : 0u;
    const float fHeight = fZ * 2048.0f;
    return {SaturateShort(table.sine[uStep] * fHeight), SaturateShort(table.cosine[uStep] * fHeight)};
}

} // namespace GFX
