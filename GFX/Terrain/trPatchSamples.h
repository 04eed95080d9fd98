#pragma once
// Grid reads and encodings that the patch streams and the coarse blocks share.
// A patch's last vertex column and row lie on the next patch's first ones, so
// on a map 16k vertices wide they fall one past the grid: reads clamp to it.
#include <cstdint>

namespace TOK {
class Terrain;
}

namespace GFX {

// Nearest integer, halves to even, held to 0..255; NaN gives 0.
uint8_t SaturateByte(float fValue);

uint16_t VisibleHeightAt(const TOK::Terrain& terrain, int32_t x, int32_t y);
uint16_t WaterHeightAt(const TOK::Terrain& terrain, int32_t x, int32_t y);
bool IsWetVertex(const TOK::Terrain& terrain, int32_t x, int32_t y);

// The surface normal's colour bytes at a vertex, from its four neighbours
// (the vertex itself where one is missing): (dx, dy, 2) over its length.
struct NormalBytes {
    uint8_t x = 0, y = 0, z = 0;
};
NormalBytes VertexNormalBytes(const TOK::Terrain& terrain, int32_t x, int32_t y);

// The smallest power of two not below v, v itself when it is one; 1 for v <= 1.
uint32_t PowerOfTwoAtLeast(int32_t v);

} // namespace GFX
