/*
 * Drives particle systems tick by tick with particles whose lifetime and age are set by hand, and
 * reads back which survive, where they sit and how often a recording behaviour was applied.
 * Further tests cover shutdown, thinning and the limit on behaviours. The clock tests go through
 * the global update with a fake time and check when it ticks, and that shutdown waits for the
 * particle lock.
 */
#include "GFX/Particles/parRenderObj.h"

#include <thread>

#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parLocks.h"
#include "tests/GFX/Particles/ParticleFixture.h"

using namespace GFX::Particles;
using namespace ParticleTest;

namespace {

// A lifetime of 0 means that the particle does not die of age. The id travels in the frame column,
// so a particle can be recognised after it has moved to another slot.
Particle Mortal(int32_t iLifetime, int32_t iAge, int8_t nId = 0)
{
    Particle p;
    p.m_nLifetime = iLifetime;
    p.m_nAge = iAge;
    p.m_uBins = 1;
    p.m_nFrameX = nId;
    return p;
}

class Instance : public ParticleFixture {
protected:
    // The system takes ownership. The returned pointer is for reading the counts and holds as long
    // as m_system keeps the behaviour.
    Recorder* AddRecorder(int32_t iCategory, int32_t iStart = 0, int32_t iStop = kNever, int32_t iPeriod = 0,
                          uint32_t uBins = 1)
    {
        auto p = std::make_unique<Recorder>();
        p->m_iCategory = iCategory;
        p->SetWindow(iStart, iStop, iPeriod, uBins);
        Recorder* pRaw = p.get();
        m_system.AddBehavior(std::move(p));
        return pRaw;
    }

    RenderObj m_system;
};

TEST_F(Instance, ParticleDiesInTheTickAfterItsLastAdvanceAndTheLastTakesItsPlace)
{
    // The first has one tick to live, the second has already reached its lifetime and the third is
    // immortal.
    m_system.GetParticles() = {Mortal(1, 0, 1), Mortal(3, 3, 2), Mortal(0, 0, 3)};
    m_system.GetParticles()[0].m_aState[0].m_vVel = {8, 0, 0};
    Recorder* pStep = AddRecorder(bcStep);
    m_system.Simulate(0, 0);
    // The second died; the third moved into its slot and was stepped.
    ASSERT_EQ(m_system.GetParticleCount(), 2);
    EXPECT_EQ(m_system.GetParticles()[1].m_nFrameX, 3);
    EXPECT_EQ(pStep->m_iApplied, 2);
    // 8 units per second over 0.125 s move it by 1. The result is in state 1 because a tick reads
    // one state and writes the other.
    EXPECT_FLOAT_EQ(m_system.GetParticles()[0].m_aState[1].m_vPos.x, 1.0f);
    EXPECT_EQ(m_system.GetPhase(), 1);
    m_system.Simulate(1, 125);
    EXPECT_EQ(m_system.GetParticleCount(), 1);
}

TEST_F(Instance, RepeatingWindowIsActiveInItsSecondHalf)
{
    Recorder* pStep = AddRecorder(bcStep, 8, kNever, 16);
    Recorder* pOffBins = AddRecorder(bcStep, 0, kNever, 0, 2);
    m_system.GetParticles() = {Mortal(0, 0)};
    std::vector<int32_t> active;
    for (int32_t iTick = 0; iTick < 32; ++iTick) {
        const int32_t iBefore = pStep->m_iApplied;
        m_system.Simulate(iTick, iTick * 125);
        if (pStep->m_iApplied != iBefore)
            active.push_back(iTick);
    }
    // Tick 24 is 8 into the second period of 16 and so active again; 16 to 23 are that period's
    // idle first half.
    EXPECT_EQ(active, (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(pOffBins->m_iApplied, 0);
}

TEST_F(Instance, ShutdownWithFadeLeavesAtMostTheShutdownTicks)
{
    m_system.GetParticles() = {Mortal(40, 5), Mortal(10, 5), Mortal(0, 7)};
    m_system.Shutdown(true);
    // The 35 ticks left are cut to 12 by raising the age to 40 - 12 = 28. The second particle has
    // only 5 left and is not touched.
    EXPECT_EQ(m_system.GetParticles()[0].m_nAge, 28);
    EXPECT_EQ(m_system.GetParticles()[1].m_nAge, 5);
    EXPECT_EQ(m_system.GetParticles()[2].m_nLifetime, 1);
    EXPECT_EQ(m_system.GetParticles()[2].m_nAge, 1);
    EXPECT_EQ(m_system.GetActivity(), saActive);
    m_system.Shutdown(false);
    EXPECT_EQ(m_system.GetParticles()[0].m_nAge, 28);
}

TEST_F(Instance, KeepFractionThinsEvenly)
{
    m_system.GetParticles() = {Mortal(0, 0, 1), Mortal(0, 0, 2), Mortal(0, 0, 3), Mortal(0, 0, 4)};
    m_system.KeepFraction(3, 3);
    EXPECT_EQ(m_system.GetParticleCount(), 4);
    m_system.KeepFraction(1, 2);
    ASSERT_EQ(m_system.GetParticleCount(), 2);
    EXPECT_EQ(m_system.GetParticles()[0].m_nFrameX, 2);
    EXPECT_EQ(m_system.GetParticles()[1].m_nFrameX, 4);
}

TEST_F(Instance, AnEightyFirstBehaviourIsRefused)
{
    for (int32_t i = 0; i < kMaxBehaviors; ++i)
        EXPECT_TRUE(m_system.TryAddBehavior(std::make_unique<Recorder>()));
    EXPECT_FALSE(m_system.TryAddBehavior(std::make_unique<Recorder>()));
    EXPECT_EQ(m_system.GetBehaviorCount(), kMaxBehaviors);
    EXPECT_EQ(m_system.GetBehavior(79)->GetIndex(), 79);
}

// The clock over the fake session time, with one live instance counting ticks.
class Clock : public ParticleFixture {
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        g_varSimulateParticles.Set(1);
    }
    void TearDown() override
    {
        g_varSimulateParticles.Set(0);
        ParticleFixture::TearDown();
    }
    int32_t TicksAfter(int32_t iNow)
    {
        s_iFakeNow = iNow;
        const int32_t iBefore = m_pManager->GetTickCounter();
        ParticlesUpdate();
        return m_pManager->GetTickCounter() - iBefore;
    }
};

TEST_F(Clock, OneTickPerStepAtMostAndAtOnceWhenTheClockGoesBack)
{
    EXPECT_EQ(TicksAfter(124), 0);
    EXPECT_EQ(TicksAfter(125), 1);
    EXPECT_EQ(GetLastParticleTickTime(), 125);
    // Eight steps of 125 ms have passed since the last tick, yet one update makes a single tick.
    EXPECT_EQ(TicksAfter(1125), 1);
    EXPECT_EQ(TicksAfter(500), 1);
    EXPECT_EQ(GetLastParticleTickTime(), 500);
    g_varSimulateParticles.Set(0);
    EXPECT_EQ(TicksAfter(2000), 0);
    EXPECT_EQ(GetLastParticleTickTime(), 2000);
}

TEST_F(Clock, ShutdownWaitsForATickInProgress)
{
    RenderObj system;
    system.GetParticles() = {Mortal(0, 0)};
    g_ParticleLock.Enter();
    std::thread other([&] { system.Shutdown(false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(system.IsEmitting());
    // Leave has to come before join, since the other thread is waiting for this lock.
    g_ParticleLock.Leave();
    other.join();
    EXPECT_FALSE(system.IsEmitting());
}

} // namespace
