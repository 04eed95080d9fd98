#pragma once
// The engine variables of the terrain renderer and its passes: which passes
// run, the distances of the blend to the baked texture, and the shadow
// options that choose the shader variants. The settings routine passes on
// the changes of gfx.UseBakedTerrain.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Shader defines, remembered by the renderer when it rebuilds its variants.
// Also turns the cloud shadow pass off.
extern TOK::LuaInt g_varTerrainLayerShadowing;

// The layer pass and the shadow-map pass.
extern TOK::LuaInt g_varTerrainTexture;
// Off draws the base layer alone.
extern TOK::LuaInt g_varRenderTerrainSplats;
extern TOK::LuaInt g_varRenderTerrainBaked;
// Far patches draw the baked texture, which the update scheduler bakes.
extern TOK::LuaInt g_varUseBakedTerrain;
// Units of 0.01 x gfx.DistanceModifier metres.
extern TOK::LuaFloat g_varBakedBlendStart;
extern TOK::LuaFloat g_varBakedBlendEnd;
extern TOK::LuaInt g_varTerrainCloudsShadow;
// The passability overlay; its texture is made when this first turns on.
extern TOK::LuaInt g_varTerrainDebugDraw;
// The base layer alone, with the iso texture.
extern TOK::LuaInt g_varTerrainIsoRender;
// Visible patches near to far before drawing.
extern TOK::LuaInt g_varSortPatches;

} // namespace GFX
