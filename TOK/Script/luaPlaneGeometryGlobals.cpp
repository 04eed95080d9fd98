#include "TOK/Script/luaPlaneGeometryGlobals.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "BAS/Core/crDirection.h"
#include "BAS/Core/crGeom2D.h"
#include "BAS/Core/crIntWrap.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lua.h"

using BAS::Point;

namespace {

// The closed bounding rectangle of the segment a-b holds p.
bool PointInSegmentRect(const Point& a, const Point& b, const Point& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The crossing of the line through the first two points with the line
// through the last two; after a bad argument or for parallels false is
// pushed instead.
bool CrossLines(lua_State* L, Point* (&ends)[4], Point& crossing)
{
    if (ReadLuaArgumentsOrReport(L, ends[0], ends[1], ends[2], ends[3]) &&
        BAS::IntersectLines2D(*ends[0], *ends[1], *ends[2], *ends[3], crossing))
        return true;
    PushLuaBool(L, false);
    return false;
}

int IntersectLineWithLine2D(lua_State* L)
{
    Point* ends[4] = {};
    Point crossing;
    return CrossLines(L, ends, crossing) ? PushLuaPoint(L, crossing) : 1;
}

// The crossing alone when both segments reach it; false and the crossing of
// the lines when one does not; false for parallels.
int IntersectSegmentWithSegment2D(lua_State* L)
{
    Point* ends[4] = {};
    Point crossing;
    if (!CrossLines(L, ends, crossing)) return 1;
    if (PointInSegmentRect(*ends[0], *ends[1], crossing) && PointInSegmentRect(*ends[2], *ends[3], crossing))
        return PushLuaPoint(L, crossing);
    PushLuaBool(L, false);
    PushLuaPoint(L, crossing);
    return 2;
}

struct LineCircle {
    Point* pA = nullptr;
    Point* pB = nullptr;
    Point first;
    Point second;
};

// Reads the line and the circle and crosses them. What the call answers
// when that ends it: nothing after a bad argument, false for a miss; empty
// with both crossings in c.
std::optional<int> CrossCircle(lua_State* L, LineCircle& c)
{
    Point* pCentre = nullptr;
    int iRadius = 0;
    if (!ReadLuaArgumentsOrReport(L, c.pA, c.pB, pCentre, iRadius)) return 0;
    if (!BAS::IntersectLineCircle2DWide(*c.pA, *c.pB, *pCentre, iRadius, c.first, c.second))
        return PushLuaBool(L, false);
    return std::nullopt;
}

int IntersectLineWithCircle2D(lua_State* L)
{
    LineCircle c;
    if (std::optional<int> iEnded = CrossCircle(L, c)) return *iEnded;
    PushLuaPoint(L, c.first);
    if (c.first == c.second) return 1;
    PushLuaPoint(L, c.second);
    return 2;
}

int IntersectSegmentWithCircle2D(lua_State* L)
{
    LineCircle c;
    if (std::optional<int> iEnded = CrossCircle(L, c)) return *iEnded;
    int iResults = 0;
    if (PointInSegmentRect(*c.pA, *c.pB, c.first)) iResults += PushLuaPoint(L, c.first);
    if (c.first != c.second && PointInSegmentRect(*c.pA, *c.pB, c.second)) iResults += PushLuaPoint(L, c.second);
    return iResults ? iResults : PushLuaBool(L, false);
}

// The nearest point of the whole line a-b, in single precision over all
// three coordinates; a line of one point answers that point.
int ClosestPtPointRay(lua_State* L)
{
    Point *pA = nullptr, *pB = nullptr, *pP = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pA, pB, pP)) return PushLuaInt(L, 0);
    const float d[3] = {float(pB->x) - float(pA->x), float(pB->y) - float(pA->y), float(pB->z) - float(pA->z)};
    const float w[3] = {float(pP->x) - float(pA->x), float(pP->y) - float(pA->y), float(pP->z) - float(pA->z)};
    const float fLen2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (fLen2 == 0) return PushLuaPoint(L, *pA);
    const float t = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / fLen2;
    return PushLuaPoint(L, Point(BAS::TruncToInt32(float(pA->x) + t * d[0]), BAS::TruncToInt32(float(pA->y) + t * d[1]),
                                 BAS::TruncToInt32(float(pA->z) + t * d[2])));
}

// Saturates where a script number ends.
int DistSegmentToPt2D2(lua_State* L)
{
    Point *pA = nullptr, *pB = nullptr, *pP = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pA, pB, pP)) return PushLuaInt(L, 0);
    const uint64_t uDist2 = BAS::DistSqPointSegment2DWide(*pA, *pB, *pP);
    return PushLuaInt(L, static_cast<int>(std::min<uint64_t>(uDist2, std::numeric_limits<int32_t>::max())));
}

// Minimum included, maximum excluded; a point without z lies above every box.
bool InsideBox(const Point& p, const BAS::Box& box)
{
    return box.min.x <= p.x && p.x < box.max.x && box.min.y <= p.y && p.y < box.max.y && box.min.z <= p.z &&
           p.z < box.max.z;
}

// The fraction of inside->outside (in 1/1024) at which the segment leaves the
// box: the faces below the minimum first, then those above the maximum.
int64_t ExitFraction(const Point& inside, const Point& outside, const BAS::Box& box)
{
    const int64_t p[3] = {inside.x, inside.y, inside.z};
    const int64_t q[3] = {outside.x, outside.y, outside.z};
    const int64_t lo[3] = {box.min.x, box.min.y, box.min.z};
    const int64_t hi[3] = {box.max.x, box.max.y, box.max.z};
    int64_t t = 1024;
    for (int i = 0; i < 3; ++i)
        if (q[i] < lo[i]) t = std::min(t, (lo[i] - p[i]) * 1024 / (q[i] - p[i]));
    for (int i = 0; i < 3; ++i)
        if (q[i] > hi[i]) t = std::min(t, (hi[i] - p[i]) * 1024 / (q[i] - p[i]));
    return t;
}

// The end inside the box and the point where the segment leaves it; both
// ends unchanged when both or neither lie inside.
int BoundSegmentInBox(lua_State* L)
{
    Point *pA = nullptr, *pB = nullptr;
    BAS::Box* pBox = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pA, pB, pBox)) return 0;
    const bool bAInside = InsideBox(*pA, *pBox);
    if (bAInside == InsideBox(*pB, *pBox)) {
        PushLuaPoint(L, *pA);
        return 1 + PushLuaPoint(L, *pB);
    }
    const Point& inside = bAInside ? *pA : *pB;
    const Point& outside = bAInside ? *pB : *pA;
    const int64_t t = ExitFraction(inside, outside, *pBox);
    auto along = [t](int32_t from, int32_t to) {
        return static_cast<int32_t>(from + (int64_t{to} - from) * t / 1024);
    };
    Point exit(along(inside.x, outside.x), along(inside.y, outside.y));
    if (inside.HasZ() && outside.HasZ()) exit.z = along(inside.z, outside.z);
    PushLuaPoint(L, inside);
    return 1 + PushLuaPoint(L, exit);
}

int ComposeRotation(lua_State* L)
{
    Point *pAxis1 = nullptr, *pAxis2 = nullptr;
    int iDegrees1 = 0, iDegrees2 = 0;
    if (!ReadLuaArgumentsOrReport(L, pAxis1, iDegrees1, pAxis2, iDegrees2)) return 0;
    const BAS::AxisAngle rotation =
        BAS::ComposeAxisAngles(*pAxis1, BAS::Mul32(iDegrees1, 60), *pAxis2, BAS::Mul32(iDegrees2, 60));
    // Rotations that cancel leave no axis: they are none, about z.
    if (rotation.axis == Point(0, 0, 0)) {
        PushLuaPoint(L, Point(0, 0, 4096));
        return 1 + PushLuaInt(L, 0);
    }
    PushLuaPoint(L, rotation.axis);
    return 1 + PushLuaInt(L, BAS::TruncToInt32(float(rotation.angle) * 0.016666668f));
}

} // namespace

const luaL_Reg g_LuaPlaneGeometryGlobals[] = {
    {"DistSegmentToPt2D2", DistSegmentToPt2D2},
    {"ClosestPtPointRay", ClosestPtPointRay},
    {"ComposeRotation", ComposeRotation},
    {"IntersectLineWithLine2D", IntersectLineWithLine2D},
    {"IntersectSegmentWithSegment2D", IntersectSegmentWithSegment2D},
    {"IntersectLineWithCircle2D", IntersectLineWithCircle2D},
    {"IntersectSegmentWithCircle2D", IntersectSegmentWithCircle2D},
    {"BoundSegmentInBox", BoundSegmentInBox},
    {nullptr, nullptr},
};
