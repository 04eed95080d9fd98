// The main loop and the simulation thread, one pass at a time over a fake
// tick: the frame hook, quitting, the requests and their precedence, the
// simulation's idling and re-basing, the world sound update, the camera switch and a render engine
// that cannot start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "BAS/Sound/snd.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/TOK/App/GameLoopFixture.h"
#include "tests/TOK/LogCapture.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/appMainLoop.h"
#include "TOK/App/appScriptState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geListener.h"

namespace {

class MainLoopTest : public GameLoopFixture {};

TEST_F(MainLoopTest, APassRunsTheFrameHookDrawsAndQuitsOnRequest)
{
    StartRunning();
    Run("frames = 0 terminal = {OnRender = function() frames = frames + 1 end}");
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    // The hook's counter is copied to another global, which is then read through the C interface.
    Run("n = frames");
    lua_getglobal(L, "n");
    EXPECT_EQ(lua_tointeger(L, -1), 2);
    lua_pop(L, 1);
    EXPECT_EQ(m_engine.m_frames, (std::vector<int32_t>{0, 0}));
    // The pass notes the tick of its frame; the simulation measures from it how long no frame has
    // come.
    EXPECT_EQ(m_game.m_uLastFrameTick, s_uTick.load());

    Run("quit()");
    EXPECT_FALSE(TOK::MainLoopPass(m_game));
    // The flag set by quit() is cleared so that the posted quit is tested on its own. The pass
    // must then set the flag itself.
    g_bQuit = false;
    BAS::Terminal::PostQuit();
    EXPECT_FALSE(TOK::MainLoopPass(m_game));
    EXPECT_TRUE(g_bQuit);
}

TEST_F(MainLoopTest, WithoutARealmTheLoadingFrameIsDrawn)
{
    // The state is initialised but no realm is started, and the frame drawn is -1 instead of the 0
    // seen with a running realm.
    m_state.Init();
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    EXPECT_EQ(m_engine.m_frames, std::vector<int32_t>{-1});
    EXPECT_EQ(m_engine.m_passSteps, (std::vector<std::string>{"variables", "dynamic textures", "frame"}))
        << "texture memory is rebuilt on this thread, after the variables and before the frame";
}

TEST_F(MainLoopTest, OneRequestIsServedPerPassLoadFirst)
{
    StartRunning();
    // Neither request can load anything, as no such file exists. The load is still served and its
    // flags cleared, while the save waits for the second pass and the realm keeps running.
    TOK::RequestLoadGame("nothere.sav");
    TOK::RequestSaveGame("nothere.sav");
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    EXPECT_FALSE(TOK::g_requests.bLoad);
    EXPECT_FALSE(TOK::g_requests.bLoading);
    EXPECT_TRUE(TOK::g_requests.bSave);
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    EXPECT_FALSE(TOK::g_requests.bSave);
    EXPECT_EQ(m_state.GetState(), TOK::GameState::eRunning);

    // An empty world only ends the running realm and leaves the world.
    Run("ChangeWorld('')");
    EXPECT_TRUE(TOK::g_requests.bChangingWorld);
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    EXPECT_EQ(m_state.GetState(), TOK::GameState::eInitialised);
    EXPECT_FALSE(TOK::g_requests.bChangingWorld);

    // Changing to a named world also starts a realm, so the state goes straight from initialised
    // to running. The stored world gains a trailing slash.
    Run("ChangeWorld('missions/W')");
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    EXPECT_EQ(m_state.GetState(), TOK::GameState::eRunning);
    EXPECT_EQ(m_state.GetWorld(), "missions/W/");
    EXPECT_TRUE(m_game.m_bSimulationRunning);

    // A realm name is taken relative to the current world, here missions/W/.
    Run("StartRealm('R')");
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    EXPECT_EQ(TOK::g_pGameSession->GetRealmFolder(), "missions/W/R/");
}

TEST_F(MainLoopTest, AFailedWorldChangeEndsTheLoop)
{
    StartRunning();
    // The folder does not exist. The pass returns false, sets the quit flag and leaves no session
    // behind.
    TOK::RequestChangeWorld("missions/Gone", "");
    EXPECT_FALSE(TOK::MainLoopPass(m_game));
    EXPECT_TRUE(g_bQuit);
    EXPECT_EQ(TOK::g_pGameSession, nullptr);
}

TEST_F(MainLoopTest, TheSimulationIdlesAndReBasesInsteadOfCatchingUp)
{
    StartRunning();
    TOK::GameSession& session = *TOK::g_pGameSession;
    struct Case {
        const char* szWhat;
        bool bActive;
        bool bRunUnfocused;
        uint32_t uSinceFrame;
        uint32_t uBehind;
        int32_t iGameStep;
        uint32_t uRealAfter; // behind the tick after the pass
    };
    // Times are in milliseconds. An idle pass sets real time to the current tick, so the pause is
    // not made up later. A working pass ends 1 ms behind it. In the last row the session is 5000
    // behind: game time grows by 100 and real time still ends 1 behind, so the remainder is
    // dropped.
    const Case cases[] = {
        {"a 16 ms step", true, false, 0, 16, 16, 1},
        {"inactive, not running unfocused", false, false, 0, 16, 0, 0},
        {"inactive, running unfocused", false, true, 0, 16, 16, 1},
        {"no frame for over a second", true, false, 1001, 16, 0, 0},
        {"far behind: 100 ms caught up", true, false, 0, 5000, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        BAS::Terminal::SetActive(c.bActive);
        m_game.m_bRunUnfocused = c.bRunUnfocused;
        // The tick is a fake that stands still during the pass, so both offsets hold exactly when
        // the simulation reads them.
        m_game.m_uLastFrameTick = s_uTick - c.uSinceFrame;
        session.SetRealTime(s_uTick - c.uBehind);
        const int32_t iBefore = session.GetGameTime();
        // The script accepts the proposed time unchanged, so the difference in game time is what
        // the simulation asked for.
        Run("game.Advance = function(t, set) set(t) end");
        TOK::SimulationPass(m_game);
        EXPECT_EQ(session.GetGameTime() - iBefore, c.iGameStep);
        EXPECT_EQ(s_uTick - session.GetRealTime(), c.uRealAfter);
    }
}

TEST_F(MainLoopTest, WorkingPassesUpdateTheWorldSoundsAndARealmStopSilencesThem)
{
    // Two channels are configured, which is why stopping the realm is later expected to stop
    // channels 0 and 1.
    MakeFile("Data/sound.xml", R"(<sound><sound-conf max_channels="2" enable="1"/></sound>)");
    Recording rec;
    BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(rec), nullptr);
    m_game.m_pListener = std::make_unique<TOK::Listener>(m_game.m_cameraState);
    StartRunning();
    Run("game.Advance = function(t, set) set(t) end");
    BAS::Terminal::SetActive(true);
    s_uTick += 1000;
    // The frame tick moves along with the clock; otherwise the simulation would see a second
    // without a frame, close to the limit at which it idles.
    m_game.m_uLastFrameTick = s_uTick.load();
    TOK::SimulationPass(m_game);
    EXPECT_EQ(m_game.m_pListener->GetLastUpdate(), TOK::g_pGameSession->GetRealTime());
    EXPECT_EQ(rec.iUpdates, 1);

    const uint32_t uLast = m_game.m_pListener->GetLastUpdate();
    s_uTick += 100;
    // An inactive pass that may not run unfocused must leave both the listener's time and the
    // sound library alone, although the clock has moved on.
    BAS::Terminal::SetActive(false);
    m_game.m_bRunUnfocused = false;
    TOK::SimulationPass(m_game);
    EXPECT_EQ(m_game.m_pListener->GetLastUpdate(), uLast);
    EXPECT_EQ(rec.iUpdates, 1);

    m_state.End();
    m_state.StopRealm();
    EXPECT_EQ(rec.stops, (std::vector<int32_t>{0, 1}));
    // The listener goes before the sound system is destroyed, and the recording outlives both.
    m_game.m_pListener.reset();
    BAS::DestroySoundSystem();
}

TEST_F(MainLoopTest, OutsideDeveloperModeThePrecacheStepsFollowTheParticles)
{
    std::filesystem::create_directories("data/TOK");
    std::ofstream("data/TOK/autorun.lua") << "classScriptRan = 1";
    EXPECT_TRUE(TOK::RunLoadingLoop());
    // Each later step begins after the one before it has ended. "Step after class script" also
    // shows that the script had run by the time the particles loaded.
    EXPECT_EQ(m_engine.m_particleCalls,
              (std::vector<std::string>{"Begin", "Step after class script", "End", "cache Begin", "cache Step",
                                        "cache End", "list Begin", "list Step", "list End", "list deleted",
                                        "deleted"}))
        << "the list's step is the loop's, the cache the engine's";
    TOK::ClearStaticClassTable();  // the class script's snapshot, which the next loading loop makes again
}

TEST_F(MainLoopTest, WhileAVideoIsQueuedTheLoadingLoopMakesNoStep)
{
    std::filesystem::create_directories("data/TOK");
    std::ofstream("data/TOK/autorun.lua") << "classScriptRan = 1";
    // Developer mode leaves out the precache steps, which keeps the expected list short. The flag
    // is global and is put back after the loop.
    g_bDeveloper = true;
    // The engine reports a queued video for two passes. Both appear in the list before the first
    // step, so loading resumes once the queue is empty.
    m_engine.m_iVideoQueuedPasses = 2;
    EXPECT_TRUE(TOK::RunLoadingLoop());
    g_bDeveloper = false;
    // The particle step begins only when the class script's step is done.
    EXPECT_EQ(m_engine.m_particleCalls, (std::vector<std::string>{"video queued", "video queued", "Begin",
                                                                   "Step after class script", "End", "deleted"}));
    TOK::ClearStaticClassTable();
}

TEST_F(MainLoopTest, ParticlesLoadAfterTheClassScriptTickOutsideGameLockAndGoWithTheGame)
{
    std::filesystem::create_directories("data/TOK");
    std::ofstream("data/TOK/autorun.lua") << "classScriptRan = 1";
    g_bDeveloper = true;
    EXPECT_TRUE(TOK::RunLoadingLoop());
    g_bDeveloper = false;
    EXPECT_EQ(m_engine.m_particleCalls,
              (std::vector<std::string>{"Begin", "Step after class script", "End", "deleted"}))
        << "no precache steps in developer mode";

    // The calls made during loading are dropped, so the list below holds just what the running
    // game does: one update from the working pass and the removal of live particles when the game
    // ends.
    m_engine.m_particleCalls.clear();
    StartRunning();
    m_game.m_uLastFrameTick = s_uTick.load();
    TOK::SimulationPass(m_game);
    // An idle pass does not tick.
    BAS::Terminal::SetActive(false);
    m_game.m_bRunUnfocused = false;
    TOK::SimulationPass(m_game);
    m_state.End();
    EXPECT_EQ(m_engine.m_particleCalls, (std::vector<std::string>{"update", "delete live"}));
}

// Writes its calls into a vector owned by the test, so that even its own deletion can be seen
// afterwards. That vector must outlive the controller. The state pointer is set between Activate
// and Deactivate and null otherwise.
class TestController : public TOK::ICameraController {
public:
    explicit TestController(std::vector<std::string>& calls) : m_calls(calls) {}
    ~TestController() override { m_calls.push_back("deleted"); }
    void Activate(float* pState) override { m_pState = pState; m_calls.push_back("Activate"); }
    void Deactivate() override { m_pState = nullptr; m_calls.push_back("Deactivate"); }
    float* GetCameraState() const override { return m_pState; }
    void Update(float) override {}
    bool IsLocked() const override { return m_bLocked; }
    void Lock() override { m_bLocked = true; m_calls.push_back("Lock"); }
    void Unlock() override { m_bLocked = false; m_calls.push_back("Unlock"); }

    std::vector<std::string>& m_calls;
    float* m_pState = nullptr;
    bool m_bLocked = false;
};

TEST_F(MainLoopTest, SwitchingTheCameraControllerKeepsItsLockAndItsState)
{
    std::vector<std::string> calls;
    auto* pFirst = new TestController(calls);
    // The game takes ownership of the controller. With none before it, the new one is unlocked to
    // match the game and then given the camera state.
    m_game.SetCameraController(pFirst);
    EXPECT_EQ(calls, (std::vector<std::string>{"Unlock", "Activate"}));
    EXPECT_EQ(pFirst->m_pState, m_game.m_cameraState.data());
    m_game.LockCamera();
    calls.clear();
    // Setting the same controller again must not delete it; it is switched off and on and stays
    // locked.
    m_game.SetCameraController(pFirst);
    EXPECT_EQ(calls, (std::vector<std::string>{"Deactivate", "Activate"}));
    EXPECT_TRUE(pFirst->m_bLocked);
    calls.clear();
    auto* pSecond = new TestController(calls);
    m_game.SetCameraController(pSecond);
    // The old controller is switched off and deleted before the new one takes over the lock and
    // then the state.
    EXPECT_EQ(calls, (std::vector<std::string>{"Deactivate", "deleted", "Lock", "Activate"}));
    EXPECT_TRUE(std::isnan(m_game.m_cameraState[9]));
    // The controller's destructor writes to the local vector, so it must go before the test
    // returns.
    m_game.m_pCameraController.reset();
}

// Moves the camera one metre along x each update.
class MovingController : public TestController {
public:
    using TestController::TestController;
    // Element 9 is the x position. It is not a number until a controller has set it, so the first
    // update gives 1 and the second 2.
    void Update(float) override { m_pState[9] = std::isnan(m_pState[9]) ? 1.0f : m_pState[9] + 1.0f; }
};

TEST_F(MainLoopTest, TheRenderEngineTakesTheCameraAfterTheControllerMovedIt)
{
    std::vector<std::string> calls;
    m_game.SetCameraController(new MovingController(calls));
    StartRunning();
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    // Seeing 1 on the first pass proves the order: an engine that took the camera before the
    // controller's update would get a value that is not a number.
    EXPECT_EQ(m_engine.m_cameraPositionsX, (std::vector<float>{1.0f, 2.0f}));
    m_game.m_pCameraController.reset();
}

TEST_F(MainLoopTest, ARenderEngineThatCannotStartIsFatal)
{
    // The global is cleared so that InitGameObject makes its engine through the factory instead of
    // using the fixture's.
    g_pRenderEngine = nullptr;
    TOK::SetRenderEngineFactory([]() -> TOK::IRenderEngine* {
        auto* pEngine = new RecordingRenderEngine;
        pEngine->m_bInitSucceeds = false;
        return pEngine;
    });
    EXPECT_THROW(TOK::InitGameObject(), BAS::ExCritical);
    TOK::SetRenderEngineFactory(nullptr);
    // Set-up stopped at the engine, before the terminal target was made.
    EXPECT_EQ(m_game.m_pTerminalTarget, nullptr);
    // The exception leaves the failed engine in its global and set-up half done, so the test
    // itself takes down what already exists.
    delete g_pRenderEngine;
    g_pRenderEngine = nullptr;
    TOK::ShutdownEntityManager();
    BAS::DestroyAsyncRandomGenerator();
}

// Notes each slot the game object calls with what the game holds then.
class SlotProbeEngine : public RecordingRenderEngine {
public:
    bool Init(const TOK::RenderSettings& settings) override
    {
        Probe("Init");
        return RecordingRenderEngine::Init(settings);
    }
    void CreateCursor() override { Probe("CreateCursor"); }
    void LoadPrivateFonts() override { Probe("LoadPrivateFonts"); }
    void UnloadPrivateFonts() override { Probe("UnloadPrivateFonts"); }

    // Adds " hook" and " target" to the slot's name if the game holds them at that moment. A bare
    // "Init" therefore means that neither existed yet.
    static void Probe(const char* szSlot)
    {
        s_slots.push_back(std::string(szSlot) + (g_pGame->m_pRenderHook ? " hook" : "") +
                          (g_pGame->m_pTerminalTarget ? " target" : ""));
    }
    // Static, because the list is read after ShutdownGameObject has removed the engine.
    static inline std::vector<std::string> s_slots;
};

// The cursor right after the engine starts, before the render hook; the
// private fonts last at set-up and first at shutdown, while all else stands.
TEST_F(MainLoopTest, TheGameObjectCallsTheCursorAndFontSlotsInTheirPlaces)
{
    LogCapture log;  // the test data has no terrain table to read
    g_Config->SetInt("HandleManager", "PoolSize", 1024);
    g_Config->SetInt("HandleManager", "AsyncHandles", 512);
    g_pRenderEngine = nullptr;
    SlotProbeEngine::s_slots.clear();
    TOK::SetRenderEngineFactory([]() -> TOK::IRenderEngine* { return new SlotProbeEngine; });
    TOK::InitGameObject();
    TOK::SetRenderEngineFactory(nullptr);
    EXPECT_EQ(SlotProbeEngine::s_slots,
              (std::vector<std::string>{"Init", "CreateCursor", "LoadPrivateFonts hook target"}));
    TOK::ShutdownGameObject();
    // The hook and the target are still there when the fonts are unloaded, so this call comes
    // before they are taken down.
    EXPECT_EQ(SlotProbeEngine::s_slots.back(), "UnloadPrivateFonts hook target");
    EXPECT_EQ(SlotProbeEngine::s_slots.size(), 4u);
    EXPECT_EQ(g_pRenderEngine, nullptr);
}

// A load and a save asked in one frame keep their own files: the load comes
// first, the save follows on the next pass to its own path.
TEST_F(MainLoopTest, ALoadAndASaveInOneFrameKeepTheirOwnPaths)
{
    RegisterPersistenceTables(L);
    // Stands in for the script function that takes a loaded table: it copies the saved values into
    // game, which brings the old marker back.
    Run("function ApplySavedGameTable(t) for k, v in pairs(t) do game[k] = v end end");
    StartRunning();
    Run("game.marker = 1");
    TOK::RequestSaveGame("first.sav");
    ASSERT_TRUE(TOK::MainLoopPass(m_game));
    ASSERT_TRUE(BAS::FSExists("first.sav"));

    // Both orders of asking must give the same result, the load in the first pass and the save in
    // the second.
    for (bool bLoadFirst : {true, false}) {
        const char* szSave = bLoadFirst ? "second.sav" : "third.sav";
        // The marker differs from the saved 1, so reading 1 after the pass shows that first.sav
        // was really loaded. If the requests shared one path, the later one asked would replace
        // the other's file name.
        Run("game.marker = 2");
        if (!bLoadFirst) TOK::RequestSaveGame(szSave);
        TOK::RequestLoadGame("first.sav");
        if (bLoadFirst) TOK::RequestSaveGame(szSave);
        ASSERT_TRUE(TOK::MainLoopPass(m_game));
        EXPECT_FALSE(TOK::g_requests.bLoading);
        Run("marker = game.marker");
        lua_getglobal(L, "marker");
        EXPECT_EQ(lua_tointeger(L, -1), 1) << szSave;
        lua_pop(L, 1);
        // The save has not happened yet; its file appears with the next pass, under its own name.
        EXPECT_FALSE(BAS::FSExists(szSave));
        ASSERT_TRUE(TOK::MainLoopPass(m_game));
        EXPECT_TRUE(BAS::FSExists(szSave)) << szSave;
    }
}

} // namespace
