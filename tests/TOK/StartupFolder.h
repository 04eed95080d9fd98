#pragma once
// A working folder for start-up code: a fresh current folder with the user's
// home, XDG folders and registry store inside it, the application name
// "Vellora2", and the log written to "test.log" there instead of the
// debugger output. Whatever start-up mounted is taken down afterwards.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crReg.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsGlobal.h"
#include "Platform/Registry/Registry.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMounts.h"
#include "TOK/App/appUserPaths.h"
#include "TOK/Script/luaState.h"
#include "tests/TOK/PackMaker.h"
#include "tests/BAS/TempFolder.h"

class StartupFolder : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        std::string strHome = (m_root / "home").string();
        SetEnv("HOME", strHome);
        SetEnv("XDG_CONFIG_HOME", strHome + "/.config");
        SetEnv("XDG_DATA_HOME", strHome + "/.local/share");
        SetEnv("XDG_RUNTIME_DIR", strHome);
        Platform::Registry::SetStoreFile((m_root / "registry.ini").string());
        BAS::SetAppKeyName("Vellora2");
        BAS::SetDebuggerOutput(false);
        m_iLog = ::open("test.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        BAS::SetLogFile(m_iLog);
    }

    void TearDown() override
    {
        if (BAS::GetGlobalFS()) {
            UnmountUserPaths();
            ReleasePreloadedPacks();
            BAS::ShutdownGlobalFS();
        }
        g_Config = nullptr;
        g_bDeveloper = false;
        BAS::SetLogFile(-1);
        ::close(m_iLog);
        BAS::SetDebuggerOutput(true);
        Platform::Registry::SetStoreFile("");
        BAS::SetAppKeyName("");
        for (const auto& [strName, value] : m_savedEnv) {
            if (value)
                ::setenv(strName.c_str(), value->c_str(), 1);
            else
                ::unsetenv(strName.c_str());
        }
        TempFolder::TearDown();
    }

    void SetEnv(const std::string& strName, const std::string& strValue)
    {
        if (!m_savedEnv.count(strName)) {
            const char* szOld = std::getenv(strName.c_str());
            m_savedEnv[strName] = szOld ? std::optional<std::string>(szOld) : std::nullopt;
        }
        ::setenv(strName.c_str(), strValue.c_str(), 1);
    }

    std::string LogText()
    {
        return ReadHostFile("test.log");
    }

    // The file's content through the global file system.
    static std::string Read(const char* szPath) { return BlockText(BAS::FSOpen(szPath, 0x11)); }

    // Runs the function with the command line's words set as the program
    // would see them.
    static void WithCommandLine(const char* szCommandLine, int (*pfnBody)())
    {
        BAS::ProcessEntry(szCommandLine, pfnBody);
    }

private:
    std::map<std::string, std::optional<std::string>> m_savedEnv;
    int m_iLog = -1;
};

// The same with the stack mounted and the main script state open in a small
// pool.
class StartupScripts : public StartupFolder {
protected:
    void SetUp() override
    {
        StartupFolder::SetUp();
        MountPacks({});
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
    }

    void TearDown() override
    {
        DoneLua();
        StartupFolder::TearDown();
    }

    lua_State* L = nullptr;
};
