#pragma once
// The 24-byte interface vertex: clip-space position, texture coordinates and
// colour; the last word pads it and is not read.
#include <cstdint>

namespace GFX::UIL {

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t uColor = 0;
    uint32_t uPad = 0;
};
static_assert(sizeof(Vertex) == 24);

// Screen pixels to clip space with Direct3D 9's half-pixel shift; y grows
// downwards on screen and in the result.
inline float ToClipX(float fX, int32_t iScreenWidth) { return (fX - 0.5f) * (2.0f / static_cast<float>(iScreenWidth)) - 1.0f; }
inline float ToClipY(float fY, int32_t iScreenHeight) { return (fY - 0.5f) * (2.0f / static_cast<float>(iScreenHeight)) - 1.0f; }

} // namespace GFX::UIL
