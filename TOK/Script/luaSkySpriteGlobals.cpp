// The script side of the sky sprites: records appended with their texture's
// id from the render engine, removed by id, cleared; and the names of the
// blend modes.
#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geSkySprites.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaViewLib.h"

namespace {

// Without a render engine the sprite is still added, with texture id -1. After a failed argument
// read nothing is added and the script gets no value.
int AddSkySprite(lua_State* L)
{
    const char* szTexture = nullptr;
    BAS::Box *pFrom = nullptr, *pTo = nullptr;
    int iStart = 0, iEnd = 0, iColourFrom = 0, iColourTo = 0, iBlend = 0;
    if (!ReadLuaArgumentsOrReport(L, szTexture, pFrom, pTo, iStart, iEnd, iColourFrom, iColourTo, iBlend))
        return 0;
    TOK::SkySprite sprite;
    sprite.iTexture = g_pRenderEngine ? g_pRenderEngine->FindOrAddTexture(szTexture) : -1;
    sprite.from = *pFrom;
    sprite.to = *pTo;
    // The cast keeps the bit pattern, so a colour that reaches this as a negative number loses
    // nothing: -1 becomes 0xFFFFFFFF.
    sprite.uColourFrom = static_cast<uint32_t>(iColourFrom);
    sprite.uColourTo = static_cast<uint32_t>(iColourTo);
    sprite.tStart = iStart;
    sprite.tEnd = iEnd;
    sprite.iBlend = iBlend;
    return PushLuaInt(L, TOK::AddSkySprite(sprite));
}

int RemoveSkySprite(lua_State* L)
{
    int iId = 0;
    // The TOK:: prefix is needed, since the plain name would find the script function itself.
    // After a failed read the list is left as it was.
    if (ReadLuaArgumentsOrReport(L, iId))
        TOK::RemoveSkySprite(iId);
    return 0;
}

int ClearSkySprites(lua_State*)
{
    TOK::ClearSkySprites();
    return 0;
}

} // namespace

// The null pair ends the list, so new entries go above it.
const luaL_Reg g_LuaSkySpriteGlobals[] = {
    {"AddSkySprite", AddSkySprite},
    {"ClearSkySprites", ClearSkySprites},
    {"RemoveSkySprite", RemoveSkySprite},
    {nullptr, nullptr},
};

// Gives scripts names for the values they pass as the last argument of AddSkySprite, which stores
// that number unchecked.
void SetSkySpriteBlendConstants(lua_State* L)
{
    SetLuaConst(L, "sibmAdd", TOK::kSkySpriteBlendAdd);
    SetLuaConst(L, "sibmMul", TOK::kSkySpriteBlendMul);
    SetLuaConst(L, "sibmPremul", TOK::kSkySpriteBlendPremul);
}
