// The frame driver on the recording device: the steps in their order on one
// thread and split between two, the pairs taking turns, the failed-device
// rule, freezing and the render points.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "GFX/Engine/reEngine.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "tests/GFX/FrameFixture.h"

using namespace GFX;
using namespace FrameTest;
using Steps = std::vector<std::string>;

namespace {

// The thread that calls Start() acts as the device thread in these tests, and a call from another
// thread stands for the simulation thread. A test changes settings, drives RenderFrame and then
// reads the recorded steps, the log and the engine's pair pointers.
class FrameDriver : public FrameFixture {
protected:
    // One call from a thread that did not make the device.
    void BuildOnAnotherThread()
    {
        // The join makes the call finish before the test goes on, so the two sides run strictly
        // one after the other and the steps can be read without locking.
        std::thread([this] { m_pEngine->RenderFrame(0); }).join();
    }
    uint32_t Presented() { return m_pEngine->GetDevice()->GetFramesPresented(); }
};

TEST_F(FrameDriver, OneThreadRunsEveryStepInOrderOnPairA)
{
    // Points 5, 6 and 7 belong to the drawing of a view, so with water they come twice, first for
    // the reflection and then for the main view. "collect main" waits until the reflection pass
    // has ended at point 2. The reflection has no "water" step, as it does not draw the water
    // surface into its own picture.
    const struct {
        const char* szWhat;
        float fWater;
        bool bPassable;
        Steps steps;
    } cases[] = {
        {"no water",
         0.0f,
         false,
         {"cull main", "point 0", "collect main", "point 5", "patches main", "point 6", "water main", "point 7",
          "point 8", "point 9"}},
        {"water: the reflection is built and drawn first",
         10.0f,
         false,
         {"cull main", "point 0", "cull reflection", "collect reflection", "point 1", "point 5", "patches reflection",
          "point 6", "point 7", "point 2", "collect main", "point 5", "patches main", "point 6", "water main",
          "point 7", "point 8", "point 9"}},
        {"the pathfinding view's passable display hides the terrain",
         0.0f,
         true,
         {"cull main", "point 0", "collect main", "point 5", "point 6", "water main", "point 7", "point 8",
          "point 9"}},
    };
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    for (const auto& c : cases) {
        g_fWaterLevel = c.fWater;
        TOK::NavDebug().modes[size_t(TOK::NavDebugMode::Passable)] = c.bPassable;
        // Taking the steps empties the record, so what Start or the case before left behind does
        // not count for this one.
        TakeSteps();
        const uint32_t uBefore = Presented();
        engine.RenderFrame(5);
        EXPECT_EQ(TakeSteps(), c.steps) << c.szWhat;
        EXPECT_EQ(Presented(), uBefore + 1) << c.szWhat;
        // With one thread the driver stays on pair 0 in every case; the turns begin only in
        // two-thread mode.
        EXPECT_EQ(engine.GetRenderPair(), &engine.GetRenderViews(0)) << c.szWhat;
        EXPECT_EQ(engine.GetFrameArg(), 5);
        EXPECT_EQ(engine.GetObjectPlaneMask(), kFrustumAllPlanes);
        const RenderView& main = *engine.GetRenderViews(0)[0];
        EXPECT_TRUE(main.Is(kViewBuilt) && main.Is(kViewRendered) && !main.Is(kViewRendering)) << c.szWhat;
        EXPECT_EQ(main.Is(kViewHasReflection), c.fWater != 0.0f) << c.szWhat;
    }
    EXPECT_FALSE(engine.IsFrameWaitingForRenderThread()) << "one thread builds itself";

    BuildOnAnotherThread();
    EXPECT_TRUE(TakeSteps().empty()) << "with one thread only the device's thread draws";
}

TEST_F(FrameDriver, WithoutAPlacedCameraNothingIsCulledOrCollected)
{
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    // The twelve values before the closing 1 are the right, up and forward rows and then the eye,
    // so the NaN is the eye's x. That one value is enough for the camera to count as not placed.
    engine.UpdateCamera({1, 0, 0, 0, 0, 1, 0, 1, 0, std::nanf(""), 0, 0, 1});
    engine.RenderFrame(0);
    Steps steps = TakeSteps();
    // The render points fire with or without a camera, so they are taken out and only the scene's
    // own steps are compared.
    std::erase_if(steps, [](const std::string& s) { return s.rfind("point", 0) == 0; });
    EXPECT_EQ(steps, (Steps{"patches main", "water main"})) << "the passes only";
    EXPECT_EQ(engine.GetDevice()->GetFramesPresented(), 1u) << "the frame still runs";
    EXPECT_FALSE(engine.GetRenderViews(0)[0]->Is(kViewCulled));
}

TEST_F(FrameDriver, TheBuildCounterSkipsOne)
{
    Engine& engine = Start();
    EXPECT_EQ(engine.GetBuildCounter().Get(), 0u);
    // The first build takes the counter from 0 straight to 2, and from there it rises by one a
    // frame, so no frame sees the value 1.
    for (uint32_t uExpected : {2u, 3u, 4u}) {
        engine.RenderFrame(0);
        EXPECT_EQ(engine.GetBuildCounter().Get(), uExpected);
    }
}

// The simulation thread builds, the device thread draws, the pairs take
// turns; the device steps the simulation thread cannot run are run by the
// device thread before their passes.
TEST_F(FrameDriver, TwoThreadsHandOverAlternatingPairs)
{
    Override renderMT(g_varRenderMT, 1);
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    g_fWaterLevel = 10.0f;
    EXPECT_FALSE(engine.IsFrameWaitingForRenderThread()) << "latched by the first device-thread call";

    // This first call on the device thread switches the mode on and asks for a scene. No other
    // thread is building, so the wait runs out and nothing is presented, which is why the counts
    // below start from zero.
    engine.RenderFrame(0);
    EXPECT_TRUE(engine.IsTwoThreadMode());
    EXPECT_TRUE(engine.IsFrameWaitingForRenderThread());
    EXPECT_EQ(Presented(), 0u) << "nothing was built: the wait gave up";
    EXPECT_EQ(m_log.Take("[render]").size(), 2u) << "waiting, then skipped";
    TakeSteps();

    const RenderViewPair* expected[] = {&engine.GetRenderViews(0), &engine.GetRenderViews(1),
                                        &engine.GetRenderViews(0)};
    // One round is a whole handover: the other thread culls into the build pair, then the device
    // thread takes that pair, runs the collect steps left to it, draws and asks for the next
    // scene. The pairs go 0, 1, 0.
    for (size_t i = 0; i < std::size(expected); ++i) {
        BuildOnAnotherThread();
        EXPECT_EQ(TakeSteps(), (Steps{"cull main", "cull reflection"})) << "no device step off the device thread";
        EXPECT_FALSE(engine.IsFrameWaitingForRenderThread());
        EXPECT_EQ(engine.GetBuildPair(), expected[i]) << i;

        engine.RenderFrame(0);
        const Steps steps = TakeSteps();
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps[1], "collect reflection") << "before the reflection pass";
        EXPECT_NE(std::find(steps.begin(), steps.end(), "collect main"), steps.end());
        EXPECT_EQ(engine.GetRenderPair(), expected[i]) << i;
        // The pair has passed to the render side, so no build pair is left until the simulation
        // thread starts the next scene.
        EXPECT_EQ(engine.GetBuildPair(), nullptr);
        EXPECT_TRUE(engine.IsFrameWaitingForRenderThread()) << "the next scene is asked for";
        EXPECT_EQ(Presented(), i + 1);
    }
    // The two lines of the first call were taken above, so a single wait in the three rounds would
    // show here.
    EXPECT_TRUE(m_log.Take("[render]").empty()) << "a built scene is taken without waiting";
}

// gfx.RenderMT changes the mode only between builds.
TEST_F(FrameDriver, TheModeChangesOnlyBetweenBuilds)
{
    Engine& engine = Start();
    GetFrameSubsystems().pMapData = FakeMapData();
    // Switched on by the build itself: that frame still runs on one thread.
    GetFrameSubsystems().pfnCullTerrain = [](MapRenderData&, RenderView&) { g_varRenderMT.Set(1); };
    engine.RenderFrame(0);
    EXPECT_FALSE(engine.IsTwoThreadMode());
    EXPECT_EQ(engine.GetDevice()->GetFramesPresented(), 1u);
    // Taken out so that later builds do not switch the variable on again.
    GetFrameSubsystems().pfnCullTerrain = nullptr;
    BuildOnAnotherThread();
    EXPECT_EQ(engine.GetBuildPair(), &engine.GetRenderViews(0)) << "one thread still: the call did nothing";
    engine.RenderFrame(0);
    EXPECT_TRUE(engine.IsTwoThreadMode()) << "latched at the next device-thread call";
    // The variable was set directly and not through Override, so it has to be put back by hand for
    // the tests that follow.
    g_varRenderMT.Set(0);
}

// Turned off while the simulation thread builds, the two-thread frame holds
// until that build is drawn.
TEST_F(FrameDriver, TwoThreadsTurnedOffMidBuildHoldUntilTheBuildIsDone)
{
    // Stage 0 is idle, 1 means the build has stopped inside the cull, 2 lets it go on. It is
    // static because the hook is a plain function pointer and its lambda can capture nothing; for
    // the same reason it is reset on entry.
    static std::atomic<int> s_iStage = 0;
    s_iStage = 0;
    Override renderMT(g_varRenderMT, 1);
    Engine& engine = Start();
    // Latches two-thread mode. Without this call the build thread's RenderFrame below would return
    // without building, and the test would wait for stage 1 for ever.
    engine.RenderFrame(0);
    GetFrameSubsystems().pMapData = FakeMapData();
    // The first build stops until released.
    GetFrameSubsystems().pfnCullTerrain = [](MapRenderData&, RenderView&) {
        // A failed exchange writes the current stage into this variable, so it is a fresh local in
        // each call. Only the first build finds 0 and stops; the build of the last frame finds 2
        // and passes straight through.
        int iIdle = 0;
        if (!s_iStage.compare_exchange_strong(iIdle, 1)) return;
        while (s_iStage != 2) std::this_thread::yield();
    };
    std::thread build([&] { engine.RenderFrame(0); });
    while (s_iStage != 1) std::this_thread::yield();
    // Stage 1 has been seen, so the change surely falls in the middle of the build.
    g_varRenderMT.Set(0);
    // The device thread is waiting for the scene by then.
    std::thread release([] {
        // Gives the device thread time to enter its wait first. The outcome does not hang on the
        // exact length, since the build cannot finish before stage 2 in either case.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s_iStage = 2;
    });
    engine.RenderFrame(0);
    build.join();
    release.join();
    EXPECT_EQ(Presented(), 1u) << "the scene built under way was drawn";
    EXPECT_TRUE(engine.IsTwoThreadMode());
    // No build is under way now, so this call latches one-thread mode, builds the scene itself and
    // presents the second frame.
    engine.RenderFrame(0);
    EXPECT_FALSE(engine.IsTwoThreadMode());
    EXPECT_EQ(Presented(), 2u);
}

TEST_F(FrameDriver, AFailedDeviceGetsARetryFrameEvery160Calls)
{
    // With the variable on, 159 calls draw nothing, the 160th draws one frame and the 320th a
    // second. With it off, 400 calls draw nothing.
    const struct {
        int32_t iResume;
        uint32_t uCalls;
        uint32_t uDrawn;
    } cases[] = {{1, 159, 0}, {1, 160, 1}, {1, 320, 2}, {0, 400, 0}};
    Engine& engine = Start();
    for (const auto& c : cases) {
        Override resume(g_varResumeFailedRender, c.iResume);
        engine.ClearDeviceFailed();
        // A good frame between the cases, drawn before uBefore is read so that it is not counted
        // as a retry.
        engine.RenderFrame(0);
        engine.GetDevice()->SetDeviceFailed();
        const uint32_t uBefore = Presented();
        for (uint32_t i = 0; i < c.uCalls; ++i) engine.RenderFrame(0);
        EXPECT_EQ(Presented() - uBefore, c.uDrawn) << c.iResume << " " << c.uCalls;
        // The count returns to 0 at a retry, so it reads 159, 0 and 0 in the first three cases;
        // with no retries it runs on to 400.
        EXPECT_EQ(Engine::GetFailedFrameCount(), c.iResume ? c.uCalls % 160 : c.uCalls);
    }
    engine.ClearDeviceFailed();
}

// gfx.PauseRQ freezes after the next build: the queues of the last scene
// are drawn again, the interface still updates; off, building resumes.
TEST_F(FrameDriver, PausingTheQueuesFreezesAfterTheNextBuild)
{
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetFrameSubsystems().pfnUiUpdate = [] { Note("ui"); };
    // Tells whether the frame just run built a scene, judged by its main cull, and checks on the
    // way that the interface was updated in either case.
    const auto built = [] {
        const Steps steps = TakeSteps();
        EXPECT_NE(std::find(steps.begin(), steps.end(), "ui"), steps.end());
        return std::find(steps.begin(), steps.end(), "cull main") != steps.end();
    };
    {
        // The scope ends the pause: the first frame inside still builds and then freezes, the next
        // two redraw it, and all three are presented.
        Override pause(g_varPauseRQ, 1);
        engine.RenderFrame(0);
        EXPECT_TRUE(built());
        EXPECT_TRUE(engine.IsFrozen());
        for (int i = 0; i < 2; ++i) {
            engine.RenderFrame(0);
            EXPECT_FALSE(built()) << i;
        }
        EXPECT_EQ(engine.GetDevice()->GetFramesPresented(), 3u);
    }
    engine.RenderFrame(0);
    EXPECT_TRUE(built());
    EXPECT_FALSE(engine.IsFrozen());
}

// With two threads and the queues paused the render side redraws its pair:
// the simulation thread builds nothing to wait for.
TEST_F(FrameDriver, PausedWithTwoThreadsTheRenderSideRedrawsWithoutWaiting)
{
    Override renderMT(g_varRenderMT, 1);
    Engine& engine = Start();
    // Latches the mode; the build and draw that follow give the render side a pair to redraw
    // later, with one frame presented so far.
    engine.RenderFrame(0);
    BuildOnAnotherThread();
    engine.RenderFrame(0);
    m_log.Take("");
    Override pause(g_varPauseRQ, 1);
    engine.RenderFrame(0);
    EXPECT_EQ(Presented(), 2u) << "no new scene: the last is drawn again";
    // The simulation thread's call under pause freezes the engine and presents nothing, so the
    // three redraws below take the count from 2 to 5.
    BuildOnAnotherThread();
    EXPECT_TRUE(engine.IsFrozen());
    for (uint32_t i = 0; i < 3; ++i) engine.RenderFrame(0);
    EXPECT_EQ(Presented(), 5u);
    EXPECT_TRUE(m_log.Take("[render]").empty());
}

} // namespace
