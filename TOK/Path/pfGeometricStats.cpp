/*
 * Rates how slender the mesh's polygons are and formats the mesh counters as text for a statistics
 * display.
 */
#include "TOK/Path/pfGeometricStats.h"

#include <cmath>
#include <cstring>

#include "BAS/Core/crString.h"
#include "TOK/Path/pfNavMesh.h"
#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

// Expects a positive x. Shifting the bits halves the exponent and the subtraction negates it,
// giving a first estimate that one Newton step refines: for x = 4 about 0.483, then about 0.499.
float ApproxInverseSqrt(float x)
{
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint32_t estimate = 0x5F375A86u - static_cast<uint32_t>(bits >> 1);
    float r;
    std::memcpy(&r, &estimate, sizeof r);
    return r * (1.5f - 0.5f * x * r * r);
}

// Perimeter over the square root of the area, less a constant, so size cancels out: a square of
// side 10 gives 40 / 10 - 3.55 = 0.45, a strip of 1 by 100 gives 202 / 10 - 3.55 = 16.65.
float PolygonSliverness(const NavPolygon& polygon)
{
    // PolygonArea2 and PolygonPerimeter summed term by term in one walk: each
    // corner is read once, and the debug view shades every polygon each frame.
    float area2 = 0, perimeter = 0;
    const uint32_t n = polygon.Size();
    if (n > 0) {
        const NavPoint* pA = &polygon.Point(0);
        for (uint32_t i = 1; i <= n; ++i) {
            const NavPoint& b = polygon.Point(i == n ? 0 : i);
            area2 += pA->x * b.y - b.x * pA->y;
            perimeter += Length(b - *pA);
            pA = &b;
        }
    }
    const float area = area2 * 0.5f;
    // Also covers a polygon without corners, and keeps a zero area out of the inverse root.
    if (std::fabs(area) < kNavEpsilon) return 50.0f;
    return perimeter * ApproxInverseSqrt(area) - 3.55f;
}

std::string& GeometricPFStatsSender::GetText(std::string& strText, float, uint32_t)
{
    NavGlobals& nav = Nav();
    // Written back to the shared state, so asking for the text also selects mesh 0 when none was
    // chosen.
    if (nav.m_iDebugMesh < 0) nav.m_iDebugMesh = 0;
    const NavMesh& mesh = nav.m_meshes[nav.m_iDebugMesh];
    int32_t nPolygons = 0;
    float sum = 0;
    for (const NavPolygonList& bucket : mesh.m_current)
        for (const NavPolygon& polygon : bucket) {
            ++nPolygons;
            sum += PolygonSliverness(polygon);
        }
    int32_t nObstaclePolygons = 0;
    for (const NavObstacle& record : nav.m_obstacles)
        nObstaclePolygons += static_cast<int32_t>(record.m_polygons.size());
    strText = BAS::FormatString(
        "Polygons: %d\nVertices: %d\nAverage sliverness: %.2f\nTerrainTiles: %d\nImpassable polygons: "
                  "%d\nImpassable volumes: %d\nWalkable polygons: %d\n",
        nPolygons, static_cast<int32_t>(NavVertexCount()), static_cast<double>(nPolygons ? sum / float(nPolygons) : 0.0f),
        static_cast<int32_t>(nav.m_bucketCells.size()), static_cast<int32_t>(mesh.m_impassable.size()),
        static_cast<int32_t>(mesh.m_obstacles.size()), nObstaclePolygons);
    return strText;
}

} // namespace TOK
