// Box methods and functions. A box covers min <= p < max; it has z only when
// both corners have one. Arithmetic wraps in 32 bits, quotients truncate
// toward zero and scale factors are per mille. As with points, most raise the
// core's argument error, and those that must always answer report through the
// argument readers and give the default box (0, 0)-(-1, -1).
#include "TOK/Script/luaBoxLib.h"

#include <algorithm>
#include <cstdio>

#include "BAS/Core/crIntWrap.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"
#include "lua.h"

using BAS::Box;
using BAS::Point;

namespace {

// The coordinate, or nil when the box has no z.
int PushBoxZ(lua_State* L, const Box& b, int32_t z) { return PushLuaOptionalZ(L, BoxHasZ(b) ? z : Point::kNoZ); }

int32_t SizeOf(int32_t iMin, int32_t iMax) { return std::max(0, BAS::Sub32(iMax, iMin)); }

int BoxMin(lua_State* L) { return PushLuaPoint(L, CheckLuaBoxArg(L, 1).min); }
int BoxMax(lua_State* L) { return PushLuaPoint(L, CheckLuaBoxArg(L, 1).max); }
int BoxMinX(lua_State* L) { return PushLuaInt(L, CheckLuaBoxArg(L, 1).min.x); }
int BoxMinY(lua_State* L) { return PushLuaInt(L, CheckLuaBoxArg(L, 1).min.y); }
int BoxMaxX(lua_State* L) { return PushLuaInt(L, CheckLuaBoxArg(L, 1).max.x); }
int BoxMaxY(lua_State* L) { return PushLuaInt(L, CheckLuaBoxArg(L, 1).max.y); }

int BoxMinZ(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushBoxZ(L, b, b.min.z);
}

int BoxMaxZ(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushBoxZ(L, b, b.max.z);
}

int BoxSizeX(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushLuaInt(L, SizeOf(b.min.x, b.max.x));
}

int BoxSizeY(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushLuaInt(L, SizeOf(b.min.y, b.max.y));
}

int BoxSizeZ(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushBoxZ(L, b, SizeOf(b.min.z, b.max.z));
}

int BoxSize(lua_State* L)
{
    Box* b = nullptr;
    if (!ReadLuaArgumentsOrReport(L, b)) return 0;
    return PushLuaPoint(L, {SizeOf(b->min.x, b->max.x), SizeOf(b->min.y, b->max.y),
                            BoxHasZ(*b) ? SizeOf(b->min.z, b->max.z) : Point::kNoZ});
}

int BoxIsValidZ(lua_State* L) { return PushLuaBool(L, BoxHasZ(CheckLuaBoxArg(L, 1))); }
int BoxIsValid(lua_State* L) { return PushLuaBool(L, CheckLuaBoxArg(L, 1).IsValid()); }

// The sums wrap in 32 bits before they are halved.
int BoxCenter(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    auto mid = [](int32_t a, int32_t c) { return BAS::Add32(a, c) / 2; };
    return PushLuaPoint(L, {mid(b.min.x, b.max.x), mid(b.min.y, b.max.y),
                            BoxHasZ(b) ? mid(b.min.z, b.max.z) : Point::kNoZ});
}

const Box kDefaultBox({0, 0}, {-1, -1});

// The frame of the box methods that take one point: read (box, point), or
// report and answer the default box.
template <class Make>
int BoxWithPoint(lua_State* L, Make make)
{
    Box* b = nullptr;
    Point* p = nullptr;
    if (!ReadLuaArgumentsOrReport(L, b, p)) return PushLuaBox(L, kDefaultBox);
    return PushLuaBox(L, make(*b, *p));
}

int BoxOffset(lua_State* L)
{
    return BoxWithPoint(L, [](const Box& b, const Point& d) { return Box(b.min + d, b.max + d); });
}

int BoxResize(lua_State* L)
{
    return BoxWithPoint(L, [](const Box& b, const Point& s) { return Box(b.min, b.min + s); });
}

int BoxMoveTo(lua_State* L)
{
    return BoxWithPoint(L, [](const Box& b, const Point& p) { return Box(p, p + (b.max - b.min)); });
}

int BoxAddPoint(lua_State* L)
{
    return BoxWithPoint(L, [](const Box& b, const Point& p) {
        Box extended = b;
        return extended.AddPoint(p);
    });
}

// Keeps min and scales each size per mille; a box without z loses both z.
int BoxScale(lua_State* L)
{
    Box* b = nullptr;
    Point factors;
    if (!ReadLuaScaleArguments(L, b, factors)) return PushLuaBox(L, kDefaultBox);
    auto scaled = [](int32_t iMin, int32_t iMax, int32_t iFactor) {
        return BAS::Add32(iMin, BAS::Mul32(SizeOf(iMin, iMax), iFactor) / 1000);
    };
    Box result = *b;
    result.max.x = scaled(b->min.x, b->max.x, factors.x);
    result.max.y = scaled(b->min.y, b->max.y, factors.y);
    if (BoxHasZ(*b)) result.max.z = scaled(b->min.z, b->max.z, factors.z);
    else result.min.z = result.max.z = Point::kNoZ;
    return PushLuaBox(L, result);
}

// The corners of box and boxdiag, the form chosen by count: more than four
// arguments read six integers, three or four read four, fewer read points.
bool ReadBoxCorners(lua_State* L, Point& a, Point& b)
{
    const int iCount = lua_gettop(L);
    if (iCount > 4) return ReadLuaArgumentsOrReport(L, a.x, a.y, a.z, b.x, b.y, b.z);
    if (iCount > 2) {
        a.z = b.z = Point::kNoZ;
        return ReadLuaArgumentsOrReport(L, a.x, a.y, b.x, b.y);
    }
    Point* pA = nullptr;
    Point* pB = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pA, pB)) return false;
    a = *pA;
    b = *pB;
    return true;
}

int NewBox(lua_State* L)
{
    Point a, b;
    if (!ReadBoxCorners(L, a, b)) return 0;
    return PushLuaBox(L, {a, b});
}

// Compares the stored values, so a missing z (the largest) ends up in max.
int NewBoxDiag(lua_State* L)
{
    Point a, b;
    if (!ReadBoxCorners(L, a, b)) return 0;
    return PushLuaBox(L, {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                          {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}});
}

int NewSizeBox(lua_State* L)
{
    Point* p = nullptr;
    Point* pSize = nullptr;
    if (!ReadLuaArgumentsOrReport(L, p, pSize)) return 0;
    return PushLuaBox(L, {*p, *p + *pSize});
}

int BoxEq(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushLuaBool(L, b == CheckLuaBoxArg(L, 2));
}

int BoxToString(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    char szText[96];
    if (BoxHasZ(b))
        std::snprintf(szText, sizeof szText, "(%d, %d, %d)-(%d, %d, %d)", b.min.x, b.min.y, b.min.z, b.max.x, b.max.y,
                      b.max.z);
    else
        std::snprintf(szText, sizeof szText, "(%d, %d)-(%d, %d)", b.min.x, b.min.y, b.max.x, b.max.y);
    lua_pushstring(L, szText);
    return 1;
}

int BoxAddRects(lua_State* L)
{
    Box b = CheckLuaBoxArg(L, 1);
    return PushLuaBox(L, b.AddBox(CheckLuaBoxArg(L, 2)));
}

int BoxIntersectRects(lua_State* L)
{
    const Box& b = CheckLuaBoxArg(L, 1);
    return PushLuaBox(L, b.Intersection(CheckLuaBoxArg(L, 2)));
}

int BoxIsBox(lua_State* L) { return PushLuaBool(L, ToLuaBox(L, 1) != nullptr); }

const luaL_Reg kBoxMethods[] = {
    {"min", BoxMin},
    {"max", BoxMax},
    {"minx", BoxMinX},
    {"miny", BoxMinY},
    {"minz", BoxMinZ},
    {"maxx", BoxMaxX},
    {"maxy", BoxMaxY},
    {"maxz", BoxMaxZ},
    {"sizex", BoxSizeX},
    {"sizey", BoxSizeY},
    {"sizez", BoxSizeZ},
    {"size", BoxSize},
    {"IsValidZ", BoxIsValidZ},
    {"IsValid", BoxIsValid},
    {"Center", BoxCenter},
    {"Offset", BoxOffset},
    {"Resize", BoxResize},
    {"Scale", BoxScale},
    {"MoveTo", BoxMoveTo},
    {"AddPoint", BoxAddPoint},
    {"__eq", BoxEq},
    {"__tostring", BoxToString},
    {nullptr, nullptr},
};

const luaL_Reg kBoxFunctions[] = {
    {"box", NewBox},
    {"boxdiag", NewBoxDiag},
    {"sizebox", NewSizeBox},
    {"AddRects", BoxAddRects},
    {"IntersectRects", BoxIntersectRects},
    {"IsBox", BoxIsBox},
    {nullptr, nullptr},
};

} // namespace

void OpenBoxLib(lua_State* L)
{
    OpenLuaValueType(L, kLuaBoxTag, kLuaBoxMetatableSlot, kBoxMethods, kBoxFunctions);
}
