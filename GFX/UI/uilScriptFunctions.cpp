/*
 * Binds the interface drawing calls to the Lua table UIL. Apart from Register, a function with
 * arguments reads them from the Lua stack into locals through a reader that reports a mismatch,
 * and goes on to the drawing layer or pushes its results only when the read succeeded. The
 * returned int is the number of results Lua takes from the stack. Optional arguments are chosen by
 * the argument count alone, so their locals hold the defaults before the read.
 * RegisterUilScriptFunctions opens the table from kFunctions, then adds the Bink class and the
 * renderer for the script function RenderUIL.
 */
#include "GFX/UI/uilScriptFunctions.h"

#include <strings.h>

#include <tuple>
#include <utility>

#include "GFX/Textures/reTextureManager.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/uilBinkScript.h"
#include "GFX/UI/uilColorSpace.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilDtmSlotView.h"
#include "GFX/UI/uilImageCommands.h"
#include "GFX/UI/uilLuaRenderer.h"
#include "GFX/UI/uilTextCache.h"
#include "GFX/UI/uilTextCommands.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

namespace GFX::UIL {

namespace {

// Colours are numbers carrying the 32 bits; -1 is opaque white.
uint32_t ToColor(int iColor) { return static_cast<uint32_t>(iColor); }
// The default of the optional colour arguments. It is taken before the read, so a call without a
// colour draws in the current one and a call with a colour overwrites it.
int CurrentColor() { return static_cast<int>(GetColor()); }

// A colour with its top bit set reaches the script as a negative number: 0xFF000000 becomes
// -16777216, and ToColor turns that back into the same bits.
int PushColor(lua_State* L, uint32_t uColor) { return PushLuaInt(L, static_cast<int>(uColor)); }

// Forms by argument count: a count from kShortest up to one below all the
// outs reads that many leading arguments; any other count reads them all,
// whose count check then reports.
template <size_t kCount, typename Tuple>
bool ReadLeading(lua_State* L, Tuple& outs)
{
    // The sequence 0 to kCount - 1 picks the first kCount references out of the tuple, so with
    // kCount 2 the reader sees two outs and the caller's other variables are not touched.
    return [&]<size_t... i>(std::index_sequence<i...>) {
        return ReadLuaArgumentsOrReport(L, std::get<i>(outs)...);
    }(std::make_index_sequence<kCount>());
}

// Every out after the first kShortest needs a usable default in the caller, because a shorter form
// leaves it as it was. With three outs and kShortest 2, as in DrawLine, two arguments fill two
// outs and three fill all; one or four go to the full reader.
template <size_t kShortest, typename... Outs>
bool ReadLeadingForms(lua_State* L, Outs&... outs)
{
    // The tuple holds references, so a read through it writes straight into the caller's
    // variables.
    auto all = std::tie(outs...);
    const int iCount = lua_gettop(L);
    bool bRead = false;
    const bool bShorter = [&]<size_t... k>(std::index_sequence<k...>) {
        // The comma with true makes the matching count end the fold even when its read failed.
        // Without it a failed short form would look like no match, and the full reader would run
        // as well and report a second time.
        return ((iCount == int(kShortest + k) && ((bRead = ReadLeading<kShortest + k>(L, all)), true)) || ...);
    }(std::make_index_sequence<sizeof...(Outs) - kShortest>());
    return bShorter ? bRead : ReadLuaArgumentsOrReport(L, outs...);
}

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
    // lua_isstring also accepts a number, so a numeric name passes and lua_tostring then turns it
    // into text in its stack slot.
    if (lua_gettop(L) < 1 || !lua_isstring(L, 1))
        return 0;
    // Copied because Lua owns the characters and may free them once the value is no longer
    // referenced.
    const std::string strFunction = lua_tostring(L, 1);
    // lua_isnumber also takes numeric text, so the layer may come as the number 3 or as the string
    // "3"; nil or a table gives -1.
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
    int iColor = CurrentColor();
    if (ReadLeadingForms<2>(L, pFrom, pTo, iColor))
        DrawLine(ToColor(iColor), *pFrom, *pTo);
    return 0;
}

int l_DrawSolidRect(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    int iColor = CurrentColor();
    if (ReadLeadingForms<1>(L, pBox, iColor))
        DrawSolidRect(ToColor(iColor), *pBox);
    return 0;
}

int l_DrawSolidTriangle(lua_State* L)
{
    BAS::Point* pA = nullptr;
    BAS::Point* pB = nullptr;
    BAS::Point* pC = nullptr;
    int iColor = CurrentColor();
    if (ReadLeadingForms<3>(L, pA, pB, pC, iColor))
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

// The source box's default: empty at the origin, the whole image.
const BAS::Box kWholeImage{BAS::Point(0, 0), BAS::Point(0, 0)};

// Two to four arguments: image, destination, source, colour. The forms are cut from the end, so a
// colour can be given only together with a source box. The script puts the destination first while
// DrawImage takes the source first, hence the swapped order in the call.
int l_DrawImage(lua_State* L)
{
    const char* szImage = nullptr;
    BAS::Box* pDest = nullptr;
    BAS::Box* pSource = nullptr;
    int iColor = CurrentColor();
    if (ReadLeadingForms<2>(L, szImage, pDest, pSource, iColor))
        DrawImage(szImage, pSource ? *pSource : kWholeImage, *pDest, ToColor(iColor));
    return 0;
}

// Has no short form and no colour: all five arguments are needed, and the two false flags are only
// starting values that a successful read replaces.
int l_DrawFrame(lua_State* L)
{
    const char* szImage = nullptr;
    BAS::Box* pDest = nullptr;
    BAS::Box* pCentre = nullptr;
    bool bStretch = false;
    bool bHollow = false;
    if (ReadLuaArgumentsOrReport(L, szImage, pDest, pCentre, bStretch, bHollow))
        DrawFrame(szImage, *pDest, *pCentre, bStretch, bHollow);
    return 0;
}

// Text, place [, font [, colour]]: DrawText at a point, StretchText into a box.
template <typename Place, void (*Draw)(const char*, const Place&, const char*, uint32_t)>
int l_Text(lua_State* L)
{
    const char* szText = nullptr;
    Place* pPlace = nullptr;
    // Stays null in the two-argument form and is handed to Draw like that.
    const char* szFont = nullptr;
    int iColor = CurrentColor();
    if (ReadLeadingForms<2>(L, szText, pPlace, szFont, iColor))
        Draw(szText, *pPlace, szFont, ToColor(iColor));
    return 0;
}

// Text, box, [font, [colour,]] then the effect's own arguments.
template <typename... Effect>
bool ReadEffectForms(lua_State* L, const char*& szText, BAS::Box*& pBox, const char*& szFont, int& iColor,
                     Effect&... effect)
{
    // Taking off the effect's own arguments leaves the count of the common ones. An outline has
    // two of its own, so four arguments give 2 (text, box), five give 3 (a font too) and six give
    // 4 (font and colour). For a shadow, with three of its own, the same forms are five, six and
    // seven arguments.
    const int iCount = lua_gettop(L) - int(sizeof...(Effect));
    if (iCount == 2)
        return ReadLuaArgumentsOrReport(L, szText, pBox, effect...);
    if (iCount == 3)
        return ReadLuaArgumentsOrReport(L, szText, pBox, szFont, effect...);
    // Also the way out for any unexpected count, so that the reader reports it against the longest
    // form.
    return ReadLuaArgumentsOrReport(L, szText, pBox, szFont, iColor, effect...);
}

// The outline's own arguments are its colour and width; the shadow's its
// colour, length and direction.
template <int32_t kEffect>
int l_StretchTextEffect(lua_State* L)
{
    const char* szText = nullptr;
    BAS::Box* pBox = nullptr;
    const char* szFont = nullptr;
    int iColor = CurrentColor();
    int iEffectColor = 0;
    int iSize = 0;
    // Gives the outline, which reads no direction, a valid point to dereference in the shared call
    // below; a shadow's read points pDirection at the script's point instead.
    BAS::Point noDirection(0, 0);
    BAS::Point* pDirection = &noDirection;
    bool bRead = false;
    if constexpr (kEffect == kEffectOutline)
        bRead = ReadEffectForms(L, szText, pBox, szFont, iColor, iEffectColor, iSize);
    else
        bRead = ReadEffectForms(L, szText, pBox, szFont, iColor, iEffectColor, iSize, pDirection);
    if (bRead)
        StretchTextEffect(*pBox, szText, szFont, ToColor(iColor), kEffect, ToColor(iEffectColor), iSize,
                          *pDirection);
    return 0;
}

int l_MeasureText(lua_State* L)
{
    const char* szText = nullptr;
    const char* szFont = nullptr;
    // A font left out stays null, which MeasureText takes as the current font. When the read fails
    // the script gets no result at all, not an empty box.
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, szText, szFont)
                                          : ReadLuaArgumentsOrReport(L, szText);
    return bRead ? PushLuaBox(L, MeasureText(szText, szFont)) : 0;
}

// A box that is out of order or empty answers (0, 0)-(1, 1).
int l_MeasureImage(lua_State* L)
{
    const char* szImage = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szImage))
        return 0;
    const BAS::Box box = MeasureImage(szImage);
    return PushLuaBox(L, box.IsValid() && !box.IsEmpty() ? box : BAS::Box(BAS::Point(0, 0), BAS::Point(1, 1)));
}

int l_GetCenterRectangle(lua_State* L)
{
    const char* szImage = nullptr;
    return ReadLuaArgumentsOrReport(L, szImage) ? PushLuaBox(L, GetCenterRectangle(szImage)) : 0;
}

int l_GetImageCacheUsage(lua_State* L) { return PushLuaInt(L, GetImageCacheUsage()); }
int l_GetTextCacheUsage(lua_State* L) { return PushLuaInt(L, GetTextCacheUsage()); }

// Draws nothing; a wrong orientation is told through the script's print.
int l_DrawHRect(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    const char* szOrientation = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pBox, szOrientation))
        return 0;
    // Case is ignored, so "Vertical" passes. The message goes through Lua's print by running a
    // line of script, and the call itself still returns normally.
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
    // The outcome is dropped on purpose: the read only checks two or three arguments and reports a
    // mismatch.
    ReadLeadingForms<2>(L, pBox, iFirst, iSecond);
    return 0;
}

int l_dbgSetDebugTextures(lua_State* L)
{
    int iFlag = 0;
    // The arguments are read first, so a wrong call is reported even while there is no texture
    // manager. Any flag but 0 turns the debug textures on.
    if (ReadLuaArgumentsOrReport(L, iFlag) && g_pTextureManager)
        g_pTextureManager->GetDtm().SetDebugTextures(iFlag != 0);
    return 0;
}

int l_dbgDrawSlots(lua_State* L)
{
    BAS::Box* pBox = nullptr;
    int iSlotSize = 0;
    if (ReadLuaArgumentsOrReport(L, pBox, iSlotSize) && g_pTextureManager && g_pTextureManager->IsDtmEnabled())
        DrawDtmSlots(g_pTextureManager->GetDtm(), *pBox, iSlotSize);
    return 0;
}

// The slot debugging the engine no longer has: arguments read, nothing done.
int l_dbgDraw(lua_State* L)
{
    int iSlot = 0;
    BAS::Box* pBox = nullptr;
    ReadLuaArgumentsOrReport(L, iSlot, pBox);
    return 0;
}

int l_dbgLoad(lua_State* L)
{
    int iSlot = 0;
    const char* szFile = nullptr;
    ReadLuaArgumentsOrReport(L, iSlot, szFile);
    return 0;
}

int l_dbgSlotDesc(lua_State* L)
{
    int iSlot = 0;
    ReadLuaArgumentsOrReport(L, iSlot);
    return 0;
}

int l_DoNothing(lua_State*) { return 0; }

// A reader error answers the single result 0.
template <Triple (*Convert)(int32_t, int32_t, int32_t)>
int l_ConvertColor(lua_State* L)
{
    int a = 0, b = 0, c = 0;
    if (!ReadLuaArgumentsOrReport(L, a, b, c))
        return PushLuaInt(L, 0);
    const Triple out = Convert(a, b, c);
    // Lua hands the results over in the order they were pushed, so the script receives a, b and c
    // in that order; the 3 returned below must match the number of pushes.
    PushLuaInt(L, out.a);
    PushLuaInt(L, out.b);
    PushLuaInt(L, out.c);
    return 3;
}

// The left column is what scripts call, so changing a name there breaks them; the debug entries
// carry their l_ prefix into the script too. The pair of nulls ends the list for luaI_openlib and
// has to stay last.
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
    {"GetImageCacheUsage", l_GetImageCacheUsage},
    {"GetTextCacheUsage", l_GetTextCacheUsage},
    {"DrawImage", l_DrawImage},
    {"DrawFrame", l_DrawFrame},
    {"StretchText", l_Text<BAS::Box, StretchText>},
    {"DrawText", l_Text<BAS::Point, DrawText>},
    {"StretchTextOutline", l_StretchTextEffect<kEffectOutline>},
    {"StretchTextShadow", l_StretchTextEffect<kEffectShadow>},
    {"MeasureText", l_MeasureText},
    {"MeasureImage", l_MeasureImage},
    {"GetCenterRectangle", l_GetCenterRectangle},
    {"l_dbgSetDebugTextures", l_dbgSetDebugTextures},
    {"l_dbgDrawSlots", l_dbgDrawSlots},
    {"l_dbgDraw", l_dbgDraw},
    {"l_dbgLoad", l_dbgLoad},
    {"l_dbgSlotDesc", l_dbgSlotDesc},
    {"l_dbgSlotCount", l_DoNothing},
    {"l_dbgListUsedSlots", l_DoNothing},
    {nullptr, nullptr},
};

} // namespace

void RegisterUilScriptFunctions(lua_State* L)
{
    // Creates the global table or adds to one already there, and leaves it on the stack; the pop
    // below restores the stack for the caller.
    luaI_openlib(L, "UIL", kFunctions, 0);
    lua_pop(L, 1);
    RegisterBinkScriptClass(L);
    RegisterRenderer(-1, std::make_unique<TOK::CUilLuaRenderer>(L, "RenderUIL"));
}

} // namespace GFX::UIL
