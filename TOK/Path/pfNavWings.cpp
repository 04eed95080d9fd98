#include "TOK/Path/pfNavWings.h"

#include <algorithm>

#include "TOK/Path/pfNavNeighbourhood.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonShape.h"

namespace TOK {

namespace {

// How far beyond a border edge the neighbouring bucket is looked for:
// clear of the welding distance, so a corner on the border decides nothing.
constexpr float kAcrossDistance = 5.0f;

bool CoveredBy(NavPolygonList& bucket, const NavPoint& p)
{
    return std::any_of(bucket.begin(), bucket.end(),
                       [&](NavPolygon& polygon) { return PointInConvexPolygon(polygon, p); });
}

// A wall runs a, a + r, b + r, b over its own polygon, as the border walls
// make it; its edge is open unless a neighbouring bucket's polygon lies just
// beyond its middle.
bool FacesNeighbour(NavMesh& mesh, const NavPolygon& wall, const std::vector<int32_t>& neighbours)
{
    const NavPoint a = wall.Point(0), b = wall.Point(3), lean = wall.Point(1) - a;
    const float reach = Length2D(lean);
    if (reach <= kNavEpsilon) return false;
    const NavPoint across = (a + b) * 0.5f - NavPoint{lean.x, lean.y, 0} * (kAcrossDistance / reach);
    return std::any_of(neighbours.begin(), neighbours.end(),
                       [&](int32_t other) { return CoveredBy(mesh.m_current[other], across); });
}

} // namespace

void BuildWingsForAllBuckets(NavMesh& mesh)
{
    // Border edges are judged against their neighbours' corners, which a
    // rebuild has put on both sides.
    RebuildNeighbourhood(mesh);
    NavPolygonList walls;
    std::vector<int32_t> buckets;
    for (int32_t i = 0; i < kNavBucketsPerSide; ++i)
        for (int32_t j = 0; j < kNavBucketsPerSide; ++j) {
            const int32_t b = i * kNavBucketsPerSide + j;
            walls.clear();
            BorderWalls(mesh.m_current[b], 2.0f * mesh.m_fClassRadius, walls);
            buckets = {b};
            if (i > 0) buckets.push_back(b - kNavBucketsPerSide);
            if (j > 0) buckets.push_back(b - 1);
            if (i < kNavBucketsPerSide - 1) buckets.push_back(b + kNavBucketsPerSide);
            if (j < kNavBucketsPerSide - 1) buckets.push_back(b + 1);
            const std::vector<int32_t> neighbours(buckets.begin() + 1, buckets.end());
            std::erase_if(walls, [&](const NavPolygon& wall) { return FacesNeighbour(mesh, wall, neighbours); });
            // Leaning over its own polygon a wall runs clockwise; the clip
            // wants its cutters counter-clockwise.
            for (NavPolygon& wall : walls)
                if (PolygonArea2(wall) < 0) std::reverse(wall.m_vertices.begin(), wall.m_vertices.end());
            if (!walls.empty()) ApplyObstaclePolygons(mesh, walls, &buckets, true, true);
        }
    RebuildNeighbourhood(mesh);
}

} // namespace TOK
