/*
 * Checks how each force changes a particle's velocity, or for the tornado its path, against values
 * worked out by hand for ticks of an eighth of a second. Some tests add behaviours to the
 * fixture's system and tick it, while others call Apply or OnBirth directly on a lone particle.
 * Where a force draws random numbers, the test scripts the draws first, so the result is exact up
 * to a small tolerance. Missing directions, clamped settings and values that are not finite are
 * covered too.
 */
#include <cmath>
#include <numbers>

#include "GFX/Particles/parForces.h"
#include "GFX/Particles/parRandomSpeeds.h"
#include "GFX/Particles/parTornado.h"
#include "GFX/Particles/parVectors.h"
#include "GFX/Particles/parWind.h"
#include "tests/GFX/Particles/BehaviorFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

float Length(const D3DXVECTOR3& v)
{
    return std::sqrt(Dot(v, v));
}

bool IsFinite(const D3DXVECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

using Forces = BehaviorFixture;

TEST_F(Forces, GravityAcceleratesUntilTheComponentAlongItReachesTheMaximum)
{
    // The direction is normalised, so its length of 2 does not double the pull: 10 / 8 = 1.25 is
    // added per tick, and the limit of 5 is reached after four ticks.
    Add<Gravity>(Vector("my:direction", 0, 0, -2) + Value("my:acceleration", "10") + Value("my:max-velocity", "5"));
    AddParticle();
    std::vector<float> speeds;
    for (int32_t i = 0; i < 6; ++i) {
        Tick();
        speeds.push_back(Now().m_vVel.z);
    }
    EXPECT_EQ(speeds, (std::vector<float>{-1.25f, -2.5f, -3.75f, -5.0f, -5.0f, -5.0f}));
}

// Only one of the four combinations is turned: gravity set in the system's own axes, acting on a
// particle kept in world space. A local particle already lives in those axes, and global gravity
// keeps its direction as written.
TEST_F(Forces, GravityOfATurnedSystemFollowsItsGlobalSetting)
{
    struct Case {
        const char* szGlobal;
        bool bGlobalParticle;
        D3DXVECTOR3 vVelocity;
    };
    // Turned 90 degrees about x, straight down becomes +y.
    D3DXMATRIX turned;
    D3DXMatrixRotationX(&turned, std::numbers::pi_v<float> / 2);
    for (const Case& c : {Case{"0", true, {0, 1.25f, 0}}, Case{"1", true, {0, 0, -1.25f}},
                          Case{"0", false, {0, 0, -1.25f}}, Case{"1", false, {0, 0, -1.25f}}}) {
        auto p = Parsed<Gravity>(Vector("my:direction", 0, 0, -1) + Value("my:acceleration", "10") +
                                 Value("my:max-velocity", "100") + Value("my:global", c.szGlobal) +
                                 Value("my:initial-velocity", "2"));
        p->SetTransform(turned, Identity());
        Particle particle;
        particle.m_bGlobal = c.bGlobalParticle ? 1 : 0;
        // Called with 1, Apply leaves its result in state 0, while OnBirth further down fills
        // state 1. Both can therefore be checked on the same particle.
        p->Apply(particle, 1, m_system);
        ExpectNear(particle.m_aState[0].m_vVel, c.vVelocity, c.szGlobal);
        std::vector<Particle> list;
        p->OnBirth(particle, 1, list, nullptr);
        // The start velocity has the same direction but a length of 2. The expected vector is 1.25
        // long, so it is scaled by 2 / 1.25 = 1.6.
        ExpectNear(particle.m_aState[1].m_vVel, c.vVelocity * (2 / 1.25f), c.szGlobal);
    }
}

TEST_F(Forces, GravityWellPullsTowardItsCentreAndItsStartSpeedReplacesTheOld)
{
    GravityWell& well = Add<GravityWell>(Vector("my:pos", 0, 0, 4) + Value("my:acceleration", "8") +
                                         Value("my:max-velocity", "1.5") + Value("my:initial-velocity", "3"));
    AddParticle().m_aState[0].m_vVel = {5, 5, 5};
    // The start speed overwrites the velocity of (5, 5, 5) and is not added to it: what remains is
    // 3 toward the centre.
    Birth(well);
    ExpectNear(Now().m_vVel, {0, 0, 3});
    // The start speed of 3 is already above the limit of 1.5, so it is cleared to let the pull
    // act.
    Now().m_vVel = {};
    Tick();
    ExpectNear(Now().m_vVel, {0, 0, 1});
    Tick(3);
    // The pull adds 8 / 8 = 1 per tick as long as the speed is below the limit. At 1 it still
    // adds, giving 2, and then stops, so the limit of 1.5 can be passed by part of one step.
    ExpectNear(Now().m_vVel, {0, 0, 2});
    // At the centre there is no direction: nothing pulls, nothing breaks.
    AddParticle({0, 0, 4});
    Birth(well, 1);
    Tick();
    ExpectNear(Now(1).m_vVel, {});
}

// The key is called acceleration, but friction uses it as a plain factor per tick, not scaled by
// the tick's length: 10 x 0.9 x 0.9 = 8.1. A negative factor or NaN becomes 0 and halts the
// particle.
TEST_F(Forces, FrictionDampsEveryTickAndANonPositiveFactorStops)
{
    for (const auto& [szFactor, fAfterTwo] : {std::pair{"0.9", 8.1f}, std::pair{"-1", 0.0f}, std::pair{"nan", 0.0f}}) {
        RenderObj system;
        system.AddBehavior(Parsed<Friction>(Value("my:bins", "a") + Value("my:acceleration", szFactor)));
        Particle& p = system.GetParticles().emplace_back();
        // Bit 0 is bin a, the one the behaviour was given, so the particle put straight into the
        // list is among those it acts on.
        p.m_uBins = 1;
        p.m_aState[0].m_vVel = {10, 0, 0};
        system.Simulate(0, 0);
        system.Simulate(1, 0);
        EXPECT_NEAR(system.GetParticles()[0].m_aState[0].m_vVel.x, fAfterTwo, 1e-5f) << szFactor;
    }
}

TEST_F(Forces, WindBlowsGlobalParticlesWithTheFieldAtTheSystemsPlace)
{
    D3DXMATRIX world = Identity();
    world.m[3][0] = 300;
    world.m[3][1] = -40;
    // Strength is limited to 1, so 7 blows no harder than the bare field.
    for (const auto& [szStrength, fStrength] : {std::pair{"0.5", 0.5f}, std::pair{"7", 1.0f}, std::pair{"0", 0.0f}}) {
        auto p = Parsed<Wind>(Value("my:acceleration", szStrength));
        p->SetTransform(world, Identity());
        Particle global, local;
        global.m_bGlobal = 1;
        p->Apply(global, 1, m_system);
        p->Apply(local, 1, m_system);
        ExpectNear(global.m_aState[0].m_vVel, WindAt(0, 300, -40) * fStrength, szStrength);
        // A local particle moves with its system and feels no wind.
        ExpectNear(local.m_aState[0].m_vVel, {});
    }
    const D3DXVECTOR3 w = WindAt(1234, 50, 70);
    EXPECT_EQ(w.z, 0.0f);
    // Without this check the comparison for the repeat below would also pass if the field were
    // zero everywhere.
    EXPECT_GT(Length(w), 0.0f);
    // The field repeats in time: 20000 ms later the same place has the same wind.
    ExpectNear(WindAt(1234 + 20000, 50, 70), w);
    // A place that is not finite gives no wind, so no NaN gets into the velocities.
    ExpectNear(WindAt(0, INFINITY, 0), {});
}

TEST_F(Forces, TornadoTurnsParticlesAboutItsAxisByTheTurnOfTheirAge)
{
    // 60 rpm at start, middle and end is a steady turn a second, so a quarter of pi per tick. The
    // axis length of 3 has no effect.
    Add<Tornado>(Vector("my:direction", 0, 0, 3) + Value("my:rpm", "60") + Value("my:mid-rpm", "60") +
                 Value("my:final-rpm", "60") + Value("my:mid-pos", "0.5"));
    AddParticle({2, 0, 1}).m_aState[0].m_vVel = {0, 0, 4};
    for (int32_t i = 1; i <= 4; ++i) {
        Tick();
        const D3DXVECTOR3& p = Now().m_vPos;
        // The turn follows the age before the tick, so the first tick does not turn at all. After
        // the second, x and y are both 2 x 0.707 = 1.414.
        const float fTurn = std::numbers::pi_v<float> / 4 * static_cast<float>(i - 1);
        EXPECT_NEAR(p.x, 2 * std::cos(fTurn), 1e-4f) << i;
        EXPECT_NEAR(p.y, 2 * std::sin(fTurn), 1e-4f) << i;
        // The motion along the axis is kept.
        EXPECT_NEAR(p.z, 1 + 0.5f * static_cast<float>(i), 1e-4f) << i;
    }
}

// Entries 0, 10 and 20 stand for the start, middle and end of the life. With the middle at 1, the
// speed climbs from 30 to 60 over the whole life and is 45 halfway. A position of -3 is treated as
// 0.
TEST_F(Forces, TornadoSpeedRunsThroughItsMiddleOverTheLife)
{
    struct Case {
        const char* szMidPos;
        float fFirstRpm, fMidRpm, fLastRpm;
    };
    // Mid position 0 ignores the start rpm; 1 never reaches the final one.
    for (const Case& c : {Case{"0.5", 30, 60, 120}, Case{"0", 60, 90, 120}, Case{"1", 30, 45, 60}, Case{"-3", 60, 90, 120}}) {
        auto p = Parsed<Tornado>(Vector("my:direction", 0, 0, 1) + Value("my:rpm", "30") + Value("my:mid-rpm", "60") +
                                 Value("my:final-rpm", "120") + Value("my:mid-pos", c.szMidPos));
        const auto& table = p->GetSettings().aRotation;
        // sin of the turn of one tick: rpm x 2 pi / 60 / 8.
        auto rpmOf = [](const D3DXMATRIX& m) { return std::asin(m.m[0][1]) * 60 * 8 / (2 * std::numbers::pi_v<float>); };
        // asin gives back at most a quarter turn, and 120 rpm is exactly that: 120 / 60 / 8 = 0.25
        // turns per tick. Faster settings could not be read back this way.
        EXPECT_NEAR(rpmOf(table[0]), c.fFirstRpm, 1e-3f) << c.szMidPos;
        EXPECT_NEAR(rpmOf(table[10]), c.fMidRpm, 1e-3f) << c.szMidPos;
        EXPECT_NEAR(rpmOf(table[20]), c.fLastRpm, 1e-3f) << c.szMidPos;
    }
    // Without an axis nothing turns.
    const auto pStill = Parsed<Tornado>(Value("my:rpm", "60"));
    // pStill keeps the behaviour alive while its table is read through this reference.
    const auto& still = pStill->GetSettings().aRotation;
    EXPECT_EQ(still[0].m[0][0], 1.0f);
    EXPECT_EQ(still[0].m[0][1], 0.0f);
}

TEST_F(Forces, RandomSpeedKicksAlongADrawnLatticeDirection)
{
    RandomSpeed& kick = Add<RandomSpeed>(Range("my:velocity", 2, 2));
    struct Case {
        std::initializer_list<int32_t> draws;
        D3DXVECTOR3 vVelocity;
    };
    // The first three draws make the direction: (3, 4, 0) has length 5, so a speed of 2 gives
    // (1.2, 1.6, 0). Three zeros have no direction, and x is used instead.
    const Case cases[] = {{{3, 4, 0, 0}, {1.2f, 1.6f, 0}}, {{0, 0, 0, 0}, {2, 0, 0}}, {{-50, 0, 0, 0}, {-2, 0, 0}}};
    for (const Case& c : cases) {
        Particle& p = AddParticle();
        m_draws.Script(c.draws);
        // Every case adds a particle, and the last index is the one just added.
        Birth(kick, m_system.GetParticles().size() - 1);
        const D3DXVECTOR3& v = p.m_aState[0].m_vVel;
        // The speed may be off by 0.2 percent, so length and direction are compared separately.
        EXPECT_NEAR(Length(v), 2.0f, 2 * 0.002f);
        ExpectNear(NormaliseOrZero(v), NormaliseOrZero(c.vVelocity));
    }
}

// The setting is the full opening of the cone: 90 allows 45 degrees to either side. It is held
// between 0 and 180, and a direction as short as 0.01 counts as none and is replaced by +z.
TEST_F(Forces, SprayStaysInsideItsConeAboutTheDirection)
{
    struct Case {
        std::string strBody;
        D3DXVECTOR3 vDirection;
        float fAngle;
    };
    const Case cases[] = {
        {Vector("my:direction", 0, 0, 5) + Value("my:spray-angle", "0"), {0, 0, 1}, 0},
        {Vector("my:direction", 0, 0.01f, 0) + Value("my:spray-angle", "-20"), {0, 0, 1}, 0},
        {Vector("my:direction", 1, 0, 0) + Value("my:spray-angle", "90"), {1, 0, 0}, 90},
        {Vector("my:direction", 1, 0, 0) + Value("my:spray-angle", "400"), {1, 0, 0}, 180},
    };
    for (const Case& c : cases) {
        auto p = Parsed<RandomSpeedSpray>(c.strBody + Range("my:velocity", 3, 3));
        EXPECT_EQ(p->GetSettings().fSprayAngle, c.fAngle) << c.strBody;
        // Along u only, to the edge of the cone: half the angle off the direction.
        m_draws.Script({Signed(0), Signed(0.999999), Fraction(0)});
        Particle particle;
        std::vector<Particle> list;
        p->OnBirth(particle, 0, list, nullptr);
        const D3DXVECTOR3& v = particle.m_aState[0].m_vVel;
        EXPECT_NEAR(Length(v), 3.0f, 3 * 0.002f) << c.strBody;
        // At 180 degrees the angle is not compared; only the speed and finite components are
        // checked.
        if (c.fAngle < 180) {
            EXPECT_NEAR(std::acos(Dot(NormaliseOrZero(v), c.vDirection)) * 180 / std::numbers::pi_v<float>, c.fAngle / 2,
                        0.01f)
                << c.strBody;
        }
        EXPECT_TRUE(IsFinite(v));
    }
}

TEST_F(Forces, VectorsWithoutLengthPushNowhere)
{
    Add<Gravity>(Value("my:acceleration", "10") + Value("my:max-velocity", "5") + Value("my:initial-velocity", "1"));
    // The well has no position set and so sits at the origin, just where the particle is, which
    // leaves it without a direction as well.
    Add<GravityWell>(Value("my:acceleration", "10") + Value("my:max-velocity", "5") + Value("my:initial-velocity", "1"));
    Add<Tornado>(Value("my:rpm", "60"));
    AddParticle();
    // Only the first two have a start speed, so only they are run for the birth.
    for (Behavior* p : {m_system.GetBehavior(0), m_system.GetBehavior(1)})
        Birth(*p);
    Tick(3);
    ExpectNear(Now().m_vVel, {});
    ExpectNear(Now().m_vPos, {});
}

} // namespace
