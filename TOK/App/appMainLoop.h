#pragma once
// The two threads that run the game. The main thread pumps input, runs the
// frame script hook under GameLock, draws outside it and serves at most one
// pending request per pass; the simulation thread advances the session's
// clock to the current tick under GameLock. Each loop is a loop over a
// one-pass function, so tests can run the passes by hand.
#include <cstdint>
#include <string>

namespace BAS {
class IIni;
}

namespace TOK {

class Game;
class GameState;

// False when the window was closed while loading.
bool RunLoadingLoop();
void StartGameAndRun();
void MainLoop(Game& game);
// One pass; false when the main loop is to end.
bool MainLoopPass(Game& game);
void SimulationThread(Game& game);
// One pass, sleeping included.
void SimulationPass(Game& game);
void StopSimulationThread(Game& game);
void RestartSimulationThread(Game& game);
void DestroyGameSession();
// From initialised: sets the world (strWorld, else the [Game] World of the
// configuration, which then fills strWorld) and starts the [Game] Realm, else
// the world's default realm. False, logged, when a name is not a plain one;
// throws what the state machine throws.
bool StartConfiguredRealm(GameState& state, BAS::IIni& config, std::string& strWorld);

} // namespace TOK
