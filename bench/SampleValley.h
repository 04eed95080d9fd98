// The sample realm, the Valley with its lake, read from data/ (the working
// folder becomes data/, found from VL_TEST_DATA or the top of the source
// tree), with navigation mesh 0 generated and winged.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavWings.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainPassLimits.h"

// Gives the path code one fully loaded realm. The constructor reads terrain and settings, then
// hands itself to the mesh generator as the realm whose getters return both. Each step builds on
// the one before, so loading precedes generating and generating precedes the wings.
class SampleValley : public TOK::IPathfindRealm {
public:
    SampleValley()
    {
        const char* szData = std::getenv("VL_TEST_DATA");
        // With VL_TEST_DATA=/src/tests/data this is /src/tests/data/../../data, that is /src/data.
        std::filesystem::current_path(szData ? std::filesystem::path(szData) / ".." / ".." / "data" : "data");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        TOK::SetPassabilityVariablesReader(WalkableLimits);
        TOK::ResetPassabilityLimits();
        const std::string base = "Missions/Demo/Valley/Valley";
        m_terrain.Load(base + ".terrain", base + ".visible.terrain", base + ".water", base + ".type", base + ".road");
        TOK::ReadPathfindIni(m_settings);
        // Points into this object, so a copy would still refer to the first object's terrain.
        m_settings.m_pTerrain = &m_terrain;
        // The base is complete by now, so calls through *this reach the getters below.
        TOK::GenerateRealmNavMeshes(*this, m_settings.m_bSubtractTerrainSlope);
        TOK::BuildWingsForAllBuckets(TOK::GetNavMesh(0));
    }

    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return &m_settings; }

    TOK::Terrain m_terrain;
    TOK::PathfindSettings m_settings{};

private:
    static void WalkableLimits(int32_t& iSlope, int32_t& iDepth)
    {
        iSlope = 30;
        iDepth = 20;
    }
};
