/*
 * Defines the subsystem's script variables with their defaults and finds one further variable by
 * name, remembering it after the first successful lookup.
 */
#include "GFX/Particles/parEngineVars.h"

#include <atomic>

namespace GFX::Particles {

TOK::LuaInt g_varSimulateParticles("gfx.SimulateParticles", nullptr, 0);
TOK::LuaInt g_varRenderParticles("gfx.RenderParticles", nullptr, 0);
TOK::LuaInt g_varParticlesGameTime("gfx.ParticlesGameTime", nullptr, 0);
TOK::LuaInt g_varParticlesFPS("gfx.ParticlesFPS", nullptr, 8);
TOK::LuaInt g_varPartShutdownTime("gfx.PartShutdownTime", nullptr, 1500);
TOK::LuaInt g_varMaxParticles("gfx.MaxParticles", nullptr, 10000);
TOK::LuaFloat g_varParticleMinLODDistance("gfx.ParticleMinLODDistance", nullptr, 20.0f);
TOK::LuaFloat g_varParticleMaxLODDistance("gfx.ParticleMaxLODDistance", nullptr, 50.0f);

float GetDistanceModifier()
{
    // Variables live in static storage, so the found one stays valid.
    static std::atomic<const TOK::LuaFloat*> s_pVar{nullptr};
    const TOK::LuaFloat* pVar = s_pVar.load(std::memory_order_acquire);
    if (!pVar) {
        // The cast gives null for a missing variable and for one that is not a float. That result
        // is not cached, so a variable registered later is still found.
        pVar = dynamic_cast<const TOK::LuaFloat*>(TOK::FindVar("gfx.DistanceModifier"));
        if (!pVar)
            return 100.0f;
        // The release store pairs with the acquire load above, and threads that race here merely
        // repeat the lookup.
        s_pVar.store(pVar, std::memory_order_release);
    }
    return pVar->Get();
}

} // namespace GFX::Particles
