/*
 * Decides whether a save can be loaded while the running game is still untouched. The description
 * check mounts the save and leaves it mounted on success; the fuller check then reads the parts
 * from that mount. A refusal reports the reason and unmounts the save.
 */
#include "TOK/App/appSaveGameCheck.h"

#include <algorithm>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/World/geRealmsBrowser.h"

namespace {

bool LoadWorldRealms(const SaveGameInfo& info, RealmList& realms)
{
    uint32_t uDefault = 0;
    return RealmsBrowser::Load(info.world + "realms.xml", realms, uDefault);
}

bool ListsRealm(const RealmList& realms, const SaveGameInfo& info)
{
    return std::any_of(realms.begin(), realms.end(), [&](const RealmInfo& realm) { return realm.m_name == info.realm; });
}

// The game starts only a realm of a folder of the world.
bool ListsFolder(const RealmList& realms, const std::string& strFolder)
{
    return std::any_of(realms.begin(), realms.end(),
                       [&](const RealmInfo& realm) { return realm.m_strFolder == strFolder; });
}

bool Check(const char* szPath, BAS::StringKey appName, const char* szVersion, SaveGameInfo& info, RealmList& realms)
{
    // The order matters, since each test stops the ones after it: mounting comes first because the
    // description is read from the pack, and the description fills the info that the version and
    // realm tests use. A format version outside 1 to 4 is refused before the world's realms are
    // loaded.
    return OpenSaveGamePack(szPath, false) && ReadSaveGameIni(info) &&
           CheckSaveGameVersion(info, appName, szVersion) && info.sg_version >= 1 &&
           info.sg_version <= kSaveGameVersion && LoadWorldRealms(info, realms) && ListsRealm(realms, info) &&
           BAS::FSExists(kSaveStatePath) && BAS::FSExists(kSaveCameraPath);
}

} // namespace

bool CheckSaveGameDescription(const char* szPath, BAS::StringKey appName, const char* szVersion,
                              SaveGameInfo& info, RealmList& realms)
{
    try {
        if (Check(szPath, appName, szVersion, info, realms)) return true;
    } catch (const BAS::Exception&) {
        // a damaged pack folder throws even from an existence test
    }
    const std::string strLine = std::string("Loading of file failed: ") + szPath + " is no save this game can load";
    BAS_LOG_ERROR(BAS::g_catDebug, "%s", strLine.c_str());
    ReportError(strLine.c_str());
    UnmountSaveGamePack();
    return false;
}

bool CheckSaveGameBeforeLoad(const char* szPath, BAS::StringKey appName, const char* szVersion,
                             SaveGameInfo& info, SaveGameParts& parts)
{
    RealmList realms;
    if (!CheckSaveGameDescription(szPath, appName, szVersion, info, realms)) return false;
    UseSaveGameVersion(info.sg_version);
    // Each side reports its own failure. RefuseSaveGamePart returns false, so an unlisted folder
    // falls through to the unmounting as a damaged part does.
    if (ReadSaveGameParts(szPath, parts) &&
        (ListsFolder(realms, parts.game.GetRealmFolder()) || RefuseSaveGamePart(szPath, "realm", "savegame.rlm")))
        return true;
    UnmountSaveGamePack();
    return false;
}
