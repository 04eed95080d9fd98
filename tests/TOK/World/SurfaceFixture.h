// Objects with hand-made surfaces on a 33 x 33 realm of real maps and
// grids, current in the session. The grids as the terrain alone gives them
// are kept, so a test can tell what the objects left behind.
#pragma once

#include "tests/TOK/WithoutScripts.h"
#include <initializer_list>
#include <memory>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geObjectSurfaces.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSurfaceCache.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "TOK/Script/luaState.h"

struct LocalSurface {
    int32_t iKind;
    uint8_t uValue;
    BAS::Point a, b, c;
};

class SurfaceFixture : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        TOK::ResetSurfaceCache();
        // Walkable ground: 30 degrees of slope, 20 units of water.
        TOK::SetPassabilityVariablesReader([](int32_t& iSlope, int32_t& iDepth) {
            iSlope = 30;
            iDepth = 20;
        });
        TOK::ResetPassabilityLimits();
        m_pRealm = new TOK::Realm;
        m_pRealm->m_pTerrain = std::make_unique<TOK::Terrain>();
        Terrain().Resize(33, 33);
        std::fill(Terrain().m_pHeight.begin(), Terrain().m_pHeight.end(), uint16_t(300));
        m_pRealm->m_pMap.reset(TOK::CMap::Create(BAS::Point(6400, 6400), TOK::kMainMapReserve));
        m_pRealm->m_pSmallMap.reset(TOK::CMap::Create(BAS::Point(6400, 6400), TOK::kSmallMapReserve));
        m_session.m_pMain = m_pRealm->m_pMap.get();
        m_session.m_pSmall = m_pRealm->m_pSmallMap.get();
        m_session.m_pTerrain = m_pRealm->m_pTerrain.get();
        StartSession();
        // The realm becomes current without its mission scripts.
        WithoutScripts([&] { m_session.StartMission(m_pRealm); });
        Settle();
    }

    void TearDown() override
    {
        m_objects.clear();
        m_session.m_bRealm = false;
        WithoutScripts([&] { m_session.EndMission(); });
        TOK::ResetSurfaceCache();
        TOK::g_varObjSurfaceCache.Set(1);
        TOK::g_varIgnoreHeightHackMax.Set(10);
        TOK::g_varIgnoreHeightHackMin.Set(10);
        TOK::SetPassabilityVariablesReader(TOK::ReadPassabilityVariables);
        TOK::ResetPassabilityLimits();
        ObjectFixture::TearDown();
    }

    TOK::Terrain& Terrain() { return *m_pRealm->m_pTerrain; }

    // The visible heights and passability as the ground gives them, kept as
    // the grids' untouched state.
    void Settle()
    {
        Terrain().m_pVisibleHeight = Terrain().m_pHeight;
        Terrain().m_pTypeShown = Terrain().m_pType;
        Terrain().UpdateSlopePassability(Terrain().MapBox());
        m_base = Terrain();
    }

    // An entity of one default record holding the surfaces.
    TOK::Entity& MakeEntity(const char* szName, std::initializer_list<LocalSurface> surfaces)
    {
        TOK::Entity& entity = AddEntity(szName, false);
        entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
        TOK::EntityState& state = *entity.m_pDefaultState;
        for (const LocalSurface& s : surfaces) {
            state.m_surfaces[size_t(s.iKind)].push_back({s.uValue, {s.a, s.b, s.c}});
            for (const BAS::Point& p : {s.a, s.b, s.c}) state.m_boxSurfaces.AddPoint(BAS::Point(p.x, p.y));
        }
        entity.m_boxSurfaces = state.m_boxSurfaces;
        return entity;
    }

    // An object of the entity, not placed.
    TOK::GameObject& Make(const char* szEntity)
    {
        m_objects.emplace_back(TOK::CreateGameObject("CObject"));
        m_objects.back()->BindEntity(BAS::StringKey(szEntity), false);
        return *m_objects.back();
    }

    TOK::GameObject& PlaceNew(const char* szEntity, const BAS::Point& pt)
    {
        TOK::GameObject& o = Make(szEntity);
        o.PlaceAt(pt);
        return o;
    }

    void Destroy(TOK::GameObject& o)
    {
        std::erase_if(m_objects, [&](const std::unique_ptr<TOK::GameObject>& p) { return p.get() == &o; });
    }

    bool GridsAreBase()
    {
        const TOK::Terrain& t = Terrain();
        return t.m_pPass == m_base.m_pPass && t.m_pTypeShown == m_base.m_pTypeShown &&
               t.m_pVisibleHeight == m_base.m_pVisibleHeight;
    }

    uint8_t PassAt(int32_t x, int32_t y) { return TOK::GetPassability(Terrain(), BAS::Point(x, y)); }

    TOK::Realm* m_pRealm = nullptr;
    TOK::Terrain m_base;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};
