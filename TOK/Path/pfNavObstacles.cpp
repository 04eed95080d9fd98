/*
 * Cuts obstacles out of the current polygon buckets of a mesh and merges what is left. Loose
 * obstacle polygons are first clipped to each bucket's cell, while obstacle records are culled by
 * bounds and then taken out part by part. In both paths the sign of a polygon's m_iKind chooses
 * the cut: negative for surfaces, zero or more for ground. The public functions that change
 * buckets don't repair neighbour links but set m_bNeighbourhoodDirty. RestoreBaseMesh undoes the
 * cuts, after which they can be applied again.
 */
#include "TOK/Path/pfNavObstacles.h"

#include <algorithm>

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonMerge.h"
#include "TOK/Path/pfPolygonShape.h"
#include "TOK/Path/pfPolygonSplit.h"
#include "TOK/Path/pfPolygonSubtract.h"

namespace TOK {

namespace {

constexpr float kCutQuadHeight = 100.0f;

// The box is kept in the record after the first call, so code that changes m_polygons must also
// invalidate m_bounds. A record without polygons stays invalid and is measured again each time.
const NavBounds& RecordBounds(NavObstacle& record)
{
    if (!record.m_bounds.IsValid()) record.m_bounds = PolygonListBounds(record.m_polygons);
    return record.m_bounds;
}

// Key 0 means the record stands alone. Otherwise the bounds stored under its key, if there are
// some, replace its own in the bucket test; the finer test in Reaches still goes by the record's
// parts.
NavBounds CullBounds(NavObstacle& record)
{
    const NavBounds& own = RecordBounds(record);
    if (record.m_uKey == 0) return own;
    const auto found = Nav().m_keyBounds.find(record.m_uKey);
    return found != Nav().m_keyBounds.end() ? found->second : own;
}

// A record's terrain flag, computed the first time a bucket needs it.
class RecordFlag {
public:
    explicit RecordFlag(NavObstacle& record) : m_record(record) {}

    bool Get()
    {
        if (m_iFlag < 0) m_iFlag = Compute();
        return m_iFlag != 0;
    }

private:
    int Compute()
    {
        // Without a session or its terrain the flag is 0: the record then leaves ground polygons
        // whole but still cuts surfaces.
        const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
        if (!pTerrain) return 0;
        NavPolygonList triangles;
        CollectTerrainTriangles(RecordBounds(m_record), 0, *pTerrain, nullptr, triangles);
        NavPolygon footprint;
        return ObstacleFootprint(m_record, triangles, false, footprint) ? 1 : 0;
    }

    NavObstacle& m_record;
    // -1 means not computed yet; 0 and 1 are both kept, so a negative answer isn't worked out
    // twice.
    int m_iFlag = -1;
};

bool Reaches(NavObstacle& record, NavPolygon& polygon)
{
    const NavBounds& bounds = PolygonBounds(polygon);
    return std::any_of(record.m_polygons.begin(), record.m_polygons.end(),
                       [&](NavPolygon& part) { return PolygonBounds(part).Meets2D(bounds); });
}

// Takes the record out of one current bucket.
void ApplyRecordToBucket(NavMesh& mesh, NavObstacle& record, RecordFlag& flag, int32_t b)
{
    if (!PolygonBounds(Nav().m_bucketCells[b]).Meets2D(CullBounds(record))) return;
    NavPolygonList& bucket = mesh.m_current[b];
    NavPolygonList result, pieces, cut;
    for (NavPolygon& polygon : bucket) {
        // The flag is asked last because it collects terrain triangles: only a ground polygon that
        // isn't spared and is reached by the record pays for that. Polygons kept whole still lose
        // their neighbour links, which may name polygons cut up in this same pass.
        if (polygon.m_iKind == record.m_iSparedKind || !Reaches(record, polygon) ||
            (polygon.m_iKind >= 0 && !flag.Get())) {
            polygon.ClearNeighbours();
            result.push_back(polygon);
            continue;
        }
        pieces = {polygon};
        if (polygon.m_iKind < 0) {
            // Each part is taken out of all the pieces left by the parts before it. Once nothing
            // is left, the remaining parts have nothing to do and the polygon vanishes from the
            // bucket.
            for (NavPolygon& part : record.m_polygons) {
                NavPolygonList next;
                for (NavPolygon& piece : pieces)
                    SubtractPolygon3D(piece, part, next);
                pieces = std::move(next);
            }
        } else {
            cut.clear();
            CutPolygonByBox(polygon, RecordBounds(record), cut);
            pieces = std::move(cut);
            for (NavPolygon& part : record.m_polygons) {
                NavPolygonList next;
                for (NavPolygon& piece : pieces)
                    ClipByConvexPolygon(piece, part, next);
                pieces = std::move(next);
            }
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    MergePolygonList(result);
    bucket = std::move(result);
}

// The surface split along where the obstacle passes through it, then the
// obstacle's part in its own plane taken out.
void CutSurface(NavPolygon& surface, NavPolygon& obstacle, NavPolygonList& out)
{
    NavPolygonList parts;
    uint32_t a = 0, b = 0;
    if (PolygonIntersection3D(surface, obstacle, a, b)) {
        const NavPoint up = PolygonPlane(surface).Normal() * kCutQuadHeight;
        // Points are copied because adding a vertex to the pool can move its storage. The plane
        // runs through the line of contact and along the surface's normal, so it stands upright on
        // the surface and divides it exactly along that line.
        const NavPoint pa = NavVertex(a), pb = NavVertex(b);
        NavPolygon positive, negative;
        SplitPolygonByPlane(surface, PlaneFromPoints(pa, pb, pb + up), positive, negative);
        for (NavPolygon* part : {&positive, &negative})
            if (part->Size()) parts.push_back(std::move(*part));
    } else {
        parts.push_back(surface);
    }
    for (NavPolygon& part : parts)
        SubtractPolygon3D(part, obstacle, out);
}

} // namespace

void ApplyObstaclePolygons(NavMesh& mesh, const NavPolygonList& obstacles, const std::vector<int32_t>* pBuckets,
                           bool bOnlyListed, bool bApplyRecords)
{
    NavGlobals& nav = Nav();
    for (int32_t b = 0; b < int32_t(nav.m_bucketCells.size()); ++b) {
        // With bOnlyListed set and no list given, no bucket is changed.
        if (bOnlyListed && (!pBuckets || std::find(pBuckets->begin(), pBuckets->end(), b) == pBuckets->end())) continue;
        nav.m_bucketCells[b].ResetCaches();
        // A fresh copy for each bucket, since the next line cuts the list down to this cell and
        // the other cells need the whole obstacles.
        NavPolygonList inside = obstacles;
        CutPolygonsByBox(inside, PolygonBounds(nav.m_bucketCells[b]), true);
        NavPolygonList& bucket = mesh.m_current[b];
        NavPolygonList result;
        for (NavPolygon& polygon : bucket) {
            NavPolygonList pieces{polygon};
            for (NavPolygon& obstacle : inside) {
                NavPolygonList next;
                for (NavPolygon& piece : pieces)
                    if (polygon.m_iKind < 0)
                        CutSurface(piece, obstacle, next);
                    else
                        ClipByConvexPolygon(piece, obstacle, next);
                pieces = std::move(next);
            }
            result.insert(result.end(), pieces.begin(), pieces.end());
        }
        MergePolygonList(result);
        bucket = std::move(result);
        // Only the obstacle polygons passed in go to the impassable list; the records applied
        // below add nothing to it.
        mesh.m_impassable.insert(mesh.m_impassable.end(), inside.begin(), inside.end());
        if (!bApplyRecords) continue;
        for (NavObstacle& record : mesh.m_obstacles) {
            RecordFlag flag(record);
            ApplyRecordToBucket(mesh, record, flag, b);
        }
    }
    nav.m_bNeighbourhoodDirty = true;
}

void ApplyAllObstacles(NavMesh& mesh)
{
    NavGlobals& nav = Nav();
    for (NavObstacle& record : nav.m_obstacles)
        ApplyObstaclePolygons(mesh, record.m_polygons, nullptr, false, false);
    for (NavObstacle& record : mesh.m_obstacles) {
        // One flag serves all buckets, so the terrain is examined at most once for each record
        // here.
        RecordFlag flag(record);
        for (int32_t b = 0; b < int32_t(nav.m_bucketCells.size()); ++b)
            ApplyRecordToBucket(mesh, record, flag, b);
    }
    nav.m_bNeighbourhoodDirty = true;
    // Comes last because compaction may renumber the pool; vertex indices a caller kept from
    // before this call must not be used afterwards.
    CompactNavVertices(false);
}

// Gathers points triangle by triangle: a part in the triangle's plane gives all its corners, a
// part crossing it gives the two ends of the crossing. With bFlatten the points are added again at
// height 0, so points above one another weld together.
bool ObstacleFootprint(NavObstacle& record, NavPolygonList& triangles, bool bFlatten, NavPolygon& footprint)
{
    const NavBounds bounds = RecordBounds(record);
    NavPolygon points;
    const auto add = [&](uint32_t v) {
        const NavPoint p = NavVertex(v);
        points.m_vertices.push_back(bFlatten ? FindOrAddNavVertex(p.x, p.y, 0) : v);
    };
    for (NavPolygon& triangle : triangles) {
        if (!PolygonBounds(triangle).Meets2D(bounds)) continue;
        for (NavPolygon& part : record.m_polygons) {
            uint32_t a = 0, b = 0;
            if (IsCoplanar(triangle, part)) {
                for (uint32_t v : part.m_vertices)
                    add(v);
            } else if (PolygonIntersection3D(triangle, part, a, b)) {
                add(a);
                add(b);
            }
        }
    }
    // A single crossing gives two points and fails; a second crossing makes four and passes. On
    // failure the footprint is left untouched.
    if (points.Size() < 3) return false;
    ConvexHull(points, footprint);
    footprint.m_centre = PolygonCentroid(footprint);
    return true;
}

void RestoreBaseMesh()
{
    NavGlobals& nav = Nav();
    NavMesh& mesh = nav.m_meshes[0];
    // Copied, not moved, so that the base set can be restored any number of times. The obstacle
    // records stay as they are.
    mesh.m_current = mesh.m_base;
    mesh.m_impassable.clear();
    nav.m_bNeighbourhoodDirty = true;
}

} // namespace TOK
