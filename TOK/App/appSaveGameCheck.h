#pragma once
// What a load request checks before it ends the running game, so that a
// save refused here leaves play going on: the container, its description
// and info texts, the version, the format version, the saved world listing
// the saved realm; then the parts read whole apart from the game (the
// session and realm, the script state, the camera), the realm being one of
// a folder of the saved world.
#include "BAS/Core/crStringKey.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGameInfo.h"
#include "TOK/World/geRealmsBrowser.h"

inline constexpr int32_t kSaveGameVersion = 4;

// True with the save mounted, its description read and the saved world's
// realms listed; false, with a log line and a console line naming the file
// and nothing mounted, otherwise.
bool CheckSaveGameDescription(const char* szPath, BAS::StringKey appName, const char* szVersion,
                              SaveGameInfo& info, RealmList& realms);
// The description, then the parts; false with nothing mounted.
bool CheckSaveGameBeforeLoad(const char* szPath, BAS::StringKey appName, const char* szVersion,
                             SaveGameInfo& info, SaveGameParts& parts);
