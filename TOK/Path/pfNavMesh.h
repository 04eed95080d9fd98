#pragma once
// The navigation meshes: walkable ground as convex polygons in 16 by 16
// buckets over the map, a base set as generated from the terrain and a
// current set that obstacles change. Seven meshes, one per pathfinding
// class, of which mesh 0 is the one generated and searched; they and their
// companions (ground polygon, bucket cells, obstacle lists) are process-wide
// and reached only on the thread that holds the game lock.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

inline constexpr int32_t kNavBucketsPerSide = 16;
inline constexpr int32_t kNavBuckets = kNavBucketsPerSide * kNavBucketsPerSide;
inline constexpr int32_t kNavMeshes = 7;
inline constexpr float kNavClassRadius = 70.0f;
inline constexpr int32_t kNavClassHeight = 200;

struct NavPolygonLocator {
    uint32_t m_uIndex;
    uint32_t m_uColumn;
    uint32_t m_uRow;
};

// An obstacle kept to be applied again; culled by its bounds, or, with a
// key, by the bounds the key map holds for it.
struct NavObstacle {
    NavBounds m_bounds;
    NavPolygonList m_polygons;
    uint32_t m_uKey = 0;
    // Polygons of this kind are never cut by the record.
    int32_t m_iSparedKind = 0;
};

// The geometric search's state of one polygon: h is 0 while never reached
// and kNavNodeClosed once expanded.
inline constexpr uint32_t kNavNodeClosed = 0xFFFFFFFF;
struct NavSearchNode {
    int32_t m_iId = -1;
    uint32_t m_uColumn = 0, m_uRow = 0, m_uIndex = 0;
    uint32_t m_uG = 0xFFFFFFFF;
    uint32_t m_uH = 0;
    int32_t m_iParent = -1;
    // Where the node sits in the open list, kNotQueued when it is not there.
    static constexpr uint32_t kNotQueued = 0xFFFFFFFF;
    uint32_t m_uHeapIndex = kNotQueued;
};

using NavBucketSet = std::array<NavPolygonList, kNavBuckets>;

struct NavMesh {
    NavBucketSet m_current;
    NavBucketSet m_base;
    std::map<int32_t, NavSearchNode> m_searchNodes;
    // By polygon id; valid from a neighbourhood rebuild to the next change.
    std::vector<NavPolygonLocator> m_locators;
    // Every obstacle polygon subtracted since generation began.
    NavPolygonList m_impassable;
    std::vector<NavObstacle> m_obstacles;
    float m_fClassRadius = 0;
};

struct NavGlobals {
    std::array<NavMesh, kNavMeshes> m_meshes;
    NavPolygon m_ground;
    // The 256 cell rectangles, cell b of kind b.
    NavPolygonList m_bucketCells;
    std::vector<NavObstacle> m_obstacles;
    // Key to the bounds that culls obstacle records with that key.
    std::map<uint32_t, NavBounds> m_keyBounds;
    // Scratch of the steep-terrain step and of OffsetPolygonList.
    NavPolygonList m_outlines;
    NavPolygonList m_grownOutlines;
    bool m_bNeighbourhoodDirty = false;
    // The mesh the debug view shows and the statistics report; -1 until chosen.
    int32_t m_iDebugMesh = -1;
};

NavGlobals& Nav();
inline NavMesh& GetNavMesh(int32_t i) { return Nav().m_meshes[i]; }
// Empties every mesh, companion and the vertex pool (for tests).
void ResetNavigation();

// The polygon of the current set with that id; null for an id outside the
// locator table or an entry that no longer fits its bucket.
NavPolygon* GetNavPolygonById(NavMesh& mesh, int32_t iId);
// The first bucket cell containing (x, y), edges included; -1 for none.
int32_t FindBucketOfPoint(float x, float y);
// Appends every bucket whose cell meets the box, in index order, skipping
// indices already in the list.
void FindBucketCellsInBox(const NavBounds& box, std::vector<int32_t>& out);
// The polygon of the list containing (x, y) nearest in height to p: the ground
// distance for ground polygons, the plane distance for surfaces; the first of
// equal distances wins.
NavPolygon* FindPolygonInBucket(NavPolygonList& list, const NavPoint& p);
NavPolygon* FindContainingPolygon(NavMesh& mesh, const NavPoint& p);
// The current realm's terrain height at (trunc(x), trunc(y)); 0 without a realm.
float NavTerrainHeight(float x, float y);

// Renumbers the pool to the points mesh 0 and the companions use, welding
// again; unforced only once the pool has grown by 2000 points and by half.
void CompactNavVertices(bool bForce);

} // namespace TOK
