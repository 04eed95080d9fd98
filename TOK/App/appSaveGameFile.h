#pragma once
// The two streams a save file holds besides its description:
// "savegame.rlm", the session (clock, generator, handles, the application's
// data, the realm) followed by the script state, and "camera.bin", the 13
// floats of the camera state and the active camera controller. Both are
// built in memory and copied whole, so a save never holds half a stream.
#include <array>

inline constexpr const char* kSaveStatePath = "AppData/Save/savegame.rlm";
inline constexpr const char* kSaveCameraPath = "AppData/Save/camera.bin";

using CameraFloats = std::array<float, 13>;

namespace TOK {
class Game;
class ICameraController;
} // namespace TOK

// Writes kSaveStatePath from g_pGameSession and g_LuaState; false when
// either cannot be written.
bool SaveGameToFile();
// Resets the handles and the session's clocks, then reads the stream file
// into the session and the script state. False for a file that cannot be
// read or is damaged; what was read before the damage stays.
bool LoadGameFromFile(const char* szPath);
// The controller goes after the floats: a null reference when there is none
// or it cannot be saved.
bool SaveCamera(const char* szPath, const CameraFloats& camera, TOK::ICameraController* pController);
// Fills the floats only from a whole file; an object of another class than
// a controller is damage. A controller read is handed to the game, which
// makes it active; without one (an older save) the game's active controller
// takes up the restored floats again. Without a game a read controller is
// destroyed.
bool LoadCamera(const char* szPath, CameraFloats& camera, TOK::Game* pGame);
