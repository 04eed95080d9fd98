// Shape-shifting: the members, flags and render request of a change of
// entity, what it keeps, and the objects and classes it refuses.
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ObjectFixture.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geRenderObj.h"

namespace {

using namespace TOK;

// The hooks are lambdas without captures, so they reach the running test's call list through this
// pointer. It is set in SetUp and null between tests.
std::vector<std::string>* s_pCalls = nullptr;

class ObjectChangeEntityTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        g_entityTables.m_nIdleState = 0;
        g_entityTables.m_stateNames = {"idle", "walk"};
        g_entityTables.m_nStates = 2;
        AddStates(AddEntity("Man", true), false);
        AddStates(AddEntity("Fur", false), true);
        AddEntity("Stone", true);
        // Wolf alone descends from Shapeshifter and also has an entity. Beast is a valid target
        // although it is no shape-shifter, Ghost has no entity to offer, and Rock has one but may
        // not change.
        Run(R"(
DefineClass("Shapeshifter", { "CObject" }, {})
DefineClass("Wolf", { "Shapeshifter" }, { entity = "Man", sort_key = 7 })
DefineClass("Beast", { "CObject" }, { entity = "Fur" })
DefineClass("Ghost", { "CObject" }, {})
DefineClass("Rock", { "CObject" }, { entity = "Stone" })
game.ReloadStaticClasses())");
        StartSession();
        s_pCalls = &m_calls;
        // Saved before two hooks are replaced, so TearDown can restore the whole set.
        m_savedHooks = g_objectHooks;
        g_objectHooks.pfnClearSurfaces = [](GameObject&, uint32_t) { s_pCalls->push_back("clear surfaces"); };
        g_objectHooks.pfnApplySurfaces = [](GameObject&, uint32_t) { s_pCalls->push_back("apply surfaces"); };
    }

    void TearDown() override
    {
        g_pRendererHooks = nullptr;
        g_objectHooks = m_savedHooks;
        s_pCalls = nullptr;
        g_entityTables.m_nIdleState = -1;
        g_entityTables.m_stateNames.clear();
        g_entityTables.m_nStates = 0;
        ObjectFixture::TearDown();
    }

    // Both states through a state map; the second follows the terrain or not.
    static void AddStates(Entity& entity, bool bDecal)
    {
        // The map values start at 1 while the state array is indexed from 0, so state 1 has map
        // value 2 and uses m_pStates[1].
        entity.m_nStates = 2;
        entity.m_pStates = std::make_unique<EntityState[]>(2);
        entity.m_pStates[1].m_bTerrainDecal = bDecal;
        entity.m_nStateMapSize = 2;
        entity.m_pStateMap.reset(new int32_t[2]{1, 2});
    }

    // A missing member reads as an empty string, which lets the tests compare current_class with
    // "" before any change has happened.
    static std::string Member(GameObject& o, const char* szName)
    {
        const char* sz = o.GetClassInstance()->GetStringMember(BAS::StringKey(szName));
        return sz ? sz : "";
    }

    ObjectHooks m_savedHooks{};
};

// Only the third callback records. It notes the class name the object has at that moment, so the
// log shows that a shifted wolf is still of class Wolf.
const RendererHooks s_recordingRenderer{
    [](GameObject&, bool) {}, [](GameObject&) {},
    [](GameObject& o) { s_pCalls->push_back("queue destroy " + std::string(o.GetClass().c_str())); }, nullptr,
    nullptr};

TEST_F(ObjectChangeEntityTest, ShapeshifterTakesTheEntityAndKeepsTheRest)
{
    g_pRendererHooks = &s_recordingRenderer;
    std::unique_ptr<GameObject> wolf(CreateGameObject("Wolf"));
    m_session.m_tGame = 400;
    wolf->SetState(1);
    wolf->EnsureExtension();
    wolf->m_pEx->m_idxAttachSpot = 3;
    wolf->SetBoneAttached(true);
    // The flags expected after the change: everything as before except the bone attachment, which
    // a change of entity drops together with the attach spot.
    const uint32_t uFlags = wolf->m_gofFlags & ~gofBoneAttached;
    // Creating and preparing the wolf may have logged calls; from here on only those of
    // ChangeEntity count.
    m_calls.clear();

    ASSERT_TRUE(wolf->ChangeEntity(BAS::StringKey("Beast")));
    EXPECT_STREQ(wolf->GetEntity()->m_name.c_str(), "Fur");
    EXPECT_EQ(Member(*wolf, "current_class"), "Beast");
    EXPECT_EQ(wolf->GetClassInstance()->GetIntMember(BAS::StringKey("sort_key")), 7) << "the decal state";
    // State 1 of Fur follows the terrain, and that sets both bits.
    EXPECT_EQ(m_main.Flags(*wolf) & (efNoGeometricSurf | efNoSurfaces), efNoGeometricSurf | efNoSurfaces);
    // Comparing the whole list also proves that neither surface hook ran.
    EXPECT_EQ(m_calls, std::vector<std::string>{"queue destroy Wolf"}) << "no grid work";
    EXPECT_EQ(wolf->m_nState, 1);
    EXPECT_EQ(wolf->GetStateTime(), 400);
    EXPECT_EQ(wolf->GetAttachSpot(), -1);
    EXPECT_EQ(wolf->m_gofFlags, uFlags);

    // Back to its own class's entity: no longer a shape-shifter's own.
    ASSERT_TRUE(wolf->ChangeEntity(BAS::StringKey("Wolf")));
    EXPECT_EQ(wolf->GetEx().m_pShapeshifterEntity, nullptr);
    EXPECT_STREQ(wolf->GetEntity()->m_name.c_str(), "Man");
    EXPECT_EQ(Member(*wolf, "current_class"), "Wolf");
    // Man's state 1 is no terrain decal, yet both bits are still set after the change back.
    EXPECT_EQ(m_main.Flags(*wolf) & (efNoGeometricSurf | efNoSurfaces), efNoGeometricSurf | efNoSurfaces);

    // Without a renderer nothing is queued.
    g_pRendererHooks = nullptr;
    m_calls.clear();
    EXPECT_TRUE(wolf->ChangeEntity(BAS::StringKey("Beast")));
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(ObjectChangeEntityTest, RefusedChangesLeaveTheObjectAlone)
{
    g_pRendererHooks = &s_recordingRenderer;
    std::unique_ptr<GameObject> rock(CreateGameObject("Rock"));
    std::unique_ptr<GameObject> wolf(CreateGameObject("Wolf"));
    const uint32_t uRockFlags = m_main.Flags(*rock);
    m_calls.clear();
    m_log.Take("");

    EXPECT_FALSE(rock->ChangeEntity(BAS::StringKey("Beast"))) << "not a shape-shifter";
    EXPECT_EQ(Member(*rock, "current_class"), "");
    EXPECT_STREQ(rock->GetEntity()->m_name.c_str(), "Stone");
    EXPECT_EQ(m_main.Flags(*rock), uRockFlags);
    EXPECT_TRUE(m_log.Take("ChangeEntity").empty()) << "silent for other objects";

    // Ghost is a defined class without an entity, Nowhere is no class at all; both are refused in
    // the same way.
    for (const char* szClass : {"Ghost", "Nowhere"}) {
        SCOPED_TRACE(szClass);
        EXPECT_FALSE(wolf->ChangeEntity(BAS::StringKey(szClass)));
        EXPECT_EQ(Member(*wolf, "current_class"), "");
        EXPECT_STREQ(wolf->GetEntity()->m_name.c_str(), "Man");
        // Unlike the refusal for the rock, each bad class name writes exactly one report.
        EXPECT_EQ(m_log.Take("ChangeEntity").size(), 1u);
    }
    EXPECT_TRUE(m_calls.empty());
}

} // namespace
