#pragma once
// The grass renderer's engine variables. The engine defaults leave grass off
// and without slots; the game's render configuration sets them. The settings
// routine passes on the changes of the density and the single pass.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Grass objects are submitted only when on.
extern TOK::LuaInt g_varRenderGrass;
// Metres; the fade runs from the minimum to the maximum, and a maximum of 0
// never hides far cells.
extern TOK::LuaInt g_varGrassFadeRangeMin;
extern TOK::LuaInt g_varGrassFadeRangeMax;
extern TOK::LuaInt g_varGrassDeviation;
// A percentage of the tufts each cell keeps.
extern TOK::LuaInt g_varGrassDensity;
extern TOK::LuaInt g_varSinglePassGrass;
// Slots made at the start and after a size change, and the most there may be.
extern TOK::LuaInt g_varDefaultGrassSlots;
extern TOK::LuaInt g_varMaxGrassSlots;
// Kilobytes per slot.
extern TOK::LuaInt g_varGrassVertexBufferSize;
extern TOK::LuaInt g_varGrassIndexBufferSize;

} // namespace GFX
