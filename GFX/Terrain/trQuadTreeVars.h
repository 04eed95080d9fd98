#pragma once
// The engine variables the terrain quadtree reads each cull: which coarse
// block sizes may be chosen and from how far, the hysteresis band, the
// reflection cull and the debug boxes. The settings routine passes on the
// changes of gfx.UseTerrainLOD.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Coarse blocks exist; no coarse block is chosen without them.
extern TOK::LuaInt g_varBuildTerrainLOD;
extern TOK::LuaInt g_varUseTerrainLOD;
// A percentage that scales the terrain's distances, and the scene's fog and far plane.
extern TOK::LuaFloat g_varDistanceModifier;
// Indexed by level: the block sizes 2, 4, 8 and 16.
extern TOK::LuaInt g_varUseLOD[4];
// Metres, scaled by gfx.DistanceModifier percent.
extern TOK::LuaFloat g_varLODDistance[4];
// Metres.
extern TOK::LuaFloat g_varLODToleranceTerrain;
extern TOK::LuaInt g_varTerrainAABB;
extern TOK::LuaInt g_varCullReflection;
// Metres added to every node's highest height when the bounds are built.
extern TOK::LuaInt g_varMaxVisHeight;
// Registered with the others; nothing reads them.
extern TOK::LuaInt g_varTerrainUseSmartBlur;
extern TOK::LuaInt g_varDrawTerrainGrid;

} // namespace GFX
