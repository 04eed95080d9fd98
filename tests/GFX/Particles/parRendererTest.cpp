/*
 * Builds particle render objects on a device that logs its calls and reads back what they produce:
 * quantised vertices, bounds, queued operations, blend and shader choices and the statistics line.
 * A typical test makes an object from emitter settings, uses Tick to give it a time and particles,
 * calls Frame to build and submit, and decodes the vertices of an operation. A render group has
 * two operations, the first for camera-facing quads and the second for oriented ones. Several
 * looped tests drop their objects after each case, so that the next frame holds just the object
 * under test. The last tests run whole effect files from a seed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShader.h"
#include "GFX/Particles/parBehaviorFactory.h"
#include "GFX/Particles/parEmitter.h"
#include "GFX/Particles/parParticle.h"
#include "GFX/Particles/parShaderData.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "tests/GFX/Particles/ParticleRenderFixture.h"

using namespace ParticleTest;
using GFX::ParticleVertex;
using GFX::Particles::Particle;

namespace {

// Expected 16-bit values for one quad. Size times cosine or sine is stored at 200 per unit, so
// size 2 at 180 degrees gives -400. Texture coordinates are stored at 5000 for the whole sheet.
struct Pass0Case {
    const char* szName;
    Particle particle;
    std::string strFrames;
    int8_t nFrameX, nFrameY;
    // Vertex 0: position terms, texture u, v and the newer terms.
    int16_t co, so, u, v, cn, sn;
};

class ParticleRender : public ParticleRenderFixture {};

TEST_F(ParticleRender, CameraFacingQuadsCarryTheTermsFramesAndCorners)
{
    // Angles are cut to whole degrees before sine and cosine are taken. Frame (3, 1) of 4 x 2
    // starts at u = 3 / 4, stored as 3750; vertex 0 is at the bottom of its frame, so v = 2 / 2,
    // stored as 5000. A NaN has no defined conversion to an integer, so it has to be caught and
    // written as 0.
    const Pass0Case cases[] = {
        {"size 1, angle 0", At(10, 5, 2, 1.0f, 0.0f), "", 0, 0, 200, 0, 0, 5000, 200, 0},
        {"angle 90.7 uses 90 degrees", At(10, 5, 2, 1.0f, 90.7f), "", 0, 0, 0, 200, 0, 5000, 0, 200},
        {"size 2 at 180 degrees", At(10, 5, 2, 2.0f, 180.0f), "", 0, 0, -400, 0, 0, 5000, -400, 0},
        {"frame (3, 1) of 4 x 2", At(10, 5, 2), Setting("tex-frames-x", "4") + Setting("tex-frames-y", "2"), 3, 1,
         200, 0, 3750, 5000, 200, 0},
        {"a NaN size writes 0", At(10, 5, 2, std::nanf("")), "", 0, 0, 0, 0, 0, 5000, 0, 0},
    };
    for (const Pass0Case& c : cases) {
        SCOPED_TRACE(c.szName);
        GFX::ParRenderObj& object = Object(QuietEmitter(c.strFrames));
        Particle p = c.particle;
        p.m_nFrameX = c.nFrameX;
        p.m_nFrameY = c.nFrameY;
        Tick(object, 125, {p});
        Frame();
        const std::vector<ParticleVertex> v = Vertices(object.GetOperation(0));
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].aiPos0[3], c.co);
        EXPECT_EQ(v[0].aiPos1[3], c.so);
        EXPECT_EQ(v[0].aiTex[0], c.u);
        EXPECT_EQ(v[0].aiTex[1], c.v);
        EXPECT_EQ(v[0].aiTex[2], c.cn);
        EXPECT_EQ(v[0].aiTex[3], c.sn);
        // Corner bits in red and green, the older alpha above them.
        const uint32_t aCorner[4] = {0x80000000u, 0x80FF0000u, 0x80FFFF00u, 0x8000FF00u};
        // Going round the quad, red and green read (0, 0), (1, 0), (1, 1) and (0, 1).
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v[k].uColor1, aCorner[k]) << k;
            EXPECT_EQ(v[k].uColor0, 0x80FF8040u) << k;
            // A lone particle sits at the centre of its own quantisation box, so its stored
            // position is 0 wherever it is in the world.
            EXPECT_EQ(v[k].aiPos0[0], 0);
        }
        m_objects.clear();
    }
}

TEST_F(ParticleRender, BoxGrowsByThreeQuartersOfTheLargestSizeAndQuantisesInside)
{
    GFX::ParRenderObj& object = Object(QuietEmitter());
    Tick(object, 125, {At(0, 0, 0, 0.0f), At(10, 0, 0, 0.0f)});
    Frame();
    GFX::ParRenderObj::ParRenderOp& op = object.GetOperation(0);
    EXPECT_FLOAT_EQ(op.m_vQuantCentre.x, 5.0f);
    // The margin around the particle positions is 1 plus 0.75 times the largest size. With size 0
    // it is 1, so x runs from -1 to 11, which gives the centre 5 and the half extent 5 + 1 = 6.
    EXPECT_FLOAT_EQ(op.m_vQuantHalf.x, 6.0f);
    EXPECT_FLOAT_EQ(op.m_vQuantHalf.y, 1.0f);
    const std::vector<ParticleVertex> v = Vertices(op);
    ASSERT_EQ(v.size(), 8u);
    // (0 - 5) / 6 * 32767 rounds to -27306. The second particle's quad starts at vertex 4 and
    // gives the mirrored value.
    EXPECT_EQ(v[0].aiPos0[0], -27306);
    EXPECT_EQ(v[4].aiPos1[0], 27306);
    EXPECT_EQ(op.m_iParticleCount, 2);
    // The object's bounds follow its operations.
    EXPECT_FLOAT_EQ(object.GetLocalBox()[0], -1.0f);
    EXPECT_FLOAT_EQ(object.GetLocalBox()[3], 11.0f);
    EXPECT_FLOAT_EQ(object.GetLocalSphere()[0], 5.0f);
}

// Velocities are given per state, so a case can leave one end of the tween at rest while the other
// moves.
struct Pass1Case {
    const char* szName;
    uint32_t uFlags;
    D3DXVECTOR3 vOlderVelocity, vNewerVelocity;
    // Corner 1 of the older and the newer state.
    int16_t aiOlder[3], aiNewer[3];
};

TEST_F(ParticleRender, OrientedQuadsBuildTheirCornersFromAxisOrMovement)
{
    // The half extent is 1 + 0.75 * 2 = 2.5, and 32767 / 2.5 rounds to 13107. Half a quad of size
    // 2 is one unit, so each expected coordinate is 0 or one unit either way.
    const Pass1Case cases[] = {
        // Size 2 around the origin, half extents 2.5: a unit is 13107.
        {"facing straight up uses t = (1, 0, 0)", GFX::Particles::kOrientAlongAxis, {}, {}, {-13107, -13107, 0},
         {-13107, -13107, 0}},
        {"moving towards the camera takes its up direction", GFX::Particles::kOrientAlongMovement, {0, 0, 5},
         {0, 0, 5}, {0, -13107, -13107}, {0, -13107, -13107}},
        {"a zero velocity takes the other state's", GFX::Particles::kOrientAlongMovement, {0, 0, 0}, {3, 0, 0},
         {-13107, 13107, 0}, {-13107, 13107, 0}},
        {"zero in both gives a point", GFX::Particles::kOrientAlongMovement, {}, {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Pass1Case& c : cases) {
        SCOPED_TRACE(c.szName);
        GFX::ParRenderObj& object = Object(QuietEmitter());
        Particle p = At(0, 0, 0, 2.0f);
        p.m_uOrientFlags = c.uFlags;
        // Ticking first with no particles settles which state is the newer one. The particle is
        // put in afterwards, so its two velocities reach the build without being stepped.
        Tick(object, 125, {});
        const int32_t iNewer = object.GetSystem().GetPhase();
        p.m_aState[1 - iNewer].m_vVel = c.vOlderVelocity;
        p.m_aState[iNewer].m_vVel = c.vNewerVelocity;
        object.GetSystem().GetParticles() = {p};
        Frame();
        // Either orientation flag sends the particle to the second operation, so the camera-facing
        // one stays empty.
        EXPECT_EQ(object.GetOperation(0).m_iParticleCount, 0);
        const std::vector<ParticleVertex> v = Vertices(object.GetOperation(1));
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v[0].aiPos0[i], c.aiOlder[i]) << i;
            EXPECT_EQ(v[0].aiPos1[i], c.aiNewer[i]) << i;
        }
        EXPECT_EQ(v[0].aiPos0[3], 5000);
        EXPECT_EQ(v[0].aiTex[0], 5000);
        EXPECT_EQ(v[1].aiTex[0], 0);
        EXPECT_EQ(v[0].aiTex[3], 0x80);
        // The axis (0, 0, 1) packed, alpha 0.
        EXPECT_EQ(v[0].uColor1, 0x008080FFu);
        m_objects.clear();
    }
}

TEST_F(ParticleRender, SortedObjectsWriteBackToFront)
{
    GFX::ParRenderObj& object = Object(QuietEmitter(Setting("shader", "blend")));
    ASSERT_TRUE(object.IsSorting());
    // The identity view looks along +z: the far particle first.
    Tick(object, 125, {At(0, 0, 0, 1, 0, 0x10000000u), At(0, 0, 9, 1, 0, 0x20000000u), At(0, 0, 4, 1, 0, 0x30000000u)});
    Frame();
    const std::vector<ParticleVertex> v = Vertices(object.GetOperation(0));
    ASSERT_EQ(v.size(), 12u);
    // The depths 0, 9 and 4 were given out of order. The colours tell the particles apart, and
    // vertices 0, 4 and 8 are the first of each quad.
    EXPECT_EQ(v[0].uColor0, 0x20000000u);
    EXPECT_EQ(v[4].uColor0, 0x30000000u);
    EXPECT_EQ(v[8].uColor0, 0x10000000u);

    // Additive blending gives the same sum in any order, so these objects can do without the sort.
    GFX::ParRenderObj& additive = Object(QuietEmitter(Setting("shader", "add")));
    EXPECT_FALSE(additive.IsSorting());
}

struct BlendCase {
    const char* szShader;
    uint32_t uSource, uDest;
    bool bAdditive;
    float afFog[4];
};

TEST_F(ParticleRender, BlendModesSetTheirStatesAndFogColour)
{
    GFX::RenderContext context;
    context.SetColor(GFX::kVecFogColor, 0xFF336699u);
    GFX::SetCurrentRenderContext(&context);
    // The colour is packed as alpha, red, green, blue, so the three parts are 0x33 / 255 = 0.2,
    // 0x66 / 255 = 0.4 and 0x99 / 255 = 0.6.
    const float r = 0x33 / 255.0f, g = 0x66 / 255.0f, b = 0x99 / 255.0f;
    // The two modes flagged as additive get black fog instead of the scene's colour. With add, a
    // black source leaves the target as it is, so fogged particles fade out rather than brighten
    // it. Despite its name, blend-and-add is not flagged and keeps the scene's fog.
    const BlendCase cases[] = {
        {"blend", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, {r, g, b, 1}},
        {"add", D3DBLEND_SRCALPHA, D3DBLEND_ONE, true, {0, 0, 0, 0}},
        {"blend-and-add", D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, false, {r, g, b, 1}},
        {"overlay", D3DBLEND_INVDESTCOLOR, D3DBLEND_DESTCOLOR, true, {0, 0, 0, 0}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.szShader);
        GFX::ParRenderObj& object = Object(QuietEmitter(Setting("shader", c.szShader)));
        GFX::ParRenderObj::ParRenderOp& op = object.GetOperation(0);
        EXPECT_EQ(op.m_uSrcBlend, c.uSource);
        EXPECT_EQ(op.m_uDestBlend, c.uDest);
        EXPECT_EQ(op.m_bAdditive != 0, c.bAdditive);
        GFX::Shader* pShader = op.GetShader(GFX::kSlotMain);
        ASSERT_TRUE(pShader && pShader->GetEffect());
        op.m_fTween = 0.25f;
        // The log is emptied here because the timeline below must hold just the calls that
        // SetParams makes.
        Device().ClearCallLog();
        op.SetParams(pShader, GFX::kSlotMain);
        auto* pData = dynamic_cast<GFX::PaShaderData*>(pShader->GetShaderData());
        ASSERT_TRUE(pData);
        float afFog[4] = {};
        pShader->GetEffect()->GetFloatArray(pData->Get(GFX::PaShaderData::kFogColor), afFog, 4);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(afFog[i], c.afFog[i]) << i;
        float fTween = 0;
        pShader->GetEffect()->GetFloat(pData->Get(GFX::PaShaderData::kTweenFactor), &fTween);
        EXPECT_FLOAT_EQ(fTween, 0.25f);
        const std::vector<std::string> states = Timeline({"SetRenderState"});
        // 19 and 20 are D3DRS_SRCBLEND and D3DRS_DESTBLEND. Comparing the whole list also catches
        // a third state change or a swapped order.
        EXPECT_EQ(states, (std::vector<std::string>{"SetRenderState(19, " + std::to_string(c.uSource) + ") = S_OK",
                                                    "SetRenderState(20, " + std::to_string(c.uDest) + ") = S_OK"}));
        m_objects.clear();
    }
    // The context is a local, so the global pointer to it has to be cleared before it goes out of
    // scope.
    GFX::SetCurrentRenderContext(nullptr);
}

struct VariantCase {
    std::string strSettings;
    const char* szPass0;
    const char* szPass1;
};

TEST_F(ParticleRender, VariantsFollowNormalMapAndViewDependentOpacityOfTheLastEmitter)
{
    // A variant's name is the effect path followed by a bar and each macro, with NORMALMAP ahead
    // of VIEWDEPENDENTOPACITY when both are set.
    const VariantCase cases[] = {
        {"", "GFX/ParticleFC.fx", "GFX/ParticleFN.fx"},
        {Setting("normalmap", "n.dds"), "GFX/ParticleFC.fx|NORMALMAP", "GFX/ParticleFN.fx|NORMALMAP"},
        {Setting("view-dependent-opacity", "1"), "GFX/ParticleFC.fx|VIEWDEPENDENTOPACITY",
         "GFX/ParticleFN.fx|VIEWDEPENDENTOPACITY"},
        {Setting("normalmap", "n.dds") + Setting("view-dependent-opacity", "1"),
         "GFX/ParticleFC.fx|NORMALMAP|VIEWDEPENDENTOPACITY", "GFX/ParticleFN.fx|NORMALMAP|VIEWDEPENDENTOPACITY"},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.szPass0);
        GFX::ParRenderObj& object = Object(QuietEmitter(c.strSettings));
        ASSERT_EQ(object.GetOperationCount(), 2);
        EXPECT_EQ(object.GetOperation(0).GetShader(GFX::kSlotMain)->GetName(), std::string("shaders/") + c.szPass0);
        EXPECT_EQ(object.GetOperation(1).GetShader(GFX::kSlotMain)->GetName(), std::string("shaders/") + c.szPass1);
        m_objects.clear();
    }
    // Opacity and frames do not split a group; the last emitter's opacity picks the variant.
    GFX::ParRenderObj& shared =
        Object(QuietEmitter() + QuietEmitter(Setting("view-dependent-opacity", "1") + Setting("tex-frames-x", "2")));
    EXPECT_EQ(shared.GetSystem().GetRenderGroupCount(), 1);
    EXPECT_EQ(shared.GetOperation(0).GetShader(GFX::kSlotMain)->GetName(), "shaders/GFX/ParticleFC.fx|VIEWDEPENDENTOPACITY");
    GFX::ParRenderObj& split = Object(QuietEmitter() + QuietEmitter("", "b.dds") +
                                      QuietEmitter(Setting("shader", "add")) + QuietEmitter(Setting("draw-order", "2")));
    // Texture, shader and draw order each split an emitter off from the first one, which makes
    // four groups.
    EXPECT_EQ(split.GetSystem().GetRenderGroupCount(), 4);
    // With two operations per group, index 6 is the first of the fourth group, where draw order 2
    // comes out as a bias of 0.5.
    EXPECT_FLOAT_EQ(split.GetOperation(6).m_fDrawOrderBias, 0.5f);
}

TEST_F(ParticleRender, TheBudgetSharesParticlesOutAndBoundsEveryBuild)
{
    std::vector<Particle> six(6000, At(0, 0, 0)), eight(8000, At(1, 1, 1));
    // Raised above both particle counts, the emitters' own limit stays out of the result.
    GFX::ParRenderObj& a = Object(QuietEmitter(Setting("max-live-count", "10000")));
    GFX::ParRenderObj& b = Object(QuietEmitter(Setting("max-live-count", "10000")));
    Tick(a, 125, six);
    Tick(b, 125, eight);
    Frame();
    // 14000 particles compete for 10000 places: 6000 * 10000 / 14000 = 4285.7 and 8000 * 10000 /
    // 14000 = 5714.3. Both are rounded down, so the shares add up to 9999 and cannot pass the
    // budget.
    EXPECT_EQ(a.GetSystem().GetParticleCount(), 4285);
    EXPECT_EQ(b.GetSystem().GetParticleCount(), 5714);
    EXPECT_EQ(a.GetOperation(0).m_iParticleCount, 4285);

    // A new object built outside the budget pass is cut to the budget first.
    GFX::ParRenderObj& late = Object(QuietEmitter(Setting("shader", "blend")));
    late.GetSystem().GetParticles() = std::vector<Particle>(12000, At(0, 0, 0));
    Frame();
    EXPECT_TRUE(late.IsBuilt());
    // The 12000 are cut to the full budget rather than to a share of it, although the first two
    // objects still hold 9999.
    EXPECT_EQ(late.GetSystem().GetParticleCount(), 10000);
}

TEST_F(ParticleRender, BudgetClampsToSixteenBitIndicesAndLogsOnce)
{
    // A quad takes four vertices and a 16-bit index can tell 65536 apart, so 65536 / 4 = 16384
    // particles are the most it can serve. A negative setting ends as 0.
    const struct {
        int32_t iSetting, iBudget;
    } cases[] = {{20000, GFX::kMaxParticleBudget}, {16384, 16384}, {-5, 0}, {30000, GFX::kMaxParticleBudget}};
    // Earlier log lines are taken out first, so the count below covers this loop, where two
    // settings exceed the limit but one line is expected.
    m_log.Take("");
    for (const auto& c : cases) {
        GFX::Particles::g_varMaxParticles.Set(c.iSetting);
        GFX::CreateParticleBuffers();
        EXPECT_EQ(GFX::g_pParRenderer->GetBudget(), c.iBudget) << c.iSetting;
    }
    EXPECT_EQ(m_log.Take("gfx.MaxParticles").size(), 1u);
    // 0 keeps the buffers there are.
    GFX::Particles::g_varMaxParticles.Set(0);
    GFX::CreateParticleBuffers();
    // A negative setting brought the budget down to 0 in the loop, but 0 itself leaves the clamped
    // value of the last case.
    EXPECT_EQ(GFX::g_pParRenderer->GetBudget(), GFX::kMaxParticleBudget);
}

TEST_F(ParticleRender, NoBudgetOrNoRenderingDrawsNothing)
{
    GFX::ParRenderObj& object = Object(QuietEmitter());
    Tick(object, 125, {At(0, 0, 0)});
    GFX::Particles::g_varRenderParticles.Set(0);
    Frame();
    EXPECT_EQ(m_queue.GetOpCount(), 0u);
    EXPECT_FALSE(object.IsBuilt());

    // Objects are registered with the renderer, so they go before it does.
    m_objects.clear();
    GFX::DestroyParticleRenderer();
    // Set before the renderer is created, 0 leaves it without a budget from the start. On a
    // running renderer it would keep the buffers already there.
    GFX::Particles::g_varMaxParticles.Set(0);
    GFX::Particles::g_varRenderParticles.Set(1);
    GFX::CreateParticleRenderer();
    GFX::ParRenderObj& unbudgeted = Object(QuietEmitter());
    Tick(unbudgeted, 125, {At(0, 0, 0)});
    Frame();
    EXPECT_EQ(m_queue.GetOpCount(), 0u);
    EXPECT_FALSE(unbudgeted.IsBuilt());
}

TEST_F(ParticleRender, FrameStepsRebuildOnlyAfterATickOrAClockJumpBack)
{
    GFX::ParRenderObj& object = Object(QuietEmitter());
    Tick(object, 10000, {At(0, 0, 0)});
    Frame();
    EXPECT_EQ(m_queue.GetOpCount(), 1u);
    EXPECT_EQ(object.GetVertexTime(), 10000);
    m_queue.Clear();

    // Not ticked: the vertices stay, a changed particle is not seen.
    object.GetSystem().GetParticles()[0].m_aState[0].m_uColor = 0x11111111u;
    // Both states are changed, so a rebuild would show the new colour whichever state is the older
    // one.
    object.GetSystem().GetParticles()[0].m_aState[1].m_uColor = 0x11111111u;
    Frame();
    EXPECT_EQ(Vertices(object.GetOperation(0))[0].uColor0, 0x80FF8040u);
    m_queue.Clear();

    // Back by less than 5 s: still not changed; by more: rebuilt.
    object.GetSystem().Simulate(1, 6000);
    // From 10000 to 6000 is a step back of 4 s, so the old vertices and their time are kept even
    // though the system has ticked.
    object.GetSystem().GetParticles() = {At(0, 0, 0, 1, 0, 0x22222222u)};
    Frame();
    EXPECT_EQ(object.GetVertexTime(), 10000);
    // From 10000 to 4000 is 6 s back, past the limit. The object rebuilds and takes 4000 as its
    // vertex time; otherwise it would stay frozen until the clock had caught up.
    object.GetSystem().Simulate(2, 4000);
    object.GetSystem().GetParticles() = {At(0, 0, 0, 1, 0, 0x33333333u)};
    Frame();
    EXPECT_EQ(object.GetVertexTime(), 4000);
    EXPECT_EQ(Vertices(object.GetOperation(0))[0].uColor0, 0x33333333u);

    // One object in the frame list twice builds once and submits twice.
    m_queue.Clear();
    object.GetSystem().Simulate(3, 4125);
    // This puts the object in the frame list once more, on top of the entry that Frame makes. The
    // list has to be empty again afterwards, or old entries would reach the next frame.
    object.Submit(&m_queue);
    Frame();
    EXPECT_EQ(m_queue.GetOpCount(), 2u);
    EXPECT_EQ(GFX::g_pParRenderer->GetFrameListSize(), 0u);
}

TEST_F(ParticleRender, TweenRunsFromThePreviousToTheLastVertexTime)
{
    GFX::ParRenderObj& object = Object(QuietEmitter());
    Tick(object, 125, {At(0, 0, 0)});
    Tick(object, 250, {At(0, 0, 0)});
    // The tween is (now - previous) / (last - previous), held within 0 and 1. At 200 that is 75 /
    // 125 = 0.6, while 100 and 400 fall outside the span and end at 0 and 1.
    const struct {
        int32_t iNow;
        float fTween;
    } cases[] = {{125, 0.0f}, {200, 0.6f}, {250, 1.0f}, {100, 0.0f}, {400, 1.0f}};
    for (const auto& c : cases) {
        s_iFakeNow = c.iNow;
        Frame();
        EXPECT_FLOAT_EQ(object.GetOperation(0).m_fTween, c.fTween) << c.iNow;
    }
    // Equal times: the newer state.
    GFX::ParRenderObj& still = Object(QuietEmitter());
    Tick(still, 125, {At(0, 0, 0)});
    Tick(still, 125, {At(0, 0, 0)});
    // Both vertex times are 125, so there is no span to divide by. The result is 1 even with the
    // clock before both of them.
    s_iFakeNow = 0;
    Frame();
    EXPECT_FLOAT_EQ(still.GetOperation(0).m_fTween, 1.0f);
}

TEST_F(ParticleRender, GlobalBoundsGoToObjectSpaceUnlessTheWorldHasNoInverse)
{
    const struct {
        float fScale;
        float fMinX;
    } cases[] = {{2.0f, 3.75f}, {0.0f, 7.5f}};
    for (const auto& c : cases) {
        GFX::ParRenderObj& object = Object(QuietEmitter(Setting("global", "1")));
        GFX::Transform& t = object.GetTransform();
        t.R0 = {1, 0, 0}, t.R1 = {0, 1, 0}, t.R2 = {0, 0, 1}, t.P = {0, 0, 0}, t.S = c.fScale;
        object.UpdateWorldMatrix();
        // Size 2 gives a half extent of 1 + 0.75 * 2 = 2.5, so in the world the box starts at x =
        // 10 - 2.5 = 7.5.
        Tick(object, 125, {At(10, 5, 2, 2.0f)});
        Frame();
        GFX::ParRenderObj::ParRenderOp& op = object.GetOperation(0);
        // Scale 2 is undone by halving, 7.5 / 2 = 3.75. Scale 0 cannot be undone, so the world
        // value 7.5 is kept.
        EXPECT_FLOAT_EQ(op.m_afBounds[0], c.fMinX) << c.fScale;
        // The quantisation box stays in world space.
        EXPECT_FLOAT_EQ(op.m_vQuantCentre.x, 10.0f);
        EXPECT_FLOAT_EQ(op.m_vQuantHalf.x, 2.5f);
        m_objects.clear();
    }
}

TEST_F(ParticleRender, StatisticsAverageOverTheFramesSinceTheLastReport)
{
    std::string strText;
    // No frame has been counted yet, so the average has nothing to divide by and has to come out
    // as 0.
    EXPECT_EQ(GFX::g_pParRenderer->GetText(strText, 1.0f, 0),
              "ParSys( sim: 0, vis: 0 )  Particles( sim: -1, vis: 0 )\n");
    GFX::ParRenderObj& object = Object(QuietEmitter());
    Tick(object, 125, {At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)});
    Frame();
    Frame();
    GFX::Particles::g_varSimulateParticles.Set(1);
    // Two frames with 3 particles each average to 6 / 2 = 3. The report also restarts the counts,
    // which is why the next one shows nothing visible.
    EXPECT_EQ(GFX::g_pParRenderer->GetText(strText, 1.0f, 0),
              "ParSys( sim: 1, vis: 1 )  Particles( sim: -1, vis: 3 )\n");
    EXPECT_EQ(GFX::g_pParRenderer->GetText(strText, 1.0f, 0),
              "ParSys( sim: 1, vis: 0 )  Particles( sim: -1, vis: 0 )\n");
}

TEST_F(ParticleRender, HooksStopFinishAndGoWithTheRenderer)
{
    ASSERT_TRUE(GFX::g_objectRenderHooks.pfnStopParticles);
    ASSERT_TRUE(GFX::GetFrameSubsystems().pfnParticlesFrameStep);
    GFX::ParRenderObj& object = Object(QuietEmitter());
    Tick(object, 125, {At(0, 0, 0)});
    EXPECT_NE(object.GetSystem().GetActivity(), GFX::Particles::saFinished);
    GFX::g_objectRenderHooks.pfnStopParticles(object);
    // The particle lives out its last tick, then the system has finished.
    object.GetSystem().Simulate(2, 250);
    object.GetSystem().Simulate(3, 375);
    EXPECT_EQ(object.GetSystem().GetActivity(), GFX::Particles::saFinished);

    EXPECT_EQ(GFX::g_pParRenderer->GetObjectCount(), 1u);
    m_objects.clear();
    EXPECT_EQ(GFX::g_pParRenderer->GetObjectCount(), 0u);
    GFX::DestroyParticleRenderer();
    // The hooks have to be cleared along with the renderer, or a caller would reach one that is
    // gone.
    EXPECT_FALSE(GFX::g_objectRenderHooks.pfnStopParticles);
    EXPECT_FALSE(GFX::GetFrameSubsystems().pfnParticlesFrameStep);
}

TEST_F(ParticleRender, TheIndexBufferHoldsOneQuadPerBudgetedParticle)
{
    GFX::IndexBuffer& ib = *GFX::g_pParRenderer->GetIndexBuffer();
    // The lock starts at index 6 * 9999, the last quad of a budget of 10000. Its vertices begin at
    // 4 * 9999 = 39996, and its two triangles use corners 0, 1, 2 and 0, 2, 3.
    const auto* p = static_cast<const uint16_t*>(ib.Lock(0, 6 * 9999, 6));
    ASSERT_TRUE(p);
    const uint16_t expected[6] = {39996, 39997, 39998, 39996, 39998, 39999};
    EXPECT_EQ(std::memcmp(p, expected, sizeof expected), 0);
    ib.Unlock();
}

} // namespace

namespace {

class SampleEffects : public ParticleRenderFixture {
protected:
    // The bundled effects' vertex bytes after some ticks from a fresh manager of the seed.
    std::vector<uint8_t> Run(uint32_t uSeed)
    {
        // The previous run's objects go first and then their manager, so a reference into
        // m_objects does not outlive the next Run.
        m_objects.clear();
        GFX::Particles::DestroyParticleManager();
        m_pManager = new GFX::Particles::ManagerImpl(uSeed);
        std::vector<uint8_t> bytes;
        for (const char* szName : {"Smoke", "Fire", "Sparks"}) {
            const std::string strPath = std::string("Particles/") + szName + ".par.xml";
            bool bClean = false;
            EXPECT_NE(m_pManager->ParseParticleFile(strPath, &bClean), nullptr) << szName;
            EXPECT_TRUE(bClean) << szName;
            m_pManager->LoadParticleDescription(strPath);
            m_objects.push_back(
                std::make_unique<GFX::ParRenderObj>(GFX::Particles::DescriptionNameOfPath(strPath), 0));
        }
        // Sixteen ticks of 125 ms make 2 s of effect time. The objects take turns in a fixed
        // order, which keeps the sequence of calls the same from run to run.
        for (int32_t iTick = 1; iTick <= 16; ++iTick)
            for (auto& pObject : m_objects) pObject->GetSystem().Simulate(iTick, iTick * 125);
        Frame();
        for (auto& pObject : m_objects) {
            EXPECT_GT(pObject->GetSystem().GetParticleCount(), 0);
            for (int32_t i = 0; i < pObject->GetOperationCount(); ++i)
                for (const ParticleVertex& v : Vertices(pObject->GetOperation(i))) {
                    // Whole vertices are copied as raw bytes, so a difference in any field of
                    // either pass makes two runs unequal.
                    const auto* p = reinterpret_cast<const uint8_t*>(&v);
                    bytes.insert(bytes.end(), p, p + sizeof v);
                }
        }
        return bytes;
    }
};

TEST_F(SampleEffects, LoadCleanlyUseEveryPassAndRepeatTheirVerticesFromOneSeed)
{
    // Without the variable the current directory is the base, and the path climbs two levels from
    // there to the data folder.
    const char* szData = std::getenv("VL_TEST_DATA");
    for (const char* szName : {"Smoke", "Fire", "Sparks"}) {
        std::ifstream file(std::string(szData ? szData : ".") + "/../../data/Particles/" + szName + ".par.xml");
        ASSERT_TRUE(file) << szName;
        std::stringstream text;
        text << file.rdbuf();
        MakeFile(std::string("Particles/") + szName + ".par.xml", text.str());
    }
    // The checks on m_objects below need this run's objects, in the order Smoke, Fire, Sparks, so
    // they come before the next Run replaces them.
    const std::vector<uint8_t> first = Run(77);
    // Sparks face along their movement: the oriented pass has vertices.
    EXPECT_GT(m_objects[2]->GetOperation(1).m_iParticleCount, 0);
    EXPECT_GT(m_objects[0]->GetOperation(0).m_iParticleCount, 0);
    // Fire's flames and glow blend differently: two groups.
    EXPECT_EQ(m_objects[1]->GetSystem().GetRenderGroupCount(), 2);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Run(77), first);
    // Another seed has to change the bytes; without this check, effects that ignored the seed
    // would pass as repeatable.
    EXPECT_NE(Run(78), first);
}

} // namespace
