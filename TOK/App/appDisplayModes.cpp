/*
 * Gathers the display's modes into g_Resolutions, grouped and sorted, and hands them to scripts as
 * a table and as indices into it. BuildResolutionList has to run first; until then the list is
 * empty and lookups answer 0. Mode changes leave the list alone: they go to g_pRenderEngine as
 * requests, and scripts ask for the outcome through the status functions.
 */
#include "TOK/App/appDisplayModes.h"

#include <algorithm>
#include <tuple>

#include "BAS/Core/crTerminal.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/App/appStartupIni.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValuePushers.h"
#include "lua.h"

namespace TOK {
namespace {

std::vector<DisplayModeEntry> g_Resolutions;

struct Mode {
    int32_t iWidth = 0, iHeight = 0, iBits = 0, iRate = 0;
};

bool ReadDisplayMode(int32_t iIndex, Mode& mode)
{
    return BAS::Terminal::GetDisplayMode(iIndex, mode.iWidth, mode.iHeight, mode.iBits, mode.iRate);
}

// Merges by size and depth: 1920x1080x32 at 60 and then at 144 gives one entry with the rates 60
// and 144. A repeated rate is dropped, so the desktop's mode can come up again in the enumeration
// without harm.
void AddMode(const Mode& mode)
{
    auto it = std::find_if(g_Resolutions.begin(), g_Resolutions.end(), [&](const DisplayModeEntry& entry) {
        return entry.iWidth == mode.iWidth && entry.iHeight == mode.iHeight && entry.iBits == mode.iBits;
    });
    // insert may move the vector's storage, so the iterator it returns replaces the old one and is
    // good for the rates below.
    if (it == g_Resolutions.end())
        it = g_Resolutions.insert(g_Resolutions.end(), DisplayModeEntry{mode.iWidth, mode.iHeight, mode.iBits, {}});
    if (std::find(it->rates.begin(), it->rates.end(), mode.iRate) == it->rates.end())
        it->rates.push_back(mode.iRate);
}

void SetIntField(lua_State* L, const char* szName, int32_t iValue)
{
    lua_pushinteger(L, iValue);
    lua_setfield(L, -2, szName);
}

} // namespace

bool GetDesktopDisplayMode(int32_t& iWidth, int32_t& iHeight, int32_t& iBits, int32_t& iRate)
{
    const int32_t iCurrent = BAS::Terminal::GetCurrentDisplayModeIndex();
    // Modes count from 1, so an index of 0 or less is a failure and the outputs stay as they were.
    return iCurrent > 0 && BAS::Terminal::GetDisplayMode(iCurrent, iWidth, iHeight, iBits, iRate);
}

bool CompareDisplayModeEntries(const DisplayModeEntry& a, const DisplayModeEntry& b)
{
    return std::tie(a.iBits, a.iWidth, a.iHeight) < std::tie(b.iBits, b.iWidth, b.iHeight);
}

void BuildResolutionList(int32_t iMinWidth, int32_t iMinHeight, const std::vector<int32_t>& allowedBits)
{
    g_Resolutions.clear();
    // The desktop's mode passes the same filter, so a desktop below the minimum size or in another
    // depth is not listed.
    const auto consider = [&](const Mode& mode) {
        if (mode.iWidth < iMinWidth || mode.iHeight < iMinHeight)
            return;
        if (std::find(allowedBits.begin(), allowedBits.end(), mode.iBits) == allowedBits.end())
            return;
        AddMode(mode);
    };
    Mode mode;
    if (GetDesktopDisplayMode(mode.iWidth, mode.iHeight, mode.iBits, mode.iRate))
        consider(mode);
    // The first index that cannot be read ends the enumeration.
    for (int32_t i = 1; ReadDisplayMode(i, mode); ++i)
        consider(mode);
    // Sorting comes last because the indices given to scripts are positions in the sorted list and
    // in the sorted rates; a rebuild can make indices handed out earlier point elsewhere.
    std::sort(g_Resolutions.begin(), g_Resolutions.end(), CompareDisplayModeEntries);
    for (DisplayModeEntry& entry : g_Resolutions)
        std::sort(entry.rates.begin(), entry.rates.end());
}

const std::vector<DisplayModeEntry>& GetResolutionList()
{
    return g_Resolutions;
}

int32_t FindCurrentResolution(int32_t* pRateIndex)
{
    // Set before the first early return, so the caller's index is defined on every path.
    if (pRateIndex)
        *pRateIndex = 0;
    Mode desktop;
    if (!GetDesktopDisplayMode(desktop.iWidth, desktop.iHeight, desktop.iBits, desktop.iRate))
        return 0;
    const auto it = std::find_if(g_Resolutions.begin(), g_Resolutions.end(), [&](const DisplayModeEntry& entry) {
        return entry.iWidth == desktop.iWidth && entry.iHeight == desktop.iHeight && entry.iBits == desktop.iBits;
    });
    if (it == g_Resolutions.end())
        return 0;
    if (pRateIndex) {
        const auto rate = std::find(it->rates.begin(), it->rates.end(), desktop.iRate);
        *pRateIndex = rate == it->rates.end() ? 0 : static_cast<int32_t>(rate - it->rates.begin());
    }
    // The position after sorting; 0 is thus both the first entry and the answer when nothing
    // matches.
    return static_cast<int32_t>(it - g_Resolutions.begin());
}

void PushResolutionList(lua_State* L)
{
    lua_createtable(L, static_cast<int>(g_Resolutions.size()), 0);
    int i = 0;
    for (const DisplayModeEntry& entry : g_Resolutions) {
        lua_createtable(L, 0, 4);
        SetIntField(L, "width", entry.iWidth);
        SetIntField(L, "height", entry.iHeight);
        SetIntField(L, "bits", entry.iBits);
        PushLuaIntArray(L, entry.rates);
        lua_setfield(L, -2, "refresh_rates");
        // Stores the finished entry and pops it, leaving the outer table on top for the next
        // round. The increment comes first, so the first entry lands at 1.
        lua_rawseti(L, -2, ++i);
    }
}

void PushResolutionsTable()
{
    PushResolutionList(g_LuaState);
}

// A mode without a size would leave no window to draw in.
void ApplyVideoModeFromConfig()
{
    if (!g_pRenderEngine || !g_Config)
        return;
    const int32_t iWidth = g_Config->GetInt("Engine", "Width");
    const int32_t iHeight = g_Config->GetInt("Engine", "Height");
    if (iWidth > 0 && iHeight > 0)
        g_pRenderEngine->RequestVideoMode(iWidth, iHeight, g_Config->GetInt("Engine", "ColorBits"),
                                          g_Config->GetInt("Engine", "Frequency"), 0, BAS::Terminal::IsFullScreen());
}

int LuaGetResolutions(lua_State* L)
{
    PushResolutionList(L);
    return 1;
}

int LuaGetCurResolutionAndRefresh(lua_State* L)
{
    int32_t iRate = 0;
    const int32_t iEntry = FindCurrentResolution(&iRate);
    // Turns the indices from 0 into Lua's from 1: entry 2 with rate 0 becomes 3 and 1. With an
    // empty list the script still gets 1 and 1.
    PushLuaInt(L, iEntry + 1);
    return 1 + PushLuaInt(L, iRate + 1);
}

int LuaIsFullScreen(lua_State* L)
{
    return PushLuaBool(L, BAS::Terminal::IsFullScreen());
}

int LuaRestoreVideoMode(lua_State*)
{
    ApplyVideoModeFromConfig();
    LoadStartupIni();
    return 0;
}

// The bits, the rate and the antialiasing are checked; the render engine
// takes them with the size and the window form.
int LuaChangeVideoMode(lua_State* L)
{
    int iWidth = 0, iHeight = 0, iBits = 0, iRate = 0, iAntialiasing = 0;
    bool bFullScreen = false;
    if (!ReadLuaArgumentsOrReport(L, iWidth, iHeight, iBits, iRate, iAntialiasing, bFullScreen))
        return 0;
    if (iWidth < 1 || iHeight < 1) {
        ReportLuaError(L, "options.ChangeVideoMode: the width and the height must be positive");
        return 0;
    }
    // Without a render engine the request is dropped without a report.
    if (g_pRenderEngine)
        g_pRenderEngine->RequestVideoMode(iWidth, iHeight, iBits, iRate, iAntialiasing, bFullScreen);
    return 0;
}

int LuaVideoModeChangeStatus(lua_State* L)
{
    // Without a render engine the state reads 0.
    return PushLuaInt(L, g_pRenderEngine ? g_pRenderEngine->GetVideoModeState() : 0);
}

int LuaCheckResourceFailureStatus(lua_State* L)
{
    return PushLuaBool(L, g_pRenderEngine && g_pRenderEngine->IsDeviceFailed());
}

int LuaClearResourceFailureStatus(lua_State*)
{
    if (g_pRenderEngine)
        g_pRenderEngine->ClearDeviceFailed();
    return 0;
}

} // namespace TOK
