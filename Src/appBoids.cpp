// Boid steering in 32-bit integer points that wrap; quotients truncate
// toward zero and a quotient of INT_MIN by -1 is INT_MIN. Arguments go
// through the frame: a bad one is reported and nothing is answered. Points
// are the scripts' own values, so UpdateVelocityTowardsTarget changes the
// velocity in place.
#include "Src/appBoids.h"

#include <cstdint>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

using BAS::Point;

namespace {

int32_t Quotient(int32_t a, int32_t b) { return static_cast<int32_t>(BAS::Div64(a, b)); }

// 0 for one object, else the order of the engine objects' addresses.
int CompTables(lua_State* L)
{
    TOK::GameObject *pA = nullptr, *pB = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pA, pB))
        return 0;
    const uintptr_t uA = reinterpret_cast<uintptr_t>(pA), uB = reinterpret_cast<uintptr_t>(pB);
    return PushLuaInt(L, uA == uB ? 0 : (uA < uB ? -1 : 1));
}

int CalculateOtherBoidsAverage(lua_State* L)
{
    Point *pSum = nullptr, *pOwn = nullptr;
    int32_t iCount = 0;
    if (!ReadLuaArgumentsOrReport(L, pSum, pOwn, iCount))
        return 0;
    const int32_t n = BAS::Sub32(iCount, 1);
    if (n == 0)
        return PushLuaPoint(L, Point(0, 0));
    const bool bHasZ = pSum->HasZ() && pOwn->HasZ();
    return PushLuaPoint(L, Point(Quotient(BAS::Sub32(pSum->x, pOwn->x), n), Quotient(BAS::Sub32(pSum->y, pOwn->y), n),
                                 bHasZ ? Quotient(BAS::Sub32(pSum->z, pOwn->z), n) : Point::kNoZ));
}

int UpdateVelocityTowardsTarget(lua_State* L)
{
    Point *pVelocity = nullptr, *pTarget = nullptr, *pPosition = nullptr;
    int32_t iDivisor = 0, iMax = 0;
    if (!ReadLuaArgumentsOrReport(L, pVelocity, pTarget, pPosition, iDivisor, iMax))
        return 0;
    Point step = (*pTarget - *pPosition) / iDivisor;
    // The limit is squared in 64 bits: a 32-bit square would wrap above 46,340.
    if (static_cast<uint64_t>(step.Len2()) > static_cast<uint64_t>(int64_t{iMax} * iMax))
        step.SetLen(iMax);
    *pVelocity += step;  // z only when both have one
    return 0;
}

} // namespace

const luaL_Reg g_BoidLuaFunctions[] = {
    {"CompTables", CompTables},
    {"CalculateOtherBoidsAverage", CalculateOtherBoidsAverage},
    {"UpdateVelocityTowardsTarget", UpdateVelocityTowardsTarget},
    {nullptr, nullptr},
};

void OpenBoidFunctions(lua_State* L)
{
    luaI_openlib(L, "game", g_BoidLuaFunctions, 0);
    lua_pop(L, 1);
}
