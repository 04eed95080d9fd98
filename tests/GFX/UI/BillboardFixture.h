#pragma once
// Billboard objects on the recording device (or GL) over a terrain of 8 x 8
// patches (25600 world units a side; with 4 patches a billboard patch, 2 x 2
// billboard patches of 12800 units), a map that files the test's objects
// and hands out the dirty box the test sets, and script classes the test
// enters with their class records and entities. The atlas index is written
// by the test.
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/UI/gfxBillboardObjects.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/SceneDeviceFixture.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/TOK/StillMap.h"

class BillboardMap final : public StillMap {
public:
    void CollectBox(const BAS::Box& box, TOK::MapObjectList& out, uint32_t uRequired, uint32_t uAny) override
    {
        m_uRequired = uRequired;
        m_uAny = uAny;
        for (TOK::GameObject* p : m_objects)
            if (p->m_ptPos.x >= box.min.x && p->m_ptPos.x < box.max.x && p->m_ptPos.y >= box.min.y &&
                p->m_ptPos.y < box.max.y)
                out.push_back(p);
    }
    bool TakeBillboardDirtyBox(BAS::Box& out) override
    {
        ++m_uTakes;
        if (m_dirty.IsEmpty()) return false;
        out = m_dirty;
        m_dirty = {};
        return true;
    }

    std::vector<TOK::GameObject*> m_objects;
    BAS::Box m_dirty;
    uint32_t m_uTakes = 0;
    uint32_t m_uRequired = 0, m_uAny = 0;
};

class BillboardClasses final : public TOK::CLuaClassManager {
public:
    void EnumClasses(TOK::IClassEnum& e) override
    {
        for (const std::string& strName : m_names) e.OnClass(BAS::StringKey(strName.c_str()));
    }
    std::vector<std::string> m_names;
};

class BillboardFixture : public SceneDeviceFixture {
protected:
    void StartBillboards(const std::string& strBackend)
    {
        StartScene(strBackend);
        if (!m_pRenderDevice || IsSkipped() || HasFatalFailure()) return;
        m_pPreviousClasses = TOK::g_pClassManager;
        TOK::g_pClassManager = &m_classes;
        m_terrain.Resize(129, 129);
        GFX::g_varObjectBillboards.Set(1);
    }

    void TearDown() override
    {
        GFX::BillboardObjects::Done();
        GFX::g_varObjectBillboards.Set(0);
        GFX::g_varTerrainPatchesPerBbPatch.Set(4);
        m_objects.clear();
        for (const auto& [strName, pInfo] : m_infos) TOK::StaticClassTable.erase(BAS::StringKey(strName.c_str()));
        if (m_pPreviousClasses || TOK::g_pClassManager == &m_classes) TOK::g_pClassManager = m_pPreviousClasses;
        SceneDeviceFixture::TearDown();
    }

    void WriteIndex(const std::string& strText)
    {
        std::filesystem::create_directories(m_root / "textures");
        std::ofstream(m_root / "textures/billboards.ini") << strText;
    }

    // A class with its record and an entity whose default state has the
    // sphere (0, 0, 100) of radius 100; bAnimated names an animation.
    TOK::StaticClassInfo& AddClass(const std::string& strName, bool bBillboards, int32_t iFadeMin,
                                   bool bAnimated = false)
    {
        auto& pEntity = m_entities[strName];
        pEntity = std::make_unique<TOK::Entity>();
        pEntity->m_pDefaultState = std::make_unique<TOK::EntityState>();
        pEntity->m_pDefaultState->m_ptBSphereCentre = BAS::Point(0, 0, 100);
        pEntity->m_pDefaultState->m_nBSphereRadius = 100;
        if (bAnimated) pEntity->m_pDefaultState->m_animFile = "walk.gr2";
        auto& pInfo = m_infos[strName];
        pInfo = std::make_unique<TOK::StaticClassInfo>();
        pInfo->use_billboards = bBillboards;
        pInfo->fade_distance_min = iFadeMin;
        pInfo->entity = pEntity.get();
        TOK::StaticClassTable[BAS::StringKey(strName.c_str())] = pInfo.get();
        m_classes.m_names.push_back(strName);
        return *pInfo;
    }

    TOK::GameObject& AddObject(const std::string& strClass, BAS::Point pt)
    {
        auto* pMembers = new FakeClassInstance(*m_infos.at(strClass), {}, {});
        pMembers->m_class = BAS::StringKey(strClass.c_str());
        TOK::GameObject& object = *m_objects.emplace_back(std::make_unique<TOK::GameObject>(pMembers, false));
        object.m_ptPos = pt;
        m_map.m_objects.push_back(&object);
        return object;
    }

    TOK::Entity& EntityOf(const std::string& strClass) { return *m_entities.at(strClass); }

    // Marks the whole map changed and runs the update.
    void UpdateAll()
    {
        m_map.m_dirty = m_terrain.MapBox();
        GFX::BillboardObjects::Update();
    }

    TOK::Terrain m_terrain;
    BillboardMap m_map;
    BillboardClasses m_classes;
    TOK::IClassManager* m_pPreviousClasses = nullptr;
    std::map<std::string, std::unique_ptr<TOK::Entity>> m_entities;
    std::map<std::string, std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};
