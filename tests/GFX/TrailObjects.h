#pragma once
// What trails hang on, without a test framework, for the tests and the
// benchmark: parents whose entities carry the named spots in their default
// state, a test owner standing in for the parent's render object (it
// answers each spot at the time it was posed for), and trail objects of a
// class whose members the caller sets.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GFX/Scene/gfxTrailRenderObj.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"

// Members by name, which a test may change between reads; the record it
// answers is the test's.
class FakeClassInstance : public TOK::IClassInstance {
public:
    FakeClassInstance(TOK::StaticClassInfo& info, std::map<std::string, int32_t> ints,
                      std::map<std::string, std::string> strings)
        : m_info(info), m_ints(std::move(ints)), m_strings(std::move(strings))
    {
    }

    TOK::StaticClassInfo* GetStaticClassInfo() override { return &m_info; }
    BAS::StringKey GetClass() override { return m_class; }
    void CopyFrom(IClassInstance&) override {}
    const char* GetStringMember(BAS::StringKey name) override
    {
        const auto it = m_strings.find(name.c_str());
        return it == m_strings.end() ? nullptr : it->second.c_str();
    }
    int32_t GetIntMember(BAS::StringKey name) override
    {
        const auto it = m_ints.find(name.c_str());
        return it == m_ints.end() ? TOK::kMissingIntMember : it->second;
    }
    bool GetBoolMember(BAS::StringKey name) override { return m_bools.contains(name.c_str()); }
    BAS::Point GetPointMember(BAS::StringKey) override { return {}; }
    std::vector<BAS::Point> GetPointListMember(BAS::StringKey name) override
    {
        const auto it = m_points.find(name.c_str());
        return it == m_points.end() ? std::vector<BAS::Point>() : it->second;
    }
    TOK::GameObject* GetObjectMember(BAS::StringKey) override { return nullptr; }
    TOK::ObjList* GetObjListMember(BAS::StringKey) override { return nullptr; }
    void SetObjListMember(BAS::StringKey, TOK::ObjList&) override {}
    void SetStringMember(BAS::StringKey, const char*) override {}
    void SetIntMember(BAS::StringKey, int32_t) override {}
    void SetBoolMember(BAS::StringKey, bool) override {}
    void SetPointMember(BAS::StringKey, const BAS::Point&) override {}
    void SetObjectMember(BAS::StringKey, TOK::GameObject*) override {}
    int32_t GetMemberCount() override { return 0; }
    BAS::StringKey GetMemberName(int32_t) override { return {}; }
    int32_t GetMemberType(int32_t) override { return TOK::lmtOther; }
    void Persist(BAS::IPersistStream&) override {}
    TOK::Entity* GetEntity() override { return m_info.entity; }
    void SetOwner(TOK::GameObject*) override {}

    TOK::StaticClassInfo& m_info;
    BAS::StringKey m_class{"TestClass"};
    std::map<std::string, int32_t> m_ints;
    std::map<std::string, std::string> m_strings;
    // The booleans that are true.
    std::set<std::string> m_bools;
    std::map<std::string, std::vector<BAS::Point>> m_points;
};

// Spot s posed at time t stands at (t, 100 s, 1000) world units.
class TestOwner : public GFX::IRenderObj {
public:
    void SetMesh(const BAS::RCPtr<GFX::IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<GFX::Material>&) override {}
    void Submit(GFX::RenderQueue*) override {}
    void AdvanceTime(uint32_t uTime) override { m_poses.push_back(uTime); }
    void Update() override { ++m_uUpdates; }
    void PrepareRender() override { ++m_uPrepares; }
    void GetSpotPos(int32_t iSpot, BAS::Point& pt, int32_t) override
    {
        pt = BAS::Point(int32_t(m_poses.empty() ? 0 : m_poses.back()), 100 * iSpot, 1000);
    }
    bool IsNoShadowCast() override { return false; }
    const float* GetLocalSphere() override { return m_afSphere; }
    const float* GetLocalBox() override { return m_afBox; }
    uint32_t GetOpCount() override { return 0; }
    GFX::IRenderOp* GetOp(uint32_t) override { return nullptr; }
    float GetEffectiveOpacity() override { return 1.0f; }
    bool IsTransparent() override { return false; }
    uint32_t GetTypeId() override { return GFX::kStaticMeshRenderObjId; }

    std::vector<uint32_t> m_poses;
    uint32_t m_uUpdates = 0, m_uPrepares = 0;
    float m_afSphere[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float m_afBox[6] = {-1.0f, -2.0f, -3.0f, 3.0f, 2.0f, 1.0f};
};

// The spot types Body, Trail1 to Trail3 and Tip, and the objects made;
// the entity tables are emptied with it.
class TrailScene {
public:
    TrailScene()
    {
        TOK::ShutdownEntityManager();
        for (const char* szType : {"Body", "Trail1", "Trail2", "Trail3", "Tip"})
            TOK::RegisterSpotType(BAS::StringKey(szType));
    }
    ~TrailScene()
    {
        m_loose.clear();
        m_parents.clear();
        TOK::ShutdownEntityManager();
    }
    TrailScene(const TrailScene&) = delete;
    TrailScene& operator=(const TrailScene&) = delete;

    // A parent of an entity with these spots in its default state; it owns
    // its test owner and, through the attach list, its trails.
    TOK::GameObject& NewParent(const std::vector<const char*>& spots, bool bOwner = true)
    {
        auto pEntity = std::make_unique<TOK::Entity>();
        TOK::Entity& entity = *pEntity;
        entity.m_name = BAS::StringKey(("Parent" + std::to_string(m_parents.size())).c_str());
        entity.m_nSpots = int32_t(spots.size());
        entity.m_pSpots = std::make_unique<TOK::EntitySpot[]>(spots.size());
        entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
        TOK::EntityState& state = *entity.m_pDefaultState;
        const int32_t nTypes = int32_t(TOK::g_entityTables.m_spotTypeMap.size());
        state.m_nSpotsEnd = uint16_t(spots.size());
        state.m_nSpotTypeRanges = nTypes;
        state.m_pSpotTypeRanges = std::make_unique<TOK::SpotTypeRange[]>(size_t(nTypes));
        for (uint16_t i = 0; i < spots.size(); ++i) {
            entity.m_pSpots[i].m_name = BAS::StringKey(spots[i]);
            TOK::SpotTypeRange& range = state.m_pSpotTypeRanges[size_t(TOK::RegisterSpotType(BAS::StringKey(spots[i])))];
            if (range.m_nBegin == range.m_nEnd) range.m_nBegin = i;
            range.m_nEnd = uint16_t(i + 1);
        }
        TOK::g_entityTables.m_entities[entity.m_name] = std::move(pEntity);
        auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
        info.entity = &entity;
        auto& parent = *m_parents.emplace_back(
            std::make_unique<TOK::GameObject>(new FakeClassInstance(info, {}, {}), false));
        if (bOwner) parent.m_pRenderObj = new TestOwner;
        return parent;
    }

    static TestOwner& Owner(TOK::GameObject& parent) { return *dynamic_cast<TestOwner*>(parent.m_pRenderObj); }

    // A trail object of a class of that length and members, hung on the
    // parent's spot (no parent: hung nowhere), with its render object.
    GFX::TrailRenderObj& NewTrail(TOK::GameObject* pParent, int16_t iSpot, int32_t iLength = 10,
                                  std::map<std::string, int32_t> ints = {},
                                  std::map<std::string, std::string> strings = {})
    {
        auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
        info.is_TrailObject = true;
        info.trail_length = iLength;
        auto* pTrail = new TOK::GameObject(new FakeClassInstance(info, std::move(ints), std::move(strings)), false);
        auto* pRenderObj = new GFX::TrailRenderObj;
        pTrail->m_pRenderObj = pRenderObj;
        if (pParent)
            pParent->Attach(*pTrail, iSpot);
        else
            m_loose.emplace_back(pTrail);
        m_trails[pRenderObj] = pTrail;
        return *pRenderObj;
    }

    TOK::GameObject& ObjectOf(GFX::TrailRenderObj& trail) { return *m_trails.at(&trail); }

    std::vector<std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::map<GFX::TrailRenderObj*, TOK::GameObject*> m_trails;
    // Each destroys its trails.
    std::vector<std::unique_ptr<TOK::GameObject>> m_parents;
    std::vector<std::unique_ptr<TOK::GameObject>> m_loose;
};
