#pragma once
// Engine variables that the pathfinding code registers for its readers: the
// editor and the terrain queries (vertical texturing) and the movement sweep
// over the navigation mesh (falling from edges); and the clipper's
// diagnostics, off unless a developer asks for them.
#include "TOK/Script/luaVar.h"

namespace TOK {

extern LuaFloat g_varVerticalTextureZThreshold;
extern LuaInt g_varFallFromEdges;
extern LuaInt g_varNavClipDiagnostics;

} // namespace TOK
