#pragma once
// The scene renderer's own switches and tuning values. Each is read directly
// by the step that uses it, every frame, on any thread; a switch is on when
// it is not 0. The scene defaults, the camera values and the values the
// render core reads live beside their readers.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Objects and their queues.
extern TOK::LuaInt g_varObjectCull;
extern TOK::LuaInt g_varObjectBlending;
extern TOK::LuaInt g_varZPass;
extern TOK::LuaInt g_varMapRenderObjects;
extern TOK::LuaInt g_varShowSmallObjects;
extern TOK::LuaInt g_varMapObjects;
// Metres: small objects are collected on patches nearer than this.
extern TOK::LuaInt g_varSmallObjFadeMax;
extern TOK::LuaInt g_varObjectBillboards;

// Wind: the period is an angular rate in radians per second of the clock
// chosen by gfx.WindGameTime (game time, else animation time).
extern TOK::LuaInt g_varTreeWind;
extern TOK::LuaInt g_varGrassWind;
extern TOK::LuaInt g_varTreeWindPeriod;
extern TOK::LuaInt g_varGrassWindPeriod;
extern TOK::LuaInt g_varWindGameTime;

// A percentage of the level-of-detail factor.
extern TOK::LuaFloat g_varFadeDistanceModifier;
extern TOK::LuaInt g_varEnablePostprocess;
// The script that defines the post-processing table pp_effect.
extern TOK::LuaStr g_varPostprocess;
// Post-processing stays off while it is on; the settings routine passes it to the device.
extern TOK::LuaInt g_varWireframe;

// Height fog and levels of detail of game render objects.
extern TOK::LuaInt g_varHeightFog;
extern TOK::LuaInt g_varHeightFogThreshold;
extern TOK::LuaInt g_varUseObjectLOD;
extern TOK::LuaInt g_varLODToleranceObjects;
extern TOK::LuaInt g_varObjectLODCapMin;
extern TOK::LuaInt g_varObjectLODCapMax;

// Variants of the shadow map's fitting.
extern TOK::LuaInt g_varNewTerrainShadow;
extern TOK::LuaInt g_varNoAdditionalShadowPrecision;

// Debug displays.
extern TOK::LuaInt g_varShowBlockPass;
extern TOK::LuaInt g_varShowCollisionVolumes;
extern TOK::LuaInt g_varRenderBSpheres;
extern TOK::LuaInt g_varRenderOBBs;

} // namespace GFX
