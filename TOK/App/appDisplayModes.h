#pragma once
// The display modes the game offers: every mode of the primary display of at
// least the minimum size in an allowed colour depth, one entry per size and
// depth with its refresh rates. Built once at start-up; the options screen
// and the render configuration script read it, and ask the render engine for
// a change of mode.
#include <cstdint>
#include <vector>

struct lua_State;

namespace TOK {

struct DisplayModeEntry {
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iBits = 0;
    std::vector<int32_t> rates;  // distinct, ascending
    bool operator==(const DisplayModeEntry&) const = default;
};

// The desktop's current mode; false when it cannot be queried.
bool GetDesktopDisplayMode(int32_t& iWidth, int32_t& iHeight, int32_t& iBits, int32_t& iRate);

// Colour depth first, then width, then height.
bool CompareDisplayModeEntries(const DisplayModeEntry& a, const DisplayModeEntry& b);

// The desktop's current mode first, then the modes by index until the
// enumeration ends.
void BuildResolutionList(int32_t iMinWidth, int32_t iMinHeight, const std::vector<int32_t>& allowedBits);
const std::vector<DisplayModeEntry>& GetResolutionList();

// The entry of the desktop's mode and the index of its rate in the entry;
// 0 and 0 when the desktop cannot be queried or is not listed.
int32_t FindCurrentResolution(int32_t* pRateIndex = nullptr);

// The list as a script table: {width, height, bits, refresh_rates = {...}}
// per entry, counted from 1.
void PushResolutionList(lua_State* L);
void PushResolutionsTable();

// The mode of [Engine] in g_Config with the window's full-screen flag,
// requested from the render engine; nothing without either.
void ApplyVideoModeFromConfig();

// Script functions of the table "options".
int LuaGetResolutions(lua_State* L);
int LuaGetCurResolutionAndRefresh(lua_State* L);
int LuaIsFullScreen(lua_State* L);
int LuaRestoreVideoMode(lua_State* L);
int LuaChangeVideoMode(lua_State* L);
int LuaVideoModeChangeStatus(lua_State* L);
int LuaCheckResourceFailureStatus(lua_State* L);
int LuaClearResourceFailureStatus(lua_State* L);

} // namespace TOK
