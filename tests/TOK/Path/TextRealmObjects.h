// A whole TOK::Realm drawn as text (see TextRealm.h): both maps, its finders
// as loading builds them and the test settings, for walkers that are game
// objects with their locks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfStraightLinePF.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geRealm.h"

inline TOK::Realm* NewTextRealm(const std::vector<std::string>& rows)
{
    auto* pRealm = new TOK::Realm;
    pRealm->m_pClassInstance = new TOK::CLuaClassInstance(BAS::StringKey("Realm"), -1);
    pRealm->m_pClassInstance->SetOwner(pRealm);
    pRealm->m_pTerrain = std::make_unique<TOK::Terrain>();
    DrawPassability(*pRealm->m_pTerrain, rows);
    const BAS::Point size(pRealm->m_pTerrain->m_nSizeX, pRealm->m_pTerrain->m_nSizeY);
    pRealm->m_pMap.reset(TOK::CMap::Create(size, TOK::kMainMapReserve));
    pRealm->m_pSmallMap.reset(TOK::CMap::Create(size, TOK::kSmallMapReserve));
    pRealm->m_pSceneParams = std::make_unique<TOK::SceneParams>();
    pRealm->m_pDiplomacy = std::make_unique<TOK::Diplomacy>();
    pRealm->m_pPFSettings = std::make_unique<TOK::PathfindSettings>(TestSettings());
    pRealm->m_pPFSettings->m_pTerrain = pRealm->m_pTerrain.get();
    pRealm->m_pStraightPF.reset(TOK::StraightLinePF::Create(pRealm));
    pRealm->m_pDestlockPF.reset(TOK::DestlockPF::Create(TOK::AStarPathfinder::Create(pRealm)));
    return pRealm;
}

