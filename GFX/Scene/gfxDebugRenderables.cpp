/*
 * Draws wire shapes as line batches, either at once or later from a list. The free functions work
 * out the points themselves and emit them between a begin and GrEnd, under the caller's render
 * state unless they set their own. The delayed path packs each shape into a record of floats, and
 * Draw unpacks it and calls the matching free function. Packing and unpacking must therefore agree
 * on the order of the floats.
 */
#include "GFX/Scene/gfxDebugRenderables.h"

#include <cmath>
#include <cstring>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Scene/gfxGr.h"

namespace GFX {

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;
constexpr float kCrossHalfLength = 3.0f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void Vertex(const D3DXVECTOR3& v) { GrVertex(v.x, v.y, v.z); }

void Segment(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    Vertex(a);
    Vertex(b);
}

// One batch of the renderer's own effect with the vertex colour.
void BeginLines(int32_t iPrimitive, uint32_t uColour)
{
    GrBegin(kGrDiffuse, iPrimitive, true);
    GrColor(uColour);
}

// Matrices hold row vectors: rows 0 to 2 are the axes and row 3 is the position. The fourth column
// is dropped.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2]}; }

D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 operator*(const D3DXVECTOR3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }

} // namespace

void DrawDebugBox(const DebugBox& box, uint32_t uColour)
{
    const D3DXVECTOR3& a = box.vMin;
    const D3DXVECTOR3& b = box.vMax;
    // Corners 0 to 3 go round the face at a.z and 4 to 7 round the one at b.z in the same order,
    // so i and 4 + i share an upright.
    const D3DXVECTOR3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                              {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    BeginLines(kGrLineList, uColour);
    // Each turn draws an edge of either face and an upright, 12 in all; the modulo closes the
    // loop, joining corner 3 to corner 0.
    for (int i = 0; i < 4; ++i) {
        Segment(c[i], c[(i + 1) % 4]);
        Segment(c[4 + i], c[4 + (i + 1) % 4]);
        Segment(c[i], c[4 + i]);
    }
    GrEnd();
}

void DrawDebugOrientedBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t uColour, const D3DXMATRIX& world)
{
    GrSetWorldMatrix(world.Flat());
    const D3DXVECTOR3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                              {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    // Round the bottom, up one edge, round the top; then the three other uprights.
    BeginLines(kGrLineStrip, uColour);
    for (int i : {0, 1, 2, 3, 0, 4, 5, 6, 7, 4}) Vertex(c[i]);
    GrEnd();
    BeginLines(kGrLineList, uColour);
    // Starts at 1 because the strip has drawn the upright from 0 to 4: its 9 segments and these 3
    // make the 12 edges.
    for (int i = 1; i < 4; ++i) Segment(c[i], c[4 + i]);
    GrEnd();
}

void DrawDebugCross(float fX, float fY, float fZ, float fHalfLength, uint32_t uColour)
{
    const float h = fHalfLength;
    BeginLines(kGrLineList, uColour);
    Segment({fX - h, fY, fZ}, {fX + h, fY, fZ});
    Segment({fX, fY - h, fZ}, {fX, fY + h, fZ});
    Segment({fX, fY, fZ - h}, {fX, fY, fZ + h});
    GrEnd();
}

void DrawDebugAxes(const D3DXMATRIX& m, float fLength)
{
    const D3DXVECTOR3 origin = Row(m, 3);
    static constexpr uint32_t kColours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    GrBegin(kGrDiffuse, kGrLineList, true);
    for (int i = 0; i < 3; ++i) {
        GrColor(kColours[i]);
        // The row is not normalised, so a scale in the matrix stretches the axis: a row of length
        // 2 with fLength 3 gives a line of 6.
        Segment(origin, origin + Row(m, i) * fLength);
    }
    GrEnd();
}

void DrawDebugFrustum(const CameraParams& camera)
{
    const D3DXMATRIX m = TransformToMatrix(camera.transform);
    const D3DXVECTOR3 right = Row(m, 0), up = Row(m, 1), forward = Row(m, 2), position = Row(m, 3);
    // The tangent of half the full angle is the half-extent at distance 1: 90 degrees gives 1, so
    // a plane at distance 5 reaches 5 to either side.
    const float tw = std::tan(camera.fFovX / 2.0f), th = std::tan(camera.fFovY / 2.0f);
    D3DXVECTOR3 c[2][4];
    const float distances[2] = {camera.fNear, camera.fFar};
    for (int k = 0; k < 2; ++k) {
        const float d = distances[k];
        const D3DXVECTOR3 centre = position + forward * d;
        // The corners go round the rim, not across it, so that joining each to the next draws a
        // rectangle.
        c[k][0] = centre + right * (-tw * d) + up * (-th * d);
        c[k][1] = centre + right * (tw * d) + up * (-th * d);
        c[k][2] = centre + right * (tw * d) + up * (th * d);
        c[k][3] = centre + right * (-tw * d) + up * (th * d);
    }
    BeginLines(kGrLineList, kWhite);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) Segment(c[k][i], c[k][(i + 1) % 4]);
    for (int i = 0; i < 4; ++i) Segment(c[0][i], c[1][i]);
    GrEnd();
}

void DrawDebugSphere(const DebugSphere& sphere, uint32_t uColour)
{
    // The sphere sets its own state, with depth write and test on, whatever the caller had chosen.
    GrResetState();
    GrSetDepthWrite(true);
    GrSetDepthTest(true);
    const float r = sphere.radius;
    auto point = [&](int j, int i, float fSign) {
        // j steps round the z axis by 45 degrees and i away from the equator by 15; fSign picks
        // the half. With r = 2, j = 2, i = 2 and +1 the offset is about (0, 1.73, 1).
        const float theta = float(j * 45) * kDegree, phi = float(i * 15) * kDegree;
        return D3DXVECTOR3{sphere.x + r * std::cos(phi) * std::cos(theta),
                           sphere.y + r * std::cos(phi) * std::sin(theta), sphere.z + fSign * r * std::sin(phi)};
    };
    BeginLines(kGrLineList, uColour);
    // i + 1 reaches 6, which is 90 degrees, where the ring shrinks to the pole and the meridians
    // meet.
    for (int i = 0; i < 6; ++i)
        for (int j = 1; j <= 8; ++j)
            for (float fSign : {1.0f, -1.0f}) {
                Segment(point(j, i + 1, fSign), point(j - 1, i + 1, fSign));
                Segment(point(j, i + 1, fSign), point(j, i, fSign));
            }
    GrEnd();
}

void DrawDebugCylinder(float fRadius, float fHeight, uint32_t uColour, const D3DXMATRIX* pMatrix,
                       const D3DXVECTOR3& base)
{
    GrResetState();
    auto place = [&](D3DXVECTOR3 v) {
        if (pMatrix) {
            D3DXVECTOR4 h;
            // The point is transformed with w = 1, so a translation in the matrix counts too; the
            // resulting w is ignored. The base is added afterwards and is not rotated.
            D3DXVec3Transform(&h, &v, pMatrix);
            v = {h.x, h.y, h.z};
        }
        return v + base;
    };
    BeginLines(kGrLineList, uColour);
    D3DXVECTOR3 previousTop, previousBottom;
    // Ten sides of 36 degrees take eleven steps: k = 10 comes back to the start and closes both
    // rims, but draws no upright, as k = 0 already has.
    for (int k = 0; k <= 10; ++k) {
        const float a = float(k * 36) * kDegree;
        const float x = fRadius * std::cos(a), y = fRadius * std::sin(a);
        const D3DXVECTOR3 bottom = place({x, y, 0.0f}), top = place({x, y, fHeight});
        if (k < 10) Segment(top, bottom);
        if (k > 0) {
            Segment(previousTop, top);
            Segment(previousBottom, bottom);
        }
        previousTop = top;
        previousBottom = bottom;
    }
    GrEnd();
}

void DrawDebugPoint(const BAS::Point& point)
{
    DrawDebugSphere({float(point.x) * 0.01f, float(point.y) * 0.01f, float(point.z) * 0.01f, 0.15f}, kWhite);
}

DelayedRenderer* GetDelayedRenderer()
{
    static DelayedRenderer s_renderer;
    return &s_renderer;
}

void DelayedRenderer::Add(DebugShapeRecord record)
{
    // The depth state is taken when the shape is queued, replacing what the record held, since it
    // may have changed by the time Draw runs.
    record.bDepthWrite = GrGetDepthWrite();
    record.bDepthTest = GrGetDepthTest();
    m_records.push_back(record);
}

void DelayedRenderer::AddBox(const DebugBox& box, uint32_t uColour)
{
    DebugShapeRecord record;
    record.iKind = kDebugBox;
    std::memcpy(record.data, &box.vMin, sizeof box.vMin);
    std::memcpy(record.data + 3, &box.vMax, sizeof box.vMax);
    record.uColour = uColour;
    GetDelayedRenderer()->Add(record);
}

void DelayedRenderer::AddSphere(const DebugSphere& sphere, uint32_t uColour)
{
    DebugShapeRecord record;
    record.iKind = kDebugSphere;
    // Copies the whole struct, so DebugSphere must stay four floats in the order x, y, z, radius,
    // as Draw reads them.
    std::memcpy(record.data, &sphere, sizeof sphere);
    record.uColour = uColour;
    GetDelayedRenderer()->Add(record);
}

void DelayedRenderer::AddOrientedBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXMATRIX& world,
                                     uint32_t uColour)
{
    DebugShapeRecord record;
    record.iKind = kDebugOrientedBox;
    std::memcpy(record.data, &a, sizeof a);
    std::memcpy(record.data + 3, &b, sizeof b);
    // The matrix fills slots 6 to 21 after the two corners, so the record needs room for at least
    // 22 floats.
    std::memcpy(record.data + 6, world.Flat(), 16 * sizeof(float));
    record.uColour = uColour;
    GetDelayedRenderer()->Add(record);
}

void DelayedRenderer::AddCross(float fX, float fY, float fZ, uint32_t uColour)
{
    DebugShapeRecord record;
    record.iKind = kDebugCross;
    record.data[0] = fX, record.data[1] = fY, record.data[2] = fZ, record.data[3] = kCrossHalfLength;
    record.uColour = uColour;
    GetDelayedRenderer()->Add(record);
}

void DelayedRenderer::Draw()
{
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GrResetState();
    for (const DebugShapeRecord& r : m_records) {
        // State is set anew for each record, because a sphere changes the depth switches and an
        // oriented box leaves its own world matrix behind.
        GrSetDepthWrite(r.bDepthWrite != 0);
        GrSetDepthTest(r.bDepthTest != 0);
        GrSetWorldMatrix(kIdentity);
        const float* d = r.data;
        switch (r.iKind) {
        case kDebugBox: DrawDebugBox({{d[0], d[1], d[2]}, {d[3], d[4], d[5]}}, r.uColour); break;
        case kDebugSphere: DrawDebugSphere({d[0], d[1], d[2], d[3]}, r.uColour); break;
        case kDebugOrientedBox: {
            D3DXMATRIX world;
            std::memcpy(world.Flat(), d + 6, 16 * sizeof(float));
            DrawDebugOrientedBox({d[0], d[1], d[2]}, {d[3], d[4], d[5]}, r.uColour, world);
            break;
        }
        case kDebugCross: DrawDebugCross(d[0], d[1], d[2], d[3], r.uColour); break;
        default: break;
        }
    }
    // Emptied after drawing, so a shape must be queued again to appear in the next Draw.
    m_records.clear();
}

} // namespace GFX
