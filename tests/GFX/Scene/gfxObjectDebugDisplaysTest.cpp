// The object overlays: which switch and selection draw what, in which
// colour, and the collision volumes held back for the main pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GFX/Render/reEngine.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/Scene/CountedRenderObj.h"
#include "tests/GFX/Scene/DeviceStepView.h"
#include "tests/GFX/Scene/GrFixture.h"
#include "tests/GFX/Scene/TrailObjects.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// A game object whose entity's default state has one pass-blocking and one
// collision surface, a collision sphere and box; its game render object
// gets a counted inner object.
class ObjectDebugDisplays : public GrFixture {
protected:
    void SetUp() override
    {
        GrFixture::SetUp();
        SetDeviceStepView(m_engine.GetObjectPass(), m_view, 100.0f);
        m_entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
        TOK::EntityState& state = *m_entity.m_pDefaultState;
        const TOK::SurfaceTriangle triangle{0, {BAS::Point(0, 0, 0), BAS::Point(100, 0, 0), BAS::Point(0, 100, 0)}};
        state.m_surfaces[9].push_back(triangle);
        state.m_surfaces[3].push_back(triangle);
        state.m_collisionSpheres.push_back({BAS::Point(0, 0, 100), 50});
        state.m_collisionBoxes.push_back({{BAS::Point(0, 0, 0), BAS::Point(100, 0, 0), BAS::Point(0, 100, 0),
                                           BAS::Point(0, 0, 100)}});
        state.m_ptBoxMin = BAS::Point(-100, -100, 0);
        state.m_ptBoxMax = BAS::Point(100, 100, 200);
        m_info.entity = &m_entity;
        GFX::g_objectRenderHooks.pfnMakeParticles = [](TOK::GameObject&) -> std::unique_ptr<GFX::IRenderObj> {
            auto pInner = std::make_unique<CountedRenderObj>();
            pInner->PlaceAt(10.0f, 0.0f, 0.0f);
            return pInner;
        };
        m_pObject = std::make_unique<TOK::GameObject>(new FakeClassInstance(m_info, {}, {}), false);
        m_pObject->EnsureExtension();
        m_pObject->m_pEx->m_VisualClass = GFX::kVisualParticles;
        m_pObject->SetRenderObj(new GFX::GameRenderObj(*m_pObject, 0));
        m_pHolder = GFX::GetGameRenderObj(m_pObject.get());
        m_pHolder->GetTransform().P = {10.0f, 0.0f, 0.0f};
        m_pHolder->UpdateWorldMatrix();
    }
    void TearDown() override
    {
        GFX::DrawDebugRequests();
        for (TOK::LuaInt* pVar : {&GFX::g_varShowBlockPass, &GFX::g_varShowCollisionVolumes,
                                  &GFX::g_varRenderBSpheres, &GFX::g_varRenderOBBs})
            pVar->Set(0);
        m_pObject.reset();
        GFX::g_objectRenderHooks.pfnMakeParticles = nullptr;
        GrFixture::TearDown();
    }

    // Each draw as its first vertex's colour, "hash" for the object's own.
    std::string Colours() const
    {
        std::string text;
        for (const GrDraw& draw : m_draws) {
            const uint32_t u = draw.Colour(0, 3);
            if (!text.empty()) text += ' ';
            text += u == kWhite ? "white" : u == kRed ? "red" : u == GFX::GetObjectHashColour(*m_pHolder) ? "hash" : "?";
        }
        return text;
    }

    GFX::Engine m_engine;
    GFX::RenderView m_view;
    TOK::Entity m_entity;
    TOK::StaticClassInfo m_info;
    std::unique_ptr<TOK::GameObject> m_pObject;
    GFX::GameRenderObj* m_pHolder = nullptr;
};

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
