// The shadow casters an object submission hands the engine's shadow map on
// the recording device: only game render objects the main view sees, and
// not those whose inner object is a particle system, whose fields would
// stretch the fit over where their particles may fly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "TOK/World/geObjectFlags.h"
#include "tests/GFX/CountedRenderObj.h"
#include "tests/GFX/DeviceStepView.h"
#include "tests/GFX/FrameFixture.h"
#include "tests/GFX/TrailObjects.h"

namespace {

// The kind of inner object the particle maker gives the next game render object.
uint32_t g_uInnerTypeId = GFX::kStaticMeshRenderObjId;

class ObjectSubmitCasters : public FrameTest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        m_entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
        m_entity.m_pDefaultState->m_ptBoxMin = BAS::Point(-100, -100, -100);
        m_entity.m_pDefaultState->m_ptBoxMax = BAS::Point(100, 100, 100);
        GFX::Engine& engine = Start();
        // After the start, which hooks up the engine's own maker.
        GFX::g_objectRenderHooks.pfnMakeParticles = [](TOK::GameObject&) -> std::unique_ptr<GFX::IRenderObj> {
            return std::make_unique<CountedRenderObj>(nullptr, g_uInnerTypeId);
        };
        SetDeviceStepView(engine.GetObjectPass(), m_view, 100.0f);
        engine.GetObjectPass().uBuild = 2;
        // At the origin looking along x, as the pass's one plane x >= 0.
        GFX::Transform& t = m_view.camera.transform;
        t.R0 = {0, -1, 0};
        t.R1 = {0, 0, 1};
        t.R2 = {1, 0, 0};
        t.P = {0, 0, 0};
        m_view.camera.UpdateMatrices();
        m_view.pContext->SetVector(GFX::kVecSunDirWorld, {0.6f, 0.0f, -0.8f, 0.0f});
    }
    void TearDown() override
    {
        m_objects.clear();
        GFX::g_objectRenderHooks.pfnMakeParticles = nullptr;
        g_uInnerTypeId = GFX::kStaticMeshRenderObjId;
        FrameFixture::TearDown();
    }

    // A game render object of a particle-class object at (x, 0, 0) metres,
    // owned by its object.
    GFX::GameRenderObj& NewGameRenderObj(uint32_t uInnerTypeId, float x)
    {
        g_uInnerTypeId = uInnerTypeId;
        auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
        info.entity = &m_entity;
        TOK::GameObject& object =
            *m_objects.emplace_back(std::make_unique<TOK::GameObject>(new FakeClassInstance(info, {}, {}), false));
        object.EnsureExtension();
        object.m_pEx->m_VisualClass = GFX::kVisualParticles;
        object.m_gofFlags |= TOK::gofAlwaysRenderable;
        object.m_ptPos = BAS::Point(int32_t(x * 100.0f), 0, 0);
        auto* pRenderObj = new GFX::GameRenderObj(object, 0);
        object.SetRenderObj(pRenderObj);
        pRenderObj->Update();
        return *pRenderObj;
    }

    bool WentIntoTheShadowQueue(const CountedRenderObj& object) const
    {
        for (const GFX::RenderQueue* pQueue : object.queues)
            if (pQueue == m_view.pShadowQueue.get()) return true;
        return false;
    }

    // Casts shadows, with a box of 2 m each way.
    TOK::Entity m_entity;
    GFX::RenderView m_view;
    std::vector<std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};

TEST_F(ObjectSubmitCasters, MainVisibleGameObjectsAddTheirBoxesParticlesDoNot)
{
    GFX::Engine& engine = *m_pEngine;
    GFX::Shadowmap* pShadowmap = engine.GetShadowmap();
    ASSERT_NE(pShadowmap, nullptr);
    // The entity's box (-1, -1, -1)-(1, 1, 1) m at (10, 0, 0): its top face.
    const std::vector<D3DXVECTOR3> kTopFace = {{9, -1, 1}, {9, 1, 1}, {11, 1, 1}, {11, -1, 1}};
    struct Case {
        const char* szWhat;
        bool bGameRenderObj;
        uint32_t uInnerTypeId;
        uint32_t uMode;
        bool bCasts;
        bool bAddsBox;
    } const cases[] = {
        {"a mesh in both passes", true, GFX::kStaticMeshRenderObjId, GFX::kPassMain | GFX::kPassShadowCasters, true,
         true},
        {"a particle system", true, GFX::kParRenderObjId, GFX::kPassMain | GFX::kPassShadowCasters, true, false},
        {"a mesh for the shadow pass only", true, GFX::kStaticMeshRenderObjId, GFX::kPassShadowCasters, true, false},
        {"a mesh for the main pass only", true, GFX::kStaticMeshRenderObjId, GFX::kPassMain, false, false},
        {"not a game render object", false, GFX::kStaticMeshRenderObjId, GFX::kPassMain | GFX::kPassShadowCasters,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        engine.GetObjectPass().uMode = c.uMode;
        pShadowmap->Prepare(m_view, nullptr);
        ASSERT_TRUE(pShadowmap->Points().empty());
        CountedRenderObj plain;
        plain.PlaceAt(10.0f, 0.0f, 0.0f);
        GFX::IRenderObj* pObject = &plain;
        const CountedRenderObj* pDrawn = &plain;
        if (c.bGameRenderObj) {
            GFX::GameRenderObj& game = NewGameRenderObj(c.uInnerTypeId, 10.0f);
            pObject = &game;
            pDrawn = static_cast<const CountedRenderObj*>(game.GetInner());
            ASSERT_NE(pDrawn, nullptr);
        }
        EXPECT_TRUE(engine.SubmitRenderObject(pObject, 0, 0));
        EXPECT_EQ(WentIntoTheShadowQueue(*pDrawn), c.bCasts);
        const std::vector<D3DXVECTOR3>& points = pShadowmap->Points();
        ASSERT_EQ(points.size(), c.bAddsBox ? kTopFace.size() : 0u);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, kTopFace[i].x, 1e-5f) << i;
            EXPECT_NEAR(points[i].y, kTopFace[i].y, 1e-5f) << i;
            EXPECT_NEAR(points[i].z, kTopFace[i].z, 1e-5f) << i;
        }
        pShadowmap->BuildProjection();
    }
}

TEST_F(ObjectSubmitCasters, AGameRenderObjectWithoutItsInnerObjectIsNotSubmittedNorMarkedSeen)
{
    GFX::GameRenderObj& game = NewGameRenderObj(GFX::kStaticMeshRenderObjId, 10.0f);
    const std::unique_ptr<GFX::IRenderObj> pInner = game.TakeInner();
    const uint32_t uStamp = game.m_uVisitStamp;
    EXPECT_FALSE(m_pEngine->SubmitRenderObject(&game, 0, 0));
    EXPECT_EQ(game.m_uVisitStamp, uStamp);
    EXPECT_TRUE(static_cast<const CountedRenderObj&>(*pInner).queues.empty());
}

} // namespace
