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

// Writes kSaveStatePath from g_pGameSession and g_LuaState; false when
// either cannot be written.
bool SaveGameToFile();
// Resets the handles and the session's clocks, then reads the stream file
// into the session and the script state. False for a file that cannot be
// read or is damaged; what was read before the damage stays.
bool LoadGameFromFile(const char* szPath);
// The controller is written as a null reference until cameras can be saved.
bool SaveCamera(const char* szPath, const CameraFloats& camera);
// A saved controller cannot be taken yet: it is logged and dropped.
bool LoadCamera(const char* szPath, CameraFloats& camera);
