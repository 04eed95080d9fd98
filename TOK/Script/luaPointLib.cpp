// Point methods and functions. Most raise the core's argument error on a bad
// argument; the ones whose callers need a value in every case report through
// the argument readers and answer a fallback. Arithmetic wraps in 32 bits,
// quotients truncate toward zero and scale factors are per mille. Arguments
// are checked in order, so an error names the first bad one.
#include "TOK/Script/luaPointLib.h"

#include <cstdio>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMulDiv.h"
#include "TOK/World/geAngles.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"
#include "lua.h"

using BAS::Point;

namespace {

int32_t CheckInt(lua_State* L, int iArg) { return luaL_checkinteger(L, iArg); }

// --- accessors -------------------------------------------------------------

int PointX(lua_State* L) { return PushLuaInt(L, CheckLuaPointArg(L, 1).x); }
int PointY(lua_State* L) { return PushLuaInt(L, CheckLuaPointArg(L, 1).y); }
int PointZ(lua_State* L) { return PushLuaOptionalZ(L, CheckLuaPointArg(L, 1).z); }

int PointIsValidZ(lua_State* L) { return PushLuaBool(L, CheckLuaPointArg(L, 1).HasZ()); }

int PointSetInvalidZ(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaPoint(L, {p.x, p.y});
}

// A copy of p with one coordinate replaced; n may be InvalidZ for z.
int PointSetCoordinate(lua_State* L, int32_t Point::*pCoordinate)
{
    Point* p = nullptr;
    int32_t n = 0;
    if (!ReadLuaArgumentsOrReport(L, p, n)) return 0;
    Point q = *p;
    q.*pCoordinate = n;
    return PushLuaPoint(L, q);
}

int PointSetX(lua_State* L) { return PointSetCoordinate(L, &Point::x); }
int PointSetY(lua_State* L) { return PointSetCoordinate(L, &Point::y); }
int PointSetZ(lua_State* L) { return PointSetCoordinate(L, &Point::z); }

// --- lengths and distances -------------------------------------------------

int PointLen(lua_State* L) { return PushLuaInt(L, CheckLuaPointArg(L, 1).Len()); }

int PointLen2(lua_State* L)
{
    return PushLuaInt(L, static_cast<int32_t>(static_cast<uint64_t>(CheckLuaPointArg(L, 1).Len2())));
}

int PointDist(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaInt(L, Point::Dist(p, CheckLuaPointArg(L, 2)));
}

int PointDist2(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    const uint64_t uDist2 = static_cast<uint64_t>(Point::Dist2(p, CheckLuaPointArg(L, 2)));
    return PushLuaInt(L, static_cast<int32_t>(uDist2));
}

// A copy of p set to the given length.
int PushWithLength(lua_State* L, const Point& p, int32_t iLength)
{
    Point q = p;
    q.SetLen(iLength);
    return PushLuaPoint(L, q);
}

int PointSetLen(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushWithLength(L, p, CheckInt(L, 2));
}

int PointShorten(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushWithLength(L, p, BAS::Sub32(p.Len(), CheckInt(L, 2)));
}

int PointLengthen(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushWithLength(L, p, BAS::Add32(p.Len(), CheckInt(L, 2)));
}

// The argument itself when it is short enough; the limit is squared in 64
// bits so that limits above 46340 compare as they read.
int PointLimitLen(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    const int32_t iLimit = CheckInt(L, 2);
    if (static_cast<uint64_t>(p.Len2()) > static_cast<uint64_t>(int64_t{iLimit} * iLimit))
        return PushWithLength(L, p, iLimit);
    lua_pushvalue(L, 1);
    return 1;
}

// --- containment -----------------------------------------------------------

int PointInBox(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    const BAS::Box& b = CheckLuaBoxArg(L, 2);
    const bool bBoxZ = BoxHasZ(b);
    if (p.HasZ() && !bBoxZ) luaL_argerror(L, 2, "3D 'box' expected instead of 2D 'box'");
    if (!p.HasZ() && bBoxZ) luaL_argerror(L, 2, "2D 'box' expected instead of 3D 'box'");
    bool bInside = b.Contains2D(p);
    if (bInside && p.HasZ()) bInside = b.min.z <= p.z && p.z < b.max.z;
    return PushLuaBool(L, bInside);
}

int PointInRect(lua_State* L)
{
    Point* p = nullptr;
    BAS::Box* b = nullptr;
    if (!ReadLuaArgumentsOrReport(L, p, b)) return PushLuaBool(L, false);
    return PushLuaBool(L, b->Contains2D(*p));
}

// --- scaling per mille -------------------------------------------------------

int PointScale(lua_State* L)
{
    Point* p = nullptr;
    Point factors;
    if (!ReadLuaScaleArguments(L, p, factors)) return PushLuaPoint(L, {-1, -1, -1});
    auto scale = [](int32_t v, int32_t iFactor) { return BAS::Mul32(v, iFactor) / 1000; };
    return PushLuaPoint(L, {scale(p->x, factors.x), scale(p->y, factors.y),
                            p->HasZ() ? scale(p->z, factors.z) : Point::kNoZ});
}

// --- metamethods -----------------------------------------------------------

int PointAdd(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaPoint(L, p + CheckLuaPointArg(L, 2));
}

int PointSub(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaPoint(L, p - CheckLuaPointArg(L, 2));
}

int PointMul(lua_State* L)
{
    const bool bPointFirst = ToLuaPoint(L, 1) != nullptr;
    const Point& p = CheckLuaPointArg(L, bPointFirst ? 1 : 2);
    const int32_t n = CheckInt(L, bPointFirst ? 2 : 1);
    return PushLuaPoint(L, {BAS::Mul32(p.x, n), BAS::Mul32(p.y, n), p.HasZ() ? BAS::Mul32(p.z, n) : Point::kNoZ});
}

// A zero divisor gives (0, 0) on the ground, and INT_MIN / -1 wraps to itself.
int PointDiv(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaPoint(L, p / CheckInt(L, 2));
}

int PointUnm(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaPoint(L, {BAS::Neg32(p.x), BAS::Neg32(p.y), p.HasZ() ? BAS::Neg32(p.z) : Point::kNoZ});
}

int PointEq(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaBool(L, p == CheckLuaPointArg(L, 2));
}

int PointToString(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    char szText[48];
    if (p.HasZ()) std::snprintf(szText, sizeof szText, "(%d, %d, %d)", p.x, p.y, p.z);
    else std::snprintf(szText, sizeof szText, "(%d, %d)", p.x, p.y);
    lua_pushstring(L, szText);
    return 1;
}

// --- global functions ------------------------------------------------------

int NewPoint(lua_State* L)
{
    const int32_t x = CheckInt(L, 1), y = CheckInt(L, 2);
    const int32_t z = lua_gettop(L) > 2 ? CheckInt(L, 3) : Point::kNoZ;
    return PushLuaPoint(L, {x, y, z});
}

int PointRotate(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaPoint(L, TOK::RotatePointZ(p, CheckInt(L, 2)));
}

int PointCalcOrientation(lua_State* L)
{
    const Point& from = CheckLuaPointArg(L, 1);
    return PushLuaInt(L, TOK::AngleBetweenPoints(CheckLuaPointArg(L, 2), from));
}

int PointIsPoint(lua_State* L) { return PushLuaBool(L, ToLuaPoint(L, 1) != nullptr); }

// (p, a, b) and (a, p, b) scale each coordinate by a/b; (a, b, c) is plain.
int PointMulDiv(lua_State* L)
{
    int iPointArg = 0;
    if (lua_type(L, 1) == LUA_TUSERDATA) iPointArg = 1;
    else if (lua_type(L, 2) == LUA_TUSERDATA) iPointArg = 2;
    if (iPointArg == 0) {
        const int32_t a = CheckInt(L, 1), b = CheckInt(L, 2), c = CheckInt(L, 3);
        return PushLuaInt(L, BAS::MulDiv(a, b, c));
    }
    // Checked in argument order, so the first bad argument is the one named.
    const Point* p = iPointArg == 1 ? &CheckLuaPointArg(L, 1) : nullptr;
    const int32_t a = CheckInt(L, 3 - iPointArg);
    if (!p) p = &CheckLuaPointArg(L, 2);
    const int32_t b = CheckInt(L, 3);
    return PushLuaPoint(L, {BAS::MulDiv(p->x, a, b), BAS::MulDiv(p->y, a, b),
                            p->HasZ() ? BAS::MulDiv(p->z, a, b) : Point::kNoZ});
}

int PointGetAngle(lua_State* L)
{
    const Point& p = CheckLuaPointArg(L, 1);
    return PushLuaInt(L, Point::AngleBetween(p, CheckLuaPointArg(L, 2)));
}

// --- rotations about an axis ----------------------------------------------

// Also writes the result into the argument, as scripts have come to expect.
int PointRotateAxis(lua_State* L)
{
    Point* p = nullptr;
    Point* pAxis = nullptr;
    int32_t iDegrees = 0;
    if (!ReadLuaArgumentsOrReport(L, p, pAxis, iDegrees)) return PushLuaPoint(L, {0, 0, 0});
    *p = Point::RotateAxisDegrees(*p, *pAxis, static_cast<float>(iDegrees));
    return PushLuaPoint(L, *p);
}

int PointRotateXYZ(lua_State* L)
{
    Point* p = nullptr;
    int32_t iX = 0, iY = 0, iZ = 0;
    if (!ReadLuaArgumentsOrReport(L, p, iX, iY, iZ)) return PushLuaPoint(L, {0, 0, 0});
    *p = Point::RotateAxisDegrees(*p, {1, 0, 0}, static_cast<float>(iX));
    *p = Point::RotateAxisDegrees(*p, {0, 1, 0}, static_cast<float>(iY));
    *p = Point::RotateAxisDegrees(*p, {0, 0, 1}, static_cast<float>(iZ));
    return PushLuaPoint(L, *p);
}

// --- products ----------------------------------------------------------------

int PointDot(lua_State* L)
{
    Point* p = nullptr;
    Point* q = nullptr;
    if (!ReadLuaArgumentsOrReport(L, p, q)) return PushLuaInt(L, 0);
    int32_t iDot = BAS::Add32(BAS::Mul32(p->x, q->x), BAS::Mul32(p->y, q->y));
    if (p->HasZ() && q->HasZ()) iDot = BAS::Add32(iDot, BAS::Mul32(p->z, q->z));
    return PushLuaInt(L, iDot);
}

// In hundredths and single precision, so products stay in float range; all
// three stored coordinates take part, a missing z's marker too.
Point CrossProduct(const Point& p, const Point& q)
{
    const float px = static_cast<float>(p.x) * 0.01f, py = static_cast<float>(p.y) * 0.01f,
                pz = static_cast<float>(p.z) * 0.01f;
    const float qx = static_cast<float>(q.x) * 0.01f, qy = static_cast<float>(q.y) * 0.01f,
                qz = static_cast<float>(q.z) * 0.01f;
    auto rounded = [](float c) { return BAS::TruncToInt32(c * 100.0f + 0.1f); };
    return {rounded(py * qz - pz * qy), rounded(pz * qx - px * qz), rounded(px * qy - py * qx)};
}

int PointCross(lua_State* L)
{
    Point* p = nullptr;
    Point* q = nullptr;
    if (!ReadLuaArgumentsOrReport(L, p, q)) return PushLuaPoint(L, {0, 0, 0});
    return PushLuaPoint(L, CrossProduct(*p, *q));
}

int PointGetAxisAngle(lua_State* L)
{
    Point* p = nullptr;
    Point* q = nullptr;
    if (!ReadLuaArgumentsOrReport(L, p, q)) return 0;
    PushLuaPoint(L, CrossProduct(*p, *q));
    PushLuaInt(L, Point::AngleBetween(*p, *q));
    return 2;
}

const luaL_Reg kPointMethods[] = {
    {"x", PointX},
    {"y", PointY},
    {"z", PointZ},
    {"IsValidZ", PointIsValidZ},
    {"SetX", PointSetX},
    {"SetY", PointSetY},
    {"SetZ", PointSetZ},
    {"SetInvalidZ", PointSetInvalidZ},
    {"Len", PointLen},
    {"Len2", PointLen2},
    {"Dist", PointDist},
    {"Dist2", PointDist2},
    {"InBox", PointInBox},
    {"InRect", PointInRect},
    {"Scale", PointScale},
    {"Shorten", PointShorten},
    {"Lengthen", PointLengthen},
    {"SetLen", PointSetLen},
    {"LimitLen", PointLimitLen},
    {"__add", PointAdd},
    {"__sub", PointSub},
    {"__mul", PointMul},
    {"__div", PointDiv},
    {"__unm", PointUnm},
    {"__eq", PointEq},
    {"__tostring", PointToString},
    {nullptr, nullptr},
};

const luaL_Reg kPointFunctions[] = {
    {"point", NewPoint},
    {"SetPtLen", PointSetLen},
    {"Rotate", PointRotate},
    {"RotateAxis", PointRotateAxis},
    {"RotateXYZ", PointRotateXYZ},
    {"CalcOrientation", PointCalcOrientation},
    {"IsPoint", PointIsPoint},
    {"Dot", PointDot},
    {"Cross", PointCross},
    {"MulDiv", PointMulDiv},
    {"GetAxisAngle", PointGetAxisAngle},
    {"GetAngle", PointGetAngle},
    {nullptr, nullptr},
};

} // namespace

void OpenPointLib(lua_State* L)
{
    OpenLuaValueType(L, kLuaPointTag, kLuaPointMetatableSlot, kPointMethods, kPointFunctions);
    SetLuaConst(L, "InvalidZ", Point::kNoZ);
}
