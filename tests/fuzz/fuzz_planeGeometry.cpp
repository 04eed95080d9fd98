// Any 32-bit integers through the exact plane geometry, the rotation and the
// cylinder functions: nothing may be undefined, every result has its
// function's shape and squared distances are never negative.
#include <cstddef>
#include <cstdint>

#include "TOK/Script/luaExports.h"
#include "lua.h"
#include "tests/fuzz/FuzzLuaCalls.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OpenFuzzLuaState();
    RegisterLuaExports(g_L);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 1024)
        return 0;
    Numbers in{pData, uSize};
    Call(in, "IntersectLineWithLine2D", {kPoint, kPoint, kPoint, kPoint}, {"b", "p"});
    Call(in, "IntersectSegmentWithSegment2D", {kPoint, kPoint, kPoint, kPoint}, {"b", "p", "bp"});
    Call(in, "IntersectLineWithCircle2D", {kPoint, kPoint, kPoint, kNumber}, {"b", "p", "pp"});
    Call(in, "IntersectSegmentWithCircle2D", {kPoint, kPoint, kPoint, kNumber}, {"b", "p", "pp"});
    Call(in, "ClosestPtPointRay", {kPoint, kPoint, kPoint}, {"p"});
    Call(in, "BoundSegmentInBox", {kPoint, kPoint, kBox}, {"pp"});
    Call(in, "ComposeRotation", {kPoint, kNumber, kPoint, kNumber}, {"pn"});
    Call(in, "IntersectSegmentCylinder", {kPoint, kPoint, kPoint, kNumber, kNumber}, {"b", "bb", "bpp"});

    const int iTop = lua_gettop(g_L);
    lua_getglobal(g_L, "DistSegmentToPt2D2");
    for (int i = 0; i < 3; ++i) PushLuaPoint(g_L, in.NextPoint());
    if (lua_pcall(g_L, 3, 1, 0) != 0 || lua_tointeger(g_L, -1) < 0)
        __builtin_trap();
    lua_settop(g_L, iTop);
    return 0;
}
