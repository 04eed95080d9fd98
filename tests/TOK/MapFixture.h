// Plain game objects on a map of their own: a session that names the map,
// a small handle table, attachments that undo themselves.
#pragma once

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/Script/luaClassInstance.h"

class MapSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return m_tGame; }
    int32_t GetAnimTime() const override { return m_tAnim; }
    TOK::IMap* GetRealmMap(bool bSmallObjects) const override { return bSmallObjects ? m_pSmall : m_pMain; }

    TOK::IMap* m_pMain = nullptr;
    TOK::IMap* m_pSmall = nullptr;
    int32_t m_tGame = 0;
    int32_t m_tAnim = 0;
};

inline TOK::GameObject* NewObject()
{
    return new TOK::GameObject(new TOK::CLuaClassInstance(BAS::StringKey("MapTestObject"), -1), false);
}

// A new object with the flags, placed at the point.
inline TOK::GameObject* Place(const BAS::Point& pt, uint32_t uFlags = 1)
{
    TOK::GameObject* p = NewObject();
    p->SetEnumFlags(uFlags);
    p->PlaceAt(pt);
    return p;
}

inline void Attach(TOK::GameObject& parent, TOK::GameObject& child)
{
    parent.EnsureExtension();
    child.EnsureExtension();
    parent.m_pEx->m_attaches.push_back(&child);
    child.m_pEx->m_pParent = &parent;
}

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOK::HandleManager::Create(1 << 16, 1 << 15);
        m_savedHooks = TOK::g_objectHooks;
        TOK::g_pGameSession = &m_session;
    }

    void TearDown() override
    {
        m_pMap.reset();
        m_session.m_pMain = nullptr;
        TOK::g_pGameSession = nullptr;
        TOK::g_objectHooks = m_savedHooks;
        TOK::HandleManager::FreeTables();
    }

    // A map of that size as the session's main map.
    TOK::CMap& MakeMap(int32_t iWidth, int32_t iHeight)
    {
        m_pMap.reset(TOK::CMap::Create(BAS::Point(iWidth, iHeight), 4));
        m_session.m_pMain = m_pMap.get();
        return *m_pMap;
    }

    MapSession m_session;
    std::unique_ptr<TOK::CMap> m_pMap;
    TOK::ObjectHooks m_savedHooks;
};
