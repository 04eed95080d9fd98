// State render data on first use: what each kind of state gets, the error
// data for what cannot be loaded, inherited states sharing the defining
// meshes, and the one build a state gets.
#include "GFX/Scene/gfxStateRenderDataBuilder.h"

#include "GFX/Render/rePrecache.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"
#include "tests/GFX/GameObjectRenderFixture.h"

using namespace GFX;

namespace {

using StateRenderDataBuilderTest = GameObjectRenderTest;

TEST_F(StateRenderDataBuilderTest, EachKindOfStateGetsItsDataOrTheErrorData)
{
    // One row for a kind of state and what its data should hold. An error row expects no mesh of
    // its own, only the mark that the error mesh stands in.
    struct Case {
        StateRecipe state;
        uint32_t uMeshType;  // 0: none
        bool bAnim;
        bool bError;
        const char* szMessage;  // the "EntityPrecacheDbg" line, or null for none
    };
    const Case kCases[] = {
        {{"idle", {{"tri.smsh"}}}, kMeshStatic, false, false, nullptr},
        {{"walk", {{"man.skmsh"}}, "walk.skanm"}, kMeshSkinned, true, false, nullptr},
        {{"walk", {{"man.skmsh"}}},
         0,
         false,
         true,
         "State 'Unit'/'walk' has no animation and use animated mesh - NOT INHERITED!"},
        // A state named with '_' may hold a pose.
        {{"_pose", {{"man.skmsh"}}}, kMeshSkinned, false, false, nullptr},
        {{"idle", {{"gone.smsh"}}}, 0, false, true, nullptr},
        {{"idle", {{"tri"}}}, 0, false, true, "Entity 'Unit': mesh file 'tri' for state 'idle' has no extension!"},
    };
    for (const Case& c : kCases) {
        TOK::Entity& entity = NewEntity("Unit", {c.state});
        const int32_t iState = State(c.state.szName);
        // Lines logged while the entity was made are dropped, so that the count below covers the
        // build alone.
        m_log.Take("");
        StateRenderData* pData = GetStateRenderData(entity, iState);
        ASSERT_NE(pData, nullptr) << c.state.szName;
        // Data may have no levels at all, so the first level is read only after checking the
        // count.
        const IMesh* pMesh = pData->m_nLevels > 0 ? pData->m_pLevels[0].m_pMesh.Get() : nullptr;
        EXPECT_EQ(pMesh ? pMesh->GetType() : 0, c.uMeshType) << c.state.levels[0].szMesh;
        EXPECT_EQ(pData->m_pAnim != nullptr, c.bAnim) << c.state.szName;
        EXPECT_EQ(pData->m_bErrorMesh, c.bError) << c.state.levels[0].szMesh;
        const std::vector<std::string> lines = m_log.Take("EntityPrecacheDbg");
        if (c.szMessage) {
            ASSERT_EQ(lines.size(), 1u) << c.szMessage;
            EXPECT_NE(lines[0].find(c.szMessage), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines[0]);
        }
        // The second request must return the same object and log nothing more. This holds for
        // failed states too, which are not tried and reported again on every request.
        EXPECT_EQ(GetStateRenderData(entity, iState), pData) << "built once";
        EXPECT_TRUE(m_log.Take("EntityPrecacheDbg").empty());
        RegisterStates();
    }
}

TEST_F(StateRenderDataBuilderTest, AStateTheEntityLacksHasNoData)
{
    TOK::Entity& entity = NewEntity("Unit", {{"idle", {{"tri.smsh"}}}});
    EXPECT_EQ(GetStateRenderData(entity, State("work")), nullptr);
    // State numbers run from 0 to m_nStates - 1, so -1 and m_nStates are the nearest numbers out
    // of range on either side. Both must give null before any table is indexed.
    EXPECT_EQ(GetStateRenderData(entity, -1), nullptr);
    EXPECT_EQ(GetStateRenderData(entity, TOK::g_entityTables.m_nStates), nullptr);
}

TEST_F(StateRenderDataBuilderTest, AnInheritedStateShowsTheMeshesOfItsDefiningRecord)
{
    TOK::Entity& base = NewEntity("Base", {{"walk", {{"tri.smsh"}}}});
    TOK::Entity& heir = NewEntity("Heir", {{"_base", {{"quad.smsh"}}}});
    // The heir has no record for "walk", so the lookup has to go on to the entities it inherits
    // from.
    heir.m_pStateMap[size_t(State("walk"))] = -1;
    heir.m_inherits[0].m_pEntity = &base;
    // The override points at the heir's own record "_base", whose mesh then replaces the base's
    // for the inherited state.
    heir.m_inherits[0].m_pOverrideState = &heir.m_pStates[0];
    const StateRenderData* pData = GetStateRenderData(heir, State("walk"));
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pData->m_nLevels, 1);
    // The triangle count tells the meshes apart: two for the quad, one for the base's triangle.
    EXPECT_EQ(pData->m_pLevels[0].m_pMesh->GetTriangleCount(), 2u) << "the override's quad";
    EXPECT_EQ(GetStateRenderData(heir, State("walk")), pData);
    const StateRenderData* pBase = GetStateRenderData(base, State("walk"));
    ASSERT_NE(pBase, nullptr);
    ASSERT_EQ(pBase->m_nLevels, 1) << "the entity inherited from keeps its own data";
    EXPECT_EQ(pBase->m_pLevels[0].m_pMesh->GetTriangleCount(), 1u);
}

// A vertex animation is built against its mesh, which its quantum finds
// loaded only once the mesh's own quantum has run.
TEST_F(StateRenderDataBuilderTest, WhilePrecachingTheQuantaWaitAndTheDataFillsAsTheyRun)
{
    // The smallest mesh that can sway: three vertices and one triangle. The animation must name
    // the same vertex count.
    WriteFile("sway.vmsh", MeshGen::WriteVertexMesh({kVertexMeshMagic, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}}));
    MeshGen::VertexAnimFile sway;
    sway.uVertexCount = 3;
    sway.uFrameCount = 2;
    sway.iDuration = 500;
    // Frames are stored one after the other, each with an entry per vertex: 2 x 3 = 6.
    sway.frames.resize(6, {{0, 0, 1}, {0, 0, 1}});
    WriteFile("sway.vanm", MeshGen::WriteVertexAnim(sway));
    TOK::Entity& entity = NewEntity("Unit", {{"idle", {{"tri.smsh"}}}, {"walk", {{"sway.vmsh"}}, "sway.vanm"}});
    PrecacheCache& cache = GetPrecacheCache();
    cache.Reset();
    // From Begin on, requests only queue their loading. GetStateRenderData still returns the data
    // object at once, with its mesh left null.
    cache.Begin();
    const StateRenderData* pIdle = GetStateRenderData(entity, State("idle"));
    const StateRenderData* pSway = GetStateRenderData(entity, State("walk"));
    ASSERT_NE(pIdle, nullptr);
    ASSERT_NE(pSway, nullptr);
    EXPECT_EQ(pIdle->m_pLevels[0].m_pMesh, nullptr) << "not loaded yet";
    EXPECT_GT(cache.GetCount(), 0u);
    while (!cache.IsDone()) cache.Step();
    cache.End();
    // Both pointers were taken before anything was loaded. The quanta fill these same objects, so
    // a caller may hold on to them across precaching.
    EXPECT_NE(pIdle->m_pLevels[0].m_pMesh, nullptr);
    ASSERT_NE(pSway->m_pLevels[0].m_pMesh, nullptr);
    EXPECT_EQ(pSway->m_pLevels[0].m_pMesh->GetType(), kMeshVertexAnimated);
    EXPECT_NE(pSway->m_pAnim, nullptr);
    // The cache is shared by the process and is emptied so that later tests load directly again.
    cache.Reset();
}

TEST_F(StateRenderDataBuilderTest, AReloadedStateIsBuiltAgainFromItsFilesWhereAsked)
{
    // The first entity is the only holder of its meshes.
    for (const bool bMeshes : {true, false}) {
        TOK::Entity& entity = NewEntity(bMeshes ? "Fresh" : "Kept", {{"idle", {{"tri.smsh"}}}, {"walk", {{"quad.smsh"}}}});
        ASSERT_NE(GetStateRenderData(entity, State("idle"))->m_pLevels[0].m_pMesh, nullptr);
        const StateRenderData* pWalk = GetStateRenderData(entity, State("walk"));
        // Counted after both states are built, so the difference below is due to the reload alone.
        // With bMeshes the one mesh of "idle" leaves the cache; without it the entry stays and is
        // used again.
        const size_t uCached = GetStaticMeshCache()->GetEntryCount();
        Engine().ReloadEntityRenderData(entity, State("idle"), bMeshes, true);
        // Reloading only drops the state's data. It is built again when it is next asked for, as
        // the request further down does.
        EXPECT_EQ(entity.GetState(State("idle"), false)->m_pRenderData, nullptr);
        EXPECT_EQ(GetStaticMeshCache()->GetEntryCount(), bMeshes ? uCached - 1 : uCached);
        EXPECT_EQ(GetStateRenderData(entity, State("walk")), pWalk) << "other states keep theirs";
        const StateRenderData* pNew = GetStateRenderData(entity, State("idle"));
        ASSERT_NE(pNew, nullptr);
        EXPECT_NE(pNew->m_pLevels[0].m_pMesh, nullptr);
        Engine().ReloadEntityRenderData(entity, State("work"), true, true);  // a state it lacks
    }
}

} // namespace
