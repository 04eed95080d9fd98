/*
 * Lets Lua scripts place particle effects, read and set the particle detail, and reload the
 * systems. Each function follows the Lua C convention of returning its number of results, and the
 * work is passed on to the particle manager when one exists.
 */
#include "GFX/Particles/parScriptFunctions.h"

#include "BAS/Core/crPoint.h"
#include "GFX/Particles/parManager.h"
#include "TOK/Script/luaReadOrReport.h"
#include "lauxlib.h"

namespace GFX::Particles {

namespace {

float Metres(int32_t iUnits)
{
    // Script coordinates are in hundredths: 250 becomes 2.5.
    return static_cast<float>(iUnits) * 0.01f;
}

int ParticlePlace(lua_State* L)
{
    const char* szName = nullptr;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName, pPoint))
        return 0;
    // An unset height places the effect at height 0.
    const float z = pPoint->z == BAS::Point::kNoZ ? 0.0f : Metres(pPoint->z);
    // A missing manager and a failed placement are reported to the script in the same way.
    if (!g_pParticleManager ||
        !g_pParticleManager->PlaceParticleSystem(BAS::StringKey(szName), Metres(pPoint->x), Metres(pPoint->y), z))
        ReportLuaError(L, "pObj");
    return 0;
}

int GetParticleDetailFunction(lua_State* L)
{
    lua_pushnumber(L, GetParticleDetail());
    return 1;
}

int SetParticleDetail(lua_State* L)
{
    int iPercent = 0;
    // Arguments are read first, so a bad one is reported even without a manager.
    if (ReadLuaArgumentsOrReport(L, iPercent) && g_pParticleManager)
        g_pParticleManager->SetParticleDetail(iPercent);
    return 0;
}

int ParticlesReload(lua_State*)
{
    if (g_pParticleManager)
        g_pParticleManager->ReloadAllParticleSystems();
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"ParticlePlace", ParticlePlace},
    {"GetParticleDetail", GetParticleDetailFunction},
    {"SetParticleDetail", SetParticleDetail},
    {"ParticlesReload", ParticlesReload},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetParticleScriptFunctions()
{
    return kFunctions;
}

} // namespace GFX::Particles
