// Any 32-bit integers through the script functions that compute in single
// precision (rays, spheres, boxes, curves, colour blends): no conversion may
// be undefined, every result has its function's shape, and the scalar
// Hermite curve meets its ends exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaSplineScalar.h"
#include "TOK/Script/luaState.h"
#include "lua.h"

namespace {

lua_State* g_L = nullptr;

// Reads the input as a stream of little-endian 32-bit integers, zero past its end.
struct Numbers {
    const uint8_t* pData;
    size_t uSize;
    size_t uPos = 0;

    int32_t Next()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i, ++uPos)
            u |= uint32_t{uPos < uSize ? pData[uPos] : uint8_t{0}} << (8 * i);
        return static_cast<int32_t>(u);
    }
    BAS::Point NextPoint()
    {
        const int32_t x = Next(), y = Next(), z = Next();
        // Often without z, which takes its own path.
        return {x, y, (z & 3) == 0 ? BAS::Point::kNoZ : z};
    }
};

enum Arg { kNumber, kPoint, kBox };

// Calls the global with arguments of the given kinds and checks that it
// answers results of the expected types: "b" boolean, "p" point, "n" number.
void Call(Numbers& in, const char* szName, std::initializer_list<Arg> args, std::initializer_list<const char*> shapes)
{
    const int iTop = lua_gettop(g_L);
    lua_getglobal(g_L, szName);
    for (Arg arg : args) {
        if (arg == kNumber)
            lua_pushinteger(g_L, in.Next());
        else if (arg == kPoint)
            PushLuaPoint(g_L, in.NextPoint());
        else
            PushLuaBox(g_L, BAS::Box(in.NextPoint(), in.NextPoint()));
    }
    if (lua_pcall(g_L, static_cast<int>(args.size()), LUA_MULTRET, 0) != 0)
        __builtin_trap();
    const int iResults = lua_gettop(g_L) - iTop;
    bool bShapeFound = false;
    for (const char* szShape : shapes) {
        if (static_cast<int>(std::strlen(szShape)) != iResults)
            continue;
        bool bFits = true;
        for (int i = 0; i < iResults; ++i) {
            const int iIndex = iTop + 1 + i;
            const char c = szShape[i];
            bFits = bFits && ((c == 'b' && lua_isboolean(g_L, iIndex)) || (c == 'n' && lua_type(g_L, iIndex) == LUA_TNUMBER) ||
                              (c == 'p' && ToLuaPoint(g_L, iIndex)));
        }
        bShapeFound = bShapeFound || bFits;
    }
    if (!bShapeFound)
        __builtin_trap();
    lua_settop(g_L, iTop);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 4);
    g_LuaState = g_L = OpenLua();
    OpenPointLib(g_L);
    OpenBoxLib(g_L);
    RegisterEngineGlobals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 1024)
        return 0;
    Numbers in{pData, uSize};
    Call(in, "TestRaySphere", {kPoint, kPoint, kPoint, kNumber}, {"b"});
    Call(in, "RayIntersectsSphere", {kPoint, kPoint, kPoint, kNumber}, {"b", "bp"});
    Call(in, "SegmentIntersectsSphere", {kPoint, kPoint, kPoint, kNumber}, {"b", "bp"});
    Call(in, "SphereTestSphere", {kPoint, kNumber, kPoint, kNumber}, {"b"});
    Call(in, "RayIntersectsAABB", {kPoint, kPoint, kBox}, {"b", "pb"});
    Call(in, "SegmentIntersectsAABB", {kPoint, kPoint, kBox}, {"b", "bp"});
    Call(in, "AABBTestAABB", {kBox, kBox}, {"b"});
    Call(in, "AABBTestSphere", {kBox, kPoint, kNumber}, {"b"});
    Call(in, "GetLinearInterpolatedPoints", {kPoint, kPoint, kNumber, kNumber}, {"p"});
    Call(in, "CatmullRomSpline", {kPoint, kPoint, kPoint, kPoint, kNumber}, {"p"});
    Call(in, "HermiteSpline", {kPoint, kPoint, kPoint, kPoint, kNumber}, {"p"});
    Call(in, "HermiteSpline", {kNumber, kNumber, kNumber, kNumber, kNumber}, {"n"});
    Call(in, "InterpolateRGB", {kNumber, kNumber, kNumber, kNumber}, {"n"});

    const int32_t a1 = in.Next(), a2 = in.Next(), a3 = in.Next(), a4 = in.Next();
    if (HermiteScalar(a1, a2, a3, a4, 0) != a1 || HermiteScalar(a1, a2, a3, a4, 65536) != a3)
        __builtin_trap();
    return 0;
}
