#pragma once
// The application object: one program run's ordered start-up (Init), its
// run and its ordered shutdown (the destructor). A start-up step whose
// subsystem is not built yet is skipped with a "Debug" line naming it.
#include <memory>
#include <string>

#include "BAS/Files/psPersistStream.h"

struct lua_State;

namespace TOK {

class GameSession;
class GameState;
class InGameInterface;
class Realm;

class CGameApp {
public:
    CGameApp() = default;
    // Shuts down whatever start-up made, in order.
    virtual ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // False when start-up stopped cleanly because the folder holds no game
    // or the script state could not be made; the box has been shown then,
    // and the caller skips Run.
    virtual bool Init(const char* szAppName);
    virtual void Run();
    // The script libraries, ending with "Data/TOK/Global/autorun.lua".
    virtual void RegisterLua();
    // The enum flags the game itself gives meaning to, into "const"; the
    // engine's registration calls it in its place among the libraries.
    virtual void RegisterGameEnumFlags(lua_State*) {}
    // The application's part of a save. A load reads it into a fresh copy
    // (NewSavedData; null when there is none) that ExchangeSavedData swaps
    // with the running one, so that a damaged save never reaches the game.
    virtual void Persist(BAS::IPersistStream&) {}
    virtual std::unique_ptr<BAS::IPersistent> NewSavedData() { return nullptr; }
    virtual void ExchangeSavedData(std::unique_ptr<BAS::IPersistent>&) {}
    virtual bool OnFrame() { return true; }
    virtual GameState* CreateGameState();
    virtual GameSession* CreateGameSession();
    // Loads the realm of the folder; throws when it does not load.
    virtual Realm* CreateRealm(const char* szFolder);
    virtual InGameInterface* CreateInGameInterface();

private:
    // The start-up steps; leaves m_bStarted false when it stops.
    void InitApplication();
    bool MountPacksAndCheckConfig();

    bool m_bStarted = false;
};

// The game run: the game object, the loading and the game loop.
void RunGame();
// A start-up or shutdown step whose subsystem is not built yet.
void LogSkippedStep(const char* szStep);

} // namespace TOK

// The application object from the start of Init to the start of shutdown.
extern TOK::CGameApp* g_pApp;
// The name given to Init; the registry key and the user folder follow it.
extern std::string g_AppName;
