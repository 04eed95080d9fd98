#pragma once
// What a load request checks before it ends the running game. Everything
// here reads the save file alone, so a save refused here leaves play going
// on: the container, its description and info texts, the version, the
// format version, the saved world listing the saved realm, the state part
// decompressed whole and the camera part read apart from the game.
#include "BAS/Core/crStringKey.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGameInfo.h"

inline constexpr int32_t kSaveGameVersion = 4;

// True with the save mounted, its description and its parts read; false,
// with "Loading of file failed" logged and nothing mounted, otherwise.
bool CheckSaveGameBeforeLoad(const char* szPath, BAS::StringKey appName, const char* szVersion,
                             SaveGameInfo& info, SaveGameParts& parts);
