// Walkers on a realm drawn as text (see TextRealm.h), current in a session,
// over the bundled classes with their "Destlock": a whole TOK::Realm with
// both maps, its finders as loading builds them and the test settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ClassFixture.h"
#include "tests/TOK/TextRealm.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfDestlockPath.h"
#include "TOK/Path/pfStraightLinePF.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapEnum.h"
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

class WalkerFixture : public ClassFixture {
protected:
    void SetUp() override
    {
        ClassFixture::SetUp();
        TOK::HandleManager::FreeTables();
        TOK::HandleManager::Create(4096, 2048);
        Run("DefineClass('TestWalker', { 'CObject' }, { __enumflags = 0x208, radius = 30, pfclass = 0 }) "
            "DefineClass('Resting', { 'CObject' }, { __enumflags = 0x80 }) "
            "DefineClass('Prop', { 'CObject' }, { __enumflags = 0x8 }) "
            "game.ReloadStaticClasses()");
        TOK::g_pGameSession = &m_session;
    }

    void TearDown() override
    {
        EndRealm();
        TOK::g_pGameSession = nullptr;
        ClassFixture::TearDown();
    }

    // Makes the drawn realm current, without its mission scripts.
    TOK::Realm& StartRealm(const std::vector<std::string>& rows)
    {
        EndRealm();
        TOK::Realm* pRealm = NewTextRealm(rows);
        WithoutScripts([&] { m_session.StartMission(pRealm); });
        return *pRealm;
    }
    void EndRealm() { m_session.DiscardRealm(); }

    template <class F>
    static void WithoutScripts(F f)
    {
        lua_State* pSaved = g_LuaState;
        g_LuaState = nullptr;
        f();
        g_LuaState = pSaved;
    }

    TOK::Realm& Realm() { return *m_session.GetRealm(); }
    TOK::IMap& MainMap() { return *Realm().m_pMap; }

    // A placed object of the class; the map owns it.
    static TOK::GameObject* PlaceNew(const char* szClass, const BAS::Point& pt)
    {
        TOK::GameObject* pObject = TOK::CreateGameObject(BAS::StringKey(szClass));
        if (pObject) pObject->PlaceAt(pt);
        return pObject;
    }

    // The objects of the main map with every enum flag of the mask.
    std::vector<TOK::GameObject*> Collect(uint32_t uRequired)
    {
        TOK::MapObjectList objects;
        MainMap().CollectAll(objects, uRequired, TOK::kAnyEnumFlags);
        return objects;
    }

    // Steps the path until it stops moving; the last state.
    static TOK::PathState Walk(TOK::IPath& path, BAS::Point& pos, int32_t iMaxSteps = 10000)
    {
        int32_t iDuration = 0;
        TOK::PathState state = TOK::pfInProgress;
        for (int32_t i = 0; i < iMaxSteps && state == TOK::pfInProgress; ++i) state = path.GetNextPoint(pos, iDuration);
        return state;
    }

    TOK::GameSession m_session;
};
