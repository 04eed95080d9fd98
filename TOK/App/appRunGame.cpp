#include "BAS/Core/crException.h"
#include "TOK/App/appFatalError.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMainLoop.h"

namespace TOK {

// A fatal error shows its box and ends the run where it stands; the
// application's shutdown then runs as after any other run.
void RunGame()
{
    g_pGame = new Game;
    try {
        InitGameObject();
        g_pGameSession = g_pApp ? g_pApp->CreateGameSession() : new GameSession;
        ShowLoadingScreen();
        if (RunLoadingLoop()) {
            InitGameServices();
            StartGameAndRun();
        }
        DestroyGameSession();
        ShutdownGameObject();
        delete g_pGame;
        g_pGame = nullptr;
    } catch (const BAS::ExCritical& error) {
        ShowFatalErrorBox(error);
    }
}

} // namespace TOK
