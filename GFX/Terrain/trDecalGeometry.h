#pragma once
// The strip a terrain decal draws: one vertex on every terrain grid vertex
// inside its rotated rectangle grown by one tile diagonal, so the decal lies
// exactly on the ground, rows joined by strip segments. Positions are 16-bit
// world units from an origin vertex, so the footprint is clipped to the
// vertices within reach of the origin instead of wrapping; every word and
// byte that would not fit saturates, and a NaN becomes 0.
#include <cstdint>
#include <vector>

namespace TOK {
class Terrain;
}

namespace GFX {

struct DecalVertex {
    // World units from the origin vertex.
    int16_t x, y;
    // 1/8192; the decal spans 0..1, its margin lies outside.
    int16_t u, v;
    // ARGB: A binormal y, R tangent x, G tangent y, B binormal x.
    uint32_t uFrame;
    // ARGB: A binormal z, R low byte of h + 3, G its high byte, B tangent z.
    uint32_t uHeight;
};
static_assert(sizeof(DecalVertex) == 16);

// Grid vertices a position may lie from the origin: 163 x 200 fits 16 bits.
inline constexpr int32_t kDecalReach = 163;
inline constexpr int32_t kDecalTexUnit = 8192;

// What the game object gives: sizes and position in world units, the
// heading in whole degrees, the scale in percent.
struct DecalPlacement {
    int32_t iWidth = 0, iHeight = 0;
    int32_t iX = 0, iY = 0;
    int32_t iAngle = 0;
    int32_t iScale = 100;
};

struct DecalGeometry {
    std::vector<DecalVertex> vertices;
    // One triangle strip, vertex numbers from 0 in row order.
    std::vector<uint16_t> indices;
    int32_t iOriginX = 0, iOriginY = 0;
    // The smallest and largest visible height + 3 over the vertices.
    int32_t iMinHeight = 65535, iMaxHeight = 0;
};

// Replaces out. A size or scale of 0 or less gives no geometry.
void BuildDecalGeometry(const TOK::Terrain& terrain, const DecalPlacement& placement, DecalGeometry& out);

// (int)((c + 1) x 127.5) held to a byte.
uint8_t PackDecalByte(float c);
// Truncated toward zero and held to 16 bits.
int16_t PackDecalWord(float f);

} // namespace GFX
