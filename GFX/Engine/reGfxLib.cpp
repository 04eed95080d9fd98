#include "GFX/Engine/reGfxLib.h"

#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Textures/reTextureVars.h"
#include "lauxlib.h"

namespace GFX {

namespace {

// The next main-loop pass applies every render setting.
int Reload(lua_State*)
{
    GetRenderSettingsState().bFullReload = true;
    return 0;
}

int RecalcShaderVersionFunction(lua_State*)
{
    RecalcShaderVersion();
    return 0;
}

// Render objects compare the generation and look their shaders up again.
int ReloadShaders(lua_State*)
{
    ++GetRenderSettingsState().uRenderPathGeneration;
    return 0;
}

int ReloadTextures(lua_State*)
{
    g_varTextureSet.Touch();
    return 0;
}

constexpr luaL_Reg kFunctions[] = {
    {"Reload", Reload},
    {"RecalcShaderVersion", RecalcShaderVersionFunction},
    {"ReloadShaders", ReloadShaders},
    {"ReloadTextures", ReloadTextures},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetGfxLibFunctions()
{
    return kFunctions;
}

} // namespace GFX
