// The registration: all 63 utility functions become plain globals.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"

using LuaEngineGlobalsTest = EngineGlobalsFixture;

// Compares the registration with a list of names from both sides: each name must be a C function
// in the state, and the eight registration lists together must hold as many entries as there are
// names. The second half catches a function that was added to a list but not here.
TEST_F(LuaEngineGlobalsTest, EveryEntryIsAGlobalFunction)
{
    const char* const names[] = {
        "ConsolePrint", "OutputDebugString", "SyncRand", "AsyncRand", "SyncSetSeed", "AsyncSetSeed", "IsDeveloper",
        "StartInSafeMode", "ClearSafeModeFlag", "abs", "sqrt", "sin", "cos", "asin", "AngleNormalize", "TestRaySphere",
        "RayIntersectsSphere", "SegmentIntersectsSphere", "SphereTestSphere", "RayIntersectsAABB",
        "SegmentIntersectsAABB", "AABBTestAABB", "AABBTestSphere", "HermiteSpline", "CatmullRomSpline",
        "GetLinearInterpolatedPoints", "IsFlagSet", "SetFlag", "Min", "Max", "Clamp", "GetRGB", "GetRGBA", "SetR",
        "SetG", "SetB", "SetA", "RGB", "RGBA", "InterpolateRGB", "GetProcessorDescription", "GetBuildType",
        "GetUserUpdateString", "ExtractVideoModeEx", "GetLanguage", "IsEntangled", "Entangle", "Disentangle",
        "Translate", "TranslateTuple", "Translatef", "UseAltLanguage", "IsAltLanguage", "GetFsStats", "DumpFsLog",
        "SaveLoadOrder", "SaveAllocStats", "ResetAllocStats", "GetClock", "IsThereInternetConnection",
        "FileAgeOlderThanDays", "ObfuscateData", "UnobfuscateData",
    };
    // Checked while compiling, so a name added or dropped here stops the build until the number is
    // changed too.
    static_assert(std::size(names) == 63);
    for (const char* szName : names) {
        lua_getglobal(L, szName);
        // The check fails for nil and also for a function written in Lua, so a global replaced by
        // a script would be noticed.
        EXPECT_TRUE(lua_iscfunction(L, -1)) << szName;
        // Taking the value off again in every round is what lets the last check expect an empty
        // stack.
        lua_pop(L, 1);
    }
    size_t uRegistered = 0;
    for (const luaL_Reg* pList : {g_LuaProcessGlobals, g_LuaRandomGlobals, g_LuaIntMathGlobals, g_LuaIntersectGlobals,
                                  g_LuaSplineGlobals, g_LuaColourGlobals, g_LuaTranslateGlobals,
                                  g_LuaDiagnosticsGlobals})
        for (const luaL_Reg* p = pList; p->name; ++p)
            ++uRegistered;
    EXPECT_EQ(uRegistered, std::size(names));
    EXPECT_EQ(lua_gettop(L), 0);
}
