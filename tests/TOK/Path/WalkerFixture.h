// Walkers on a realm drawn as text, current in a session, over the bundled
// classes with their "Destlock".
#pragma once

#include "tests/TOK/WithoutScripts.h"
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ClassFixture.h"
#include "tests/TOK/Path/TextRealmObjects.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfDestlockPath.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geRealm.h"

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
