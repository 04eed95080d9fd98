#pragma once
// The game object: the one object of a run that ties the window, the render
// engine, the camera, the input targets and the script hooks together. It is
// set up before loading (InitGameObject) and after it (InitGameServices) and
// torn down at the end of the run (ShutdownGameObject).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crProgressiveLoad.h"
#include "Platform/Threads/Thread.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/App/edGroupTables.h"

namespace TOK {

class ICameraController;
class CLuaTerminalTarget;
class CLuaChangeNotificationsMonitor;
class GameKeyboard;
class IMap;
class Realm;
class Listener;

struct CursorRecord {
    Realm* pRealm = nullptr;
    IMap* pMap = nullptr;
    // The terrain point under the mouse, the camera's target, and three
    // points of the renderer's own.
    std::array<BAS::Point, 5> points{};
    void ResetPoints();
};

class Game {
public:
    class GameRenderHook : public IRenderHook {
    public:
        ~GameRenderHook() override;
        void OnRender(int32_t iPoint) override;
    };

    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Takes the controller (not null) and lends it the camera state.
    void SetCameraController(ICameraController* pController);
    void LockCamera();
    void UnlockCamera();

    std::array<float, 13> m_cameraState;
    std::unique_ptr<ICameraController> m_pCameraController;
    std::unique_ptr<CursorRecord> m_pCursorRecord;
    std::unique_ptr<CLuaTerminalTarget> m_pTerminalTarget;
    std::unique_ptr<CLuaChangeNotificationsMonitor> m_pChangeMonitor;
    std::unique_ptr<GameKeyboard> m_pKeyboard;
    std::string m_strWorld;
    bool m_bTest = false;
    bool m_bRunUnfocused = false;
    std::atomic<bool> m_bSimulationRunning{false};
    Platform::Thread m_simulationThread;
    std::atomic<uint32_t> m_uLastFrameTick{0};
    std::unique_ptr<GameRenderHook> m_pRenderHook;
    std::unique_ptr<EDIT::GroupTables> m_pGroupTables;
    BAS::IProgressiveLoad* m_pEntityLoadStep = nullptr;
    // From the game's set-up on; null before it (script runners, tests).
    std::unique_ptr<Listener> m_pListener;
};

// Reads "-world" and "-test" from the command line into the game object.
void ParseArgsWorldAndTest(Game& game);
void InitGameObject();
// The script function's engine, made before the game's own set-up would
// make it; an engine present already stays the only one.
void InitRenderEngineFromScript();
void InitGameServices();
void ShutdownGameObject();
// terminal.OnRender(), under GameLock.
void RunFrameScriptHook();
void RenderFrame();
void RenderFrameWithoutRealm();
void AttachRealmToRenderer();
void DetachRealmFromRenderer();
void ShowLoadingScreen();
void HideLoadingScreen();
// False when the scripts have no splash to show, or it failed.
bool ShowSplashEnding();

} // namespace TOK
