/*
 * Script calls come in here, take their arguments off the Lua stack through one shared reader, and
 * then either call the dynamic texture manager directly or store into atomics that are read later.
 * A failed argument read ends the call before anything is changed. The registry pointer may be
 * null, so functions that need it test it first and otherwise do nothing. Reports are formatted on
 * the Lua stack and leave through the script's print, one line at a time.
 */
#include "GFX/Textures/txDtmLib.h"

#include <map>
#include <string_view>

#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmVars.h"
#include "TOK/Script/luaReadOrReport.h"
#include "lauxlib.h"

namespace GFX {

namespace {

// Looked up anew on each call, so no function here keeps a pointer across the life of the
// registry.
CDynamicTextureManager* Dtm()
{
    return g_pTextureManager ? &g_pTextureManager->GetDtm() : nullptr;
}

// One line through the script's own print.
void Print(lua_State* L, int iPushedArgs)
{
    lua_getglobal(L, "print");
    // lua_call expects the function beneath its arguments, but print was pushed on top of them.
    // With one argument it moves to index -2, giving print, then the text.
    lua_insert(L, -1 - iPushedArgs);
    lua_call(L, iPushedArgs, 0);
}

// One body serves the four on/off entries in the table; the setter is a template argument, so each
// instantiation is a plain function Lua can call. The argument is read before the manager is
// looked up, so a bad one is noticed without a manager too.
template <void (CDynamicTextureManager::*Setter)(bool)>
int SetDtmSwitch(lua_State* L)
{
    bool bOn = false;
    if (!ReadLuaArgumentsOrReport(L, bOn)) return 0;
    if (CDynamicTextureManager* pDtm = Dtm()) (pDtm->*Setter)(bOn);
    return 0;
}

int Flush(lua_State*)
{
    if (CDynamicTextureManager* pDtm = Dtm()) pDtm->Flush();
    return 0;
}

int Reset(lua_State*)
{
    // Only raises the flag; the slots are rebuilt later, when the manager's own Reset finds it
    // set. No registry is needed for that.
    g_bDtmRebuildRequest.store(true);
    return 0;
}

int SetReloadDelay(lua_State* L)
{
    int iMilliseconds = 0;
    if (!ReadLuaArgumentsOrReport(L, iMilliseconds)) return 0;
    if (CDynamicTextureManager* pDtm = Dtm()) pDtm->SetReloadDelay(static_cast<uint32_t>(iMilliseconds));
    return 0;
}

int SetDecay(lua_State* L)
{
    int iPercent = 0;
    if (!ReadLuaArgumentsOrReport(L, iPercent)) return 0;
    // Percent to factor: 95 becomes 0.95.
    if (CDynamicTextureManager* pDtm = Dtm()) pDtm->SetDecay(static_cast<float>(iPercent) * 0.01f);
    return 0;
}

int SetAccurate(lua_State* L)
{
    bool bOn = false;
    if (ReadLuaArgumentsOrReport(L, bOn)) g_bDtmAccurate.store(bOn);
    return 0;
}

int SetDebugTextures(lua_State* L)
{
    const char* szMode = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szMode)) return 0;
    // Every word but "off" switches the mode on, the empty string included.
    if (CDynamicTextureManager* pDtm = Dtm()) pDtm->SetDebugTextures(std::string_view(szMode) != "off");
    return 0;
}

// Registers the name as a managed texture, or switches its entry to the
// manager, and lets the next frame reset its slots unless it is requested.
int Uncache(lua_State* L)
{
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName) || !g_pTextureManager) return 0;
    const int32_t iId = g_pTextureManager->FindOrAddTexture(szName, TextureKind::Dynamic);
    // The slots are not touched here. The id waits in the manager's queue until FrameUpdate, which
    // can see whether it is still loading or requested.
    if (iId != kNoTexture) g_pTextureManager->GetDtm().QueueRelease(iId);
    return 0;
}

int UseAsyncReader(lua_State* L)
{
    bool bOn = false;
    if (ReadLuaArgumentsOrReport(L, bOn)) g_bDtmUseAsyncReader.store(bOn);
    return 0;
}

int SetPriorityBoost(lua_State* L)
{
    int iPercent = 0;
    if (ReadLuaArgumentsOrReport(L, iPercent)) g_fDtmPriorityBoost.store(static_cast<float>(iPercent) * 0.01f);
    return 0;
}

int GetPriorityBoost(lua_State* L)
{
    // The way back from SetPriorityBoost: a boost of 1.7 answers 170. Saturating keeps a huge or
    // NaN product from an undefined cast.
    lua_pushinteger(L, SaturateToInt32(static_cast<double>(g_fDtmPriorityBoost.load() * 100.0f)));
    return 1;
}

int TexName(lua_State* L)
{
    int iId = 0;
    if (!ReadLuaArgumentsOrReport(L, iId) || !g_pTextureManager) return 0;
    CTextureLowLevel& store = g_pTextureManager->GetLowLevel();
    // Past the table there is no entry to read.
    if (!store.IsValid(iId)) return luaL_error(L, "DTM.TexName: no texture has the id %d", iId);
    TextureEntry& entry = store.GetEntry(iId);
    // Entry details are loaded on demand, so an entry may still lack them when a script asks.
    if (!entry.infoLoaded) store.LoadTextureInfo(iId);
    lua_pushfstring(L, "texid %d: %s (%s)", iId, entry.name.c_str(), entry.fileName.c_str());
    Print(L, 1);
    return 0;
}

int GetSlotLevels(lua_State* L)
{
    // With the default limits of 64 and 1024 the answer is 5: 64, 128, 256, 512 and 1024.
    lua_pushinteger(L, DtmSlotLevelCount(g_varDtmMinSize.Get(), g_varDtmMaxSize.Get()));
    return 1;
}

int Enable(lua_State* L)
{
    bool bOn = false;
    if (ReadLuaArgumentsOrReport(L, bOn) && g_pTextureManager) g_pTextureManager->EnableDtm(bOn);
    return 0;
}

const char* FormatName(uint32_t uFormat)
{
    switch (uFormat) {
    case D3DFMT_A8R8G8B8: return "argb32";
    case D3DFMT_DXT1: return "dxt1";
    case D3DFMT_DXT2: return "dxt2";
    case D3DFMT_DXT3: return "dxt3";
    case D3DFMT_DXT4: return "dxt4";
    case D3DFMT_DXT5: return "dxt5";
    default: return "unknown";
    }
}

int CountFormats(lua_State* L)
{
    if (!g_pTextureManager) return 0;
    CTextureLowLevel& store = g_pTextureManager->GetLowLevel();
    // Ordered by the numeric format code, so the lines come out in that order and not by count.
    // Formats FormatName does not know still get a line each, all named "unknown".
    std::map<uint32_t, int32_t> counts;
    for (size_t i = 0; i < store.GetEntryCount(); ++i) {
        TextureEntry& entry = store.GetEntry(static_cast<int32_t>(i));
        // Needed before the format is counted; the first call may therefore load details for a
        // large part of the table.
        if (!entry.infoLoaded) store.LoadTextureInfo(static_cast<int32_t>(i));
        ++counts[entry.format];
    }
    for (const auto& [uFormat, iCount] : counts) {
        lua_pushfstring(L, "%s = %d", FormatName(uFormat), iCount);
        Print(L, 1);
    }
    return 0;
}

constexpr luaL_Reg kFunctions[] = {
    {"EnableStatsRecord", SetDtmSwitch<&CDynamicTextureManager::SetStatsRecord>},
    {"ForceFallbacks", SetDtmSwitch<&CDynamicTextureManager::SetFallbacksOnly>},
    {"ForceErrTex", SetDtmSwitch<&CDynamicTextureManager::SetErrorTexture>},
    {"Flush", Flush},
    {"Reset", Reset},
    {"SetReloadDelay", SetReloadDelay},
    {"SetDecay", SetDecay},
    {"SetAccurate", SetAccurate},
    {"SetClampError", SetDtmSwitch<&CDynamicTextureManager::SetClampError>},
    {"SetDebugTextures", SetDebugTextures},
    {"Uncache", Uncache},
    {"UseAsyncReader", UseAsyncReader},
    {"SetPriorityBoost", SetPriorityBoost},
    {"GetPriorityBoost", GetPriorityBoost},
    {"TexName", TexName},
    {"GetSlotLevels", GetSlotLevels},
    {"Enable", Enable},
    {"CountFormats", CountFormats},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetDtmLibFunctions()
{
    return kFunctions;
}

} // namespace GFX
