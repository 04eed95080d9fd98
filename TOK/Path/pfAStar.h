#pragma once
// The grid A* finder: a search of unit step cost over the passability tiles
// toward the centre of the acceptable goal tiles, walked back into a tile
// list, straightened by line-of-sight tests and handed to a new grid path.
// Its scratch state (direction map, queue, goal map, lists) is shared by all
// its searches, so a finder is never entered twice at once. It remembers the
// paths it made that are still alive, so that InvalidateBox reaches them;
// the paths belong to their walkers and must not outlive the finder.
#include <cstdint>
#include <utility>
#include <vector>

#include "TOK/Path/pfDirectionMap.h"
#include "TOK/Path/pfOpenQueue.h"
#include "TOK/Path/pfPathfinder.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/Path/pfTile.h"

namespace TOK {

class CPath;

class AStarPathfinder : public IPathfinder {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("ptfr");

    // The empty finder a save is read into.
    AStarPathfinder() = default;
    static AStarPathfinder* Create(IPathfindRealm* pRealm);
    ~AStarPathfinder() override;

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength,
                    int32_t iStepTime, int32_t iRadius, int32_t iClass) override;
    IPath* FindPath(const BAS::Point& ptStart, const BAS::Point& ptDest, int32_t iStepLength, int32_t iStepTime,
                    int32_t iRadius, int32_t iClass) override;
    void InvalidateBox(const BAS::Box& box) override;
    IPathfindRealm* GetRealm() override { return m_pRealm; }

    const std::vector<CPath*>& GetLivePaths() const { return m_vecLivePaths; }
    // Called by a grid path that leaves this finder.
    void Unlist(CPath* pPath);
    // A save names this finder as a path's maker: the path must be listed.
    void ClaimListing(CPath* pPath);
    bool IsReading() const { return m_bReading; }

private:
    AStarPathfinder(const AStarPathfinder&) = delete;
    AStarPathfinder& operator=(const AStarPathfinder&) = delete;

    void BindRealm(IPathfindRealm* pRealm);
    CPath* MakePath(const BAS::Point* pBegin, const BAS::Point* pEnd, int32_t iStepLength, int32_t iStepTime,
                    int32_t iRadius, int32_t iClass, bool bWaypoint);
    void List(CPath* pPath);
    bool CollectGoals(const BAS::Point* pBegin, const BAS::Point* pEnd, const Tile& rawStart, int32_t iClass,
                      const BAS::Point*& pSameTile);
    bool Search(uint32_t uDepth);
    bool TryNeighbour(uint8_t uCode, uint32_t g, const Tile& tile);
    const BAS::Point* FindGoal(const Tile& tile) const;
    void WalkBack(const Tile& start);
    void BuildPathPoints(const BAS::Point& ptStart, const BAS::Point& ptDest);

    IPathfindRealm* m_pRealm = nullptr;
    Terrain* m_pTerrain = nullptr;
    PathfindSettings* m_pSettings = nullptr;
    std::vector<CPath*> m_vecLivePaths;
    DirectionMap m_directionMap;
    OpenQueue m_queue;
    Tile m_bestTile{};
    uint32_t m_uBestHeuristic = 0xFFFFFFFF;
    Tile m_goalCentre{};
    // Accepted goal tile to the destination it stands for, in tile order.
    std::vector<std::pair<Tile, BAS::Point>> m_goals;
    Tile m_goalMin{}, m_goalMax{};
    std::vector<Tile> m_tiles;
    std::vector<BAS::Point> m_points;
    // Set while a save is read into this finder, with the paths that named
    // it as their maker meanwhile.
    bool m_bReading = false;
    std::vector<CPath*> m_vecClaims;
};

} // namespace TOK
