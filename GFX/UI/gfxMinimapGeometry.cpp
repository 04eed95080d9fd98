/*
 * Works out the minimap's shapes in clip space from plain numbers, keeping no state between calls.
 * The outline functions share one corner order: 0 far left, 1 far right, 2 near right, 3 near
 * left. GroundCorner finds a single corner, LimitFarCorners pulls in the far pair, and
 * OutlineVertices builds the mesh that kOutlineIndices joins up.
 */
#include "GFX/UI/gfxMinimapGeometry.h"

#include <cmath>

#include "BAS/Core/crMath.h"

namespace GFX {

namespace {

constexpr float kRingWidth = 0.04f;

// 0.04 along the x, y part; none for a corner pair that coincides.
D3DXVECTOR3 RingStep(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float fLength2 = dx * dx + dy * dy;
    // The negated test also catches a NaN length. A step along (3, 4) comes out near (0.024,
    // 0.032).
    if (!(fLength2 > 0.0f)) return {0.0f, 0.0f, 0.0f};
    const float s = kRingWidth * BAS::FastInvSqrt(fLength2);
    return {dx * s, dy * s, 0.0f};
}

D3DXVECTOR3 Perp(const D3DXVECTOR3& a) { return {-a.y, a.x, 0.0f}; }
D3DXVECTOR3 Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Scale(const D3DXVECTOR3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

MinimapVertex At(const D3DXVECTOR3& p, D3DCOLOR colour, float u, float v) { return {p.x, p.y, 0.0f, colour, u, v}; }

} // namespace

// The first two triangles fill the inner quadrilateral; the other twelve join it to ring vertices
// 4 to 11, in the order OutlineVertices writes them.
const std::array<uint16_t, kOutlineTriangleCount * 3> kOutlineIndices = {
    0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0, 5, 6, 1, 1, 6, 7, 1, 7, 2,
    2, 7, 8, 3, 2, 8, 3, 8, 9, 10, 3, 9, 11, 0, 3, 11, 3, 10, 4, 0, 11,
};

std::array<MinimapVertex, 4> MinimapScreenQuad(uint32_t uWidth, uint32_t uHeight)
{
    // Clip space is 2 wide, so half a pixel is 1 / width; neither size may be 0.
    const float dx = 1.0f / static_cast<float>(uWidth), dy = 1.0f / static_cast<float>(uHeight);
    return {{
        {-1.0f - dx, 1.0f + dy, 0.0f, 0, 1.0f, 1.0f},
        {1.0f - dx, 1.0f + dy, 0.0f, 0, 0.0f, 1.0f},
        {-1.0f - dx, -1.0f + dy, 0.0f, 0, 1.0f, 0.0f},
        {1.0f - dx, -1.0f + dy, 0.0f, 0, 0.0f, 0.0f},
    }};
}

RECT PendingScissorRect(const BAS::Box& pending, int32_t iMapWidth, int32_t iMapHeight, int32_t iTargetSize)
{
    if (iMapWidth <= 0 || iMapHeight <= 0) return {0, 0, 0, 0};
    // In 64 bits: a large map's coordinates times the target size leave 32.
    const int64_t w = iMapWidth, h = iMapHeight, n = iTargetSize;
    // For coordinates from 0 up, min rounds down and max rounds up: on a map 1000 wide with 256
    // texels, 10 to 20 becomes 2 to 6.
    return {static_cast<int32_t>(pending.min.x * n / w), static_cast<int32_t>(pending.min.y * n / h),
            static_cast<int32_t>((pending.max.x * n + w - 1) / w), static_cast<int32_t>((pending.max.y * n + h - 1) / h)};
}

bool GroundCorner(const FrustumPlane& a, const FrustumPlane& b, float g, int32_t iMapWidth, D3DXVECTOR3& out)
{
    // Cramer's rule on the two plane equations at z = g. On a map 2000 units wide, planes at x =
    // 10 m and y = 5 m meet at (0, -0.5).
    const float det = a.a * b.b - a.b * b.a;
    if (det == 0.0f) return false;
    const float k = 100.0f * 2.0f / (static_cast<float>(iMapWidth) * det);
    out.x = ((a.c * b.b - a.b * b.c) * g + (a.d * b.b - b.d * a.b)) * k + 1.0f;
    out.y = ((a.c * b.a - b.c * a.a) * g + (a.d * b.a - b.d * a.a)) * k - 1.0f;
    out.z = 0.0f;
    return true;
}

void LimitFarCorners(std::array<D3DXVECTOR3, 4>& p, float fLimit)
{
    const float ex = p[2].x - p[3].x, ey = p[2].y - p[3].y;
    const float rx = p[1].x - p[2].x, ry = p[1].y - p[2].y;
    const float cross = ry * ex - rx * ey;
    const float fLength = std::sqrt(rx * rx + ry * ry);
    // cross < 0 implies a right edge of some length, so no division by 0.
    if (!(cross < 0.0f || fLength > fLimit)) return;
    // Both far corners scale by the same factor, taken from the right edge: with fLimit 2, an edge
    // of 4 is halved. A negative cross also mirrors them through the near corners.
    const float s = (cross > 0.0f ? -1.0f : 1.0f) / fLength;
    p[0] = Add(p[3], Scale(Sub(p[3], p[0]), fLimit * s));
    p[1] = Add(p[2], Scale(Sub(p[2], p[1]), fLimit * s));
}

std::array<MinimapVertex, kOutlineVertexCount> OutlineVertices(const std::array<D3DXVECTOR3, 4>& p)
{
    constexpr D3DCOLOR kFar = 0x0FA3A3A3, kNear = 0x1FA3A3A3, kRing = 0x007F7F7F;
    // Perp turns a step anticlockwise, so the signs below push ring vertices outwards for corners
    // in clockwise order. Ring alpha is 0, so the interpolated colour fades out.
    const D3DXVECTOR3 n = RingStep(p[3], p[2]), r = RingStep(p[1], p[2]), l = RingStep(p[0], p[3]);
    return {{
        At(p[0], kFar, 0.05f, 0.95f),
        At(p[1], kFar, 0.95f, 0.95f),
        At(p[2], kNear, 0.95f, 0.05f),
        At(p[3], kNear, 0.05f, 0.05f),
        At(Add(p[0], Perp(n)), kRing, 0.0f, 1.0f),
        At(Add(p[1], Perp(n)), kRing, 1.0f, 1.0f),
        At(Add(p[1], Perp(r)), kRing, 1.0f, 1.0f),
        At(Add(p[2], Perp(r)), kRing, 1.0f, 0.0f),
        At(Sub(p[2], Perp(n)), kRing, 1.0f, 0.0f),
        At(Sub(p[3], Perp(n)), kRing, 0.0f, 0.0f),
        At(Sub(p[3], Perp(l)), kRing, 0.0f, 0.0f),
        At(Sub(p[0], Perp(l)), kRing, 0.0f, 1.0f),
    }};
}

} // namespace GFX
