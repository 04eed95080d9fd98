/*
 * Computes the points of the gizmo handles and the axes they are laid along. Round shapes take one
 * radius direction from GizmoPerpendicular and carry it round the axis with GizmoRotateAbout.
 * Tubes and torus segments join two such circles in AppendAlternatingRings, and a sphere is a row
 * of tubes whose end radii follow its outline. The pyramid and the box are plain corner lists.
 */
#include "TOK/Editor/edGizmoShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TOK/World/geGameObject.h"

namespace EDIT {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kNearZero = 0.001f;

D3DXVECTOR3 Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Scale(const D3DXVECTOR3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

D3DXVECTOR3 Rotated(const D3DXVECTOR3& axis, float fAngle, D3DXVECTOR3 v)
{
    GizmoRotateAbout(axis, fAngle, v);
    return v;
}

// Two rings alternating, b's point first, each angle step twice, then the
// first two points again; the ring functions give a point for an angle.
template <typename RingB, typename RingA>
void AppendAlternatingRings(int iSlices, RingB ringB, RingA ringA, GizmoStrip& out)
{
    const int n = std::max(iSlices, 1);
    const size_t uFirst = out.size();
    // Steps are taken in pairs, so an odd count is rounded up: 10 slices give 20 points and the
    // closing 2, while 3 slices give steps 0 to 3, the last on the full turn, and 10 points in
    // all.
    for (int i = 0; i < n; i += 2)
        for (const int iStep : {i, i + 1}) {
            const float fAngle = kTwoPi * static_cast<float>(iStep) / static_cast<float>(n);
            out.push_back(ringB(fAngle));
            out.push_back(ringA(fAngle));
        }
    // Copying the first pair closes the seam exactly, with no rounding from a full turn; uFirst
    // keeps this right when out already held points.
    out.push_back(out[uFirst]);
    out.push_back(out[uFirst + 1]);
}

} // namespace

void GizmoWorldAxes(D3DXVECTOR3& x, D3DXVECTOR3& y, D3DXVECTOR3& z)
{
    x = {1.0f, 0.0f, 0.0f};
    y = {0.0f, -1.0f, 0.0f};
    z = {0.0f, 0.0f, 1.0f};
}

void GizmoObjectAxes(const TOK::GameObject& object, D3DXVECTOR3& x, D3DXVECTOR3& y, D3DXVECTOR3& z)
{
    const BAS::Point axis = object.GetAxis();
    const D3DXVECTOR3 unitAxis = Normalised({axis.x * 0.01f, axis.y * 0.01f, axis.z * 0.01f});
    // The angle counts sixtieths of a degree and the integer division drops the rest, so 5400 and
    // 5459 both give 90 degrees.
    const float fAngle = static_cast<float>(object.GetAngle() / 60) * std::numbers::pi_v<float> / 180.0f;
    x = Normalised(Rotated(unitAxis, fAngle, {1.0f, 0.0f, 0.0f}));
    y = Normalised(Rotated(unitAxis, fAngle, {0.0f, 1.0f, 0.0f}));
    z = Normalised(Rotated(unitAxis, fAngle, {0.0f, 0.0f, 1.0f}));
}

void GizmoPerpendicular(const D3DXVECTOR3& d, const D3DXVECTOR3& p, D3DXVECTOR3& out)
{
    // Two coordinates stay one step away from p and the third is solved so that d and the
    // difference have a zero dot product: for d (0, 0, 1) and p at the origin this gives (1, 1,
    // 0), then (0.707, 0.707, 0). The threshold avoids dividing by a tiny component.
    D3DXVECTOR3 solved = Add(p, {1.0f, 1.0f, 1.0f});
    if (std::fabs(d.x) > kNearZero)
        solved.x = p.x - (d.y + d.z) / d.x;
    else if (std::fabs(d.y) > kNearZero)
        solved.y = p.y - (d.x + d.z) / d.y;
    else if (std::fabs(d.z) > kNearZero)
        solved.z = p.z - (d.x + d.y) / d.z;
    else
        return;
    out = Normalised(Sub(solved, p));
}

void GizmoRotateAbout(const D3DXVECTOR3& axis, float fAngle, D3DXVECTOR3& v)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, fAngle);
    const float(&m)[4][4] = rotation.m;
    v = {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
         v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

void GizmoTranslate(GizmoStrip& strip, const D3DXVECTOR3& offset)
{
    for (D3DXVECTOR3& point : strip) point = Add(point, offset);
}

void GizmoBuildTube(const D3DXVECTOR3& a, float fRadiusA, const D3DXVECTOR3& b, float fRadiusB, int iSlices,
                    GizmoStrip& out)
{
    out.clear();
    const D3DXVECTOR3 d = Normalised(Sub(b, a));
    // Zeroed because GizmoPerpendicular leaves it alone when a and b coincide; the tube then
    // shrinks to a point rather than using stray values.
    D3DXVECTOR3 p{};
    GizmoPerpendicular(d, a, p);
    // One direction serves both ends, so points of equal angle face each other and the tube does
    // not twist.
    const D3DXVECTOR3 radialA = Scale(p, fRadiusA), radialB = Scale(p, fRadiusB);
    AppendAlternatingRings(
        iSlices, [&](float fAngle) { return Add(b, Rotated(d, fAngle, radialB)); },
        [&](float fAngle) { return Add(a, Rotated(d, fAngle, radialA)); }, out);
}

void GizmoBuildCylinder(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float fRadius, int iSlices, GizmoStrip& out)
{
    GizmoBuildTube(a, fRadius, b, fRadius, iSlices, out);
}

void GizmoBuildCone(const D3DXVECTOR3& a, float fRadius, const D3DXVECTOR3& b, int iSlices, GizmoStrip& out)
{
    out.clear();
    const D3DXVECTOR3 d = Normalised(Sub(b, a));
    D3DXVECTOR3 p{};
    GizmoPerpendicular(d, a, p);
    const D3DXVECTOR3 radial = Scale(p, fRadius);
    out.push_back(b);
    // Unlike in the tube, the count is not raised to 1: zero slices leave the apex and one base
    // point, which make no triangle; 10 slices make 12 points and 10 triangles.
    for (int i = 0; i < iSlices; ++i)
        out.push_back(Add(a, Rotated(d, kTwoPi * static_cast<float>(i) / static_cast<float>(iSlices), radial)));
    out.push_back(Add(a, radial));
}

void GizmoBuildTorus(const D3DXVECTOR3& axisPoint, float fRingRadius, float fTubeRadius, const D3DXVECTOR3& centre,
                     int iSlices, int iRings, GizmoStripList& out)
{
    const int iRingCount = std::max(iRings, 0);
    out.assign(static_cast<size_t>(iRingCount), GizmoStrip{});
    const D3DXVECTOR3 axis = Normalised(Sub(axisPoint, centre));
    D3DXVECTOR3 radial{};
    GizmoPerpendicular(axis, centre, radial);
    for (int i = 0; i < iRingCount; ++i) {
        // Each cross-section lies in the plane of the axis and its radius.
        const auto section = [&](int iStep, D3DXVECTOR3& at, D3DXVECTOR3& tangent, D3DXVECTOR3& outward) {
            // Step iRingCount is the full turn, so the last strip ends where the first began.
            const float fAngle = kTwoPi * static_cast<float>(iStep) / static_cast<float>(iRingCount);
            outward = Rotated(axis, fAngle, radial);
            at = Add(centre, Scale(outward, fRingRadius));
            D3DXVec3Cross(&tangent, &axis, &outward);
        };
        D3DXVECTOR3 a, tangentA, outwardA, b, tangentB, outwardB;
        section(i, a, tangentA, outwardA);
        section(i + 1, b, tangentB, outwardB);
        // Each section's circle turns about its own tangent.
        AppendAlternatingRings(
            iSlices, [&](float fAngle) { return Add(b, Rotated(tangentB, fAngle, Scale(outwardB, fTubeRadius))); },
            [&](float fAngle) { return Add(a, Rotated(tangentA, fAngle, Scale(outwardA, fTubeRadius))); },
            out[static_cast<size_t>(i)]);
    }
}

void GizmoBuildSphere(float fRadius, const D3DXVECTOR3& centre, int iSlices, int iRings, GizmoStripList& out)
{
    const int iBands = std::max(iRings, 0);
    out.assign(static_cast<size_t>(iBands), GizmoStrip{});
    const auto surfaceAbove = [&](float fX) {
        const float fDx = fX - centre.x;
        // By Pythagoras a radius of 5 at 3 from the centre gives 4; the clamp keeps rounding at
        // the poles from putting a negative number under the root.
        return std::sqrt(std::max(fRadius * fRadius - fDx * fDx, 0.0f));
    };
    for (int i = 0; i < iBands; ++i) {
        const float fX0 = centre.x - fRadius + 2.0f * fRadius * static_cast<float>(i) / static_cast<float>(iBands);
        const float fX1 = centre.x - fRadius + 2.0f * fRadius * static_cast<float>(i + 1) / static_cast<float>(iBands);
        GizmoBuildTube({fX0, centre.y, centre.z}, surfaceAbove(fX0), {fX1, centre.y, centre.z}, surfaceAbove(fX1),
                       iSlices, out[static_cast<size_t>(i)]);
    }
}

void GizmoBuildPyramid(float fSize, GizmoStrip& out)
{
    // The base is an equilateral triangle round the origin with edges of three times fSize and
    // corners sqrt(3) * fSize away: size 1.5 gives edges of 4.5 and corners about 2.6 out.
    const float fRoot3 = std::numbers::sqrt3_v<float>;
    out = {{0.0f, fRoot3 * fSize, 0.0f},
           {-1.5f * fSize, -fRoot3 / 2.0f * fSize, 0.0f},
           {1.5f * fSize, -fRoot3 / 2.0f * fSize, 0.0f},
           {0.0f, 0.0f, fRoot3 * fSize + (3.0f - std::numbers::sqrt2_v<float>) * fSize / fRoot3}};
}

void GizmoBuildBox(float fSize, GizmoStrip& out)
{
    const float h = fSize / 2.0f;
    const D3DXVECTOR3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                              {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Two triangles a face: bottom, top, then the four sides.
    constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    out.clear();
    // Each face is split along its first-to-third diagonal. No points are shared, so the 36 points
    // are a list of separate triangles; walking them as a strip would join corners of different
    // triangles.
    for (const auto& face : kFaces)
        for (const int i : {face[0], face[1], face[2], face[0], face[2], face[3]}) out.push_back(c[i]);
}

} // namespace EDIT
