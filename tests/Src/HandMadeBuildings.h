#pragma once
// Buildings made by hand, without entity files, for the benchmark and the
// fuzz target of the construction geometry: a one-state entity whose idle
// state has a blocking rectangle (none when its size is 0) inside a service
// yard, each made of n x n quads of two triangles as meshes give them, and
// a class of that name without script objects, on a session with no realm.
#include <cstdint>
#include <memory>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"

class HandMadeBuildings {
public:
    explicit HandMadeBuildings(int nHandles)
    {
        TOK::HandleManager::Create(nHandles, 16);
        TOK::g_pGameSession = &m_session;
        TOK::g_entityTables.m_nIdleState = 0;
    }
    ~HandMadeBuildings()
    {
        for (TOK::GameObject* p : m_objects) delete p;
        TOK::g_pGameSession = nullptr;
        TOK::ClearStaticClassTable();
        TOK::ShutdownEntityManager();
        TOK::HandleManager::FreeTables();
    }
    HandMadeBuildings(const HandMadeBuildings&) = delete;
    HandMadeBuildings& operator=(const HandMadeBuildings&) = delete;

    void AddEntity(const char* szName, int32_t iBlockHalfX, int32_t iBlockHalfY, int32_t iYardHalfX, int32_t iYardHalfY,
                   int32_t nQuads = 1)
    {
        auto pEntity = std::make_unique<TOK::Entity>();
        pEntity->m_name = szName;
        pEntity->m_pStates.reset(new TOK::EntityState[1]);
        pEntity->m_nStates = 1;
        if (iBlockHalfX != 0)
            AddRectangle(pEntity->m_pStates[0].m_surfaces[TOK::skBlockPass], iBlockHalfX, iBlockHalfY, nQuads);
        AddRectangle(pEntity->m_pStates[0].m_surfaces[TOK::skService], iYardHalfX, iYardHalfY, nQuads);
        auto* pClass = TOK::GetOrCreateStaticClassInfo(BAS::StringKey(szName));
        pClass->no_luaobject = true;
        pClass->entity = pEntity.get();
        TOK::StaticClassTable[BAS::StringKey(szName)] = pClass;
        TOK::g_entityTables.m_entities[BAS::StringKey(szName)] = std::move(pEntity);
    }

    // Owned until the end.
    TOK::GameObject& Add(const char* szClass, const BAS::Point& pos, int32_t iMinutes)
    {
        auto* p = new TOK::GameObject(TOK::NewLuaClassInstance(BAS::StringKey(szClass), -1), false);
        p->m_ptPos = pos;
        p->m_Orientation.m_angle = static_cast<int16_t>(iMinutes);
        m_objects.push_back(p);
        return *p;
    }

private:
    class Session : public TOK::GameSession {
    public:
        int32_t GetGameTime() const override { return 0; }
        int32_t GetAnimTime() const override { return 0; }
    };

    static void AddRectangle(std::vector<TOK::SurfaceTriangle>& list, int32_t w, int32_t h, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const int32_t x0 = -w + 2 * w * i / n, x1 = -w + 2 * w * (i + 1) / n;
                const int32_t y0 = -h + 2 * h * j / n, y1 = -h + 2 * h * (j + 1) / n;
                TOK::SurfaceTriangle a, b;
                a.m_corners[0] = b.m_corners[0] = BAS::Point(x0, y0);
                a.m_corners[1] = BAS::Point(x1, y0);
                a.m_corners[2] = b.m_corners[1] = BAS::Point(x1, y1);
                b.m_corners[2] = BAS::Point(x0, y1);
                list.push_back(a);
                list.push_back(b);
            }
    }

    Session m_session;
    std::vector<TOK::GameObject*> m_objects;
};
