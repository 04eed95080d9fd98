/*
 * Runs the orientation behaviours on a few hand-placed particles and checks two results: the flag
 * that selects how a quad is turned and the axis kept in the particle's state. Some behaviours act
 * during a tick, the point and direction ones through a birth call, and a constant direction is
 * written into the render descriptions of matching emitters when behaviours are attached. A
 * zero-length direction or velocity leaves the axis, or the emitter, as it was.
 */
#include "GFX/Particles/parEmitter.h"
#include "GFX/Particles/parOrientation.h"
#include "GFX/Particles/parVectors.h"
#include "tests/GFX/Particles/BehaviorFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

using Orientation = BehaviorFixture;

TEST_F(Orientation, StepBehavioursSetTheAxisAndFlagWhileActive)
{
    struct Case {
        const char* szWhat;
        D3DXVECTOR3 vVelocity;
        D3DXVECTOR3 vAxis;
    };
    // Active in the first two ticks only; at rest the axis is kept.
    for (const Case& c : {Case{"moving", {3, 0, 0}, {1, 0, 0}}, Case{"at rest", {}, {0, 0, 1}}}) {
        RenderObj system;
        // Ticks last 125 ms, so a stop at 0.25 s covers ticks 0 and 1, and the third tick runs
        // without the behaviour.
        system.AddBehavior(Parsed<FaceMovement>(Value("my:bins", "a") + Value("my:time-stop", "0.25")));
        Particle& p = system.GetParticles().emplace_back();
        p.m_uBins = 1;
        p.m_aState[0].m_vDir = {0, 0, 1};
        p.m_aState[0].m_vVel = c.vVelocity;
        std::vector<uint32_t> flags;
        for (int32_t t = 0; t < 3; ++t) {
            system.Simulate(t, 0);
            flags.push_back(system.GetParticles()[0].m_uOrientFlags);
        }
        // The flag has to be set anew in each tick, while the axis is carried from state to state
        // and still holds after the third.
        EXPECT_EQ(flags, (std::vector<uint32_t>{1, 1, 0})) << c.szWhat;
        ExpectNear(system.GetParticles()[0].m_aState[system.GetPhase()].m_vDir, c.vAxis, c.szWhat);
    }
}

TEST_F(Orientation, FacePointAndDirectionTurnTheAxis)
{
    FacePoint& point = Add<FacePoint>(Vector("my:center", 0, 0, 10));
    FaceDirection& direction = Add<FaceDirection>(Vector("my:direction", 0, 0, 5));
    FaceDirection& none = Add<FaceDirection>(Vector("my:direction", 0, 0, 0));
    AddParticle({0, 0, 0});
    Now().m_vDir = {1, 0, 0};
    Birth(point);
    ExpectNear(Now().m_vDir, {0, 0, 1});
    // Seen from (0, 10, 10) the centre lies at an offset of (0, -10, 0), which normalises to (0,
    // -1, 0).
    AddParticle({0, 10, 10});
    Birth(point, 1);
    ExpectNear(Now(1).m_vDir, {0, -1, 0});
    // At the centre the axis stays.
    AddParticle({0, 0, 10});
    Now(2).m_vDir = {0, 1, 0};
    Birth(point, 2);
    ExpectNear(Now(2).m_vDir, {0, 1, 0});
    EXPECT_EQ(Part(2).m_uOrientFlags, kOrientAlongAxis);

    // The setting is normalised, so (0, 0, 5) is stored as (0, 0, 1).
    EXPECT_EQ(direction.GetSettings().vDirection.z, 1.0f);
    Now(1).m_vDir = {1, 0, 0};
    Birth(none, 1);
    ExpectNear(Now(1).m_vDir, {1, 0, 0});
    Birth(direction, 1);
    ExpectNear(Now(1).m_vDir, {0, 0, 1});
}

TEST_F(Orientation, FaceTerrainTakesTheSurfaceNormalUnderTheParticle)
{
    Add<FaceTerrain>();
    AddParticle({2, 2, 0}, 0, true);
    Now().m_vDir = {1, 0, 0};
    Tick();
    // No terrain: up.
    ExpectNear(Now().m_vDir, {0, 0, 1});
    TOK::Terrain terrain;
    MakeFlatTerrain(terrain);
    // Water rising along y, above the ground: the water's slope counts.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            terrain.m_pWater[static_cast<size_t>(y * 5 + x)] = static_cast<uint16_t>(600 + 100 * y);
    AttachParticleTerrain(&terrain);
    Tick();
    // Each row adds 100 to the stored water value, which comes out as a slope of 0.5, so the
    // normal leans back against the rise.
    ExpectNear(Now().m_vDir, NormaliseOrZero({0, -0.5f, 1}));
    EXPECT_EQ(Part().m_uOrientFlags, kOrientAlongAxis);
}

TEST_F(Orientation, FaceAlongMovementOnlySetsItsFlag)
{
    Add<FaceAlongMovement>();
    AddParticle().m_aState[0].m_vVel = {0, 4, 0};
    Tick();
    EXPECT_EQ(Part().m_uOrientFlags, kOrientAlongMovement);
    ExpectNear(Now().m_vDir, {0, 0, 1});
}

TEST_F(Orientation, ConstantDirectionFixesTheEmittersOfItsBins)
{
    RenderObj system;
    for (const char* szBins : {"a", "ab", "c"}) {
        auto pEmitter = Parsed<PlainEmitter>(Value("my:bins", szBins));
        system.AddBehavior(std::move(pEmitter));
    }
    // Bin b is shared with the emitter of "ab" alone. The behaviour for c matches its emitter but
    // has no direction to give.
    system.AddBehavior(Parsed<FaceAlongConstDir>(Value("my:bins", "b") + Vector("my:direction", 0, 2, 0)));
    system.AddBehavior(Parsed<FaceAlongConstDir>(Value("my:bins", "c") + Vector("my:direction", 0, 0, 0)));
    system.AttachBehaviors();
    const std::vector<bool> fixed = {system.GetBehavior(0)->GetRenderDesc()->m_bFixedDirectionSet,
                                     system.GetBehavior(1)->GetRenderDesc()->m_bFixedDirectionSet,
                                     system.GetBehavior(2)->GetRenderDesc()->m_bFixedDirectionSet};
    EXPECT_EQ(fixed, (std::vector<bool>{false, true, false}));
    ExpectNear(system.GetBehavior(1)->GetRenderDesc()->m_vFixedDirection, {0, 1, 0});
    // Instances carry it in their emitters' descriptions.
    std::unique_ptr<RenderObj> pClone(system.Clone());
    EXPECT_TRUE(pClone->GetBehavior(1)->GetRenderDesc()->m_bFixedDirectionSet);
}

} // namespace
