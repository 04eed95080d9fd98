/*
 * Stores a SaveGameInfo as an ini and four text files and fills one from them again, then judges
 * whether the record read may be loaded. Writing and reading walk the same table of paths and
 * members, so a text comes back from the path it went to. The paths are the same for every save,
 * so the pack mounted at the time decides which save is meant. File errors come back as false, not
 * as exceptions.
 */
#include "TOK/App/appSaveGameInfo.h"

#include <new>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geSaveGameVersion.h"
#include "TOK/World/geWorldNames.h"

int32_t g_SaveGameVersion = 0;

namespace {

// The reader hands out an unsigned number, so a negative version turns into a large one: -1 reads
// as 4294967295.
uint32_t ReadSaveGameVersion() { return static_cast<uint32_t>(g_SaveGameVersion); }

// The member pointer lets one loop serve any record: info.*pText picks the text that belongs to
// szPath.
struct InfoText {
    const char* szPath;
    std::string SaveGameInfo::*pText;
};

// In the order they are written and read.
constexpr InfoText kInfoTexts[] = {
    {"AppData/Save/info/realm.txt", &SaveGameInfo::realmText},
    {"AppData/Save/info/mission.txt", &SaveGameInfo::missionText},
    {"AppData/Save/info/description.txt", &SaveGameInfo::descriptionText},
    {"AppData/Save/info/comment.txt", &SaveGameInfo::commentText},
};

bool ReadInfoText(const char* szPath, std::string& strText)
{
    // A text too large for memory counts as unreadable, just like a missing one.
    try {
        return BAS::FSExists(szPath) && BAS::ReadFileToString(szPath, strText);
    } catch (const BAS::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

void UseSaveGameVersion(int32_t iVersion)
{
    g_SaveGameVersion = iVersion;
    TOK::SetSaveGameVersionReader(ReadSaveGameVersion);
}

std::string GetIniText(BAS::IIni& ini, const char* szSection, const char* szKey)
{
    // A std::string must not be built from a null pointer, so a missing key is turned into ""
    // first.
    const char* szValue = ini.Get(szSection, szKey);
    return szValue ? szValue : "";
}

bool CreateSaveInfoFolder()
{
    if (!BAS::FSExists(kSaveInfoFolder)) BAS::FSCreateDir(kSaveInfoFolder);
    return true;
}

bool WriteSaveGameIni(const SaveGameInfo& info)
{
    try {
        BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
        pIni->Set("Control", "game", info.game.c_str());
        pIni->Set("Control", "version", info.version.c_str());
        pIni->SetInt("Control", "sg_version", info.sg_version);
        pIni->Set("Game", "type", info.type.c_str());
        pIni->Set("Game", "realm", info.realm.c_str());
        pIni->SetInt("Game", "autosave", info.autosave ? 1 : 0);
        pIni->Set("Game", "world", info.world.c_str());
        pIni->SetInt("Info", "gtime", info.gtime);
        pIni->Set("Info", "user", info.user.c_str());
        if (!pIni->Save(kSaveGameIniPath)) return false;
        // The folder has to exist before the loop writes the texts into it.
        CreateSaveInfoFolder();
        for (const InfoText& text : kInfoTexts) {
            // The first failure ends the loop and leaves the files already written, so after false
            // the caller must not use the save.
            if (!BAS::WriteStringToFile(text.szPath, info.*text.pText)) return false;
        }
    } catch (const BAS::Exception&) {
        return false;
    }
    return true;
}

bool ReadSaveGameIni(SaveGameInfo& info)
{
    // Values of an earlier read cannot survive a failed one.
    info.Reset();
    BAS::RCPtr<BAS::IIni> pIni;
    try {
        // A missing file would load as an empty store. A damaged pack
        // folder throws even from the test.
        if (!BAS::FSExists(kSaveGameIniPath)) return false;
        pIni = BAS::LoadIniFile(kSaveGameIniPath);
    } catch (const BAS::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!pIni) return false;
    info.game = BAS::StringKey(GetIniText(*pIni, "Control", "game").c_str());
    info.version = GetIniText(*pIni, "Control", "version");
    info.sg_version = pIni->GetInt("Control", "sg_version");
    info.type = BAS::StringKey(GetIniText(*pIni, "Game", "type").c_str());
    info.realm = BAS::StringKey(GetIniText(*pIni, "Game", "realm").c_str());
    info.world = GetIniText(*pIni, "Game", "world");
    info.gtime = pIni->GetInt("Info", "gtime");
    info.user = GetIniText(*pIni, "Info", "user");
    for (const InfoText& text : kInfoTexts) {
        // The ini values are already in the record here, so after false it may be partly filled.
        if (!ReadInfoText(text.szPath, info.*text.pText)) return false;
    }
    return true;
}

bool CheckSaveGameVersion(const SaveGameInfo& info, BAS::StringKey appName, const char* szVersion)
{
    // Another game, or a description without realm or world, is refused without a log line.
    if (info.game != appName || info.realm.IsEmpty() || info.world.empty()) return false;
    if (!TOK::IsWorldFolder(info.world)) {
        BAS_LOG_ERROR(BAS::g_catDebug, "%s: [Game] world \"%s\" is not a world folder of a plain name",
                      kSaveGameIniPath, info.world.c_str());
        return false;
    }
    if (!TOK::IsPlainName(info.realm.c_str())) {
        BAS_LOG_ERROR(BAS::g_catDebug, "%s: [Game] realm \"%s\" is not a plain name", kSaveGameIniPath,
                      info.realm.c_str());
        return false;
    }
    // The versions are compared as text, so "1.0" and "1.00" count as different, which costs no
    // more than the log line.
    if (info.version != szVersion)
        BAS_LOG(BAS::g_catDebug, "Checking game from different game version: %s", info.version.c_str());
    return true;
}
