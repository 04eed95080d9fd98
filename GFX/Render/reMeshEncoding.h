#pragma once
// The compact GPU encodings the static, skinned and vertex-animated meshes
// share. Every value is rounded to the nearest integer, halves to even, and
// stored as the low 16 bits of that integer, so an out-of-range value wraps
// the same way on every machine; the loaders refuse values that do not fit
// 32 bits before they get here.
#include <cstdint>

namespace GFX {

inline constexpr double kStaticPositionScale = 300.0;
inline constexpr double kSkinnedPositionScale = 1000.0;
inline constexpr double kDirectionScale = 1000.0;
inline constexpr double kTexCoordScale = 5000.0;
inline constexpr double kWeightScale = 10000.0;
// The sway pair grows with the height times this.
inline constexpr float kSwayHeightScale = 2048.0f;

// The low 16 bits of nearest(v * scale); 0 for a value past 64 bits.
int16_t QuantiseShort(float fValue, double dScale);
// The low 16 bits of v * 10000 truncated toward zero.
int16_t QuantiseWeight(float fWeight);
// True when v is finite and nearest(v * scale) fits 32 bits.
bool FitsScaled(float fValue, double dScale);

// Red x, green y, blue z, alpha 0; a component past 1 carries into the next channel.
uint32_t PackNormalToColor(float fX, float fY, float fZ);

// Follows the horizontal distance from the mesh origin in steps of half a
// unit through a 512-entry sine table, scaled by the height.
struct SwayPair {
    int16_t iSine = 0, iCosine = 0;
};
SwayPair EncodeSwayPair(float fX, float fY, float fZ);
// The table's sine and cosine of 2 pi i / 512, in single precision.
float SwaySine(uint32_t uIndex);
float SwayCosine(uint32_t uIndex);

// Grows r to reach the point at squared distance fDist2 from the centre.
void GrowSphereRadius(float& fRadius, float fDist2);

} // namespace GFX
