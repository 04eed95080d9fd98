#pragma once
// The player's options and the machine's render configuration. The script
// "Data/Game/AutoRenderConfig.lua" names the detail presets, fills each for
// this machine, picks a display mode on a new machine and applies a chosen
// configuration; the program keeps the presets, the chosen one, the
// detection of a changed machine, safe mode and the stored form in
// "AppData/options.ini".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct lua_State;

namespace TOK {

// Setting key to value; "Details" holds the preset's name.
using DetailPreset = std::map<std::string, std::string>;

// The start-up step; nothing after its first run.
void InitOptions();
// Forgets what InitOptions built, so that it runs again.
void ResetOptions();
// Hands the stored options to the script function ApplyRenderConfig.
void ApplyRenderConfig();
void SaveOptions();

void LoadDetailPresets();
void FillPresetFromScript(DetailPreset& preset, const std::string& strName);
// The first preset of that name, ignoring case; 0 when there is none.
int32_t FindDetailPreset(const char* szName);
const std::vector<DetailPreset>& GetDetailPresets();
int32_t GetCurDetailsIdx();

// The machine's facts as a new script table on the main state.
void PushDeviceFacts();

// [section] key of g_Config rebuilt from the files as they are now.
int32_t GetConfigInt(const char* szSection, const char* szKey);
int32_t GetAutoSaveOption();
int32_t GetInvertWheelOption();

// Script functions of the table "options".
int LuaInitOptions(lua_State* L);
int LuaGetDetails(lua_State* L);
int LuaGetCurDetailsIdx(lua_State* L);
int LuaSetDetails(lua_State* L);
int LuaSaveOptions(lua_State* L);
int LuaGetConfigKey(lua_State* L);

} // namespace TOK
