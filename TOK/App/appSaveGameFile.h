#pragma once
// The two streams a save file holds besides its description:
// "savegame.rlm", the session (clock, generator, handles, the application's
// data, the realm) followed by the script state, and "camera.bin", the 13
// floats of the camera state and the active camera controller. Both are
// built in memory and copied whole, so a save never holds half a stream.
#include <array>
#include <memory>

#include "BAS/Core/crRefCount.h"
#include "TOK/App/appSavedGame.h"

inline constexpr const char* kSaveStatePath = "AppData/Save/savegame.rlm";
inline constexpr const char* kSaveCameraPath = "AppData/Save/camera.bin";

using CameraFloats = std::array<float, 13>;

namespace BAS {
class IBlock;
}

namespace TOK {
class Game;
class ICameraController;
} // namespace TOK

// A camera part read apart from the game, to be handed over only once the
// whole save has been read.
struct SavedCamera {
    SavedCamera();
    ~SavedCamera();
    SavedCamera(SavedCamera&&) noexcept;
    SavedCamera& operator=(SavedCamera&&) noexcept;

    CameraFloats floats{};
    std::unique_ptr<TOK::ICameraController> pController;
};

// The parts of a save that a load reads before it ends the running game:
// the state stream, decompressed and read apart from the game, and the
// camera.
struct SaveGameParts {
    SavedGame game;
    SavedCamera camera;
};

// Writes kSaveStatePath from g_pGameSession and g_LuaState; false when
// either cannot be written.
bool SaveGameToFile();
// Reads the stream file apart from the running game, then ends the
// session's realm and puts the saved session and script state in place.
// False for a file that cannot be read or is damaged, with the running game
// as it was.
bool LoadGameFromFile(const char* szPath);
// Reads kSaveStatePath and kSaveCameraPath of the mounted save into the
// parts; false, with a log line and a console line naming the save and the
// part, for one that cannot be read or is damaged.
bool ReadSaveGameParts(const char* szSave, SaveGameParts& parts);
// The same lines for a part a later check refuses; false.
bool RefuseSaveGamePart(const char* szSave, const char* szPart, const char* szMember);
// The controller goes after the floats: a null reference when there is none
// or it cannot be saved.
bool SaveCamera(const char* szPath, const CameraFloats& camera, TOK::ICameraController* pController);
// Fills the floats only from a whole file; an object of another class than
// a controller is damage. A controller read is handed to the game, which
// makes it active; without one (an older save) the game's active controller
// takes up the restored floats again. Without a game a read controller is
// destroyed.
bool LoadCamera(const char* szPath, CameraFloats& camera, TOK::Game* pGame);
// LoadCamera's two halves: the read, where a float that is not finite is
// damage too, and the hand-over, which cannot fail.
bool ReadCamera(const char* szPath, SavedCamera& camera);
void ApplyCamera(SavedCamera& camera, CameraFloats& state, TOK::Game* pGame);
