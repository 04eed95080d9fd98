/*
 * Gives scripts two functions that store a named remap and select one by name. Each reads its
 * arguments, changes the remaps, then notifies the renderer; a failed read ends the call before
 * anything changes.
 */
#include "TOK/Script/luaTerrainRemapLib.h"

#include <map>

#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geSurfacesTerrainRemap.h"
#include "TOK/Script/luaReadOrReport.h"

namespace {

void MarkTerrainTypesChanged()
{
    // Without a render engine the remap is still stored or selected, and only the notice is
    // dropped.
    if (g_pRenderEngine) g_pRenderEngine->MarkTerrainTypesChanged();
}

// The types are stamped as bytes.
int AddSurfacesTerrainRemap(lua_State* L)
{
    const char* szName = nullptr;
    std::map<int, int> remap;
    if (!ReadLuaArgumentsOrReport(L, szName, remap)) return 0;
    TOK::SurfacesTerrainRemap types;
    for (const auto& [iFrom, iTo] : remap) types[iFrom] = static_cast<uint8_t>(iTo);
    TOK::StoreSurfacesTerrainRemap(szName, types);
    MarkTerrainTypesChanged();
    return 0;
}

// An unknown name switches remapping off.
int SetSurfacesTerrainRemap(lua_State* L)
{
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName)) return 0;
    TOK::SelectSurfacesTerrainRemap(szName);
    MarkTerrainTypesChanged();
    return 0;
}

} // namespace

// The row of nulls marks the end for whoever registers the list.
const luaL_Reg g_LuaTerrainRemapFunctions[] = {
    {"AddSurfacesTerrainRemap", AddSurfacesTerrainRemap},
    {"SetSurfacesTerrainRemap", SetSurfacesTerrainRemap},
    {nullptr, nullptr},
};
