/*
 * Defines the shared variables, each with its script name and a starting value.
 */
#include "TOK/Path/pfEngineVars.h"

namespace TOK {

LuaFloat g_varVerticalTextureZThreshold("const.VerticalTextureZThreshold", nullptr, 0.0f);
LuaInt g_varFallFromEdges("const.FallFromEdges", nullptr, 1);
LuaInt g_varNavClipDiagnostics("pf.ClipDiagnostics", nullptr, 0);

} // namespace TOK
