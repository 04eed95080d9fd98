// The sample realm (the Valley) current in a session over the bundled
// classes, their "Destlock" included, in the main script state, with random
// far-apart pairs that the grid finder reaches. Run from the top of the
// source tree, or with VL_TEST_DATA naming tests/data.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "lauxlib.h"

// Builds a running session in its constructor and picks start and end points for timing path
// searches. The script state comes first, with autorun.lua run in it; handle tables, session and
// realm follow. The pairs are drawn last, since each is tested by a search on the loaded realm.
// PlaceLocks can then add obstacles to the same realm.
class SampleValleyWalkers {
public:
    SampleValleyWalkers()
    {
        const char* szData = std::getenv("VL_TEST_DATA");
        std::filesystem::current_path(szData ? std::filesystem::path(szData) / ".." / ".." / "data" : "data");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        TOK::SetPassabilityVariablesReader([](int32_t& iSlope, int32_t& iDepth) {
            iSlope = 30;
            iDepth = 20;
        });
        TOK::ResetPassabilityLimits();
        g_Config = BAS::CreateIni();
        // Set before OpenLua, so the state is opened with the setting in place.
        g_Config->SetInt("Engine", "LuaMemory", 32);
        L = g_LuaState = OpenLua();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterClassLib(L);
        std::ifstream file("Data/TOK/autorun.lua");
        std::stringstream text;
        text << file.rdbuf();
        // A script that fails to load or run ends the process, so nothing is timed without it.
        if (luaL_dostring(L, text.str().c_str()) != 0) std::abort();
        TOK::HandleManager::Create(1 << 16, 1 << 15);
        TOK::g_pGameSession = &m_session;
        m_pRealm = new TOK::Realm("Missions/Demo/Valley");
        // The realm becomes current without its mission scripts.
        g_LuaState = nullptr;
        m_session.StartMission(m_pRealm);
        g_LuaState = L;
        // The cast is to a reference, so another kind of finder throws std::bad_cast.
        m_pGrid = dynamic_cast<TOK::DestlockPF&>(*m_pRealm->m_pDestlockPF).GetInner();
        BAS::RandomGenMercenneTwister random;
        random.Seed(46);
        const int32_t size = m_pRealm->m_pTerrain->m_nSizeX;
        // The try limit ends the loop when few pairs qualify, so m_pairs can hold fewer than 100.
        for (int32_t tries = 0; m_pairs.size() < 100 && tries < 100000; ++tries) {
            const BAS::Point a(random.Rand(size), random.Rand(size)), b(random.Rand(size), random.Rand(size));
            // Compares squares to keep pairs at least half the realm's side apart: for a side of
            // 1000 the bound is 250000, so 400 apart (160000) is skipped. The cast keeps the
            // product in 64 bits.
            if ((a - b).Len2D2() < int64_t(size) * size / 4) continue;
            std::unique_ptr<TOK::IPath> pGrid(m_pGrid->FindPath(a, b, 80, 1000, 20, 0));
            if (pGrid && !pGrid->IsWaypointPath()) m_pairs.push_back({a, b});
        }
    }

    // Locks at random points, which every free test has to look through.
    void PlaceLocks(int32_t n)
    {
        BAS::RandomGenMercenneTwister random;
        // The generator is local with a fixed seed, so a second call repeats the first call's
        // positions.
        random.Seed(47);
        const int32_t size = m_pRealm->m_pTerrain->m_nSizeX;
        for (int32_t i = 0; i < n; ++i)
            if (TOK::GameObject* pLock = TOK::CreateGameObject(BAS::StringKey("Destlock")))
                pLock->PlaceAt(BAS::Point(random.Rand(size), random.Rand(size)));
    }

    lua_State* L = nullptr;
    TOK::GameSession m_session;
    TOK::Realm* m_pRealm = nullptr;
    TOK::IPathfinder* m_pGrid = nullptr;
    std::vector<std::pair<BAS::Point, BAS::Point>> m_pairs;
};
