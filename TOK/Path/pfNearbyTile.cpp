/*
 * Supplies the tile tests that FindTileNearby tries ring by ring. The passability search looks
 * only at the class's block mask; the two lock searches share FindLockableTile, which applies that
 * mask on request and passes the world position of each remaining tile to a lock test. They differ
 * in where terrain and settings come from: a realm handed in, or the session's. kInvalidTile is
 * the answer when no tile passes.
 */
#include "TOK/Path/pfNearbyTile.h"

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfDestlockFree.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/World/geRealm.h"

namespace TOK {

namespace {

// Tiles that pass the lock test, and with bCheckPassability the class's.
template <class Free>
Tile FindLockableTile(const Tile& tile, const Terrain* pTerrain, const PathfindSettings* pSettings,
                      bool bCheckPassability, int32_t iClass, Free&& isFree)
{
    // The class has to be checked here, before it indexes m_aClasses.
    if (!pTerrain || !pSettings || !IsPathfindClass(iClass)) return kInvalidTile;
    const uint8_t uMask = pSettings->m_aClasses[iClass].m_uBlockMask;
    return FindTileNearby(tile, *pTerrain, [&](const Tile& t) {
        return (!bCheckPassability || !IsTileBlocked(*pTerrain, uMask, t)) && isFree(TileToWorld(t));
    });
}

} // namespace

Tile FindPassableTileNearby(const Tile& tile, const Terrain& terrain, const PathfindSettings& settings,
                            int32_t iClass)
{
    // iClass indexes the array unchecked: the caller passes a valid class.
    const uint8_t uMask = settings.m_aClasses[iClass].m_uBlockMask;
    return FindTileNearby(tile, terrain, [&](const Tile& t) { return !IsTileBlocked(terrain, uMask, t); });
}

Tile FindDestlockableTileNearby(const Tile& tile, IPathfindRealm& realm, int32_t iRadius, bool bCheckPassability,
                                int32_t iClass)
{
    IMap* pMap = realm.GetMainMap();
    return FindLockableTile(tile, realm.GetTerrain(), realm.GetPathfindSettings(), bCheckPassability, iClass,
                            [&](const BAS::Point& pt) { return IsDestlockFree(pMap, pt, iRadius); });
}

Tile FindObjectDestlockableTileNearby(const Tile& tile, GameObject* pObject, bool bCheckPassability, int32_t iClass)
{
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pRealm) return kInvalidTile;
    return FindLockableTile(tile, pRealm->GetTerrain(), pRealm->GetPathfindSettings(), bCheckPassability, iClass,
                            [&](const BAS::Point& pt) { return CanObjectDestlockAt(pObject, pt); });
}

} // namespace TOK
