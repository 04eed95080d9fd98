#include "TOK/App/appSaveGameCheck.h"

#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/World/geRealmsBrowser.h"

namespace {

bool WorldListsRealm(const SaveGameInfo& info)
{
    RealmList realms;
    uint32_t uDefault = 0;
    if (!RealmsBrowser::Load(info.world + "realms.xml", realms, uDefault)) return false;
    return std::any_of(realms.begin(), realms.end(), [&](const RealmInfo& realm) { return realm.m_name == info.realm; });
}

bool Check(const char* szPath, BAS::StringKey appName, const char* szVersion, SaveGameInfo& info)
{
    return OpenSaveGamePack(szPath, false) && ReadSaveGameIni(info) &&
           CheckSaveGameVersion(info, appName, szVersion) && info.sg_version >= 1 &&
           info.sg_version <= kSaveGameVersion && WorldListsRealm(info) && BAS::FSExists(kSaveStatePath) &&
           BAS::FSExists(kSaveCameraPath);
}

} // namespace

bool CheckSaveGameBeforeLoad(const char* szPath, BAS::StringKey appName, const char* szVersion,
                             SaveGameInfo& info, SaveGameParts& parts)
{
    try {
        if (Check(szPath, appName, szVersion, info) && ReadSaveGameParts(parts)) return true;
    } catch (const BAS::Exception&) {
        // a damaged pack folder throws even from an existence test
    }
    BAS_LOG_ERROR(BAS::g_catDebug, "Loading of file failed");
    UnmountSaveGamePack();
    return false;
}
