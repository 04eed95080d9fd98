// A realm folder holds one file per grid, told apart by everything from the
// first '.' of the name: "north.visible.terrain" is the visible heights and
// never the heights. Only the visible heights may be missing; the heights
// stand in for them.
#include <cstring>

#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfDestlockPF.h"
#include "TOK/Path/pfStraightLinePF.h"

namespace TOK {

std::vector<std::string> ListRealmFolder(const std::string& strFolder)
{
    std::string strPath = strFolder;
    // LoadRealm stores the folder with a trailing slash, which is taken off for the search; the
    // empty check guards back().
    if (!strPath.empty() && strPath.back() == '/') strPath.pop_back();
    std::vector<std::string> names;
    for (BAS::RCPtr<BAS::FS::IEnum> pEnum = BAS::FSFindFirst(strPath.c_str()); pEnum->IsValid(); pEnum->Next())
        if (!(pEnum->GetAttributes() & BAS::FS::faFolder)) names.emplace_back(pEnum->GetName());
    return names;
}

// The result points into names, or to a literal when nothing matches, so it is valid only while
// the list lives unchanged.
const char* FindRealmFile(const std::vector<std::string>& names, const char* szExt)
{
    for (const std::string& strName : names) {
        const size_t uDot = strName.find('.');
        if (uDot != std::string::npos && std::strcmp(strName.c_str() + uDot, szExt) == 0) return strName.c_str();
    }
    return "";
}

std::string FindRealmFilesName(const Realm& realm)
{
    // The list is a temporary that dies at the end of this statement, so the name is copied into a
    // string here.
    const std::string strName = FindRealmFile(ListRealmFolder(realm.m_strFolder), ".terrain");
    return strName.substr(0, strName.find('.'));
}

namespace {

std::string RequireRealmFile(const std::string& strFolder, const std::vector<std::string>& names, const char* szExt,
                             const char* szMissing)
{
    const char* szName = FindRealmFile(names, szExt);
    if (!*szName) ThrowRealmError(szMissing);
    // The parts are simply joined, so the folder must already end in a slash.
    return strFolder + szName;
}

} // namespace

void LoadRealm(const char* szFolder, Realm* pRealm)
{
    Realm& realm = *pRealm;
    realm.m_strFolder = szFolder;
    if (realm.m_strFolder.empty() || realm.m_strFolder.back() != '/') realm.m_strFolder += '/';
    const std::string& strFolder = realm.m_strFolder;
    const std::vector<std::string> names = ListRealmFolder(strFolder);
    // The required files are looked up before anything is built, so a missing one throws with only
    // the folder name set in the realm.
    const std::string strHeights = RequireRealmFile(strFolder, names, ".terrain", "Missing realm-heightmap file.");
    std::string strVisible = strFolder + FindRealmFile(names, ".visible.terrain");
    // No match gives an empty name, which leaves the path equal to the bare folder.
    if (strVisible == strFolder) {
        BAS_LOG_ERROR(g_catRealm, "(%d) : %s", 0, "Missing realm-visible-heightmap file.");
        strVisible = strHeights;
    }
    const std::string strTypes = RequireRealmFile(strFolder, names, ".type", "Missing realm-typemap files.");
    const std::string strRoads = RequireRealmFile(strFolder, names, ".road", "Missing realm-roadmap files.");
    const std::string strWater = RequireRealmFile(strFolder, names, ".water", "Missing realm-watermap files.");

    realm.m_pTerrain = std::make_unique<Terrain>();
    realm.m_pTerrain->Load(strHeights, strVisible, strWater, strTypes, strRoads);
    // Both maps take their size from the loaded terrain, so Load has to come first.
    const BAS::Point size(realm.m_pTerrain->m_nSizeX, realm.m_pTerrain->m_nSizeY);
    realm.m_pMap.reset(CMap::Create(size, kMainMapReserve));
    realm.m_pSmallMap.reset(CMap::Create(size, kSmallMapReserve));
    RendererSceneValues sceneDefaults;
    const bool bRendererValues = g_pRenderEngine && g_pRenderEngine->GetSceneDefaults(sceneDefaults);
    realm.m_pSceneParams = std::make_unique<SceneParams>(bRendererValues ? &sceneDefaults : nullptr);
    // The settings keep a plain pointer to the terrain, which must exist by now.
    realm.ReadPathfindSettings();
    realm.m_pStraightPF.reset(StraightLinePF::Create(&realm));
    // The grid finder is handed to the locking finder, and the realm keeps just the outer one.
    realm.m_pDestlockPF.reset(DestlockPF::Create(AStarPathfinder::Create(&realm)));
}

void Realm::ReadPathfindSettings()
{
    // This frees the previous settings, so pointers from an earlier GetPathfindSettings go stale.
    // Whoever replaces the terrain must call this again, as PersistTerrain does, or the settings
    // would point at the old one.
    m_pPFSettings = std::make_unique<PathfindSettings>();
    ReadPathfindIni(*m_pPFSettings);
    m_pPFSettings->m_pTerrain = m_pTerrain.get();
}

} // namespace TOK
