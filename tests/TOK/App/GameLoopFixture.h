#pragma once
// A running game without a display: a scripted desktop, the disk in a
// temporary folder with a world of one realm, the main script state, a
// session with its state machine, a game object and a render engine that
// records its frames. The tick is fake and every sleep moves it.
#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/RealmFixture.h"
#include "tests/TOK/RecordingRenderEngine.h"
#include "BAS/Core/crTerminal.h"
#include "Platform/Clock/Sleep.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMainLoop.h"
#include "TOK/App/appPendingRequests.h"
#include "TOK/World/geRealmsBrowser.h"
#include "TOK/Script/luaExports.h"
#include "TOK/Script/luaGameTimeLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

// WriteRealm of the realm tests.
struct RealmWriter : RealmFixture {
    using RealmFixture::WriteRealm;
};

class GameLoopFixture : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        s_uTick = 100000;
        Platform::SetTickSource([] { return s_uTick.load(); });
        Platform::SetSleepFunction([](uint32_t uMs) { s_uTick += uMs == 0 ? 0 : uMs; });
        RealmWriter::WriteRealm("missions/W/R", "r");
        std::ofstream("missions/W/realms.xml") << "<realms><realm name='R' dir='R' desc='r'/></realms>";
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        TOK::HandleManager::Create(1024, 512);
        TOK::ResetPendingRequests();
        g_bQuit = false;
        g_pGame = &m_game;
        m_game.m_bRunUnfocused = true;
        g_pRenderEngine = &m_engine;
        TOK::g_pGameSession = new TOK::GameSession;
        g_pGameState = &m_state;
        ASSERT_TRUE(BAS::RenderWindow::Init("test", 0, 640, 480, 0));
        BAS::Terminal::SetActive(true);
        RegisterLuaExports(L);
        RegisterGameTimeLib(L);
    }

    void TearDown() override
    {
        if (m_game.m_bSimulationRunning)
            TOK::StopSimulationThread(m_game);
        if (TOK::g_pGameSession)
            TOK::g_pGameSession->EndMission();
        delete TOK::g_pGameSession;
        TOK::g_pGameSession = nullptr;
        g_pGameState = nullptr;
        g_pRenderEngine = nullptr;
        g_pGame = nullptr;
        BAS::Terminal::Done();
        GetRealmList().clear();
        TOK::HandleManager::FreeTables();
        DoneLua();
        g_Config = nullptr;
        Platform::SetSleepFunction(nullptr);
        Platform::SetTickSource(nullptr);
        DiskFolderFS::TearDown();
    }

    // Under GameLock, as the simulation thread may be running.
    void Run(const std::string& strScript)
    {
        BAS::ScopedLock lock(&GameLock);
        ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1);
    }

    // The machine running the world's realm.
    void StartRunning()
    {
        m_state.Init();
        m_state.SetWorld("missions/W/");
        m_state.StartDefaultRealm();
        m_state.Begin();
    }

    static inline std::atomic<uint32_t> s_uTick{0};
    lua_State* L = nullptr;
    FakeWindowSystem m_desktop;
    RecordingRenderEngine m_engine;
    TOK::Game m_game;
    TOK::GameState m_state;
};
