#pragma once
// The 24-byte grass vertex and the packings that fill it. Positions are
// quantised against the cell's cube, so 16 bits suffice; every conversion
// to an integer saturates, and NaN gives 0, so no input wraps to the far
// side of a cell.
#include <cstdint>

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

// Nearest integer, clamped to 16 bits; NaN gives 0.
int16_t SaturateShort(double dValue);
// A unit vector's components as colour bytes, round((v + 1) x 127.5):
// 0x00RRGGBB for x, y, z; the four-component form puts w in alpha.
uint32_t PackDirection(float fX, float fY, float fZ);
uint32_t PackUnitVector4(float fX, float fY, float fZ, float fW);

// The sway pair of a vertex at (x, y) metres from the cell corner and z
// above the tuft's foot: the phase follows the horizontal distance through
// a 512-step table, the amplitude the height.
struct GrassWind {
    int16_t iSine, iCosine;
};
GrassWind GrassWindPair(float fX, float fY, float fZ);

} // namespace GFX
