// Integer versions of the usual maths for 32-bit script numbers: roots,
// whole-degree sines in 4.12 fixed point, angle normalisation, bounds and
// flag tests. Each reports a bad argument through the frame and answers its
// fallback, so arithmetic on the result goes on; only Clamp raises. Every
// result wraps like the hardware, never through signed overflow.
#include <string>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace {

// The one-number functions: f of the argument, or 0 after a bad one.
template <int32_t (*f)(int32_t)>
int OfNumber(lua_State* L)
{
    int32_t n = 0;
    if (!ReadLuaArgumentsOrReport(L, n))
        return PushLuaInt(L, 0);
    return PushLuaInt(L, f(n));
}

int32_t Abs(int32_t n) { return n < 0 ? BAS::Neg32(n) : n; }
int32_t Sin(int32_t d) { return BAS::ISin(d); }
int32_t Cos(int32_t d) { return BAS::ISin(BAS::Add32(d, 90)); }
int32_t Asin(int32_t v) { return BAS::IAsin(v); }

int32_t AngleNormalize(int32_t a)
{
    const int32_t r = a % 360;
    return r < 0 ? r + 360 : r;
}

int Sqrt(lua_State* L)
{
    int32_t n = 0;
    if (!ReadLuaArgumentsOrReport(L, n))
        return PushLuaInt(L, 0);
    if (n < 0) {
        ReportLuaError(L, "n >= 0");
        return PushLuaInt(L, 0);
    }
    return PushLuaInt(L, static_cast<int32_t>(BAS::ISqrt(static_cast<uint32_t>(n))));
}

// Every argument is read, so one report names each bad one.
template <bool (*Better)(int32_t, int32_t)>
int Extreme(lua_State* L)
{
    const int iCount = lua_gettop(L);
    if (iCount == 0) {
        ReportLuaError(L, "Invalid number of arguments at least 1 expected, got 0");
        return PushLuaInt(L, 0);
    }
    std::string strError;
    int32_t iBest = 0;
    for (int i = 1; i <= iCount; ++i) {
        int32_t n = 0;
        if (lua_type(L, i) == LUA_TNUMBER)
            n = lua_tointeger(L, i);
        else
            strError += ReadLuaNumber(L, i, n);
        if (i == 1 || Better(n, iBest))
            iBest = n;
    }
    if (!strError.empty()) {
        ReportLuaError(L, strError);
        return PushLuaInt(L, 0);
    }
    return PushLuaInt(L, iBest);
}

bool Smaller(int32_t a, int32_t b) { return a < b; }
bool Larger(int32_t a, int32_t b) { return a > b; }

int Clamp(lua_State* L)
{
    const int32_t x = luaL_checkinteger(L, 1);
    const int32_t lo = luaL_checkinteger(L, 2);
    const int32_t hi = luaL_checkinteger(L, 3);
    return PushLuaInt(L, x < lo ? lo : (x > hi ? hi : x));
}

int IsFlagSet(lua_State* L)
{
    int32_t a = 0, b = 0;
    if (!ReadLuaArgumentsOrReport(L, a, b))
        return PushLuaBool(L, false);
    return PushLuaBool(L, (a & b) != 0);
}

int SetFlag(lua_State* L)
{
    int32_t iFlags = 0, iFlag = 0;
    bool bOn = false;
    if (!ReadLuaArgumentsOrReport(L, iFlags, iFlag, bOn))
        return PushLuaInt(L, 0);
    return PushLuaInt(L, bOn ? iFlags | iFlag : iFlags & ~iFlag);
}

} // namespace

const luaL_Reg g_LuaIntMathGlobals[] = {
    {"abs", OfNumber<Abs>},
    {"sqrt", Sqrt},
    {"sin", OfNumber<Sin>},
    {"cos", OfNumber<Cos>},
    {"asin", OfNumber<Asin>},
    {"AngleNormalize", OfNumber<AngleNormalize>},
    {"IsFlagSet", IsFlagSet},
    {"SetFlag", SetFlag},
    {"Min", Extreme<Smaller>},
    {"Max", Extreme<Larger>},
    {"Clamp", Clamp},
    {nullptr, nullptr},
};
