#include "GFX/UI/uilScriptFunctions.h"

#include <strings.h>

#include "GFX/UI/uilBinkScript.h"
#include "GFX/UI/uilColorSpace.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLuaRenderer.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

namespace GFX::UIL {

namespace {

// Colours are numbers carrying the 32 bits; -1 is opaque white.
uint32_t ToColor(int iColor) { return static_cast<uint32_t>(iColor); }

int PushColor(lua_State* L, uint32_t uColor) { return PushLuaInt(L, static_cast<int>(uColor)); }

int l_SetColor(lua_State* L)
{
    int iColor = 0;
    if (ReadLuaArgumentsOrReport(L, iColor))
        SetColor(ToColor(iColor));
    return 0;
}

int l_GetColor(lua_State* L) { return PushColor(L, GetColor()); }

int l_SetFont(lua_State* L)
{
    const char* szFont = nullptr;
    if (ReadLuaArgumentsOrReport(L, szFont))
        SetFont(szFont);
    return 0;
}

int l_GetFont(lua_State* L) { return PushLuaString(L, GetFont().c_str()); }

int l_SetClipRect(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    if (ReadLuaArgumentsOrReport(L, pBox))
        SetClipRect(*pBox);
    return 0;
}

int l_GetClipRect(lua_State* L) { return PushLuaBox(L, GetClipRect()); }
int l_GetScreenSize(lua_State* L) { return PushLuaBox(L, GetScreenSize()); }
int l_GetSafeArea(lua_State* L) { return PushLuaBox(L, GetSafeArea()); }

// A missing or unreadable name registers nothing and says nothing; an
// unreadable layer keeps -1.
int l_Register(lua_State* L)
{
    if (lua_gettop(L) < 1 || !lua_isstring(L, 1))
        return 0;
    const std::string strFunction = lua_tostring(L, 1);
    const int iLayer = lua_gettop(L) >= 2 && lua_isnumber(L, 2) ? static_cast<int>(lua_tointeger(L, 2)) : -1;
    RegisterRenderer(iLayer, std::make_unique<TOK::CUilLuaRenderer>(L, strFunction));
    return 0;
}

int l_Invalidate(lua_State*)
{
    Invalidate();
    return 0;
}

int l_InvalidateMinimap(lua_State*)
{
    InvalidateMinimap();
    return 0;
}

int l_DrawLine(lua_State* L)
{
    BAS::Point* pFrom = nullptr;
    BAS::Point* pTo = nullptr;
    int iColor = static_cast<int>(GetColor());
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, pFrom, pTo)
                                          : ReadLuaArgumentsOrReport(L, pFrom, pTo, iColor);
    if (bRead)
        DrawLine(ToColor(iColor), *pFrom, *pTo);
    return 0;
}

int l_DrawSolidRect(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    int iColor = static_cast<int>(GetColor());
    const bool bRead = lua_gettop(L) == 1 ? ReadLuaArgumentsOrReport(L, pBox)
                                          : ReadLuaArgumentsOrReport(L, pBox, iColor);
    if (bRead)
        DrawSolidRect(ToColor(iColor), *pBox);
    return 0;
}

int l_DrawSolidTriangle(lua_State* L)
{
    BAS::Point* pA = nullptr;
    BAS::Point* pB = nullptr;
    BAS::Point* pC = nullptr;
    int iColor = static_cast<int>(GetColor());
    const bool bRead = lua_gettop(L) == 3 ? ReadLuaArgumentsOrReport(L, pA, pB, pC)
                                          : ReadLuaArgumentsOrReport(L, pA, pB, pC, iColor);
    if (bRead)
        DrawSolidTriangle(ToColor(iColor), *pA, *pB, *pC);
    return 0;
}

int l_DrawMinimap(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    if (ReadLuaArgumentsOrReport(L, pBox))
        DrawMinimap(*pBox);
    return 0;
}

// Draws nothing; a wrong orientation is told through the script's print.
int l_DrawHRect(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    const char* szOrientation = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pBox, szOrientation))
        return 0;
    if (strcasecmp(szOrientation, "horizontal") != 0 && strcasecmp(szOrientation, "vertical") != 0)
        LuaDoString(L,
                    "print('bad parameter #2 in DrawHRect: expected either \"horizontal\" or \"vertical\"')",
                    nullptr);
    return 0;
}

int l_DrawSVRect(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    int iFirst = 0;
    int iSecond = 0;
    if (lua_gettop(L) == 2)
        ReadLuaArgumentsOrReport(L, pBox, iFirst);
    else
        ReadLuaArgumentsOrReport(L, pBox, iFirst, iSecond);
    return 0;
}

// A reader error answers the single result 0.
template <Triple (*Convert)(int32_t, int32_t, int32_t)>
int l_ConvertColor(lua_State* L)
{
    int a = 0, b = 0, c = 0;
    if (!ReadLuaArgumentsOrReport(L, a, b, c))
        return PushLuaInt(L, 0);
    const Triple out = Convert(a, b, c);
    PushLuaInt(L, out.a);
    PushLuaInt(L, out.b);
    PushLuaInt(L, out.c);
    return 3;
}

const luaL_Reg kFunctions[] = {
    {"SetColor", l_SetColor},
    {"GetColor", l_GetColor},
    {"SetFont", l_SetFont},
    {"GetFont", l_GetFont},
    {"SetClipRect", l_SetClipRect},
    {"GetClipRect", l_GetClipRect},
    {"GetScreenSize", l_GetScreenSize},
    {"GetSafeArea", l_GetSafeArea},
    {"Register", l_Register},
    {"Invalidate", l_Invalidate},
    {"InvalidateMinimap", l_InvalidateMinimap},
    {"DrawLine", l_DrawLine},
    {"DrawSolidRect", l_DrawSolidRect},
    {"DrawSolidTriangle", l_DrawSolidTriangle},
    {"DrawMinimap", l_DrawMinimap},
    {"DrawHRect", l_DrawHRect},
    {"DrawSVRect", l_DrawSVRect},
    {"RGBtoHSV", l_ConvertColor<RGBtoHSV>},
    {"HSVtoRGB", l_ConvertColor<HSVtoRGB>},
    {nullptr, nullptr},
};

} // namespace

void RegisterUilScriptFunctions(lua_State* L)
{
    luaI_openlib(L, "UIL", kFunctions, 0);
    lua_pop(L, 1);
    RegisterBinkScriptClass(L);
    RegisterRenderer(-1, std::make_unique<TOK::CUilLuaRenderer>(L, "RenderUIL"));
}

} // namespace GFX::UIL
