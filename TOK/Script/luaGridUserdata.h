#pragma once
// The userdata behind a script grid and the conversions at the crossing,
// shared by the grid library's files.
#include <cstdint>

#include "TOK/World/geScriptGrid.h"

struct lua_State;

namespace TOK {

inline constexpr const char* kLuaGridMetatable = "TOK.grid";
inline constexpr float kGridScale = 1024.0f;
inline constexpr float kGridInverseScale = 1.0f / 1024.0f;

// A new userdata on the stack holding no grid yet, counted toward the forced
// collection; answers its reference for the caller to fill.
ScriptGridPtr& PushGridUserdata(lua_State* L);
// The grid of the argument, null for an empty one; raises "'grid' expected"
// for anything else.
const ScriptGrid* CheckGridArg(lua_State* L, int iArg);
ScriptGrid* CheckMutableGridArg(lua_State* L, int iArg);

// The script number of an element: times 1024 toward zero, saturating, NaN 0.
int32_t ToScriptNumber(float fValue);
inline float FromScriptNumber(int32_t v) { return float(v) * kGridInverseScale; }

// The terrain grids and the type write (luaGridTerrain.cpp).
int GetHeightGrid(lua_State* L);
int GetTerrainGrid(lua_State* L);
int GetWaterMaskGrid(lua_State* L);
int GridSetTerrainType(lua_State* L);

} // namespace TOK
