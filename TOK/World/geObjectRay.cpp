#include "TOK/World/geObjectRay.h"

#include <bit>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectRayFrame.h"
#include "TOK/World/geRaySlab.h"
#include "TOK/World/geRenderObj.h"
#include "TOK/World/geSurfaceKind.h"

namespace TOK {

namespace {

constexpr float kFarAway = 999999995904.0f; // 1e12 in single precision
constexpr double kRadiansPerDegree = 0.017453292519943278;

D3DXVECTOR3 ToD3DX(const BAS::Vector3f& v) { return {v.x, v.y, v.z}; }
BAS::Vector3f FromD3DX(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }
BAS::Vector3f ToFloat(const BAS::Point& p) { return {float(p.x), float(p.y), float(p.z)}; }
float LengthSq(const BAS::Vector3f& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// D3DXVec3TransformCoord and D3DXVec3TransformNormal with the four columns
// of a row worked at once: each lane sums the same products in the same
// order, so the floats are the same, w included, for any input.
using Float4 = float __attribute__((vector_size(16)));

Float4 MatrixRow(const D3DXMATRIX& m, int r)
{
    Float4 row;
    std::memcpy(&row, m.m[r], sizeof row);
    return row;
}

Float4 LinearPart(const BAS::Vector3f& v, const D3DXMATRIX& m)
{
    return v.x * MatrixRow(m, 0) + v.y * MatrixRow(m, 1) + v.z * MatrixRow(m, 2);
}

Float4 AffinePart(const BAS::Vector3f& p, const D3DXMATRIX& m) { return LinearPart(p, m) + MatrixRow(m, 3); }

Float4 TransformCoord(const BAS::Vector3f& p, const D3DXMATRIX& m)
{
    Float4 h = AffinePart(p, m);
    // An object's frame mostly has w exactly 1, which divides nothing. The
    // bits are compared: 1 has but one form, and NaN differs from it too.
    if (std::bit_cast<uint32_t>(h[3]) != std::bit_cast<uint32_t>(1.0f)) h /= h[3];
    return h;
}

BAS::Vector3f ToVector3f(const Float4& v) { return {v[0], v[1], v[2]}; }

BAS::Vector3f TransformPoint(const BAS::Vector3f& p, const D3DXMATRIX& m) { return ToVector3f(TransformCoord(p, m)); }

BAS::Vector3f TransformVector(const BAS::Vector3f& v, const D3DXMATRIX& m) { return ToVector3f(LinearPart(v, m)); }

// BAS::TruncToInt32 on each lane at once, without a branch. The truncating
// conversion answers INT32_MIN for NaN and for values past either end: right
// at the bottom, flipped to INT32_MAX at the top, cleared for NaN.
BAS::Point TruncToPoint(const Float4& v)
{
    const __m128 f = v;
    const __m128i truncated = _mm_cvttps_epi32(f);
    const __m128i top = _mm_castps_si128(_mm_cmpge_ps(f, _mm_set1_ps(2147483648.0f)));
    const __m128i number = _mm_castps_si128(_mm_cmpeq_ps(f, f));
    const __m128i r = _mm_and_si128(_mm_xor_si128(truncated, top), number);
    BAS::Point p;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&p.x), r);
    p.z = _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 2));
    return p;
}

// Keeps the hit nearest to the origin of the search.
struct NearestHit {
    BAS::Vector3f origin;
    float fBest = kFarAway;
    bool bFound = false;

    void Offer(const BAS::Vector3f& hit, BAS::Vector3f& out)
    {
        const float d = LengthSq({hit.x - origin.x, hit.y - origin.y, hit.z - origin.z});
        if (d >= fBest) return;
        fBest = d;
        out = hit;
        bFound = true;
    }
};

// The rotation follows the stored orientation in whole degrees, the
// translation the drawn position. Out of line: most rays find them kept.
[[gnu::noinline]] void PlaceFrame(const GameObject& object, const BAS::Point& pos, ObjectRayFrame& frame)
{
    frame.bPlaced = true;
    frame.orientation = object.m_Orientation;
    frame.nScale = object.m_nScale;
    frame.pos = pos;
    const D3DXVECTOR3 axis{float(frame.orientation.m_axisX), float(frame.orientation.m_axisY),
                           float(frame.orientation.m_axisZ)};
    const int32_t iDegrees = frame.orientation.m_angle / 60;
    D3DXMATRIX& m = frame.transform;
    D3DXMatrixRotationAxis(&m, &axis, float(iDegrees * kRadiansPerDegree));
    const float fScale = float(frame.nScale) * 0.01f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] *= fScale;
    m.m[3][0] = float(pos.x);
    m.m[3][1] = float(pos.y);
    m.m[3][2] = float(pos.z);
    D3DXMATRIX& inverse = frame.inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &m))
        frame.inverseKind = ObjectRayFrame::Inverse::kNone;
    else if (inverse.m[0][3] == 0 && inverse.m[1][3] == 0 && inverse.m[2][3] == 0 && inverse.m[3][3] == 1)
        frame.inverseKind = ObjectRayFrame::Inverse::kAffine;
    else
        frame.inverseKind = ObjectRayFrame::Inverse::kProjective;
}

// The four members compared as one word: the type has no padding.
bool SameOrientation(const Orientation& a, const Orientation& b)
{
    static_assert(std::has_unique_object_representations_v<Orientation> && sizeof(Orientation) == 8);
    uint64_t uA, uB;
    std::memcpy(&uA, &a, sizeof uA);
    std::memcpy(&uB, &b, sizeof uB);
    return uA == uB;
}

// x and y compared as one word.
bool SamePoint(const BAS::Point& a, const BAS::Point& b)
{
    uint64_t uA, uB;
    std::memcpy(&uA, &a.x, sizeof uA);
    std::memcpy(&uB, &b.x, sizeof uB);
    return uA == uB && a.z == b.z;
}

bool IsPlacedAt(const ObjectRayFrame& frame, const GameObject& object, const BAS::Point& pos)
{
    return frame.bPlaced && SameOrientation(frame.orientation, object.m_Orientation) &&
           frame.nScale == object.m_nScale && SamePoint(frame.pos, pos);
}

// Made again only when the orientation, scale or drawn position has
// changed since the object's last ray.
void FollowPlacement(GameObject& object, ObjectRayFrame& frame)
{
    const BAS::Point pos = object.GetVisualPosNow();
    if (!IsPlacedAt(frame, object, pos)) PlaceFrame(object, pos, frame);
}

// Counted before asking: a change made while answering asks again next time.
[[gnu::noinline]] void AskRenderBox(IRenderObj& renderObj, ObjectRayFrame& frame)
{
    frame.nBoxChanges = RenderObjBoxChanges();
    frame.pBoxSource = &renderObj;
    BAS::Point lo, hi;
    frame.bRenderBox = renderObj.GetBoundingBox(lo, hi);
    if (frame.bRenderBox) frame.renderBox = {ToFloat(lo), ToFloat(hi)};
}

bool KeepsBoxOf(const ObjectRayFrame& frame, const IRenderObj* pRenderObj)
{
    return frame.pBoxSource == pRenderObj && frame.nBoxChanges == RenderObjBoxChanges();
}

// Whether the render object answers a box, kept in the frame; asked again
// only when the render object or the count of box changes has moved since.
bool HasRenderBox(IRenderObj& renderObj, ObjectRayFrame& frame)
{
    if (!KeepsBoxOf(frame, &renderObj)) AskRenderBox(renderObj, frame);
    return frame.bRenderBox;
}

// The state's logical box joined with its surfaces box. Surfaces that
// follow the ground have no heights: the logical box then gives them.
FloatBox EntityBox(const Entity& entity, int32_t iState)
{
    BAS::Point lo, hi;
    entity.GetBoundingBox(iState, lo, hi);
    BAS::Box joined(lo, hi), surfaces;
    entity.GetStateSurfaceBox(iState, surfaces);
    joined.AddBox(surfaces);
    FloatBox box{ToFloat(joined.min), ToFloat(joined.max)};
    if (!joined.min.HasZ() || !joined.max.HasZ()) {
        box.min.z = float(lo.z);
        box.max.z = float(hi.z);
    }
    return box;
}

bool HasCollisionShapes(const Entity& entity, int32_t iState)
{
    const EntityState* pState = entity.GetState(iState, true);
    return (pState && (!pState->m_collisionSpheres.empty() || !pState->m_collisionBoxes.empty())) ||
           entity.GetSurfaceCount(iState, skCollision) > 0 || entity.GetSurfaceCount(iState, skBlockPass) > 0;
}

// Shape hits are ranked by their distance from the object's local origin.
void OfferFromOrigin(const BAS::Vector3f& hit, float& fBest, BAS::Vector3f& candidate)
{
    const float d = LengthSq(hit);
    if (d >= fBest) return;
    fBest = d;
    candidate = hit;
}

} // namespace

bool IntersectRayCollisionSpheres(const Entity& entity, int32_t iState, const BAS::Vector3f& origin,
                                  const BAS::Vector3f& direction, BAS::Vector3f& hit)
{
    const EntityState* pState = entity.GetState(iState, true);
    if (!pState) return false;
    NearestHit nearest{origin};
    for (const EntityCollisionSphere& s : pState->m_collisionSpheres) {
        BAS::Vector3f h;
        if (IntersectRaySphere({ToFloat(s.m_ptCentre), float(s.m_nRadius)}, origin, direction, h) != -1)
            nearest.Offer(h, hit);
    }
    return nearest.bFound;
}

bool IntersectRayCollisionBoxes(const Entity& entity, int32_t iState, const BAS::Vector3f& origin,
                                const BAS::Vector3f& direction, BAS::Vector3f& hit)
{
    const EntityState* pState = entity.GetState(iState, true);
    if (!pState) return false;
    static constexpr FloatBox kUnitCube{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    NearestHit nearest{origin};
    for (const EntityCollisionBox& b : pState->m_collisionBoxes) {
        // Rows X, Y, Z, then the translation T.
        D3DXMATRIX m;
        for (int r = 0; r < 4; ++r) {
            const BAS::Point& p = b.m_points[(r + 1) % 4];
            m.m[r][0] = float(p.x);
            m.m[r][1] = float(p.y);
            m.m[r][2] = float(p.z);
        }
        m.m[3][3] = 1;
        D3DXMATRIX inverse;
        if (!D3DXMatrixInverse(&inverse, nullptr, &m)) continue;
        BAS::Vector3f h;
        if (IntersectRayAABB(kUnitCube, TransformPoint(origin, inverse), TransformVector(direction, inverse), h) == 0)
            nearest.Offer(TransformPoint(h, m), hit);
    }
    return nearest.bFound;
}

bool IntersectRaySurfaceTriangles(const Entity& entity, int32_t iState, const BAS::Vector3f& origin,
                                  const BAS::Vector3f& direction, BAS::Vector3f& hit, int32_t iKind)
{
    if (iKind == skCollision && entity.GetSurfaceCount(iState, skCollision) == 0) iKind = skBlockPass;
    const int32_t n = entity.GetSurfaceCount(iState, iKind);
    const D3DXVECTOR3 o = ToD3DX(origin), d = ToD3DX(direction);
    NearestHit nearest{origin};
    for (int32_t i = 0; i < n; ++i) {
        SurfaceTriangle t;
        entity.GetSurface(iState, iKind, i, t);
        const D3DXVECTOR3 a = ToD3DX(ToFloat(t.m_corners[0])), b = ToD3DX(ToFloat(t.m_corners[1])),
                          c = ToD3DX(ToFloat(t.m_corners[2]));
        D3DXVECTOR3 h;
        if (RayTriangleIntersect(a, b, c, o, d, &h)) nearest.Offer(FromD3DX(h), hit);
    }
    return nearest.bFound;
}

namespace {

// The ray in the object's frame; false where the frame has no inverse.
bool ToLocalRay(const ObjectRayFrame& frame, const BAS::Point& start, const BAS::Point& direction,
                BAS::Vector3f& origin, BAS::Vector3f& localDirection)
{
    using enum ObjectRayFrame::Inverse;
    if (frame.inverseKind == kAffine) [[likely]]
        origin = ToVector3f(AffinePart(ToFloat(start), frame.inverse));
    else if (frame.inverseKind == kProjective)
        origin = TransformPoint(ToFloat(start), frame.inverse);
    else
        return false;
    localDirection = TransformVector(ToFloat(direction), frame.inverse);
    return true;
}

BAS::Point ToWorldPoint(const ObjectRayFrame& frame, const BAS::Vector3f& local)
{
    return TruncToPoint(TransformCoord(local, frame.transform));
}

// The entity's box narrowed by its walk surfaces or collision shapes. Out
// of line, so that the box-only route keeps its registers.
[[gnu::noinline]] bool IntersectRayWithEntity(GameObject& object, ObjectRayFrame& frame, const BAS::Point& start,
                                              const BAS::Point& direction, BAS::Point& hit, bool bPrecise)
{
    if (!object.GetEntity()) return false;
    const Entity& entity = *object.GetEntity();
    const int32_t iState = object.m_nState;
    const FloatBox box = EntityBox(entity, iState);
    FollowPlacement(object, frame);
    BAS::Vector3f origin, localDirection, candidate;
    if (!ToLocalRay(frame, start, direction, origin, localDirection) ||
        RaySlabHit(box, origin, localDirection, candidate) != 0)
        return false;

    bool bAnswer = true;
    BAS::Vector3f h;
    if (bPrecise) {
        bAnswer = entity.GetSurfaceCount(iState, skWalk) > 0 &&
                  IntersectRaySurfaceTriangles(entity, iState, origin, localDirection, h, skWalk);
        if (bAnswer && LengthSq(h) < kFarAway) candidate = h;
    } else if (HasCollisionShapes(entity, iState)) {
        float fBest = kFarAway;
        bAnswer = false;
        if (IntersectRayCollisionSpheres(entity, iState, origin, localDirection, h)) {
            candidate = h;
            fBest = LengthSq(h);
            bAnswer = true;
        }
        if (IntersectRayCollisionBoxes(entity, iState, origin, localDirection, h)) {
            OfferFromOrigin(h, fBest, candidate);
            bAnswer = true;
        }
        if (IntersectRaySurfaceTriangles(entity, iState, origin, localDirection, h, skCollision)) {
            OfferFromOrigin(h, fBest, candidate);
            bAnswer = true;
        }
    }
    hit = ToWorldPoint(frame, candidate);
    return bAnswer;
}

// The arguments in the order of IntersectRayWithObject's, so that its
// kept-frame route hands them on as they are.
bool IntersectRayWithRenderBox(const ObjectRayFrame& frame, const BAS::Point& start, const BAS::Point& direction,
                               BAS::Point& hit)
{
    BAS::Vector3f origin, localDirection, candidate;
    if (!ToLocalRay(frame, start, direction, origin, localDirection) ||
        RaySlabHit(frame.renderBox, origin, localDirection, candidate) != 0)
        return false;
    hit = ToWorldPoint(frame, candidate);
    return true;
}

// The frame brought up to date first: made on the first ray, the box asked
// again, the placement followed.
[[gnu::noinline]] bool IntersectRayRefreshingFrame(GameObject& object, const BAS::Point& start,
                                                   const BAS::Point& direction, BAS::Point& hit, bool bPrecise)
{
    std::unique_ptr<ObjectRayFrame>& pFrame = object.m_pRayFrame;
    if (!pFrame) pFrame = std::make_unique<ObjectRayFrame>();
    ObjectRayFrame& frame = *pFrame;
    // The render object's box when it answers one, else the entity's.
    if (!object.GetRenderObj() || !HasRenderBox(*object.GetRenderObj(), frame))
        return IntersectRayWithEntity(object, frame, start, direction, hit, bPrecise);
    FollowPlacement(object, frame);
    return IntersectRayWithRenderBox(frame, start, direction, hit);
}

} // namespace

bool IntersectRayWithObject(GameObject& object, const BAS::Point& start, const BAS::Point& direction,
                            BAS::Point& hit, bool bPrecise)
{
    // Most rays meet a box-only object whose frame and box are kept: that
    // route asks nothing and writes nothing but the hit. A box is only ever
    // kept from a render object, so an object without one never takes it.
    if (const ObjectRayFrame* pFrame = object.m_pRayFrame.get())
        if (KeepsBoxOf(*pFrame, object.GetRenderObj()) && pFrame->bRenderBox && object.IsDrawnAtStoredPos() &&
            IsPlacedAt(*pFrame, object, object.m_ptPos))
            return IntersectRayWithRenderBox(*pFrame, start, direction, hit);
    return IntersectRayRefreshingFrame(object, start, direction, hit, bPrecise);
}

} // namespace TOK
