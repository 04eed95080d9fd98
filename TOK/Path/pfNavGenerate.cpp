/*
 * Builds the walkable base polygons of a navigation mesh by starting from full bucket rectangles
 * and taking obstacles out of them. Water squares go first, in merged batches, then optionally the
 * steep terrain, and the finished base set is copied to the current set. Both kinds of obstacle
 * pass through one subtraction routine that works bucket by bucket. Outlines, bucket cells and the
 * vertex pool are shared global state, so these steps cannot be interleaved with other users of
 * it.
 */
#include "TOK/Path/pfNavGenerate.h"

#include <algorithm>
#include <cmath>

#include "TOK/Path/pfNavNeighbourhood.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonMerge.h"
#include "TOK/Path/pfPolygonShape.h"
#include "TOK/Path/pfPolygonSplit.h"
#include "TOK/Path/pfPolygonSubtract.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

// Lies at height 0, like all base geometry here; terrain heights only decide what is removed.
NavPolygon Rectangle(int32_t iKind, float x0, float y0, float x1, float y1)
{
    NavPolygon polygon(iKind);
    polygon.m_vertices = {FindOrAddNavVertex(x0, y0, 0), FindOrAddNavVertex(x1, y0, 0), FindOrAddNavVertex(x1, y1, 0),
                          FindOrAddNavVertex(x0, y1, 0)};
    return polygon;
}

// Merging first leaves fewer obstacles to run against the buckets. The batch is emptied for the
// caller to refill.
void SubtractWaterBatch(NavMesh& mesh, NavPolygonList& batch)
{
    MergePolygonList(batch);
    SubtractFromBaseBuckets(mesh, batch, false);
    batch.clear();
}

} // namespace

// Generation only appends to the base buckets and bucket cells, so both must be emptied first or
// the old map would remain beneath the new one.
void GenerateRealmNavMeshes(IPathfindRealm& realm, bool bSubtractSlope)
{
    SetNavCompactionMark(0);
    NavGlobals& nav = Nav();
    NavMesh& mesh = nav.m_meshes[0];
    for (int32_t b = 0; b < kNavBuckets; ++b) {
        mesh.m_current[b].clear();
        mesh.m_base[b].clear();
    }
    mesh.m_impassable.clear();
    nav.m_ground.m_vertices.clear();
    nav.m_ground.ResetCaches();
    nav.m_bucketCells.clear();
    nav.m_bNeighbourhoodDirty = true;
    // Must be set before generation, which grows steep terrain by this radius.
    mesh.m_fClassRadius = kNavClassRadius;
    GenerateNavMesh(mesh, realm, bSubtractSlope);
    RebuildNeighbourhood(mesh);
}

// Expects empty base buckets and bucket cells, and a realm that has a terrain, since the pointer
// is dereferenced untested.
void GenerateNavMesh(NavMesh& mesh, IPathfindRealm& realm, bool bSubtractSlope)
{
    mesh.m_searchNodes.clear();
    const Terrain& terrain = *realm.GetTerrain();
    const int32_t w = terrain.m_nVertsX, h = terrain.m_nVertsY;
    NavGlobals& nav = Nav();
    nav.m_ground = Rectangle(0, 0, 0, float(w * kTileSize), float(h * kTileSize));
    const float cw = float(w * kTileSize) * 0.0625f, ch = float(h * kTileSize) * 0.0625f;
    for (int32_t i = 0; i < kNavBucketsPerSide; ++i)
        for (int32_t j = 0; j < kNavBucketsPerSide; ++j) {
            // The number serves as the cell's kind and its position in m_bucketCells, and it
            // matches the index in m_base. With 16 per side, i = 2 and j = 3 give 35; changing the
            // loop order would break the match.
            const int32_t b = i * kNavBucketsPerSide + j;
            nav.m_bucketCells.push_back(Rectangle(b, float(i) * cw, float(j) * ch, float(i + 1) * cw, float(j + 1) * ch));
            mesh.m_base[b].push_back(nav.m_bucketCells.back());
        }
    NavPolygonList batch;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            const size_t v = static_cast<size_t>(y) * w + x;
            // A water level of 0 means no water. Ground exactly at the water level counts as dry:
            // height 300 under level 300 is kept, height 299 is removed.
            if (terrain.m_pWater[v] == 0 || terrain.m_pHeight[v] >= terrain.m_pWater[v]) continue;
            batch.push_back(Rectangle(0, float(x * kTileSize), float(y * kTileSize), float((x + 1) * kTileSize),
                                      float((y + 1) * kTileSize)));
            if (batch.size() >= size_t(kWaterBatch)) SubtractWaterBatch(mesh, batch);
        }
    // The last batch is usually not full and would otherwise be lost.
    if (!batch.empty()) SubtractWaterBatch(mesh, batch);
    if (bSubtractSlope) SubtractSteepTerrain(mesh, terrain);
    // Copied last, so the current set starts with every subtraction applied.
    mesh.m_current = mesh.m_base;
}

// Replaces the contents of out. Corners enter the vertex pool before the predicate is asked, so
// rejected triangles leave vertices there as well.
void CollectTerrainTriangles(const NavBounds& box, int32_t iMargin, const Terrain& terrain,
                             const TrianglePredicate& predicate, NavPolygonList& out)
{
    out.clear();
    const int32_t w = terrain.m_nVertsX, h = terrain.m_nVertsY;
    const int32_t cell = int32_t(kSteepCell);
    // A cell reads the vertices two further on, so the last cell ends on the grid's last vertex.
    const int32_t i0 = std::max(int32_t(box.minX) / cell - iMargin, 0);
    // With 257 vertices the last cell is 256 / 2 - 1 = 127, whose far corners are vertex 256. A
    // box outside the grid gives an empty range.
    const int32_t i1 = std::min(int32_t(box.maxX) / cell + iMargin, (w - 1) / 2 - 1);
    const int32_t j0 = std::max(int32_t(box.minY) / cell - iMargin, 0);
    const int32_t j1 = std::min(int32_t(box.maxY) / cell + iMargin, (h - 1) / 2 - 1);
    const auto corner = [&](int32_t vx, int32_t vy) {
        return FindOrAddNavVertex(float(vx * kTileSize), float(vy * kTileSize),
                                  float(terrain.m_pHeight[static_cast<size_t>(vy) * w + vx]));
    };
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j) {
            const uint32_t p00 = corner(2 * i, 2 * j), p10 = corner(2 * i + 2, 2 * j);
            const uint32_t p01 = corner(2 * i, 2 * j + 2), p11 = corner(2 * i + 2, 2 * j + 2);
            // Both triangles share the diagonal from p00 to p11, so together they cover the cell
            // without overlap.
            for (const auto& corners : {std::array<uint32_t, 3>{p00, p10, p11}, std::array<uint32_t, 3>{p00, p11, p01}}) {
                NavPolygon triangle(kKindSteepTriangle);
                triangle.m_vertices.assign(corners.begin(), corners.end());
                if (!predicate || predicate(triangle, kSteepness)) out.push_back(std::move(triangle));
            }
        }
}

// With p = 2 the limit is 300: corners at 100, 250 and 401 differ by up to 301 and count as steep,
// while a difference of exactly 300 does not.
bool IsSteepTriangle(const NavPolygon& triangle, int32_t p)
{
    const float limit = 150.0f * float(p);
    for (uint32_t a = 0; a < triangle.Size(); ++a)
        for (uint32_t b = a + 1; b < triangle.Size(); ++b)
            if (std::fabs(triangle.Point(a).z - triangle.Point(b).z) > limit) return true;
    return false;
}

// Obstacles are applied one after another, each to what the previous ones left. The precise way
// first cuts every polygon by the bounds of all obstacles together and then subtracts from the
// parts; the other clips the polygons directly.
void SubtractFromBaseBuckets(NavMesh& mesh, NavPolygonList& obstacles, bool bPrecise)
{
    NavGlobals& nav = Nav();
    const NavBounds united = bPrecise ? PolygonListBounds(obstacles) : NavBounds{};
    NavPolygonList pieces, cut;
    for (NavPolygon& obstacle : obstacles) {
        const NavBounds bounds = PolygonBounds(obstacle);
        for (int32_t b = 0; b < kNavBuckets && b < int32_t(nav.m_bucketCells.size()); ++b) {
            if (!PolygonBounds(nav.m_bucketCells[b]).Meets2D(bounds)) continue;
            NavPolygonList& bucket = mesh.m_base[b];
            // The list was moved from after the previous bucket, so it is cleared before reuse.
            // Results of all the bucket's polygons then gather in it.
            pieces.clear();
            for (NavPolygon& polygon : bucket) {
                if (!bPrecise) {
                    ClipByConvexPolygon(polygon, obstacle, pieces);
                    continue;
                }
                cut.clear();
                CutPolygonByBox(polygon, united, cut);
                for (NavPolygon& piece : cut)
                    SubtractPolygon(piece, obstacle, pieces);
            }
            // Merging after every obstacle keeps the bucket from breaking into ever more pieces.
            MergePolygonList(pieces);
            bucket = std::move(pieces);
        }
    }
    nav.m_bNeighbourhoodDirty = true;
}

// Works through one bucket's terrain at a time, but the grown outlines can reach over the border,
// so each group is subtracted from all buckets it meets. Needs all bucket cells to exist already.
void SubtractSteepTerrain(NavMesh& mesh, const Terrain& terrain)
{
    NavGlobals& nav = Nav();
    NavPolygonList steep;
    for (int32_t b = 0; b < kNavBuckets; ++b) {
        CollectTerrainTriangles(PolygonBounds(nav.m_bucketCells[b]), 0, terrain, IsSteepTriangle, steep);
        nav.m_outlines.clear();
        for (const NavPolygon& triangle : steep) {
            // Flattened to height 0 to lie in the plane of the base polygons.
            NavPolygon flat(kKindSteepTriangle);
            for (uint32_t i = 0; i < triangle.Size(); ++i)
                flat.m_vertices.push_back(FindOrAddNavVertex(triangle.Point(i).x, triangle.Point(i).y, 0));
            nav.m_outlines.push_back(std::move(flat));
        }
        MergePolygonList(nav.m_outlines);
        nav.m_grownOutlines.clear();
        // Growing works through the global lists, from m_outlines to m_grownOutlines. A radius of
        // practically zero skips it and uses the outlines unchanged.
        if (mesh.m_fClassRadius > kNavEpsilon)
            OffsetPolygonList(mesh.m_fClassRadius);
        else
            nav.m_grownOutlines = nav.m_outlines;
        SubtractFromBaseBuckets(mesh, nav.m_grownOutlines, false);
        mesh.m_impassable.insert(mesh.m_impassable.end(), nav.m_grownOutlines.begin(), nav.m_grownOutlines.end());
        // Each pass adds many terrain corners to the pool, so it is compacted here. The indices in
        // steep are not used past this point, as the next pass refills the list.
        CompactNavVertices(false);
    }
}

} // namespace TOK
