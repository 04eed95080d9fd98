#pragma once
// The geometry that fits the sun's shadow map to what the camera sees: the
// points to cover are moved into light space, a trapezoid is chosen around
// them whose far-to-near width ratio matches the view's spans on the ground,
// and a projective map takes that trapezoid onto the whole square map. Every
// degenerate case ends in the fixed square or the identity, never in a
// matrix that is not finite.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "GFX/Device/gfxCameraParams.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

// Four light-space corners, z = 0.
using ShadowQuad = std::array<D3DXVECTOR3, 4>;

// (0, 0), (100, 0), (100, 100), (0, 100): the quad of a fit that found nothing.
ShadowQuad FixedShadowSquare();

// The polygon on the inner side of the plane (a x + b y + c z + d > 0), a
// band of 0.01 counted as inside; the walk starts with the edge from the last
// point to the first. Fewer than two points give nothing. False when the
// output is empty.
bool ClipPolygonByPlane(std::span<const D3DXVECTOR3> points, const FrustumPlane& plane,
                        std::vector<D3DXVECTOR3>& out);

// The trapezoid around the points (world metres, the first four the near and
// far ground points of the view's two edge columns) in the light space of
// lightView, its apex searched behind the eye.
ShadowQuad FitShadowQuad(const D3DXMATRIX& lightView, std::span<const D3DXVECTOR3> points, const D3DXVECTOR3& eye);

// Moves corner 0 to the origin and turns the bisector of its two edges onto
// (sx, sy); the quad is moved with the returned matrix.
D3DXMATRIX AlignShadowQuad(ShadowQuad& quad, float fSx, float fSy);

// The turn about z that takes the direction (bx, by) onto (sx, sy); the
// identity when either has no length or is not finite.
D3DXMATRIX RotationToDirection(float fBx, float fBy, float fSx, float fSy);

struct QuadCorner {
    // The corner mapped to (0, 0), the neighbours mapped to (0, 1) and (1, 0).
    uint32_t c = 0, m = 1, n = 3;
};
QuadCorner PickQuadCorner(const ShadowQuad& quad);

// The projective map, z passed through, of the quad onto -1..1 on x and y,
// worked in double and stored as floats. False, out untouched, when the quad
// has no finite such map.
bool QuadToSquare(const ShadowQuad& quad, D3DXMATRIX& out);

bool IsFiniteMatrix(const D3DXMATRIX& m);

} // namespace GFX
