// Points on lines and curves for scripts that move things along paths, in
// single precision on hundredths like the intersection tests. The curve
// parameter t is 16.16 fixed point: 65536 is the end of the segment. The
// formulas are evaluated term by term as written, s^3 as s * s * s, since
// saved games replay these values. After a reported bad argument a function
// answers nothing.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaScriptFloat.h"
#include "TOK/Script/luaSplineScalar.h"
#include "TOK/Script/luaValuePushers.h"

using BAS::Point;

namespace {

float CurveParameter(int32_t t) { return static_cast<float>(t) * (1.0f / 65536.0f); }

// Combines each coordinate's floats; z is kept when any point has one.
template <typename Combine, typename... Points>
int PushCombined(lua_State* L, Combine combine, const Points&... points)
{
    const bool bHasZ = (points.HasZ() || ...);
    const float x = combine(ScriptToFloat(points.x)...);
    const float y = combine(ScriptToFloat(points.y)...);
    const float z = combine(ScriptToFloat(points.z)...);
    return PushLuaPoint(L, FloatToScriptPoint({x, y, z}, bHasZ));
}

int GetLinearInterpolatedPoints(lua_State* L)
{
    Point *pA = nullptr, *pB = nullptr;
    int32_t i = 0, n = 0;
    if (!ReadLuaArgumentsOrReport(L, pA, pB, i, n))
        return 0;
    if (n == 0)
        return PushLuaPoint(L, *pA);  // no step to divide by
    const float fi = static_cast<float>(i), q = 1.0f / static_cast<float>(n);
    return PushCombined(L, [&](float a, float b) { return ((b - a) * fi) * q + a; }, *pA, *pB);
}

// Four points and the curve parameter, as both point curves take them.
struct CurveArguments {
    Point* p[4] = {};
    float s = 0, s2 = 0, s3 = 0;

    bool Read(lua_State* L)
    {
        int32_t t = 0;
        if (!ReadLuaArgumentsOrReport(L, p[0], p[1], p[2], p[3], t))
            return false;
        s = CurveParameter(t);
        s2 = s * s;
        s3 = s * s * s;
        return true;
    }
};

int CatmullRomSpline(lua_State* L)
{
    CurveArguments curve;
    if (!curve.Read(L))
        return 0;
    const float s = curve.s, s2 = curve.s2, s3 = curve.s3;
    return PushCombined(
        L,
        [&](float P0, float P1, float P2, float P3) {
            return 0.5f * (2 * P1 + (P2 - P0) * s + (2 * P0 - 5 * P1 + 4 * P2 - P3) * s2 +
                           (-P0 + 3 * P1 - 3 * P2 + P3) * s3);
        },
        *curve.p[0], *curve.p[1], *curve.p[2], *curve.p[3]);
}

// The points are start, start tangent, end and end tangent.
int HermitePoint(lua_State* L)
{
    CurveArguments curve;
    if (!curve.Read(L))
        return 0;
    const float s = curve.s, s2 = curve.s2, s3 = curve.s3;
    const float h1 = 2 * s3 - 3 * s2 + 1, h2 = s3 - 2 * s2 + s, h3 = -2 * s3 + 3 * s2, h4 = s3 - s2;
    return PushCombined(
        L, [&](float S, float Ts, float E, float Te) { return h1 * S + h2 * Ts + h3 * E + h4 * Te; }, *curve.p[0],
        *curve.p[1], *curve.p[2], *curve.p[3]);
}

int HermiteNumber(lua_State* L)
{
    int32_t a1 = 0, a2 = 0, a3 = 0, a4 = 0, t = 0;
    if (!ReadLuaArgumentsOrReport(L, a1, a2, a3, a4, t))
        return 0;
    return PushLuaInt(L, HermiteScalar(a1, a2, a3, a4, t));
}

// The first argument alone picks the form: any userdata the points.
int HermiteSpline(lua_State* L) { return lua_isuserdata(L, 1) ? HermitePoint(L) : HermiteNumber(L); }

} // namespace

const luaL_Reg g_LuaSplineGlobals[] = {
    {"HermiteSpline", HermiteSpline},
    {"CatmullRomSpline", CatmullRomSpline},
    {"GetLinearInterpolatedPoints", GetLinearInterpolatedPoints},
    {nullptr, nullptr},
};
