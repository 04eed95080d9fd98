#pragma once
// The particle subsystem's engine variables. The tick rate and shutdown
// time are read once when particle loading begins.
#include "TOK/Script/luaVar.h"

namespace GFX::Particles {

extern TOK::LuaInt g_varSimulateParticles;
extern TOK::LuaInt g_varRenderParticles;
extern TOK::LuaInt g_varParticlesGameTime;
extern TOK::LuaInt g_varParticlesFPS;
extern TOK::LuaInt g_varPartShutdownTime;
extern TOK::LuaInt g_varMaxParticles;
extern TOK::LuaFloat g_varParticleMinLODDistance;
extern TOK::LuaFloat g_varParticleMaxLODDistance;

// "gfx.DistanceModifier", which the renderer's set-up owns; 100 while it
// does not exist.
float GetDistanceModifier();

} // namespace GFX::Particles
