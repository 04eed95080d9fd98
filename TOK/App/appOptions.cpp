/*
 * Carries the options from the stored ini through script-made presets and back to the ini.
 * InitOptions runs the configuration script, collects the presets, detects a changed machine and
 * stores a display mode and the "Auto" settings where needed. Scripts then read and edit the
 * presets in memory through the Lua functions at the end; SaveOptions writes the chosen one, and
 * ApplyRenderConfig reads the file again and passes it to the script. The presets, the chosen
 * index and the machine flags are shared file-level state, and the script calls run on g_LuaState.
 */
#include "TOK/App/appOptions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crProcessor.h"
#include "BAS/Core/crString.h"
#include "BAS/Files/fsException.h"
#include "BAS/Sound/snd.h"
#include "TOK/App/appDisplayAdapter.h"
#include "TOK/App/appDisplayModes.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptionsFile.h"
#include "TOK/App/appStartupIni.h"
#include "TOK/App/appVolumes.h"
#include "TOK/Script/luaEval.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValuePushers.h"
#include "lua.h"

namespace TOK {
namespace {

constexpr const char* kAutoRenderConfig = "Data/Game/AutoRenderConfig.lua";
constexpr const char* kDetails = "Details";
constexpr const char* kDevice = "Device";
constexpr const char* kEngine = "Engine";
constexpr const char* kOptions = "Options";
// These preset keys are kept out of the stored "Options" section; SaveOptions turns them into the
// "Engine" display mode instead.
constexpr const char* kResolutionKeys[] = {"ResolutionX", "ResolutionY", "ResolutionFrequency", "ResolutionBits"};
constexpr int32_t kSafeVideoMemory = 128;

struct VideoMode {
    int32_t iWidth = 0, iHeight = 0, iBits = 0, iRate = 0;
};
constexpr VideoMode kSafeMode{1024, 768, 32, 60};

std::vector<DetailPreset> g_DetailPresets;
// Zero-based here; the script functions count from 1.
int32_t g_CurDetailsIdx = 0;
bool g_DeviceChanged = false;
// Lets only the first PushDeviceFacts call after start or reset decide g_DeviceChanged.
bool s_bFirstDeviceRequest = true;
bool s_bInitDone = false;

// Texts and numbers (as their decimal text); other values are no option.
bool ReadText(lua_State* L, int iIndex, std::string& strOut)
{
    const int iType = lua_type(L, iIndex);
    if (iType != LUA_TSTRING && iType != LUA_TNUMBER)
        return false;
    // lua_tolstring changes a number into a string in place. Working on a copy leaves the original
    // alone, which matters when the index is a key that lua_next still needs.
    lua_pushvalue(L, iIndex);
    size_t uLength = 0;
    const char* szText = lua_tolstring(L, -1, &uLength);
    strOut.assign(szText, uLength);
    lua_pop(L, 1);
    return true;
}

std::string TopText(lua_State* L)
{
    std::string strText;
    ReadText(L, -1, strText);
    return strText;
}

// The script's result is not formatted again.
void LogScriptError(const std::string& strText)
{
    BAS_LOG(BAS::g_catDebug, "%s", strText.c_str());
}

// Every text key with a text or number value, over the table on top.
template <class Set>
void ForEachTextPair(lua_State* L, bool bNumberKeys, Set&& set)
{
    // The table must be on top when this starts, and the callback must leave the stack as it found
    // it. With bNumberKeys a key of 5 is passed on as "5"; without it, such a pair is skipped.
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        std::string strKey, strValue;
        const bool bKey = (bNumberKeys || lua_type(L, -2) == LUA_TSTRING) && ReadText(L, -2, strKey);
        if (bKey && ReadText(L, -1, strValue))
            set(strKey, strValue);
        lua_pop(L, 1);
    }
}

void SetIntField(lua_State* L, const char* szName, int32_t iValue)
{
    lua_pushinteger(L, iValue);
    lua_setfield(L, -2, szName);
}

void SetTextField(lua_State* L, const char* szName, const std::string& strValue)
{
    lua_pushlstring(L, strValue.data(), strValue.size());
    lua_setfield(L, -2, szName);
}

void RunAutoRenderConfig(lua_State* L)
{
    const int iTop = lua_gettop(L);
    try {
        if (!LuaDoFile(L, kAutoRenderConfig, nullptr, false))
            LogScriptError(TopText(L));
    } catch (const BAS::FS::Exception&) {
        BAS_LOG(BAS::g_catDebug, "Can't read %s", kAutoRenderConfig);
    }
    // Drops whatever the script or an error left behind, on the exception path as well.
    lua_settop(L, iTop);
}

int32_t ReadDecimal(const std::string& strText)
{
    // Text without leading digits gives 0, and "60Hz" gives 60. The clamp matters where long is
    // wider than 32 bits.
    const long lValue = std::strtol(strText.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(lValue, INT32_MIN, INT32_MAX));
}

// A missing key reads as 0, so a preset without a resolution fails IsUsable and the desktop's mode
// is taken.
int32_t PresetInt(const DetailPreset& preset, const char* szKey)
{
    const auto it = preset.find(szKey);
    return it == preset.end() ? 0 : ReadDecimal(it->second);
}

// The desktop's entry of the display-mode list; false when the list is empty.
bool DesktopVideoMode(VideoMode& mode)
{
    const std::vector<DisplayModeEntry>& list = GetResolutionList();
    if (list.empty())
        return false;
    // FindCurrentResolution returns the entry's index and sets iRate to an index into that entry's
    // rates, not to a rate in hertz.
    int32_t iRate = 0;
    const DisplayModeEntry& entry = list[FindCurrentResolution(&iRate)];
    mode = {entry.iWidth, entry.iHeight, entry.iBits, entry.rates[iRate]};
    return true;
}

bool IsUsable(const VideoMode& mode)
{
    return mode.iWidth > 0 && mode.iHeight > 0;
}

// ChooseResolution's answer, or the desktop's mode when it fails or
// answers no size.
bool ChooseVideoMode(lua_State* L, VideoMode& mode)
{
    if (g_bSafeMode) {
        mode = kSafeMode;
        return true;
    }
    lua_getglobal(L, "ChooseResolution");
    // Both helpers push onto the main state without being given L, so L must be that state for the
    // call to find its two arguments.
    PushResolutionsTable();
    PushDeviceFacts();
    if (lua_pcall(L, 2, 4, 0) != 0) {
        LogScriptError(TopText(L));
        lua_pop(L, 1);
    } else {
        // The script returns width, height, bits and rate in that order. lua_pcall pads missing
        // results with nil, which reads as 0, so a script that returns nothing falls through to
        // the desktop's mode.
        mode = {static_cast<int32_t>(lua_tointeger(L, -4)), static_cast<int32_t>(lua_tointeger(L, -3)),
                static_cast<int32_t>(lua_tointeger(L, -2)), static_cast<int32_t>(lua_tointeger(L, -1))};
        lua_pop(L, 4);
        if (IsUsable(mode))
            return true;
    }
    return DesktopVideoMode(mode);
}

void StoreVideoMode(BAS::IIni& ini, const VideoMode& mode)
{
    ini.SetInt(kEngine, "Width", mode.iWidth);
    ini.SetInt(kEngine, "Height", mode.iHeight);
    ini.SetInt(kEngine, "ColorBits", mode.iBits);
    ini.SetInt(kEngine, "Frequency", mode.iRate);
}

void StorePreset(BAS::IIni& ini, const DetailPreset& preset)
{
    for (const auto& [strKey, strValue] : preset)
        SetOptionsValue(ini, kOptions, strKey.c_str(), strValue.c_str());
}

// The Custom preset takes every key of the "Auto" preset: the stored value
// when the stored choice is "Custom", else the "Auto" value.
void FillCustomPreset(BAS::IIni& ini)
{
    // Adding the preset first means the list is never empty below, so index 0 is valid even when
    // the script gave no presets. It also comes before any reference is taken, since push_back may
    // move the elements.
    g_DetailPresets.push_back({{kDetails, "Custom"}});
    const DetailPreset autoPreset = g_DetailPresets[FindDetailPreset("Auto")];
    const char* szStored = ini.Get(kOptions, kDetails);
    const bool bCustom = szStored && std::strcmp(szStored, "Custom") == 0;
    DetailPreset& custom = g_DetailPresets.back();
    for (const auto& [strKey, strValue] : autoPreset) {
        // If "Auto" holds 2 for a key and the file holds 1, a stored "Custom" choice gives 1; any
        // other stored choice gives 2. A key missing from the file gives 2 either way.
        const char* szValue = bCustom ? ini.Get(kOptions, strKey.c_str()) : nullptr;
        custom[strKey] = szValue ? szValue : strValue;
    }
    // The loop also copied the "Details" entry of "Auto", so the preset's own name has to be put
    // back.
    custom[kDetails] = "Custom";
}

bool IsResolutionKey(const std::string& strKey)
{
    return std::find(std::begin(kResolutionKeys), std::end(kResolutionKeys), strKey) != std::end(kResolutionKeys);
}

} // namespace

// The order matters: the script must have run before its presets can be loaded, and "Custom" can
// be built only once "Auto" is there. The stored choice is looked up last, when the list is
// complete.
void InitOptions()
{
    if (s_bInitDone)
        return;
    // Set before the work starts, so a call made by a script during the work returns at once.
    s_bInitDone = true;
    lua_State* L = g_LuaState;
    BuildResolutionList(1024, 768, {32, 24});
    RunAutoRenderConfig(L);
    LoadDetailPresets();
    bool bFound = false;
    BAS::RCPtr<BAS::IIni> pIni = LoadOptionsIni(&bFound);
    // Loading the presets may already have made PushDeviceFacts store the new ID, in which case
    // this test sees a match although the machine changed. For that reason the flag is only ever
    // raised here, never cleared.
    if (!bFound || !pIni->HasKey(kDevice, "ID") ||
        pIni->GetInt(kDevice, "ID") != static_cast<int32_t>(GetHardwareSignature()) || g_bSafeMode)
        g_DeviceChanged = true;
    FillCustomPreset(*pIni);
    if (const char* szStored = pIni->Get(kOptions, kDetails))
        g_CurDetailsIdx = FindDetailPreset(szStored);
    if (g_bSafeMode)
        g_CurDetailsIdx = FindDetailPreset("Low");
    // In developer mode this function stores no mode or preset and leaves the volumes alone.
    if (g_bDeveloper)
        return;
    VideoMode mode;
    if (g_DeviceChanged && ChooseVideoMode(L, mode)) {
        StoreVideoMode(*pIni, mode);
        WriteOptionsIniPlain(*pIni);
    }
    // A changed machine goes back to "Auto", because settings chosen for the old one may not suit
    // it. Safe mode leaves an existing choice in the file untouched.
    if (!pIni->HasKey(kOptions, kDetails) || (g_DeviceChanged && !g_bSafeMode)) {
        pIni->Set(kOptions, kDetails, "Auto");
        StorePreset(*pIni, g_DetailPresets[FindDetailPreset("Auto")]);
        WriteOptionsIniPlain(*pIni);
    }
    if (BAS::GetSoundSystem())
        ApplyListenerVolumes(*pIni);
}

void ResetOptions()
{
    g_DetailPresets.clear();
    g_CurDetailsIdx = 0;
    g_DeviceChanged = false;
    // Without this the next PushDeviceFacts call could no longer raise g_DeviceChanged.
    s_bFirstDeviceRequest = true;
    s_bInitDone = false;
}

// Works in two passes: the names are collected and the script's table is popped, then each preset
// is filled by a further script call. New presets go behind existing ones, and uFirst keeps the
// second pass away from those.
void LoadDetailPresets()
{
    lua_State* L = g_LuaState;
    lua_getglobal(L, "GetDetailPresets");
    if (lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1)) {
        BAS_LOG(BAS::g_catDebug, "AutoRenderConfig error: %s\n", TopText(L).c_str());
        lua_pop(L, 1);
        return;
    }
    const size_t uFirst = g_DetailPresets.size();
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        std::string strName;
        if (ReadText(L, -1, strName))
            g_DetailPresets.push_back({{kDetails, strName}});
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    for (size_t i = uFirst; i < g_DetailPresets.size(); ++i) {
        const std::string strName = g_DetailPresets[i][kDetails];
        FillPresetFromScript(g_DetailPresets[i], strName);
    }
}

// Script values are laid over what the preset already holds, with numbers stored as decimal text.
// If the call fails, the preset keeps just what it had, which from LoadDetailPresets is its name.
void FillPresetFromScript(DetailPreset& preset, const std::string& strName)
{
    lua_State* L = g_LuaState;
    lua_getglobal(L, "ChooseRenderConfig");
    lua_pushlstring(L, strName.data(), strName.size());
    PushDeviceFacts();
    if (lua_pcall(L, 2, 1, 0) != 0 || !lua_istable(L, -1)) {
        BAS_LOG(BAS::g_catDebug, "Loading detail presets error: %s\n", TopText(L).c_str());
        lua_pop(L, 1);
        return;
    }
    ForEachTextPair(L, false,
                    [&](const std::string& strKey, const std::string& strValue) { preset[strKey] = strValue; });
    lua_pop(L, 1);
}

// A result of 0 may mean a match at the front or no match, and it is no valid index while the list
// is empty.
int32_t FindDetailPreset(const char* szName)
{
    for (size_t i = 0; i < g_DetailPresets.size(); ++i) {
        const auto it = g_DetailPresets[i].find(kDetails);
        if (it != g_DetailPresets[i].end() && BAS::StrICmp(it->second.c_str(), szName) == 0)
            return static_cast<int32_t>(i);
    }
    return 0;
}

const std::vector<DetailPreset>& GetDetailPresets()
{
    return g_DetailPresets;
}

int32_t GetCurDetailsIdx()
{
    return g_CurDetailsIdx;
}

// Uses the stored memory and processor facts while the stored ID matches this machine's signature,
// and measures them again otherwise. Adapter and desktop facts are read afresh on every call.
void PushDeviceFacts()
{
    lua_State* L = g_LuaState;
    BAS::RCPtr<BAS::IIni> pIni = LoadOptionsIni();
    AdapterFacts adapter;
    ProbeAdapter(adapter);
    int32_t iDesktopWidth = 0, iDesktopHeight = 0, iDesktopBits = 0, iDesktopRate = 0;
    GetDesktopDisplayMode(iDesktopWidth, iDesktopHeight, iDesktopBits, iDesktopRate);
    const uint32_t uSignature = GetHardwareSignature();
    int32_t iVideoMemory = 0, iMHz = 0;
    std::string strCpuName;
    // The ini holds the ID as a signed number, so the signature gets the same cast when stored and
    // when compared: 0xFFFFFFFF is -1 in both places.
    if (pIni->HasKey(kDevice, "ID") && pIni->GetInt(kDevice, "ID") == static_cast<int32_t>(uSignature)) {
        iVideoMemory = pIni->GetInt(kDevice, "VideoMem");
        iMHz = pIni->GetInt(kDevice, "CPUMHz");
        const char* szName = pIni->Get(kDevice, "CPUName");
        strCpuName = szName ? szName : "";
        // Once the first call has stored a new ID, later calls find a match. Without this guard
        // they would clear the flag and the change would be lost before InitOptions acts on it.
        if (s_bFirstDeviceRequest)
            g_DeviceChanged = false;
    } else {
        iVideoMemory = QueryDisplayMemoryFromDxDiag();
        const BAS::ProcessorInfo processor = BAS::GetProcessorRegistryInfo();
        strCpuName = BAS::GetProcessorDescription(processor);
        iMHz = static_cast<int32_t>(processor.m_uMHz);
        pIni->SetInt(kDevice, "ID", static_cast<int32_t>(uSignature));
        pIni->SetInt(kDevice, "VideoMem", iVideoMemory);
        pIni->SetInt(kDevice, "CPUMHz", iMHz);
        SetOptionsValue(*pIni, kDevice, "CPUName", strCpuName.c_str());
        if (s_bFirstDeviceRequest) {
            g_DeviceChanged = true;
            // Safe mode does not store the new ID here, so the next normal start can still notice
            // the change.
            if (!g_bSafeMode)
                WriteOptionsIniPlain(*pIni);
        }
    }
    s_bFirstDeviceRequest = false;
    lua_createtable(L, 0, 9);
    SetTextField(L, "gpu", adapter.strDescription);
    // Safe mode shows the script the low figure, while the store keeps the real one.
    SetIntField(L, "videomem", g_bSafeMode ? kSafeVideoMemory : iVideoMemory);
    // Just the low 16 bits are passed on: 0xFFFE0300 becomes 0x0300, which the script sees as 768.
    SetIntField(L, "vertexshader", static_cast<int32_t>(adapter.uVertexShader & 0xFFFF));
    SetIntField(L, "pixelshader", static_cast<int32_t>(adapter.uPixelShader & 0xFFFF));
    SetIntField(L, "desktop_x", iDesktopWidth);
    SetIntField(L, "desktop_y", iDesktopHeight);
    SetIntField(L, "desktop_hz", iDesktopRate);
    SetTextField(L, "cpuName", strCpuName);
    SetIntField(L, "cpuMhz", iMHz);
}

void ApplyRenderConfig()
{
    lua_State* L = g_LuaState;
    if (!L)
        return;
    bool bFound = false;
    BAS::RCPtr<BAS::IIni> pIni = LoadOptionsIni(&bFound);
    if (!bFound)
        return;
    // In safe mode the values of "Low" replace stored ones on their way to the script; the file is
    // not changed. Just keys present in the file are passed, so a key found in "Low" alone is not
    // added.
    const DetailPreset* pLow =
        g_bSafeMode && !g_DetailPresets.empty() ? &g_DetailPresets[FindDetailPreset("Low")] : nullptr;
    lua_getglobal(L, "ApplyRenderConfig");
    lua_newtable(L);
    BAS::RCPtr<BAS::IIni::IEnum> keys = pIni->EnumKeys(kOptions);
    while (keys->Next()) {
        const char* szKey = keys->Name();
        const char* szValue = pIni->Get(kOptions, szKey);
        if (pLow) {
            if (const auto it = pLow->find(szKey); it != pLow->end())
                szValue = it->second.c_str();
        }
        lua_pushstring(L, szValue);
        lua_setfield(L, -2, szKey);
    }
    PushLuaString(L, pIni->Get(kEngine, "RenderPath"));
    lua_setfield(L, -2, "RenderPath");
    // A failed call leaves its error message on the stack, and the pop discards it.
    if (lua_pcall(L, 1, 0, 0) != 0)
        lua_pop(L, 1);
}

void SaveOptions()
{
    // Stands in when there are no presets, so that saving still works with an empty set of
    // settings.
    static const DetailPreset kNoPreset;
    const DetailPreset& cur = g_CurDetailsIdx < static_cast<int32_t>(g_DetailPresets.size())
                                  ? g_DetailPresets[g_CurDetailsIdx]
                                  : kNoPreset;
    BAS::RCPtr<BAS::IIni> pIni = LoadOptionsIni();
    pIni->SetInt("Game", "AutoSave", GetAutoSaveOption());
    pIni->SetInt("Game", "InvertMouseWheel", GetInvertWheelOption());
    // Clearing the section keeps settings of a previously stored preset from surviving beside the
    // new ones.
    pIni->RemoveSection(kOptions);
    for (const auto& [strKey, strValue] : cur) {
        if (!IsResolutionKey(strKey))
            SetOptionsValue(*pIni, kOptions, strKey.c_str(), strValue.c_str());
    }
    VideoMode mode{PresetInt(cur, "ResolutionX"), PresetInt(cur, "ResolutionY"), PresetInt(cur, "ResolutionBits"),
                   PresetInt(cur, "ResolutionFrequency")};
    // The old mode is removed only when there is one to replace it. With no usable size in the
    // preset and an empty mode list, the stored section stays as it is.
    if (IsUsable(mode) || DesktopVideoMode(mode)) {
        pIni->RemoveSection(kEngine);
        StoreVideoMode(*pIni, mode);
    }
    StoreListenerVolumes(*pIni);
    SaveOptionsIni(*pIni);
}

int32_t GetConfigInt(const char* szSection, const char* szKey)
{
    LoadStartupIni();
    return g_Config ? g_Config->GetInt(szSection, szKey) : 0;
}

int32_t GetAutoSaveOption()
{
    // The setting lives in the script's options table and is read there on each call, so
    // SaveOptions stores its current state.
    return LuaEvalInt(0, "return options.autosave");
}

int32_t GetInvertWheelOption()
{
    return LuaEvalInt(0, "return options.invwheel");
}

int LuaInitOptions(lua_State*)
{
    InitOptions();
    return 0;
}

int LuaGetDetails(lua_State* L)
{
    // The script gets a copy; editing it changes nothing here until it is passed to LuaSetDetails.
    lua_createtable(L, static_cast<int>(g_DetailPresets.size()), 0);
    int i = 0;
    for (const DetailPreset& preset : g_DetailPresets) {
        lua_createtable(L, 0, static_cast<int>(preset.size()));
        for (const auto& [strKey, strValue] : preset)
            SetTextField(L, strKey.c_str(), strValue);
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

int LuaGetCurDetailsIdx(lua_State* L)
{
    return PushLuaInt(L, g_CurDetailsIdx + 1);
}

// An index outside the presets or overrides that are no table change
// nothing.
int LuaSetDetails(lua_State* L)
{
    // Text is refused as an index even when it reads as a number; it becomes 0 and fails the range
    // check below.
    const lua_Integer iIndex = lua_type(L, 1) == LUA_TNUMBER ? lua_tointeger(L, 1) : 0;
    // Exactly two arguments are required because ForEachTextPair walks the table on top of the
    // stack, which must be the second one.
    if (lua_gettop(L) != 2 || iIndex < 1 || iIndex > static_cast<lua_Integer>(g_DetailPresets.size()) ||
        !lua_istable(L, 2)) {
        ReportLuaError(L, "options.SetDetails: expected a preset index from 1 to " +
                              std::to_string(g_DetailPresets.size()) + " and a table of settings");
        return 0;
    }
    g_CurDetailsIdx = static_cast<int32_t>(iIndex - 1);
    // The overrides are merged into a copy, so settings they do not name keep their values. The
    // change stays in memory until SaveOptions runs.
    DetailPreset copy = g_DetailPresets[g_CurDetailsIdx];
    ForEachTextPair(L, true, [&](const std::string& strKey, const std::string& strValue) { copy[strKey] = strValue; });
    g_DetailPresets[g_CurDetailsIdx] = std::move(copy);
    return 0;
}

int LuaSaveOptions(lua_State*)
{
    // Saving comes first because ApplyRenderConfig takes its settings from the file, not from the
    // presets in memory.
    SaveOptions();
    ApplyRenderConfig();
    return 0;
}

int LuaGetConfigKey(lua_State* L)
{
    const char *szSection = nullptr, *szKey = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szSection, szKey))
        return 0;
    return PushLuaInt(L, GetConfigInt(szSection, szKey));
}

} // namespace TOK
