/*
 * Holds the process-wide navigation state and finds polygons in it by id or by position. A
 * position first selects a bucket cell, whose index also selects the bucket in a mesh; among the
 * polygons there that contain the point, the one nearest in height wins. Polygons store indices
 * into a shared vertex pool, so resetting or compacting that pool has to go together with the
 * polygons that refer to it.
 */
#include "TOK/Path/pfNavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

NavGlobals& Nav()
{
    static NavGlobals globals;
    return globals;
}

void ResetNavigation()
{
    Nav() = NavGlobals{};
    ClearNavVertices();
    // A mark left above the new pool's size would make CompactNavVertices return early.
    SetNavCompactionMark(0);
}

NavPolygon* GetNavPolygonById(NavMesh& mesh, int32_t iId)
{
    if (iId < 0 || static_cast<size_t>(iId) >= mesh.m_locators.size()) return nullptr;
    const NavPolygonLocator& locator = mesh.m_locators[iId];
    // These range checks keep an outdated locator from indexing outside the bucket array. Column
    // 2, row 3 is bucket 2 * 16 + 3 = 35.
    if (locator.m_uColumn >= uint32_t(kNavBucketsPerSide) || locator.m_uRow >= uint32_t(kNavBucketsPerSide)) return nullptr;
    NavPolygonList& bucket = mesh.m_current[locator.m_uColumn * kNavBucketsPerSide + locator.m_uRow];
    // The pointer leads into the bucket's vector, so adding or removing polygons there can
    // invalidate it.
    return locator.m_uIndex < bucket.size() ? &bucket[locator.m_uIndex] : nullptr;
}

int32_t FindBucketOfPoint(float x, float y)
{
    NavPolygonList& cells = Nav().m_bucketCells;
    for (size_t b = 0; b < cells.size(); ++b) {
        const NavBounds& bounds = PolygonBounds(cells[b]);
        // A point on an edge shared by two cells goes to the lower index.
        if (x >= bounds.minX && x <= bounds.maxX && y >= bounds.minY && y <= bounds.maxY) return static_cast<int32_t>(b);
    }
    return -1;
}

void FindBucketCellsInBox(const NavBounds& box, std::vector<int32_t>& out)
{
    NavPolygonList& cells = Nav().m_bucketCells;
    for (size_t b = 0; b < cells.size(); ++b)
        if (PolygonBounds(cells[b]).Meets2D(box) && std::find(out.begin(), out.end(), int32_t(b)) == out.end())
            out.push_back(static_cast<int32_t>(b));
}

float NavTerrainHeight(float x, float y)
{
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    return pTerrain ? float(SampleHeightGrid(BAS::Point(int32_t(x), int32_t(y)), *pTerrain, pTerrain->m_pHeight)) : 0.0f;
}

NavPolygon* FindPolygonInBucket(NavPolygonList& list, const NavPoint& p)
{
    NavPolygon* pBest = nullptr;
    float best = std::numeric_limits<float>::max();
    float ground = -1;  // looked up once, when a ground polygon asks
    for (NavPolygon& polygon : list) {
        if (!PointInConvexPolygon(polygon, p)) continue;
        float distance;
        if (polygon.m_iKind >= 0) {
            // A distance is never negative, so -1 means not looked up yet. Ground polygons all get
            // this same value, so the first one containing p beats later ones.
            if (ground < 0) ground = std::fabs(NavTerrainHeight(p.x, p.y) - p.z);
            distance = ground;
        } else {
            const NavPlane& plane = PolygonPlane(polygon);
            distance = std::fabs(plane.nx * p.x + plane.ny * p.y + plane.nz * p.z - plane.d);
        }
        // With p at height 150 over terrain at 0 and under it a level surface at 140, the ground
        // scores 150 and the surface 10, so the surface is chosen.
        if (distance < best) best = distance, pBest = &polygon;
    }
    return pBest;
}

NavPolygon* FindContainingPolygon(NavMesh& mesh, const NavPoint& p)
{
    const int32_t b = FindBucketOfPoint(p.x, p.y);
    return b < 0 ? nullptr : FindPolygonInBucket(mesh.m_current[b], p);
}

namespace {

// Calls f on every polygon whose corners the compaction keeps.
template <typename F>
void ForEachKeptPolygon(F&& f)
{
    // Both passes of the compaction run through here. A list left out would keep indices into the
    // old pool, and a polygon visited twice would be remapped twice.
    NavGlobals& nav = Nav();
    NavMesh& mesh = nav.m_meshes[0];
    f(nav.m_ground);
    const auto each = [&](NavPolygonList& list) {
        for (NavPolygon& polygon : list)
            f(polygon);
    };
    each(nav.m_bucketCells);
    for (int32_t b = 0; b < kNavBuckets; ++b) {
        each(mesh.m_base[b]);
        each(mesh.m_current[b]);
    }
    each(mesh.m_impassable);
    for (NavObstacle& record : mesh.m_obstacles)
        each(record.m_polygons);
    for (NavObstacle& record : nav.m_obstacles)
        each(record.m_polygons);
}

} // namespace

void CompactNavVertices(bool bForce)
{
    const uint32_t n = NavVertexCount(), m = GetNavCompactionMark();
    // Even a forced call stops here when the pool has not grown since the last compaction.
    if (n <= m) return;
    // Both limits must be reached: from a mark of 10000, 12000 points meet the first but not the
    // second, and compaction waits for 15000.
    if (!bForce && (n < m + 2000 || float(n) < float(m) * 1.5f)) return;
    std::vector<uint32_t> used;
    ForEachKeptPolygon([&](NavPolygon& polygon) { used.insert(used.end(), polygon.m_vertices.begin(), polygon.m_vertices.end()); });
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // The points are copied out first, because clearing the pool ends the meaning of the old
    // indices.
    std::vector<NavPoint> points;
    points.reserve(used.size());
    for (uint32_t index : used)
        points.push_back(NavVertex(index));
    ClearNavVertices();
    // Points that have come within welding distance merge here, so each old
    // index maps to the index its point is re-added under.
    std::vector<uint32_t> remap(n, 0);
    for (size_t k = 0; k < used.size(); ++k)
        remap[used[k]] = FindOrAddNavVertex(points[k]);
    ForEachKeptPolygon([&](NavPolygon& polygon) {
        for (uint32_t& index : polygon.m_vertices)
            index = remap[index];
    });
    // The scratch outlines are not kept; their indices would be stale.
    Nav().m_outlines.clear();
    Nav().m_grownOutlines.clear();
    // Taken after the points are re-added, so that later growth is measured from the compacted
    // size.
    SetNavCompactionMark(NavVertexCount());
}

} // namespace TOK
