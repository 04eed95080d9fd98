// Rays, segments, spheres and boxes of integer world points, tested in
// single precision on hundredths. A ray runs from its first point through
// its second; a segment stops at the second. Every function answers the
// single result false after a reported bad argument. A ray whose two points
// coincide has no direction and meets nothing.

#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geRayPrimitives.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaScriptFloat.h"
#include "TOK/Script/luaValuePushers.h"

using BAS::Point;
using BAS::Vector3f;

namespace {

constexpr float kEpsilon = 0.001f;

Vector3f Sub(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The ray of two script points: origin, span and unit direction. False
// when the points give no direction.
struct ScriptRay {
    Vector3f origin;
    Vector3f span;
    Vector3f direction;
    bool bHasZ;

    ScriptRay(const Point& from, const Point& to, bool bOtherZ)
        : origin(ScriptPointToFloat(from)), span(Sub(ScriptPointToFloat(to), origin)),
          bHasZ(from.HasZ() || to.HasZ() || bOtherZ)
    {
        const D3DXVECTOR3 in{span.x, span.y, span.z};
        D3DXVECTOR3 unit;
        D3DXVec3Normalize(&unit, &in);
        direction = {unit.x, unit.y, unit.z};
    }

    bool HasDirection() const { return span.x != 0 || span.y != 0 || span.z != 0; }
    // Equal lengths still lie on the segment.
    bool WithinSegment(const Vector3f& hit) const
    {
        const Vector3f toHit = Sub(hit, origin);
        return !(Dot(toHit, toHit) > Dot(span, span));
    }
};

TOK::FloatSphere ScriptSphere(const Point& centre, int32_t iRadius)
{
    return {ScriptPointToFloat(centre), ScriptToFloat(iRadius)};
}

TOK::FloatBox ScriptBox(const BAS::Box& box) { return {ScriptPointToFloat(box.min), ScriptPointToFloat(box.max)}; }

int TestRaySphere(lua_State* L)
{
    Point *pOrigin = nullptr, *pDirection = nullptr, *pCentre = nullptr;
    int32_t iRadius = 0;
    if (!ReadLuaArgumentsOrReport(L, pOrigin, pDirection, pCentre, iRadius))
        return PushLuaBool(L, false);
    const int iAnswer = BAS::RaySphereTest(ScriptPointToFloat(*pCentre), ScriptToFloat(iRadius),
                                           ScriptPointToFloat(*pDirection), ScriptPointToFloat(*pOrigin));
    return PushLuaBool(L, iAnswer != -1);
}

// The hit of the ray or segment against the sphere: true and the point, or
// false.
int IntersectSphere(lua_State* L, bool bSegment)
{
    Point *pFrom = nullptr, *pTo = nullptr, *pCentre = nullptr;
    int32_t iRadius = 0;
    if (!ReadLuaArgumentsOrReport(L, pFrom, pTo, pCentre, iRadius))
        return PushLuaBool(L, false);
    const ScriptRay ray(*pFrom, *pTo, pCentre->HasZ());
    Vector3f hit;
    if (!ray.HasDirection() || TOK::IntersectRaySphere(ScriptSphere(*pCentre, iRadius), ray.origin, ray.direction, hit) == -1 ||
        (bSegment && !ray.WithinSegment(hit)))
        return PushLuaBool(L, false);
    PushLuaBool(L, true);
    PushLuaPoint(L, FloatToScriptPoint(hit, ray.bHasZ));
    return 2;
}

int RayIntersectsSphere(lua_State* L) { return IntersectSphere(L, false); }
int SegmentIntersectsSphere(lua_State* L) { return IntersectSphere(L, true); }

int SphereTestSphere(lua_State* L)
{
    Point *pCentre1 = nullptr, *pCentre2 = nullptr;
    int32_t iRadius1 = 0, iRadius2 = 0;
    if (!ReadLuaArgumentsOrReport(L, pCentre1, iRadius1, pCentre2, iRadius2))
        return PushLuaBool(L, false);
    const Vector3f d = Sub(ScriptPointToFloat(*pCentre2), ScriptPointToFloat(*pCentre1));
    const float fReach = ScriptToFloat(iRadius1) + ScriptToFloat(iRadius2);
    return PushLuaBool(L, Dot(d, d) <= fReach * fReach + kEpsilon);
}

// The ray's hit comes first and true second; the segment's the other way.
int IntersectBox(lua_State* L, bool bSegment)
{
    Point *pFrom = nullptr, *pTo = nullptr;
    BAS::Box* pBox = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pFrom, pTo, pBox))
        return PushLuaBool(L, false);
    const ScriptRay ray(*pFrom, *pTo, pBox->min.HasZ() || pBox->max.HasZ());
    Vector3f hit;
    if (!ray.HasDirection() || TOK::IntersectRayAABB(ScriptBox(*pBox), ray.origin, ray.direction, hit) == -1 ||
        (bSegment && !ray.WithinSegment(hit)))
        return PushLuaBool(L, false);
    const Point point = FloatToScriptPoint(hit, ray.bHasZ);
    if (bSegment)
        PushLuaBool(L, true);
    PushLuaPoint(L, point);
    if (!bSegment)
        PushLuaBool(L, true);
    return 2;
}

int RayIntersectsAABB(lua_State* L) { return IntersectBox(L, false); }
int SegmentIntersectsAABB(lua_State* L) { return IntersectBox(L, true); }

bool Apart(float fMin1, float fMax1, float fMin2, float fMax2) { return fMin1 > fMax2 || fMin2 > fMax1; }

int AABBTestAABB(lua_State* L)
{
    BAS::Box *pA = nullptr, *pB = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pA, pB))
        return PushLuaBool(L, false);
    const TOK::FloatBox a = ScriptBox(*pA), b = ScriptBox(*pB);
    return PushLuaBool(L, !(Apart(a.min.x, a.max.x, b.min.x, b.max.x) || Apart(a.min.y, a.max.y, b.min.y, b.max.y) ||
                            Apart(a.min.z, a.max.z, b.min.z, b.max.z)));
}

// Against the sphere's bounding cube, so a box near a corner of the cube
// touches even when it misses the sphere.
int AABBTestSphere(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    Point* pCentre = nullptr;
    int32_t iRadius = 0;
    if (!ReadLuaArgumentsOrReport(L, pBox, pCentre, iRadius))
        return PushLuaBool(L, false);
    const TOK::FloatBox box = ScriptBox(*pBox);
    const Vector3f c = ScriptPointToFloat(*pCentre);
    const float r = ScriptToFloat(iRadius);
    return PushLuaBool(L, !(Apart(box.min.x, box.max.x, c.x - r, c.x + r) || Apart(box.min.y, box.max.y, c.y - r, c.y + r) ||
                            Apart(box.min.z, box.max.z, c.z - r, c.z + r)));
}

} // namespace

const luaL_Reg g_LuaIntersectGlobals[] = {
    {"TestRaySphere", TestRaySphere},
    {"RayIntersectsSphere", RayIntersectsSphere},
    {"SegmentIntersectsSphere", SegmentIntersectsSphere},
    {"SphereTestSphere", SphereTestSphere},
    {"RayIntersectsAABB", RayIntersectsAABB},
    {"SegmentIntersectsAABB", SegmentIntersectsAABB},
    {"AABBTestAABB", AABBTestAABB},
    {"AABBTestSphere", AABBTestSphere},
    {nullptr, nullptr},
};
