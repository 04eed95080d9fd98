// The object overlays: which switch and selection draw what, in which
// colour, and the collision volumes held back for the main pass.
#include <gtest/gtest.h>

#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Scene/ObjectDisplayFixture.h"

namespace {

using ObjectDebugDisplays = ObjectDisplayFixture;

TEST_F(ObjectDebugDisplays, SwitchesAndSelectionDrawTheirShapes)
{
    struct Case {
        const char* szWhat;
        TOK::LuaInt* pVar;
        bool bSelected;
        const char* szAtSubmit;
        size_t uRequests;
    } const cases[] = {
        {"nothing", nullptr, false, "", 0},
        {"selected: its box", nullptr, true, "white white", 0},
        {"blocking surfaces, filled then edged", &GFX::g_varShowBlockPass, false, "hash white", 0},
        {"collision volumes, not selected", &GFX::g_varShowCollisionVolumes, false, "", 0},
        {"collision volumes, selected: later", &GFX::g_varShowCollisionVolumes, true, "white white", 1},
        {"bounding spheres", &GFX::g_varRenderBSpheres, false, "white", 0},
        {"boxes", &GFX::g_varRenderOBBs, false, "white white", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        if (c.pVar)
            c.pVar->Set(1);
        m_draws.clear();
        m_engine.GetObjectPass().uBuild += 2;
        ASSERT_TRUE(m_engine.SubmitRenderObject(m_pHolder, c.bSelected ? TOK::gofEditorSelection : 0, 0));
        EXPECT_EQ(Colours(), c.szAtSubmit);
        EXPECT_EQ(GFX::GetDebugRequestCount(), c.uRequests);
        GFX::DrawDebugRequests();
        EXPECT_EQ(GFX::GetDebugRequestCount(), 0u);
        if (c.pVar)
            c.pVar->Set(0);
    }
}

TEST_F(ObjectDebugDisplays, CollisionVolumesAreRedAndPlacedByTheWorldMatrix)
{
    GFX::AddCollisionVolumeRequest(*m_pHolder);
    GFX::DrawDebugRequests();
    // The sphere, the box's two batches, the collision surface's edges.
    EXPECT_EQ(Colours(), "red red red red");
    ASSERT_EQ(m_draws.size(), 4u);
    // The surface edges come placed: the first corner at the object.
    EXPECT_FLOAT_EQ(m_draws[3].Position(0).x, 10.0f);
    EXPECT_FLOAT_EQ(m_draws[3].Position(1).x, 11.0f);
    // The box goes through its matrix and the object's.
    EXPECT_FLOAT_EQ(m_draws[1].world.m[3][0], 10.0f);
}

} // namespace
