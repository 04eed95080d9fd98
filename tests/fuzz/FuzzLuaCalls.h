// Script calls with fuzzed 32-bit integers as arguments, and the check that
// each answers one of the result shapes its function allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "lua.h"

inline lua_State* g_L = nullptr;

// The main script state in a small pool, with the point and box types.
inline void OpenFuzzLuaState()
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 4);
    g_LuaState = g_L = OpenLua();
    OpenPointLib(g_L);
    OpenBoxLib(g_L);
}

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
inline void Call(Numbers& in, const char* szName, std::initializer_list<Arg> args, std::initializer_list<const char*> shapes)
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
