/*
 * Answers path requests by turning world points into tiles, searching the grid and turning the
 * tiles found back into points. FindPath runs its stages in a fixed order, goals, search, walk
 * back, straightening, points, because each leaves its result in members that the next one reads.
 * Tile and point lists run from the destination to the start. If no goal is reached, the path
 * leads to the visited tile nearest the goal centre and is marked as a waypoint path. Finished
 * paths are listed so that a changed box can abort those it touches.
 */
#include "TOK/Path/pfAStar.h"

#include <algorithm>

#include "TOK/Path/pfGridPath.h"
#include "TOK/Path/pfNearbyTile.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfStraighten.h"

namespace TOK {

namespace {

// Subtracts as unsigned, so a large distance cannot overflow a signed integer. For -3 and 4, the
// wrapped subtraction gives 7.
uint32_t AbsDiff(int32_t a, int32_t b) { return a > b ? uint32_t(a) - uint32_t(b) : uint32_t(b) - uint32_t(a); }

bool IsInRealm(const Terrain& terrain, const BAS::Point& point)
{
    return point.x >= 0 && point.x < terrain.m_nSizeX && point.y >= 0 && point.y < terrain.m_nSizeY;
}

} // namespace

// The caller receives a raw pointer and has to delete the finder. Without BindRealm there is no
// terrain, and FindPath answers null.
AStarPathfinder* AStarPathfinder::Create(IPathfindRealm* pRealm)
{
    AStarPathfinder* pFinder = new AStarPathfinder;
    pFinder->BindRealm(pRealm);
    return pFinder;
}

AStarPathfinder::~AStarPathfinder()
{
    // Walkers should have dropped their paths first; any left over must not
    // reach back into a finder that is gone.
    for (CPath* pPath : m_vecLivePaths)
        pPath->ForgetFinder();
}

void AStarPathfinder::BindRealm(IPathfindRealm* pRealm)
{
    m_pRealm = pRealm;
    m_pTerrain = pRealm->GetTerrain();
    m_pSettings = pRealm->GetPathfindSettings();
    m_directionMap.Build(*m_pTerrain);
    // A tile enters the queue at most once, so no setting needs more.
    m_queue.Reserve(std::min<size_t>(static_cast<uint32_t>(m_pSettings->m_iPqInitSize),
                                     static_cast<size_t>(m_pTerrain->m_nCellsX) * size_t(m_pTerrain->m_nCellsY)));
}

IPath* AStarPathfinder::FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength,
                                 int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    // Treats the single destination as an array of one, with the address just past it as the end.
    return FindPath(ptStart, &ptDest, &ptDest + 1, iStepLength, iStepTime, iRadius, iClass);
}

IPath* AStarPathfinder::FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd,
                                 int32_t iStepLength, int32_t iStepTime, int32_t iRadius, int32_t iClass)
{
    if (!IsPathfindClass(iClass) || !m_pTerrain) return nullptr;
    const Terrain& terrain = *m_pTerrain;
    PrepareClassCosts(*m_pSettings, iClass, terrain);
    if (!IsInRealm(terrain, ptStart) || pBegin == pEnd) return nullptr;
    const Tile rawStart = WorldToTile(ptStart);
    const Tile start = FindPassableTileNearby(rawStart, terrain, *m_pSettings, iClass);
    if (start == kInvalidTile) return nullptr;

    const BAS::Point* pSameTile = nullptr;
    // False has two meanings, told apart by pSameTile: if set, a destination shares the start's
    // tile and no search is needed; if null, no destination was usable.
    if (!CollectGoals(pBegin, pEnd, rawStart, iClass, pSameTile)) {
        if (!pSameTile) return nullptr;
        PathPoints points;
        // Destination first, as in a searched path. If both points agree in x and y, only the
        // start is stored.
        if (pSameTile->DiffersXY(ptStart)) points.push_back(*pSameTile);
        points.push_back(ptStart);
        m_points = std::move(points);
        return MakePath(pBegin, pEnd, iStepLength, iStepTime, iRadius, iClass, false);
    }

    // The terrain may have been rebuilt at another size since the last search.
    if (!m_directionMap.FitsTerrain(terrain)) m_directionMap.Build(terrain);
    // Code 0 means "not visited", so codes left by the last search would block tiles in this one.
    m_directionMap.Clear();
    m_directionMap.m_uBlockMask = m_pSettings->m_aClasses[iClass].m_uBlockMask;
    m_queue.Clear();
    m_bestTile = start;
    // The highest value lets the start tile become the first best tile, against which later ones
    // are compared.
    m_uBestHeuristic = 0xFFFFFFFF;
    TryNeighbour(kCodeStart, 0, start);
    const bool bReached = Search(static_cast<uint32_t>(m_pSettings->m_aClasses[iClass].m_iDepth));
    // No visited tile was closer to the goal centre than the start, so a partial path would gain
    // nothing.
    if (!bReached && m_bestTile == start) return nullptr;

    WalkBack(start);
    StraightenTilePath(m_tiles, *m_pSettings);
    // A successful search leaves m_bestTile on an accepted goal, so FindGoal has an entry to
    // return.
    BuildPathPoints(ptStart, bReached ? *FindGoal(m_bestTile) : kInvalidPathPoint);
    return MakePath(pBegin, pEnd, iStepLength, iStepTime, iRadius, iClass, !bReached);
}

bool AStarPathfinder::CollectGoals(const BAS::Point* pBegin, const BAS::Point* pEnd, const Tile& rawStart,
                                   int32_t iClass, const BAS::Point*& pSameTile)
{
    const Terrain& terrain = *m_pTerrain;
    m_goals.clear();
    int64_t iSumX = 0, iSumY = 0, iCount = 0;
    for (const BAS::Point* pDest = pBegin; pDest != pEnd; ++pDest) {
        if (!IsInRealm(terrain, *pDest)) continue;
        const Tile raw = WorldToTile(*pDest);
        if (raw == rawStart) {
            pSameTile = pDest;
            return false;
        }
        const Tile goal = FindPassableTileNearby(raw, terrain, *m_pSettings, iClass);
        // The invalid tile lies next to the origin's tiles: refuse it by name.
        if (goal == kInvalidTile || TileDistance(raw, goal) > 50) continue;
        auto it = std::lower_bound(m_goals.begin(), m_goals.end(), goal,
                                   [](const auto& entry, const Tile& tile) { return entry.first < tile; });
        // If several destinations land on one tile, the last one is kept. Each still counts in the
        // sums and so pulls the centre toward that tile.
        if (it != m_goals.end() && it->first == goal)
            it->second = *pDest;
        else
            m_goals.insert(it, {goal, *pDest});
        iSumX += goal.x;
        iSumY += goal.y;
        ++iCount;
    }
    if (m_goals.empty()) return false;
    // Integer average of the accepted tiles: goals (10,4) and (13,4) give (11,4). The centre only
    // guides the search and need not be a goal or passable.
    m_goalCentre = {static_cast<int32_t>(iSumX / iCount), static_cast<int32_t>(iSumY / iCount)};
    m_goalMin = m_goalMax = m_goals.front().first;
    for (const auto& entry : m_goals) {
        m_goalMin = {std::min(m_goalMin.x, entry.first.x), std::min(m_goalMin.y, entry.first.y)};
        m_goalMax = {std::max(m_goalMax.x, entry.first.x), std::max(m_goalMax.y, entry.first.y)};
    }
    return true;
}

bool AStarPathfinder::Search(uint32_t uDepth)
{
    // uDepth limits how many tiles are expanded, not how long the path may be.
    for (uint32_t n = 0; !m_queue.IsEmpty() && n < uDepth; ++n) {
        const OpenEntry entry = m_queue.Pop();
        const uint32_t g = entry.g + 1;
        // The code records the direction a tile was entered from. ParentOffset must undo the step:
        // for code 5, a move to y - 1, it has to lead back to y + 1.
        if (TryNeighbour(5, g, {entry.x, entry.y - 1}) || TryNeighbour(7, g, {entry.x + 1, entry.y}) ||
            TryNeighbour(1, g, {entry.x, entry.y + 1}) || TryNeighbour(3, g, {entry.x - 1, entry.y}))
            return true;
    }
    return false;
}

inline bool AStarPathfinder::TryNeighbour(uint8_t uCode, uint32_t g, const Tile& tile)
{
    const Terrain& terrain = *m_pTerrain;
    if (!IsTileInGrid(terrain, tile) || (terrain.PassBits(tile.x, tile.y) & m_directionMap.m_uBlockMask) ||
        m_directionMap.Code(tile.x, tile.y) != 0)
        return false;
    // Tiles are marked when queued, not when popped. This keeps each one in the queue at most
    // once, but also means that the first route to a tile stands, even if a shorter one turns up
    // later.
    m_directionMap.SetCode(tile.x, tile.y, uCode);
    const uint32_t h = AbsDiff(tile.x, m_goalCentre.x) + AbsDiff(tile.y, m_goalCentre.y);
    m_queue.Push({tile.x, tile.y, g, g + h});
    if (h < m_uBestHeuristic) {
        m_bestTile = tile;
        m_uBestHeuristic = h;
    }
    // With one goal tile the centre is that tile, even if several destinations share it: two at
    // (10,4) sum to (20,8), and halving gives (10,4) again. Comparing with the centre then saves
    // the lookup.
    if (m_goals.size() == 1) return m_bestTile == m_goalCentre;
    if (!FindGoal(tile)) return false;
    m_bestTile = tile;
    return true;
}

const BAS::Point* AStarPathfinder::FindGoal(const Tile& tile) const
{
    // The bounding box rejects most distant tiles before the binary search, which needs m_goals in
    // tile order.
    if (tile.x < m_goalMin.x || tile.x > m_goalMax.x || tile.y < m_goalMin.y || tile.y > m_goalMax.y) return nullptr;
    auto it = std::lower_bound(m_goals.begin(), m_goals.end(), tile,
                               [](const auto& entry, const Tile& t) { return entry.first < t; });
    return it != m_goals.end() && it->first == tile ? &it->second : nullptr;
}

void AStarPathfinder::WalkBack(const Tile& start)
{
    m_tiles.clear();
    m_tiles.reserve(static_cast<size_t>(2 * TileDistance(start, m_bestTile)));
    Tile tile = m_bestTile;
    m_tiles.push_back(tile);
    // Each step moves to the tile from which this one was queued, so the walk ends at the start,
    // the one tile marked kCodeStart.
    for (uint8_t uCode; (uCode = m_directionMap.Code(tile.x, tile.y)) != kCodeStart;) {
        const Tile offset = DirectionMap::ParentOffset(uCode);
        tile = {tile.x + offset.x, tile.y + offset.y};
        m_tiles.push_back(tile);
    }
}

void AStarPathfinder::BuildPathPoints(const BAS::Point& ptStart, const BAS::Point& ptDest)
{
    m_points.clear();
    m_points.reserve(m_tiles.size() + 1);
    for (const Tile& tile : m_tiles)
        m_points.push_back(TileToWorld(tile));
    // Tiles only give tile positions, so the last point is replaced by the exact start.
    m_points.back() = ptStart;
    if (ptDest == kInvalidPathPoint) return;
    // The exact destination replaces the first point if it lies in that tile. Otherwise, as when
    // an impassable destination was moved to a nearby tile, it is added in front; the extra place
    // reserved above is for this.
    if (WorldToTile(ptDest) == WorldToTile(m_points.front()))
        m_points.front() = ptDest;
    else
        m_points.insert(m_points.begin(), ptDest);
}

CPath* AStarPathfinder::MakePath(const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength,
                                 int32_t iStepTime, int32_t iRadius, int32_t iClass, bool bWaypoint)
{
    CPath* pPath = new CPath(this, pBegin, pEnd, m_points, iStepLength, iStepTime, iRadius, iClass, bWaypoint);
    List(pPath);
    return pPath;
}

void AStarPathfinder::InvalidateBox(const BAS::Box& box)
{
    // Empty or inverted boxes are ignored. Heights are compared only if both corners have one.
    if (box.IsEmpty() || box.min.x > box.max.x || box.min.y > box.max.y) return;
    if (box.min.HasZ() && box.max.HasZ() && box.min.z > box.max.z) return;
    for (CPath* pPath : m_vecLivePaths)
        if (pPath->CheckCollision(box)) pPath->Abort();
}

void AStarPathfinder::List(CPath* pPath)
{
    m_vecLivePaths.push_back(pPath);
    // The list and this back pointer must change together; Unlist clears what is set here.
    pPath->m_pListedBy = this;
}

void AStarPathfinder::Unlist(CPath* pPath)
{
    auto it = std::find(m_vecLivePaths.begin(), m_vecLivePaths.end(), pPath);
    // A path that is not in the list is tolerated; its back pointer is cleared all the same.
    if (it != m_vecLivePaths.end()) m_vecLivePaths.erase(it);
    pPath->m_pListedBy = nullptr;
}

} // namespace TOK
