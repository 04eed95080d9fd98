#pragma once
// The particle functions of the script table "game": ParticlePlace,
// GetParticleDetail, SetParticleDetail and ParticlesReload.
struct luaL_Reg;

namespace GFX::Particles {

// Ended by a null name, for SetGameParticleFunctions.
const luaL_Reg* GetParticleScriptFunctions();

} // namespace GFX::Particles
