#pragma once
// A realm: one playable map, itself a game object of the script class
// "Realm". It owns the terrain grids, the two maps of objects (small objects
// live in the second one while the editor is not active), the scene, the
// pathfinders with their settings and the diplomacy table. The finders serve
// the realm through its pathfinding seam; the walkers' paths live in the
// objects of the maps, so the maps go before the finders.
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "TOK/World/geDiplomacy.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geSceneParams.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Path/pfPathfinder.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"

namespace TOK {

extern BAS::DebugCategory g_catRealm;

inline constexpr int32_t kMainMapReserve = 4;
inline constexpr int32_t kSmallMapReserve = 16;

class Realm : public GameObject, public IPathfindRealm {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("city");

    // Loads the folder; a missing grid file throws (see LoadRealm).
    explicit Realm(const char* szFolder);
    // Empty, for loading a save.
    Realm();
    ~Realm() override;
    static Realm* Create() { return new Realm; }

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }

    // The map rectangle in world units, without z.
    BAS::Box GetBox() const;

    Terrain* GetTerrain() override { return m_pTerrain.get(); }
    PathfindSettings* GetPathfindSettings() override { return m_pPFSettings.get(); }
    IMap* GetMainMap() override { return m_pMap.get(); }
    bool IsShuttingDown() override { return m_bShuttingDown; }
    // New settings from "data/pathfind.ini", bound to the current terrain.
    void ReadPathfindSettings();

    std::string m_strFolder;
    std::unique_ptr<Terrain> m_pTerrain;
    std::unique_ptr<IMap> m_pMap;
    std::unique_ptr<IMap> m_pSmallMap;
    std::unique_ptr<SceneParams> m_pSceneParams;
    std::unique_ptr<IPathfinder> m_pStraightPF;
    // Destination locking around the grid A* finder.
    std::unique_ptr<IPathfinder> m_pDestlockPF;
    std::unique_ptr<PathfindSettings> m_pPFSettings;
    bool m_bPassEditsSuspended = false;
    bool m_bShuttingDown = false;
    std::unique_ptr<Diplomacy> m_pDiplomacy;

protected:
    // Pieces of Persist. Reading the terrain replaces it and the settings
    // bound to it, so that finders read later find both.
    void PersistTerrain(BAS::IPersistStream& stream);
    // The straight-line slot takes a straight-line finder or none, the other
    // any finder serving this realm; a bare grid finder of an older save is
    // wrapped in destination locking, and a missing straight-line one made.
    void PersistPathfinders(BAS::IPersistStream& stream);
};

// Fills a new realm from a folder of grid files and terrain.ini.
void LoadRealm(const char* szFolder, Realm* pRealm);
// The names of the files (not folders) of the folder, in enumeration order.
std::vector<std::string> ListRealmFolder(const std::string& strFolder);
// The first name whose part from its first '.' on is exactly strExt; "".
const char* FindRealmFile(const std::vector<std::string>& names, const char* szExt);
// The ".terrain" file's name before its first '.'; "" without one.
std::string FindRealmFilesName(const Realm& realm);
// Logs "(0) : message" in "realm" and throws a message-less BAS::Exception.
[[noreturn]] void ThrowRealmError(const char* szMessage);

// Stamps again the surfaces of the given kinds of every object that can
// reach into the box.
void ReapplySurfaces(const BAS::Box& box, Realm* pRealm, uint32_t uKindMask);
// Ends suspended pass edits and re-stamps every kind in the box grown by
// the entity surface extent.
void ReapplySurfacesInArea(Realm* pRealm, const BAS::Box& box);
// The editor's Enter and Leave hooks: every object of the small-object map
// moves to the main map, and back the main map's objects flagged small.
// The small flag itself is never touched.
void ClearSmallObjectsFlag(Realm* pRealm);
void SetSmallObjectsFlag(Realm* pRealm);
// Re-files one object from one map into the other, keeping its enum flags
// and its place.
void MoveSmallObject(GameObject& object, IMap& from, IMap& to);

} // namespace TOK
