#pragma once
// The script globals of saved games: SaveGame, LoadGame, QuickSave and
// QuickLoad store a request that the main loop serves after a frame;
// IsGameLoading tells when a load has been served; OpenAndMountSaveFile and
// UnmountSaveFile let scripts read a save's description before loading it.
#include <string>

#include "lauxlib.h"

extern const luaL_Reg g_LuaSaveGameFunctions[];

// The path QuickSave and QuickLoad use until either is given another.
extern std::string g_QuickSavePath;
