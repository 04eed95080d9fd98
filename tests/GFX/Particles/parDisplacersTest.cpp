/*
 * Checks the behaviours that place or move particles: shapes, terrain and water heights, copying
 * from other particles, bin changes and sliding down slopes. Most tests script the random draws,
 * place a particle, run its birth directly and compare the position in the current state. Tests of
 * behaviour over time use Tick or Simulate, which switch between a particle's two states, so they
 * look up the current one afresh. Global particles are handled in world space and local ones in
 * the space of the system, and several tests run both side by side to show the difference.
 */
#include <cmath>

#include "GFX/Particles/parBinBehaviors.h"
#include "GFX/Particles/parHeightDisplacers.h"
#include "GFX/Particles/parShapeDisplacers.h"
#include "GFX/Particles/parTerrainGradient.h"
#include "GFX/Particles/parVectors.h"
#include "tests/GFX/Particles/BehaviorFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

// A quarter turn about z takes x to y and y to -x. The scale touches only the upper three by
// three, so the position is used as given.
D3DXMATRIX TurnedScaled(float fScale, const D3DXVECTOR3& vAt)
{
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, std::numbers::pi_v<float> / 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] *= fScale;
    m.m[3][0] = vAt.x;
    m.m[3][1] = vAt.y;
    m.m[3][2] = vAt.z;
    return m;
}

using Behaviours = BehaviorFixture;

TEST_F(Behaviours, EveryKeywordMakesItsClassInItsCategory)
{
    // The number is the category. Rows are compared by index, so the order of the keyword list is
    // checked along with its content, and a new behaviour needs its row at the matching place.
    const std::pair<const char*, int32_t> rows[] = {
        {"displacer-circle", 2}, {"displacer-circle-regular", 2}, {"displacer-sphere", 2}, {"displacer-line", 2},
        {"emanate", 2}, {"displacer-terrain-birth", 2}, {"displacer-water-birth", 2}, {"displacer-surface-birth", 2},
        {"displacer-terrain", 3}, {"displacer-water", 3}, {"displacer-surface", 3}, {"terrain-gradient-velocity", 1},
        {"emitter", 0}, {"rename", 1}, {"gravity", 3}, {"random-speed", 2}, {"gravity-well", 3}, {"friction", 1},
        {"tornado", 1}, {"random-speed-spray", 2}, {"wind", 1}, {"face-movement", 1}, {"face-point", 3},
        {"face-terrain", 1}, {"face-direction", 3}, {"face-along-const-dir", 2}, {"face-along-movement", 1},
        {"resize", 3}, {"colorize", 3}, {"fade-in-out", 3}, {"rotate", 3}, {"texture-pick-frame", 2},
        {"texture-animation", 1}, {"colorize-hsb", 3},
    };
    ASSERT_EQ(GetBehaviorKeywords().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_STREQ(GetBehaviorKeywords()[i].szKeyword, rows[i].first);
        const std::unique_ptr<Behavior> p = CreateBehaviorFromKeyword(rows[i].first);
        EXPECT_STREQ(p->GetKeyword(), rows[i].first);
        EXPECT_EQ(p->GetCategory(), rows[i].second) << rows[i].first;
        // A clone has to be of the same class as its source, not merely a copy of the base.
        EXPECT_STREQ(p->Clone()->GetKeyword(), rows[i].first);
    }
}

TEST_F(Behaviours, CircleOffsetsLieInThePlaneAcrossItsNormal)
{
    struct Case {
        std::string strBody;
        std::initializer_list<int32_t> draws;
        D3DXVECTOR3 vOffset;
    };
    const std::string kRadii = Value("my:radius", "2") + Value("my:radius-inner", "3");
    // The first two draws give a direction along u and v, and the third picks a radius between the
    // two given. Only the direction of the pair counts: (0.5, 0) still lands a full 2 away, and a
    // third draw of 0.5 gives 2.5. Negative radii give no offset at all.
    const Case cases[] = {
        // A zero normal is up: u = y, v = -x.
        {kRadii, {Signed(0.5), Signed(0), Fraction(0)}, {0, 2, 0}},
        {kRadii, {Signed(0), Signed(-0.5), Fraction(0.5)}, {2.5f, 0, 0}},
        // Along x the reference is y: u = z, v = -y.
        {kRadii + Vector("my:normal", 3, 0, 0), {Signed(0.5), Signed(0), Fraction(0)}, {0, 0, 2}},
        // Both draws 0: the direction is u.
        {kRadii + Vector("my:pos", 1, 1, 1), {Signed(0), Signed(0), Fraction(0)}, {1, 3, 1}},
        {Value("my:radius", "-2") + Value("my:radius-inner", "-3"), {Signed(0.5), Signed(0), Fraction(0.5)}, {}},
    };
    for (const Case& c : cases) {
        // Circles and particles pile up in the system from case to case. That does no harm since
        // births are called one at a time, but the newest particle has to be found by the size of
        // the list.
        DisplacerCircle& circle = Add<DisplacerCircle>(c.strBody);
        AddParticle({10, 0, 0});
        m_draws.Script(c.draws);
        Birth(circle, m_system.GetParticles().size() - 1);
        ExpectNear(Now(m_system.GetParticles().size() - 1).m_vPos, D3DXVECTOR3{10, 0, 0} + c.vOffset, c.strBody);
    }
}

TEST_F(Behaviours, RegularCircleDealsRingPointsInTurnAndZeroSegmentsDoNothing)
{
    // Four segments put the points 90 degrees apart on the inner radius, and the fifth birth
    // starts the ring again. The position in the ring belongs to the behaviour, so one instance
    // has to serve all births.
    DisplacerCircleRegular& ring = Add<DisplacerCircleRegular>(Value("my:radius-inner", "1") + Value("my:segments", "4"));
    const D3DXVECTOR3 expected[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        AddParticle();
        Birth(ring, i);
        ExpectNear(Now(i).m_vPos, expected[i]);
    }
    EXPECT_EQ(m_draws.m_iDrawn, 0);
    DisplacerCircleRegular& off = Add<DisplacerCircleRegular>(Value("my:radius-inner", "1"));
    Birth(off, 0);
    // Particle 0 still stands where the first ring put it, since a ring without segments adds
    // nothing.
    ExpectNear(Now(0).m_vPos, expected[0]);
}

TEST_F(Behaviours, SphereAndLineOffsets)
{
    DisplacerSphere& sphere = Add<DisplacerSphere>(Value("my:radius", "1") + Value("my:radius-inner", "3"));
    AddParticle();
    // Three draws give the direction and the fourth the radius from 1 to 3. A direction of all
    // zeros falls back to x, so half way gives (2, 0, 0). The next particle draws -0.5 on y alone,
    // which is brought to length 1.
    m_draws.Script({Signed(0), Signed(0), Signed(0), Fraction(0.5)});
    Birth(sphere);
    ExpectNear(Now().m_vPos, {2, 0, 0});
    AddParticle();
    m_draws.Script({Signed(0), Signed(-0.5), Signed(0), Fraction(0)});
    Birth(sphere, 1);
    ExpectNear(Now(1).m_vPos, {0, -1, 0});

    DisplacerLine& line = Add<DisplacerLine>(Vector("my:pos1", 0, 0, 0) + Vector("my:pos2", 0, 0, 10));
    AddParticle({1, 1, 1});
    // A quarter of the way along 10 m is 2.5, added to the particle's own z of 1.
    m_draws.Script({Fraction(0.25)});
    Birth(line, 2);
    ExpectNear(Now(2).m_vPos, {1, 1, 3.5f});
}

TEST_F(Behaviours, GlobalParticlesTakeTheTurnedShapeAndTheUnscaledRadius)
{
    DisplacerCircle& circle = Add<DisplacerCircle>(Vector("my:pos", 1, 0, 0) + Value("my:radius", "4") +
                                                   Value("my:radius-inner", "4"));
    DisplacerLine& line = Add<DisplacerLine>(Vector("my:pos1", 1, 0, 0) + Vector("my:pos2", 2, 0, 0));
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    m_system.SetTransform(TurnedScaled(2, {100, 0, 0}), view);
    AddParticle({}, 0, true);
    AddParticle({}, 0, false);
    for (size_t i = 0; i < 2; ++i) {
        // Both particles get the same draws, so the difference in the results comes from the
        // global flag alone. For the global one the centre lands at y 2, and the radius of 4 over
        // the scale of 2 adds 2 more.
        m_draws.Script({Signed(0.5), Signed(0), Fraction(0)});
        Birth(circle, i);
    }
    // The point turns to (0, 2, 0) without the translation; the plane stays
    // and the radius is undone from the scale, within the fast root's error.
    EXPECT_NEAR(Now(0).m_vPos.y, 4.0f, 0.01f);
    // The local particle ignores the matrix: centre (1, 0, 0) plus the full radius of 4 along y.
    ExpectNear(Now(1).m_vPos, {1, 4, 0});
    AddParticle({}, 0, true);
    // The middle of the line is (1.5, 0, 0), which turned and doubled is (0, 3, 0).
    m_draws.Script({Fraction(0.5)});
    Birth(line, 2);
    ExpectNear(Now(2).m_vPos, {0, 3, 0});
}

TEST_F(Behaviours, HeightDisplacersStandOnTheirSurfaceAboveTheirDistance)
{
    TOK::Terrain terrain;
    MakeFlatTerrain(terrain);
    // Water at 8 m over the half x < 4 m.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 3; ++x)
            terrain.m_pWater[static_cast<size_t>(y * 5 + x)] = 800;
    AttachParticleTerrain(&terrain);
    struct Case {
        std::unique_ptr<Behavior> pBehavior;
        float fDry, fWet;
    };
    const std::string kDistance = Value("my:bins", "a") + Range("my:distance", 1, 1);
    // Heights are stored in centimetres and vertices stand 2 m apart. Ground at 5 m plus a
    // distance of 1 gives 6, even under water. Water at 8 m gives 9, and where there is none it
    // counts as height 0, giving 1. The surface one takes the higher of the two.
    Case cases[] = {
        {Parsed<DisplacerTerrainBirth>(kDistance), 6, 6},
        {Parsed<DisplacerWaterBirth>(kDistance), 1, 9},
        {Parsed<DisplacerSurfaceBirth>(kDistance), 6, 9},
    };
    for (Case& c : cases) {
        for (const auto& [fX, fHeight] : {std::pair{7.0f, c.fDry}, std::pair{1.0f, c.fWet}}) {
            // The starting height of 50 must vanish, since the displacer sets z and does not add
            // to it.
            AddParticle({fX, 1, 50}, 0, true);
            Birth(*c.pBehavior, m_system.GetParticles().size() - 1);
            const Particle& p = m_system.GetParticles().back();
            EXPECT_FLOAT_EQ(p.m_aState[0].m_vPos.z, fHeight) << c.pBehavior->GetKeyword() << " x " << fX;
            EXPECT_FLOAT_EQ(p.m_aState[1].m_vPos.z, fHeight);
            // The distance is kept on the particle along with the height it produced.
            EXPECT_EQ(p.m_fHeightOffset, 1.0f);
        }
    }
}

TEST_F(Behaviours, WholeLifeDisplacerFollowsTheGroundWhileTheBirthOneLetsGo)
{
    TOK::Terrain terrain;
    MakeFlatTerrain(terrain);
    // The ground rises by 1 m a metre along x.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            terrain.m_pHeight[static_cast<size_t>(y * 5 + x)] = static_cast<uint16_t>(200 * x);
    AttachParticleTerrain(&terrain);
    // Equal ends fix the distance at 0.5, so the birth at x 1, where the ground is 1 m high, gives
    // 1.5.
    DisplacerTerrain& follow = Add<DisplacerTerrain>(Range("my:distance", 0.5f, 0.5f));
    AddParticle({1, 1, 0}, 0, true);
    Birth(follow);
    // At 2 m a second the particle moves 0.25 m a tick, so four ticks take it from x 1 to 2.
    Now().m_vVel = {2, 0, 0};
    // Birth and the line above changed the current state only; the copy makes both states start
    // alike.
    Part().m_aState[1] = Now();
    EXPECT_FLOAT_EQ(Now().m_vPos.z, 1.5f);
    Tick(4);
    // The height is taken where the particle was: x 1, 1.25, 1.5, 1.75.
    EXPECT_FLOAT_EQ(Now().m_vPos.x, 2.0f);
    EXPECT_FLOAT_EQ(Now().m_vPos.z, 2.25f);
    // Without a terrain the ground counts as 0, so just the distance of 0.5 is left.
    AttachParticleTerrain(nullptr);
    Tick();
    EXPECT_FLOAT_EQ(Now().m_vPos.z, 0.5f);
}

TEST_F(Behaviours, HeightOfALocalParticleIsReadThroughTheWorldMatrix)
{
    TOK::Terrain terrain;
    MakeFlatTerrain(terrain);
    // Only the corner at the origin is lowered, so the two lookups give different heights. The
    // local particle at the origin is looked up at world (6, 6), where the ground is 5 m; the
    // global one is looked up at the corner itself.
    terrain.m_pHeight[0] = 0;
    AttachParticleTerrain(&terrain);
    DisplacerTerrainBirth& birth = Add<DisplacerTerrainBirth>();
    D3DXMATRIX world, view;
    D3DXMatrixTranslation(&world, 6, 6, 0);
    D3DXMatrixIdentity(&view);
    m_system.SetTransform(world, view);
    AddParticle({}, 0, false);
    AddParticle({}, 0, true);
    Birth(birth, 0);
    Birth(birth, 1);
    EXPECT_FLOAT_EQ(Now(0).m_vPos.z, 5.0f);
    EXPECT_FLOAT_EQ(Now(1).m_vPos.z, 0.0f);
}

TEST_F(Behaviours, EmanateCopiesWhatItIsToldFromASourceOfItsTargetBins)
{
    Emanate& emanate = Add<Emanate>(Value("my:target-bins", "b") + Value("my:emanate-copy-pos", "0") +
                                    Value("my:emanate-copy-color", "1"));
    Particle& source = AddParticle({5, 5, 5});
    // Bins are bits: a is 1, b is 2 and c is 4. This makes the source match the target bin b.
    source.m_uBins = 2;
    source.m_aState[0].m_uColor = 0x10203040u;
    source.m_aState[0].m_fAngle = 30;
    // The list may move when it grows, so the reference to the source must not be used past this
    // call.
    AddParticle().m_aState[0].m_uColor = 0x80FFFFFFu;
    // The first pick (0) hits the source; the last particle is never picked.
    m_draws.Script({0});
    Birth(emanate, 1);
    // The colour comes from the source while the alpha of 0x80 stays the particle's own. The angle
    // is copied without being asked for, and the position is not, as its setting is 0.
    EXPECT_EQ(Now(1).m_uColor, 0x80203040u);
    EXPECT_EQ(Now(1).m_fAngle, 30.0f);
    ExpectNear(Now(1).m_vPos, {});
    EXPECT_EQ(Part(1).m_nAge, 0);
}

TEST_F(Behaviours, EmanateWithoutASourceMakesTheParticleDieAtTheNextStep)
{
    Emanate& emanate = Add<Emanate>(Value("my:target-bins", "c"));
    AddParticle({}, 8);
    AddParticle({}, 0);
    Birth(emanate, 0);
    Birth(emanate, 1);
    // No particle is in bin c, so each birth uses up all its picks before giving up. The limit
    // keeps the search from running on without end.
    EXPECT_EQ(m_draws.m_iDrawn, 2 * Emanate::kMaxPicks);
    // An age of 9 is one past the lifetime of 8, so the next step removes the particle.
    EXPECT_EQ(Part(0).m_nAge, 9);
    // A particle without a lifetime is given one, or it would never go.
    EXPECT_EQ(Part(1).m_nLifetime, 1);
    Tick();
    EXPECT_TRUE(m_system.GetParticles().empty());
}

TEST_F(Behaviours, RenameActsOnceWhenTheAgeReachesItsFraction)
{
    struct Case {
        const char* szFraction;
        const char* szReset;
        int32_t iActsAt;
    };
    // The fraction is taken of a life of 16 ticks: 0.5 acts at age 8, 0 never acts, and 2 is held
    // to 1 and acts at age 16.
    for (const Case& c : {Case{"0.5", "0", 8}, Case{"0", "0", -1}, Case{"2", "0", 16}, Case{"0.5", "1", 8}}) {
        RenderObj system;
        auto pRename = Parsed<Rename>(Value("my:bins", "a") + Value("my:lifetime", c.szFraction) +
                                      Value("my:remove-bins", "a") + Value("my:add-bins", "bc") +
                                      Value("my:reset-new-flag", c.szReset));
        system.AddBehavior(std::move(pRename));
        Particle& p = system.GetParticles().emplace_back();
        p.m_uBins = 1;
        p.m_nLifetime = 16;
        int32_t iActed = -1;
        for (int32_t t = 0; t < 16 && !system.GetParticles().empty(); ++t) {
            system.Simulate(t, 0);
            // 6 is bins b and c together, so this also shows that a was removed.
            if (iActed < 0 && system.GetParticles()[0].m_uBins == 6u)
                iActed = t + 1;
        }
        EXPECT_EQ(iActed, c.iActsAt) << c.szFraction;
        // The reset sets the age back to 0 at tick 8, and the eight ticks left in the loop bring
        // it to 8 again.
        if (c.szReset[0] == '1') {
            EXPECT_EQ(system.GetParticles()[0].m_nAge, 8);
        }
    }
}

TEST_F(Behaviours, RenameHandsTheParticleToTheBirthBehavioursOfItsNewBins)
{
    m_system.AddBehavior(Parsed<Rename>(Value("my:bins", "a") + Value("my:lifetime", "0.5") +
                                        Value("my:add-bins", "b")));
    // Both ends are the same point, so the offset is 7 whatever is drawn. AddParticle runs no
    // births, so the 7 can only come through the rename, which acts at tick 2, half of a life of
    // 4.
    m_system.AddBehavior(Parsed<DisplacerLine>(Value("my:bins", "b") + Vector("my:pos1", 0, 0, 7) +
                                               Vector("my:pos2", 0, 0, 7)));
    AddParticle({}, 4);
    Tick(2);
    // Written to the next state, which the next tick's step starts from.
    EXPECT_FLOAT_EQ(Now().m_vPos.z, 7.0f);
}

TEST_F(Behaviours, TerrainGradientSlidesGlobalParticlesDownhill)
{
    TOK::Terrain terrain;
    MakeFlatTerrain(terrain);
    AttachParticleTerrain(&terrain);
    // On flat ground there is no slope to add, so the old speed of 4 is simply halved to 2.
    TerrainGradient& flat = Add<TerrainGradient>(Value("my:prev-speed-mul", "0.5") + Value("my:grad-speed-mul", "3"));
    AddParticle({2, 2, 5}, 0, true).m_aState[0].m_vVel = {4, 0, 0};
    Tick();
    ExpectNear(Now().m_vVel, {2, 0, 0});
    // Falling toward +x: heights 10 m down to 6 m.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            terrain.m_pHeight[static_cast<size_t>(y * 5 + x)] = static_cast<uint16_t>(1000 - 100 * x);
    Now().m_vVel = {};
    // The phase has moved on with the first tick, so the velocity goes to the current state and
    // not to a fixed index.
    AddParticle({2, 2, 5}, 0, false).m_aState[m_system.GetPhase()].m_vVel = {4, 0, 0};
    Tick();
    // The ground drops 1 m over each 2 m, a slope of 0.5. The expected velocity lies along the
    // surface, at right angles to the normal: n.x is about 0.447 and n.z 0.894, giving about
    // (1.34, 0, -0.67) after the factor of 3. The old speed was cleared, so it adds nothing.
    const D3DXVECTOR3 n = NormaliseOrZero({0.5f, 0, 1});
    ExpectNear(Now(0).m_vVel, D3DXVECTOR3{n.x, 0, -n.x * n.x / n.z} * 3);
    // A local particle keeps its velocity untouched, without even the factor of 0.5.
    ExpectNear(Now(1).m_vVel, {4, 0, 0});
    EXPECT_EQ(flat.GetSettings().fPrevSpeedFactor, 0.5f);
    // A negative factor is held at 0, so old speed can be dropped but not reversed.
    EXPECT_EQ(Parsed<TerrainGradient>(Value("my:prev-speed-mul", "-2"))->GetSettings().fPrevSpeedFactor, 0.0f);
}

} // namespace
