#pragma once
// The sample game as the program starts it, without a window: the script
// libraries with "Data/TOK/Global/autorun.lua", the terrain types, the
// entities, the class script, the handle table, a session and the state
// machine (g_pGameState) running the sample world's default realm. The current folder
// holds a copy of data/ and the file-system stack is up.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BAS/Core/crProgressiveLoad.h"
#include "BAS/Data/dtIni.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMainLoop.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/App/appScriptLibraries.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealmsBrowser.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "TOK/World/geTerrainTypes.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geTerrainGrass.h"
#include "TOK/Script/luaTerrainTypeScript.h"
#include "TOK/Script/luaState.h"

// Copies the bundled data/ into the current folder; false without the
// test data folder to find it from.
inline bool CopySampleDataHere()
{
    const char* szTestData = std::getenv("VL_TEST_DATA");
    if (!szTestData) return false;
    std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data", ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return true;
}

class SampleProgram {
public:
    SampleProgram()
    {
        TOK::SetPassabilityVariablesReader(TOK::ReadPassabilityVariables);
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 32);
        g_LuaState = OpenLua();
        RegisterScriptLibraries();
        TOK::ResetPassabilityLimits();
        TOK::LoadTerrainTextures();
        BAS::IProgressiveLoad* pEntities = TOK::StartEntityLoading();
        pEntities->Begin();
        while (!pEntities->IsDone()) pEntities->Step();
        pEntities->End();
        m_bStarted = LuaDoFile(g_LuaState, "data/TOK/autorun.lua", nullptr, true);
        TOK::SetClassManager(TOK::NewStaticClassManager());
        TOK::SetGrassClassSource(TOK::OfferGrassClasses);
        TOK::HandleManager::Create(4096, 1024);
        TOK::g_pGameSession = new TOK::GameSession;
        m_pState = std::make_unique<TOK::GameState>();
        g_pGameState = m_pState.get();
        m_pState->Init();
        m_pState->SetWorld("missions/Demo/");
        m_pState->StartDefaultRealm();
        m_pState->Begin();
    }

    ~SampleProgram()
    {
        g_pGameState->EndAll();
        g_pGameState = nullptr;
        m_pState.reset();
        delete TOK::g_pGameSession;
        TOK::g_pGameSession = nullptr;
        UnmountSaveGamePack();
        TOK::ShutdownEntityManager();
        TOK::ClearStaticClassTable();
        TOK::SetGrassClassSource(nullptr);
        TOK::RebuildGrassClasses();
        TOK::HandleManager::FreeTables();
        DoneLua();
        GetRealmList().clear();
        g_Config = nullptr;
        TOK::ResetPassabilityLimits();
        TOK::ResetTerrainTypes();
    }

    SampleProgram(const SampleProgram&) = delete;
    SampleProgram& operator=(const SampleProgram&) = delete;

    // False when the class script did not run.
    bool IsStarted() const { return m_bStarted; }
    TOK::GameState& State() { return *m_pState; }

private:
    std::unique_ptr<TOK::GameState> m_pState;
    bool m_bStarted = false;
};
