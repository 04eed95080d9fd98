#pragma once
// The description of a saved game: "AppData/Save/savegame.ini" and the four
// texts under "AppData/Save/info/", each text the whole file.
#include <cstdint>
#include <string>

#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtIni.h"

struct SaveGameInfo {
    BAS::StringKey game;
    std::string version;
    int32_t sg_version = 0;
    BAS::StringKey type;
    BAS::StringKey realm;
    std::string world;
    int32_t gtime = 0;
    std::string user;
    std::string realmText;
    std::string missionText;
    std::string descriptionText;
    std::string commentText;
    bool autosave = false;

    void Reset() { *this = SaveGameInfo(); }
};

// The format version of the save being written (4) or read (its
// sg_version); persistence reads it through the save-game version reader.
extern int32_t g_SaveGameVersion;
// Sets it and installs its reader.
void UseSaveGameVersion(int32_t iVersion);

inline constexpr const char* kSaveGameIniPath = "AppData/Save/savegame.ini";
inline constexpr const char* kSaveInfoFolder = "AppData/Save/info";

// The value, or an empty text when the key is missing.
std::string GetIniText(BAS::IIni& ini, const char* szSection, const char* szKey);
// Creates "AppData/Save/info" unless it exists.
bool CreateSaveInfoFolder();
// False when a file cannot be written or a value cannot stand in an ini.
bool WriteSaveGameIni(const SaveGameInfo& info);
// Resets the record first. False when savegame.ini or an info text is
// missing or unreadable.
bool ReadSaveGameIni(SaveGameInfo& info);
// Whether a save of this description can be loaded by the application of
// that name and version: same game, a realm of a plain name and a world
// folder of one (a refusal of either is logged with the value). Another
// version is logged and accepted.
bool CheckSaveGameVersion(const SaveGameInfo& info, BAS::StringKey appName, const char* szVersion);
