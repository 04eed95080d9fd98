// Console and debugger output, the process flags, build and machine facts,
// and the clock. The two output functions raise the core's argument error
// for anything but a string or a number; the others read no argument.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "BAS/Core/crDateTime.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crHash.h"
#include "BAS/Core/crProcessor.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Files/fsGlobal.h"
#include "Platform/Clock/TickCount.h"
#include "Platform/Debugger/DebuggerOutput.h"
#include "Platform/Network/ConnectedState.h"
#include "Platform/Shell/Shell.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaVar.h"

namespace {

// Read by GetUserUpdateString; the options screen keeps it.
TOK::LuaInt g_varVideoModeExOptions("userconfig.VideoModeExOptions", nullptr, 0);

int ConsolePrint(lua_State* L)
{
    ReportError(luaL_checkstring(L, 1));
    return 0;
}

int OutputDebugString(lua_State* L)
{
    Platform::OutputDebugStringA(luaL_checkstring(L, 1));
    return 0;
}

int IsDeveloper(lua_State* L) { return PushLuaBool(L, g_bDeveloper); }
int StartInSafeMode(lua_State* L) { return PushLuaBool(L, g_bSafeMode); }

int ClearSafeModeFlag(lua_State*)
{
    g_bSafeMode = false;
    return 0;
}

int GetClock(lua_State* L) { return PushLuaInt(L, static_cast<int32_t>(Platform::GetTickCount())); }
int IsThereInternetConnection(lua_State* L) { return PushLuaBool(L, Platform::InternetGetConnectedState()); }
int GetBuildType(lua_State* L) { return PushLuaString(L, "goldmaster"); }

int GetProcessorDescription(lua_State* L)
{
    static const BAS::ProcessorInfo s_info = BAS::GetProcessorRegistryInfo();
    return PushLuaString(L, BAS::GetProcessorDescription(s_info).c_str());
}

// The hash of the executable's bytes, read whole on every call; 0 when it
// cannot be read.
uint32_t ExecutableFingerprint()
{
    const std::string strPath = Platform::Shell::GetExecutablePath();
    if (strPath.empty() || !BAS::GetGlobalFS())
        return 0;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), 0x11);
        if (!pFile)
            return 0;
        std::string strBytes(pFile->GetSize(), '\0');
        pFile->Read(0, strBytes.data(), static_cast<uint32_t>(strBytes.size()));
        return BAS::HashBytes(strBytes.data(), strBytes.size());
    } catch (const BAS::Exception&) {
        return 0;
    }
}

int GetUserUpdateString(lua_State* L)
{
    char szText[20];
    std::snprintf(szText, sizeof szText, "%08" PRIx32 "%08" PRIx32, static_cast<uint32_t>(g_varVideoModeExOptions.Get()),
                  ExecutableFingerprint());
    return PushLuaString(L, szText);
}

// Bits 26-31 the year after 2000 (modulo 64), 22-25 the month, 17-21 the
// day, 12-16 the hour, 6-11 the minute, 0-5 six bits of one draw of the
// asynchronous generator (0, drawing nothing, when there is none).
int ExtractVideoModeEx(lua_State* L)
{
    const BAS::DateTime now = BAS::GetLocalDateTime();
    const uint32_t uRandom = BAS::g_AsyncRandomGenerator ? static_cast<uint32_t>(BAS::g_AsyncRandomGenerator->Next()) : 0;
    const uint32_t uStamp = (static_cast<uint32_t>(now.m_wYear - 2000) & 0x3Fu) << 26 | (now.m_wMonth & 0xFu) << 22 |
                            (now.m_wDay & 0x1Fu) << 17 | (now.m_wHour & 0x1Fu) << 12 | (now.m_wMinute & 0x3Fu) << 6 |
                            (uRandom & 0x3Fu);
    PushLuaInt(L, static_cast<int32_t>(uStamp));
    PushLuaInt(L, 0);
    return 2;
}

} // namespace

const luaL_Reg g_LuaProcessGlobals[] = {
    {"ConsolePrint", ConsolePrint},
    {"OutputDebugString", OutputDebugString},
    {"IsDeveloper", IsDeveloper},
    {"StartInSafeMode", StartInSafeMode},
    {"ClearSafeModeFlag", ClearSafeModeFlag},
    {"GetProcessorDescription", GetProcessorDescription},
    {"GetBuildType", GetBuildType},
    {"GetUserUpdateString", GetUserUpdateString},
    {"ExtractVideoModeEx", ExtractVideoModeEx},
    {"GetClock", GetClock},
    {"IsThereInternetConnection", IsThereInternetConnection},
    {nullptr, nullptr},
};
