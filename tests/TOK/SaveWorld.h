#pragma once
// A small world for programs that save and load outside a test fixture
// (fuzz targets, benchmarks): a temporary folder as the current folder,
// removed at exit, the file-system stack with "AppData" at its "user/", a
// script state with the point, box and class libraries running the given
// script, the permanents registered, a handle table, a session and an
// application that saves a resource log with it, as the game's saves hold.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtIni.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMounts.h"
#include "TOK/App/appScriptState.h"
#include "TOK/App/appUserPaths.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"
#include "tests/TOK/ResourceLogApp.h"

inline std::string& SaveWorldFolder()
{
    static std::string s_strFolder;
    return s_strFolder;
}

// The temporary folder as the current folder, removed at exit, and the
// file-system stack over it with "AppData" at its "user/".
inline bool PrepareSaveFolder()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_save_world_XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()) || ::chdir(strTemplate.c_str()) != 0) return false;
    SaveWorldFolder() = strTemplate;
    BAS::SetDebuggerOutput(false);
    MountPacks({});
    // Registered after the file system exists, so it runs before that is torn
    // down: the translated "AppData" mount and the mount table hold each other.
    std::atexit([] {
        UnmountUserPaths();
        std::error_code error;
        std::filesystem::remove_all(SaveWorldFolder(), error);
    });
    return MountPath("write/user/", "AppData");
}

inline bool PrepareSaveWorld(const char* szScript, int iLuaMegabytes, int iHandles)
{
    if (!PrepareSaveFolder()) return false;
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", iLuaMegabytes);
    g_LuaState = OpenLua();
    OpenPointLib(g_LuaState);
    OpenBoxLib(g_LuaState);
    RegisterClassLib(g_LuaState);
    if (luaL_dostring(g_LuaState, szScript) != 0) return false;
    RegisterPersistenceTables(g_LuaState);
    TOK::HandleManager::Create(iHandles, iHandles / 4);
    TOK::g_pGameSession = new TOK::GameSession;
    InstallResourceLogApp();
    return true;
}

// The bundled game's class script (data/Data/TOK/autorun.lua), found through
// VL_TEST_DATA or else from the top of the source tree as the current
// folder; read before the world leaves it. Empty when it cannot be read.
inline std::string ReadSampleClassScript()
{
    const char* szTestData = std::getenv("VL_TEST_DATA");
    const std::filesystem::path top = szTestData ? std::filesystem::path(szTestData) / ".." / ".." : ".";
    std::ifstream file(top / "data" / "Data" / "TOK" / "autorun.lua");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
