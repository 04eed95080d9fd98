#pragma once
// The minimap's arithmetic, apart from the device: the screen quad, the
// objects layer's scissor rectangle, the ground corners of the camera view
// and the outline drawn through them. Clip space throughout: world x runs
// from the right edge (x' = 1) to the left, world y from the bottom up.
#include <array>
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "GFX/Device/gfxCameraParams.h"
#include "Platform/D3D9/D3D9.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct MinimapVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(MinimapVertex) == 24);

struct MinimapMark {
    int32_t x, y, z;
    int32_t iHalfSize;
    uint32_t uColour;
};
static_assert(sizeof(MinimapMark) == 20);

// Half a pixel off so that texels meet pixels; both texture axes reversed.
std::array<MinimapVertex, 4> MinimapScreenQuad(uint32_t uWidth, uint32_t uHeight);

// The texels of a 256-texel target the pending world box covers, rounded
// outwards; all zero for a map without width or height.
RECT PendingScissorRect(const BAS::Box& pending, int32_t iMapWidth, int32_t iMapHeight, int32_t iTargetSize);

// Where two frustum planes meet the level z = g (metres), in clip space of
// a map iMapWidth units wide; false for planes parallel in x and y.
bool GroundCorner(const FrustumPlane& a, const FrustumPlane& b, float g, int32_t iMapWidth, D3DXVECTOR3& out);

// Moves the far corners (0 and 1) so that the right edge is at most
// fLimit long, measured from the near corners, and never points backwards.
void LimitFarCorners(std::array<D3DXVECTOR3, 4>& corners, float fLimit);

inline constexpr uint32_t kOutlineVertexCount = 12;
inline constexpr uint32_t kOutlineTriangleCount = 14;
extern const std::array<uint16_t, kOutlineTriangleCount * 3> kOutlineIndices;

// The inner quadrilateral and its soft ring 0.04 wide.
std::array<MinimapVertex, kOutlineVertexCount> OutlineVertices(const std::array<D3DXVECTOR3, 4>& corners);

} // namespace GFX
