/*
 * Builds and takes down what hangs on the global game object, and draws the run's frames.
 * InitGameObject makes the render engine, its hook and the input targets; InitGameServices relies
 * on that engine and adds the editor or the group tables, the cursor record, the key bindings and
 * sound. Attaching a realm hands its map to the editor, the renderer and the cursor record, and
 * detaching releases the map's render data and clears the record's pointers. ShutdownGameObject
 * follows its own order, since several parts refer to each other by raw pointer.
 */
#include "TOK/App/appGame.h"

#include <cstring>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Core/crString.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Core/crTerminal.h"
#include "BAS/Files/fsChangeMonitor.h"
#include "BAS/Sound/snd.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/edEditor.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appConsoleScript.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appGameKeyboard.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameSound.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appKeybindings.h"
#include "TOK/App/appRepeatedError.h"
#include "TOK/App/appVolumes.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSceneParams.h"
#include "TOK/Script/luaChangeNotifications.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaTerminalTarget.h"
#include "TOK/Script/luaTerrainTypeScript.h"
#include "TOK/Script/luaVar.h"
#include "lua.h"

namespace TOK {

namespace {

LuaInt s_varRenderUnfocused("gfx.RenderUnfocused", nullptr, 0);

constexpr int32_t kProgramIconResource = 101;

float QuietNaN()
{
    // All exponent bits and the top mantissa bit set make an IEEE quiet NaN. memcpy copies the
    // bits without the undefined behaviour of a pointer cast.
    const uint32_t uBits = 0x7FC00000u;
    float f;
    std::memcpy(&f, &uBits, sizeof f);
    return f;
}

// The program's settings: those of [Engine], the version after the caption.
RenderSettings ReadProgramRenderSettings()
{
    RenderSettings settings;
    ReadRenderSettings(settings, *g_Config, "Engine");
    ApplyMeshBufferDefaults(settings);
    // This suffix is added only here, so an engine made by InitRenderEngineFromScript has a
    // caption without it.
    if (g_pVersion)
        settings.strCaption += std::string(" ") + g_pVersion->GetVersionText();
    return settings;
}

// The engine could make no device: without one there is no camera and no
// frame, and the run cannot go on.
void StartRenderEngine()
{
    // An engine the script function made earlier is kept with the settings it was given then.
    if (g_pRenderEngine)
        return;
    g_pRenderEngine = CreateRenderEngine();
    // The message is written as a text id, which FatalErrorText shows translated instead of the
    // throw site's code.
    if (!g_pRenderEngine->Init(ReadProgramRenderSettings()))
        BAS_THROW(BAS::ExCritical, "[[2284][The graphics device could not be initialised.][]]");
}

} // namespace

void InitRenderEngineFromScript()
{
    if (g_pRenderEngine) {
        BAS::Log(BAS::g_catDebug, "InitRenderEngine: the render engine exists already\n");
        return;
    }
    RenderSettings settings;
    ReadRenderSettings(settings, *g_Config, "Engine");
    ApplyMeshBufferDefaults(settings);
    settings.iWindowIcon = kProgramIconResource;
    g_pRenderEngine = CreateRenderEngine();
    g_pRenderEngine->Init(settings);
}

namespace {

// The hook runs every frame: a broken one would fill the log.
RepeatedErrorReport s_frameHookErrors(ReportMessage);

bool CanDraw()
{
    // The null test comes first, so callers may ask without an engine. While the terminal is not
    // active, drawing goes on only if gfx.RenderUnfocused is not 0.
    return g_pRenderEngine && g_pRenderEngine->TestDevice() &&
           (BAS::Terminal::IsActive() || s_varRenderUnfocused.Get() != 0);
}

} // namespace

void CursorRecord::ResetPoints()
{
    points.fill(BAS::Point(0, 0, BAS::Point::kNoZ));
}

Game::GameRenderHook::~GameRenderHook()
{
    // The engine holds a raw pointer to this hook, so the hook has to go while the engine still
    // exists. With no engine there is nothing to leave.
    if (g_pRenderEngine)
        g_pRenderEngine->RemoveHook(this);
}

// The engine's own hooks run first, so the editor draws over the cursor
// markers.
void Game::GameRenderHook::OnRender(int32_t iPoint)
{
    if (iPoint == kRenderPointMainPass && g_pGame && g_pGame->m_pEditor)
        g_pGame->m_pEditor->Update();
}

// The first nine values form an identity matrix. Element 9 starts as NaN, which compares unequal
// even to itself, so only an isnan-style test can find it.
Game::Game() : m_cameraState{1, 0, 0, 0, 1, 0, 0, 0, 1, QuietNaN(), 0, 0, 1} {}

Game::~Game() = default;

void Game::SetCameraController(ICameraController* pController)
{
    // The outgoing controller is deactivated before it can be deleted below, and only if it holds
    // a camera state.
    if (m_pCameraController && m_pCameraController->GetCameraState())
        m_pCameraController->Deactivate();
    // Passing the current controller again just reactivates it; resetting the unique_ptr to its
    // own pointer would delete the object and keep a dangling pointer. A new controller takes over
    // the old one's lock, and the first one starts unlocked.
    if (pController != m_pCameraController.get()) {
        const bool bLocked = m_pCameraController && m_pCameraController->IsLocked();
        m_pCameraController.reset(pController);
        if (bLocked)
            m_pCameraController->Lock();
        else
            m_pCameraController->Unlock();
    }
    // Each controller is lent the same array, so the new one starts from the values that stand
    // there.
    m_pCameraController->Activate(m_cameraState.data());
}

void Game::LockCamera()
{
    if (m_pCameraController)
        m_pCameraController->Lock();
}

void Game::UnlockCamera()
{
    if (m_pCameraController)
        m_pCameraController->Unlock();
}

void ParseArgsWorldAndTest(Game& game)
{
    game.m_strWorld.clear();
    const int iCount = BAS::GetArgCount();
    // The search ends at the first world found. With "-world a -test" the world is "a" and m_bTest
    // stays as it was, because "-test" is no longer reached.
    for (int i = 0; i < iCount && game.m_strWorld.empty(); ++i) {
        const char* szArg = BAS::GetArg(i);
        if (BAS::StrICmp(szArg, "-world") == 0) {
            // A word starting with '-' is not taken as the world's name. In "-world -test" the
            // first switch is therefore passed over and the second one is handled in the next
            // round.
            if (i + 1 < iCount && BAS::GetArg(i + 1)[0] != '-') {
                game.m_strWorld = BAS::GetArg(i + 1);
                ++i;
            }
        } else if (BAS::StrICmp(szArg, "-test") == 0) {
            game.m_strWorld = "__ExportedForTest";
            game.m_bTest = true;
        }
    }
}

void InitGameObject()
{
    // Without a configuration nothing below is made, neither the engine nor the input targets.
    if (!g_Config)
        return;
    Game& game = *g_pGame;
    ParseArgsWorldAndTest(game);
    HandleManager::CreateFromConfig(*g_Config);
    LoadTerrainTextures();
    game.m_pEntityLoadStep = StartEntityLoading();
    BAS::CreateAsyncRandomGenerator(0);
    // Seeding from the tick count lets the random sequence differ from run to run.
    BAS::AsyncRandSeed(Platform::GetTickCount());
    StartRenderEngine();
    g_pRenderEngine->CreateCursor();
    game.m_pRenderHook = std::make_unique<Game::GameRenderHook>();
    // The engine gets only a raw pointer. The game object keeps ownership, and the hook's
    // destructor takes it off the engine again.
    g_pRenderEngine->AddHook(game.m_pRenderHook.get());
    // Opening the window empties the target chain, so the game's targets
    // join it only now, the keyboard first.
    game.m_pKeyboard = std::make_unique<GameKeyboard>();
    game.m_pTerminalTarget = std::make_unique<CLuaTerminalTarget>();
    game.m_pCameraController.reset();
    g_pRenderEngine->LoadPrivateFonts();
}

void InitGameServices()
{
    Game& game = *g_pGame;
    // The engine is used unchecked, so it must exist by now, normally through InitGameObject.
    g_pRenderEngine->InitScene();
    // The editor's input target joins the chain as it is made, so before
    // the key bindings'.
    game.m_pEditor.reset(CreateEditor());
    if (game.m_pEditor) {
        game.m_pEditor->MakeCurrent();
    } else {
        // Without an editor the game owns the group tables itself and publishes them through
        // g_pGroupTables.
        game.m_pGroupTables = std::make_unique<EDIT::GroupTables>();
        g_pGroupTables = game.m_pGroupTables.get();
    }
    DestroyConsole();
    ShowConsoleLog();
    game.m_pCursorRecord = std::make_unique<CursorRecord>();
    game.m_pCursorRecord->ResetPoints();
    game.m_pChangeMonitor = std::make_unique<CLuaChangeNotificationsMonitor>();
    if (BAS::FsChangeMonitor* pWatcher = BAS::FsChangeMonitor::Get())
        pWatcher->AddMonitor(game.m_pChangeMonitor.get());
    CreateKeybindings();
    if (g_Config) {
        StartGameSound(*g_Config);
        game.m_pListener = CreateGameListener(*g_Config, game.m_cameraState);
    }
    // Volumes are applied only if a sound system exists after StartGameSound.
    if (BAS::GetSoundSystem() && g_Config)
        ApplyListenerVolumes(*g_Config);
}

void ShutdownGameObject()
{
    Game& game = *g_pGame;
    if (g_pRenderEngine)
        g_pRenderEngine->UnloadPrivateFonts();
    DestroyConsole();
    // The hook goes before the engine is deleted, so that its destructor can still call
    // RemoveHook.
    game.m_pRenderHook.reset();
    game.m_pCursorRecord.reset();
    game.m_pCameraController.reset();
    delete g_pRenderEngine;
    g_pRenderEngine = nullptr;
    game.m_pKeyboard.reset();
    game.m_pTerminalTarget.reset();
    // The watcher has no way to forget a listener; it goes with the watcher.
    if (!BAS::FsChangeMonitor::Get())
        game.m_pChangeMonitor.reset();
    BAS::DestroyAsyncRandomGenerator();
    DestroyKeybindings();
    // The listener is released before the sound system is destroyed.
    game.m_pListener.reset();
    BAS::DestroySoundSystem();
    if (game.m_pEditor) {
        game.m_pEditor->Shutdown();
        game.m_pEditor.reset();
    }
    // The global is cleared before the tables it may point to are freed.
    g_pGroupTables = nullptr;
    game.m_pGroupTables.reset();
    ShutdownEntityManager();
    // The load step is only forgotten here, not deleted: the game object holds it as a plain
    // pointer.
    game.m_pEntityLoadStep = nullptr;
    ClearStaticClassTable();
    HandleManager::FreeTables();
    BAS::Terminal::Done();
}

void RunFrameScriptHook()
{
    lua_State* L = g_LuaState;
    if (!L)
        return;
    // Puts the Lua stack back on every return below, so the early exits need no pops.
    LuaStackRestore restore(L);
    lua_getglobal(L, "terminal");
    if (!lua_istable(L, -1))
        return;
    lua_pushstring(L, "OnRender");
    // The key just pushed lies on top, hence the table at -2. A raw lookup ignores metamethods, so
    // OnRender must be stored in the table itself.
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1))
        return;
    // lua_tostring returns null for an error value that is neither string nor number, so such an
    // error is reported as an empty text.
    if (lua_pcall(L, 0, 0, 0) != 0)
        s_frameHookErrors.Failed(lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
    else
        s_frameHookErrors.Succeeded();
}

void RenderFrame()
{
    if (!g_pRenderEngine)
        return;
    // Done before CanDraw, so a pending mode is applied even while no frame can be drawn.
    g_pRenderEngine->ApplyPendingVideoMode();
    if (!CanDraw())
        return;
    g_pRenderEngine->GenerateBillboardAtlases();
    g_pRenderEngine->RenderFrame(g_pGameSession ? g_pGameSession->GetGameTime() : 0);
}

void RenderFrameWithoutRealm()
{
    if (CanDraw())
        g_pRenderEngine->RenderFrameWithoutRealm();
}

void AttachRealmToRenderer()
{
    // Without a session or a realm nothing is touched, and the renderer keeps what it had.
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pRealm)
        return;
    if (g_pGame->m_pEditor)
        g_pGame->m_pEditor->SetMap(pRealm);
    if (g_pRenderEngine)
        g_pRenderEngine->InitMap(pRealm->m_pMap.get(), pRealm->m_pSmallMap.get());
    // The realm's sky and water from its first frame, with no fade from the last realm's.
    if (SceneParams* pScene = pRealm->m_pSceneParams.get()) {
        // The name is read and the flag cleared under one lock. A change made under that lock is
        // thus either shown here or still flagged afterwards, and the sky set here is not applied
        // a second time.
        BAS::ScopedLock lock(&pScene->m_lock);
        if (g_pRenderEngine) {
            g_pRenderEngine->SetSky(pScene->m_strSkybox, 0);
            g_pRenderEngine->SetWaterTexture(pScene->m_strSkybox, 0);
        }
        pScene->m_bSkyboxChanged = false;
    }
    if (g_pGame->m_pCursorRecord) {
        g_pGame->m_pCursorRecord->pRealm = pRealm;
        g_pGame->m_pCursorRecord->pMap = pRealm->m_pMap.get();
    }
}

void DetachRealmFromRenderer()
{
    // Render objects still queued for deletion may point into the map's render data.
    if (g_pRenderEngine) {
        g_pRenderEngine->CollectAll();
        g_pRenderEngine->ReleaseMapRenderData();
    }
    // The record holds raw pointers into the realm, so this must run before the realm is deleted.
    if (g_pGame->m_pCursorRecord) {
        g_pGame->m_pCursorRecord->pRealm = nullptr;
        g_pGame->m_pCursorRecord->pMap = nullptr;
    }
}

void ShowLoadingScreen()
{
    CallUIFunction("ShowLoadingScreen");
}

void HideLoadingScreen()
{
    CallUIFunction("HideLoadingScreen");
}

bool ShowSplashEnding()
{
    // The result is passed on, unlike that of the loading screen calls, since the caller needs to
    // know whether a splash ran.
    return RunUIFunction("ShowSplashEnding");
}

} // namespace TOK
