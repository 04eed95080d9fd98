/*
 * Carries the program from loading through play to the end of the game. The main thread handles
 * messages, draws and serves requests, while a second thread advances the session; GameLock keeps
 * the two apart where they touch the session and the scripts. Loading a save or changing world or
 * realm stops the second thread first and restarts it afterwards. g_bQuit ends both loops, and is
 * also raised for a moment just to stop the simulation, so it has to be cleared again after each
 * such stop.
 */
#include "TOK/App/appMainLoop.h"

#include <memory>
#include <vector>

#include "BAS/Core/crCrashGuard.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crTerminal.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsChangeMonitor.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Sound/snd.h"
#include "Platform/Clock/Sleep.h"
#include "Platform/Clock/TickCount.h"
#include "Platform/Process/Debugger.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appLuaGameAutorun.h"
#include "TOK/App/appMouseCursors.h"
#include "TOK/App/appPendingRequests.h"
#include "TOK/App/appRepeatedError.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geListener.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geWorldNames.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "lua.h"

namespace TOK {

namespace {

// A 32-bit build gave this thread 0x40000 bytes; 64-bit frames of the
// script core's deepest C-call nesting need about four times that.
constexpr size_t kSimulationStackBytes = 0x100000;
constexpr uint32_t kLoadingFrameMs = 20;
// Serves two tests in SimulationPass: how old the last drawn frame may be before the simulation
// idles, and how far the session may lag before it is rebased.
constexpr uint32_t kMaxBehindMs = 1000;
constexpr uint32_t kRebasedBehindMs = 100;

// Milliseconds since loading began, to the scripts' Advance.
void CallScriptAdvance(int32_t iMilliseconds)
{
    lua_State* L = g_LuaState;
    if (!L)
        return;
    // A missing or failing Advance is ignored; the error message lua_pcall leaves is not popped
    // below, so the stack depends on this guard.
    LuaStackRestore restore(L);
    lua_getglobal(L, "Advance");
    lua_pushinteger(L, iMilliseconds);
    lua_pcall(L, 1, 0, 0);
}

bool HasRealm()
{
    return g_pGameSession && g_pGameSession->GetRealm();
}

bool CannotDraw()
{
    // Without a render engine only the terminal's state counts.
    return !BAS::Terminal::IsActive() || (g_pRenderEngine && !g_pRenderEngine->TestDevice());
}

void LogGameStateError(const char* szWhat, const GameState::Exception& error)
{
    BAS_LOG_ERROR(BAS::g_catDebug, "%s: %s", szWhat, BAS::DescribeException(error).c_str());
}

// The failures after which no game is left to play end the run on an error.
void EndRunOnGameStateError(const char* szWhat, const GameState::Exception& error)
{
    LogGameStateError(szWhat, error);
    // Callers have either stopped the simulation thread or not yet started it, so no other thread
    // is using the session that goes away here.
    DestroyGameSession();
    g_iExitStatus = 1;
}

void SimulationThreadBody(void* pGame)
{
    SimulationThread(*static_cast<Game*>(pGame));
}

void SimulationThreadEntry(void* pGame)
{
    // Under a debugger the body runs without the guard, so a fault reaches the debugger directly.
    if (Platform::IsDebuggerPresent())
        SimulationThreadBody(pGame);
    else
        BAS::RunGuardedThread(SimulationThreadBody, pGame);
}

void JoinSimulationThread(Game& game)
{
    // The flag is the thread's only signal to stop, and it stays raised for the caller to clear.
    // The caller must not hold GameLock: the thread may be waiting for it in its current pass, and
    // the join would then never return.
    g_bQuit = true;
    game.m_simulationThread.Join();
    game.m_bSimulationRunning = false;
}

// The wait cursor shows while a request runs, whatever its end.
class WaitCursor {
public:
    WaitCursor() { SetWaitMouseCursor(true); }
    ~WaitCursor() { SetWaitMouseCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Each answers false when the main loop is to end.
bool ServeLoad(Game& game)
{
    g_requests.bLoad = false;
    const std::string strPath = TakeRequestTexts().strLoadPath;
    // A missing file is found before anything is stopped, so the game simply plays on.
    if (!BAS::FSExists(strPath.c_str())) {
        g_requests.bLoading = false;
        return true;
    }
    WaitCursor wait;
    // The save is read apart from the running game, which must hold still.
    StopSimulationThread(game);
    try {
        g_pGameState->Load(strPath);
    } catch (const GameState::RefusedException&) {
        // refused before anything ended: the game plays on
    } catch (const GameState::Exception& error) {
        // The thread is already stopped and marked so; returning false ends the main loop, and
        // StartGameAndRun does not join a second time.
        EndRunOnGameStateError("Loading of file failed", error);
        g_requests.bLoading = false;
        return false;
    }
    // Reached after a load and after a refusal alike.
    RestartSimulationThread(game);
    g_requests.bLoading = false;
    return true;
}

bool ServeSave()
{
    g_requests.bSave = false;
    // Saving does not stop the simulation thread; the lock alone keeps the session still while it
    // is written.
    BAS::ScopedLock lock(&GameLock);
    WaitCursor wait;
    try {
        g_pGameState->Save(g_requests.strSavePath);
    } catch (const GameState::Exception& error) {
        LogGameStateError("Failed saving game", error);
    }
    return true;
}

bool ServeChangeWorld(Game& game)
{
    g_requests.bChangeWorld = false;
    const RequestTexts texts = TakeRequestTexts();
    WaitCursor wait;
    try {
        StopSimulationThread(game);
        // Only a running game is taken down, from the inside out: game, realm, world.
        if (g_pGameState->GetState() == GameState::eRunning) {
            g_pGameState->End();
            g_pGameState->StopRealm();
            g_pGameState->UnloadWorld();
        }
        // An empty world name ends the current world and starts none; the thread is restarted all
        // the same, as its pass copes without a session.
        if (!texts.strWorld.empty()) {
            g_pGameState->SetWorld(texts.strWorld);
            if (texts.strRealmName.empty())
                g_pGameState->StartDefaultRealm();
            else
                g_pGameState->StartRealm(BAS::StringKey(texts.strRealmName.c_str()));
            g_pGameState->Begin();
        }
        RestartSimulationThread(game);
    } catch (const GameState::Exception& error) {
        EndRunOnGameStateError("Can't change world", error);
        g_bQuit = true;
        return false;
    }
    g_requests.bChangingWorld = false;
    return true;
}

bool ServeSwitchRealm(Game& game)
{
    g_requests.bSwitchRealm = false;
    const BAS::StringKey realm = TakeRequestTexts().realmKey;
    WaitCursor wait;
    try {
        StopSimulationThread(game);
        // The world stays loaded; only the realm inside it is exchanged.
        g_pGameState->End();
        g_pGameState->StopRealm();
        g_pGameState->StartRealm(realm);
        g_pGameState->Begin();
        RestartSimulationThread(game);
    } catch (const GameState::Exception& error) {
        EndRunOnGameStateError("Error switching realms", error);
        g_bQuit = true;
        return false;
    }
    return true;
}

// At most one per pass, in this order.
bool ServeOneRequest(Game& game)
{
    // A request not reached keeps its flag: with a save and a realm switch both set, the save runs
    // now and the switch in the next pass.
    if (g_requests.bLoad)
        return ServeLoad(game);
    if (g_requests.bSave)
        return ServeSave();
    if (g_requests.bChangeWorld)
        return ServeChangeWorld(game);
    if (g_requests.bSwitchRealm)
        return ServeSwitchRealm(game);
    return true;
}

void UpdateFrameUnderLock(Game& game, float fSeconds)
{
    // Released on return, so this hold does not last into the drawing that follows.
    BAS::ScopedLock lock(&GameLock);
    if (game.m_pCameraController)
        game.m_pCameraController->Update(fSeconds);
    if (g_pRenderEngine)
        g_pRenderEngine->UpdateCamera(game.m_cameraState);
    if (BAS::FsChangeMonitor* pWatcher = BAS::FsChangeMonitor::Get())
        pWatcher->Poll();
    RunFrameScriptHook();
}

void PostFrameUnderLock()
{
    BAS::ScopedLock lock(&GameLock);
    // Looked up again under the lock, because HasRealm was asked without it.
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pRealm)
        return;
    if (pRealm->m_pMap)
        pRealm->m_pMap->PostFrame();
    if (pRealm->m_pSmallMap)
        pRealm->m_pSmallMap->PostFrame();
}

// The world and realm to start name folders of the data; no world at all
// fails as a world that does not load.
bool IsPlainStartName(const char* szOrigin, const char* szName)
{
    if (!*szName || IsPlainName(szName))
        return true;
    BAS_LOG_ERROR(BAS::g_catDebug, "%s \"%s\" is not a plain name", szOrigin, szName);
    return false;
}

bool StartGame(Game& game)
{
    try {
        g_pGameState->Init();
    } catch (const GameState::Exception& error) {
        EndRunOnGameStateError("Can not initialize game", error);
        return false;
    }
    try {
        if (!StartConfiguredRealm(*g_pGameState, *g_Config, game.m_strWorld)) {
            // A refused name throws nothing, so the error status is set here and not by
            // EndRunOnGameStateError.
            g_iExitStatus = 1;
            return false;
        }
    } catch (const GameState::Exception& error) {
        EndRunOnGameStateError("Can not start default mission/realm", error);
        return false;
    }
    try {
        g_pGameState->Begin();
    } catch (const GameState::Exception& error) {
        EndRunOnGameStateError("Can not start game", error);
        return false;
    }
    return true;
}

void RunEndingSplash(Game& game)
{
    // Without a splash of the scripts nothing would ever end it.
    if (!ShowSplashEnding())
        return;
    uint32_t uPrevious = Platform::GetTickCount();
    while (!g_bQuit) {
        RenderFrame();
        if (!BAS::Terminal::ProcessMessages())
            break;
        const uint32_t uNow = Platform::GetTickCount();
        // Advanced from the main thread and without the lock, which works only because the
        // simulation thread has been joined by now.
        if (g_pGameSession)
            g_pGameSession->Advance(uNow);
        if (game.m_pCameraController)
            game.m_pCameraController->Update(static_cast<float>(uNow - uPrevious) * 0.001f);
        uPrevious = uNow;
        if (g_pApp)
            g_pApp->OnFrame();
    }
}

void EndGame()
{
    // The steps share one try: the first that fails skips the ones after it.
    try {
        g_pGameState->End();
        g_pGameState->StopRealm();
        g_pGameState->UnloadWorld();
        g_pGameState->Done();
    } catch (const GameState::Exception& error) {
        LogGameStateError("error while ending game", error);
    }
}

} // namespace

bool StartConfiguredRealm(GameState& state, BAS::IIni& config, std::string& strWorld)
{
    // A world already given wins over the configured one. The configured name is written back into
    // the caller's string.
    const bool bWorldFromConfig = strWorld.empty() && config.Get("Game", "World");
    if (bWorldFromConfig)
        strWorld = config.Get("Game", "World");
    const char* szRealm = config.Get("Game", "Realm");
    // Both names are checked before the state is touched, so a refusal leaves it unchanged.
    if (!IsPlainStartName(bWorldFromConfig ? "config.ini: [Game] World" : "-world", strWorld.c_str()) ||
        (szRealm && !IsPlainStartName("config.ini: [Game] Realm", szRealm)))
        return false;
    state.SetWorld(WorldFolderOf(strWorld));
    if (szRealm)
        state.StartRealmByName(szRealm);
    else
        state.StartDefaultRealm();
    return true;
}

bool RunLoadingLoop()
{
    LuaGameAutorun autorun;
    // Holds bare pointers. The locals that own the steps are declared outside the loop and must
    // outlive the sequence.
    std::vector<BAS::IProgressiveLoad*> steps;
    if (g_pGame && g_pGame->m_pEntityLoadStep)
        steps.push_back(g_pGame->m_pEntityLoadStep);
    steps.push_back(&autorun);
    const std::unique_ptr<BAS::IProgressiveLoad> pParticles =
        g_pRenderEngine ? g_pRenderEngine->CreateParticleLoadStep() : nullptr;
    if (pParticles)
        steps.push_back(pParticles.get());
    std::unique_ptr<BAS::IProgressiveLoad> pPrecacheList;
    // Precaching is left out in developer mode.
    if (!g_bDeveloper && g_pRenderEngine) {
        if (BAS::IProgressiveLoad* pPrecacheCache = g_pRenderEngine->GetPrecacheCacheStep())
            steps.push_back(pPrecacheCache);
        pPrecacheList = g_pRenderEngine->CreatePrecacheListStep();
        if (pPrecacheList)
            steps.push_back(pPrecacheList.get());
    }
    BAS::CProgressiveLoadVector sequence(steps);
    sequence.Begin();
    const uint32_t uStart = Platform::GetTickCount();
    uint32_t uLastFrame = uStart;
    bool bFinished = sequence.IsDone();
    while (!bFinished) {
        if (!BAS::Terminal::ProcessMessages())
            break;
        const uint32_t uNow = Platform::GetTickCount();
        // Limits drawing so that short steps are not slowed by it: with steps of 5 ms, about every
        // fifth pass draws.
        if (uNow - uLastFrame > kLoadingFrameMs) {
            RenderFrameWithoutRealm();
            uLastFrame = uNow;
        }
        CallScriptAdvance(static_cast<int32_t>(uNow - uStart));
        // While a video is queued, messages, frames and Advance go on but loading takes no step.
        if (!g_pRenderEngine || !g_pRenderEngine->IsVideoQueued())
            sequence.Step();
        bFinished = sequence.IsDone();
    }
    // Also reached when the messages ended the loop early; the false result then tells the caller
    // that loading is incomplete.
    sequence.End();
    return bFinished;
}

void StartGameAndRun()
{
    Game& game = *g_pGame;
    if (!StartGame(game))
        return;
    FlushConsoleMessageQueue();
    game.m_bRunUnfocused = g_Config->GetInt("System", "RunUnfocused") != 0;
    // Clipping is on unless the key is present and zero.
    BAS::Terminal::SetCursorClipping(!g_Config->HasKey("System", "CursorClipping") ||
                                     g_Config->GetInt("System", "CursorClipping") != 0);
    if (BAS::Terminal::IsActive())
        BAS::Terminal::ClipCursorToWindow();
    HideLoadingScreen();
    // Set before the thread starts, and far enough back that it idles until the first frame is
    // drawn: started at tick 8000 this holds 7000, and from 8001 on the difference exceeds 1000.
    game.m_uLastFrameTick = Platform::GetTickCount() - 1000;
    RestartSimulationThread(game);
    MainLoop(game);
    // A request that failed has already stopped the thread.
    if (game.m_bSimulationRunning)
        JoinSimulationThread(game);
    // Still raised from the join or the quit; left so, the splash loop would end at once.
    g_bQuit = false;
    RunEndingSplash(game);
    EndGame();
    EndRepeatedErrorRuns();
}

void MainLoop(Game& game)
{
    while (MainLoopPass(game)) {
    }
}

bool MainLoopPass(Game& game)
{
    if (g_bQuit)
        return false;
    if (!BAS::Terminal::ProcessMessages()) {
        g_bQuit = true;
        return false;
    }
    // Returning here also skips the requests and the frame tick, so requests wait and the
    // simulation idles as well.
    if (!game.m_bRunUnfocused && CannotDraw()) {
        Platform::Sleep(100);
        return true;
    }
    if (g_bDeveloper && CannotDraw())
        Platform::Sleep(50);
    Platform::Sleep(0);
    if (g_pRenderEngine) {
        g_pRenderEngine->ApplyRenderVariables();
        g_pRenderEngine->ServeDynamicTextureRequests();
    }
    if (g_pApp && !g_pApp->OnFrame()) {
        g_bQuit = true;
        return false;
    }
    float fSeconds = g_pRenderEngine ? g_pRenderEngine->GetFrameTime() : 0.0f;
    // A nonzero override in milliseconds replaces the measured time: 40 gives 0.04 seconds.
    if (g_pGameSession && g_pGameSession->GetTimeStepOverride() != 0)
        fSeconds = static_cast<float>(g_pGameSession->GetTimeStepOverride()) * 0.001f;
    // Asked once, so the update and the choice of renderer below agree within this pass.
    const bool bRealm = HasRealm();
    if (bRealm)
        UpdateFrameUnderLock(game, fSeconds);
    if (bRealm)
        RenderFrame();
    else
        RenderFrameWithoutRealm();
    // SimulationPass reads this to notice a stalled main thread.
    game.m_uLastFrameTick = Platform::GetTickCount();
    // The realm is asked for anew, since it may have changed while the frame was drawn.
    if (HasRealm() && !(g_pRenderEngine && g_pRenderEngine->IsPauseRequested()))
        PostFrameUnderLock();
    return ServeOneRequest(game);
}

void SimulationThread(Game& game)
{
    while (!g_bQuit)
        SimulationPass(game);
}

void SimulationPass(Game& game)
{
    const bool bIdle = (!game.m_bRunUnfocused && !BAS::Terminal::IsActive()) ||
                       (g_pRenderEngine && g_pRenderEngine->IsPauseRequested()) ||
                       Platform::GetTickCount() - game.m_uLastFrameTick > kMaxBehindMs;
    if (bIdle) {
        Platform::Sleep(100);
        // The session's clock moves along while idle, so the idle time is not simulated
        // afterwards.
        if (g_pGameSession)
            g_pGameSession->SetRealTime(Platform::GetTickCount());
        return;
    }
    if (g_bDeveloper && !BAS::Terminal::IsActive())
        Platform::Sleep(50);
    if (g_pRenderEngine && g_pRenderEngine->IsFrameWaitingForRenderThread())
        g_pRenderEngine->RenderFrame(0);
    if (g_pGameSession) {
        const uint32_t uNow = Platform::GetTickCount();
        // A long gap is dropped, not caught up: at tick 50000 with the session at 45000, its clock
        // is set to 49900 and the Advance below covers 100 ms.
        if (uNow - g_pGameSession->GetRealTime() > kMaxBehindMs)
            g_pGameSession->SetRealTime(uNow - kRebasedBehindMs);
        // Held for the session and the listener only; particles and sound are updated after its
        // release.
        BAS::ScopedLock lock(&GameLock);
        // Skipped when no tick has passed since the last advance.
        if (uNow > g_pGameSession->GetRealTime())
            g_pGameSession->Advance(uNow);
        if (game.m_pListener)
            game.m_pListener->Update();
    }
    if (g_pRenderEngine)
        g_pRenderEngine->UpdateParticles();
    if (BAS::CSoundSystem* pSound = BAS::GetSoundSystem())
        pSound->Update(g_pGameSession ? g_pGameSession->GetRealTime() : 0);
    // Gives up the processor between passes, leaving the main thread time to take GameLock.
    Platform::Sleep(1);
}

void StopSimulationThread(Game& game)
{
    JoinSimulationThread(game);
    // Cleared so that the main loop and the next simulation thread do not take the stop for a
    // quit.
    g_bQuit = false;
}

void RestartSimulationThread(Game& game)
{
    game.m_bSimulationRunning = true;
    if (!game.m_simulationThread.Start(kSimulationStackBytes, SimulationThreadEntry, &game))
        BAS_THROW(BAS::ExCritical, "The simulation thread could not be started");
}

void DestroyGameSession()
{
    // Harmless without a session, since deleting null does nothing; clearing the pointer is what
    // the null tests elsewhere rely on.
    delete g_pGameSession;
    g_pGameSession = nullptr;
}

} // namespace TOK
