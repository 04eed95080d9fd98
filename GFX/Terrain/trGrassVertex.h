#pragma once
// The 24-byte grass vertex and the packings that fill it. Positions are
// quantised against the cell's cube, so 16 bits suffice; every conversion
// to an integer saturates, and NaN gives 0, so no input wraps to the far
// side of a cell.
#include <bit>
#include <cstdint>

#include "GFX/Terrain/trGrassLanes.h"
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

// The packings work on four values at a time, for the bake's batches of
// four vertices; the one-value forms run them in one lane.

// Nearest integer, halves away from zero, clamped to 16 bits; NaN gives 0.
inline Ints4 SaturateShorts(Floats4 v)
{
    Floats4 f = v == v ? v : Floats4{};
    f = f < -32768.0f ? Lanes(-32768.0f) : f;
    f = 32767.0f < f ? Lanes(32767.0f) : f;
    // copysign(0.5, f), so that -0 rounds as a negative.
    const Floats4 half = std::bit_cast<Floats4>((std::bit_cast<Ints4>(f) & INT32_MIN) | std::bit_cast<Ints4>(Lanes(0.5f)));
    return Truncate(f + half);
}
inline int16_t SaturateShort(float fValue) { return int16_t(SaturateShorts(Lanes(fValue))[0]); }

// round((v + 1) x 127.5) within a byte; NaN gives 0.
inline Uints4 UnitVectorBytes(Floats4 v)
{
    Floats4 f = (v + 1.0f) * 127.5f;
    // The lower bound first: a NaN compares false and takes it.
    f = 0.0f < f ? f : Floats4{};
    f = 255.0f < f ? Lanes(255.0f) : f;
    return std::bit_cast<Uints4>(Truncate(f + 0.5f));
}

// A unit vector's components as colour bytes: 0x00RRGGBB for x, y, z; the
// four-component form puts w in alpha.
inline Uints4 PackDirections(Floats4 x, Floats4 y, Floats4 z)
{
    return UnitVectorBytes(x) << 16 | UnitVectorBytes(y) << 8 | UnitVectorBytes(z);
}
inline Uints4 PackUnitVectors4(Floats4 x, Floats4 y, Floats4 z, Floats4 w)
{
    return UnitVectorBytes(w) << 24 | PackDirections(x, y, z);
}
inline uint32_t PackDirection(float fX, float fY, float fZ) { return PackDirections(Lanes(fX), Lanes(fY), Lanes(fZ))[0]; }
inline uint32_t PackUnitVector4(float fX, float fY, float fZ, float fW)
{
    return PackUnitVectors4(Lanes(fX), Lanes(fY), Lanes(fZ), Lanes(fW))[0];
}

// The meshes' sway table of 512 steps, copied once into one block.
struct GrassWindTable {
    float sine[512];
    float cosine[512];
};
const GrassWindTable& GetGrassWindTable();

// The sway pairs of vertices at (x, y) metres from the cell corner: the
// phase follows the horizontal distance through the table, about half a
// radian a metre, the amplitude the height above the tuft's foot.
inline float GrassWindAmplitude(float fZ) { return fZ * 2048.0f; }
struct GrassWinds {
    Ints4 sine, cosine;
};
inline GrassWinds GrassWindPairs(const GrassWindTable& table, Floats4 x, Floats4 y, Floats4 amplitude)
{
    const Floats4 distance = 1.0f / FastInvSqrts(x * x + y * y);
    const Floats4 step = distance * 40.743664f + 0.5f;
    // Past 2^31 steps (or NaN) the phase means nothing: step 0.
    const Ints4 inRange = (step >= 0.0f) & (step < 2.1e9f);
    const Ints4 index = Truncate(inRange ? step : Floats4{}) & 511;
    Floats4 sine, cosine;
    for (int k = 0; k < 4; ++k) {
        sine[k] = table.sine[index[k]];
        cosine[k] = table.cosine[index[k]];
    }
    return {SaturateShorts(sine * amplitude), SaturateShorts(cosine * amplitude)};
}
struct GrassWind {
    int16_t iSine, iCosine;
};
inline GrassWind GrassWindPair(const GrassWindTable& table, float fX, float fY, float fZ)
{
    const GrassWinds winds = GrassWindPairs(table, Lanes(fX), Lanes(fY), Lanes(GrassWindAmplitude(fZ)));
    return {int16_t(winds.sine[0]), int16_t(winds.cosine[0])};
}

} // namespace GFX
