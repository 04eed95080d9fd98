/*
 * Draws test scenes for the movement queries and the polygon operations. One scene runs a movement
 * query from the debug parameters and draws what it returns; the others turn constant corners into
 * polygons, apply an operation and draw the outcome, often beside the operands. Polygons hold
 * indices into the shared vertex pool rather than coordinates, so each constant corner is entered
 * there first and the drawing reads it back. Scenes are placed side by side by an offset given to
 * the drawing calls, which leaves the polygons themselves unshifted. The only state kept here is
 * the static table of subtraction cases.
 */
#include "TOK/Path/pfNavDebugHarness.h"

#include <utility>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Path/pfCollisionGather.h"
#include "TOK/Path/pfMeshMoveQueries.h"
#include "TOK/Path/pfNavDebugDraw.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/Path/pfPolygonMerge.h"
#include "TOK/Path/pfPolygonShape.h"
#include "TOK/Path/pfPolygonSplit.h"
#include "TOK/Path/pfPolygonSubtract.h"

namespace TOK {

namespace {

using Batch = IRenderEngine::DebugBatch;
using Corners2D = std::vector<std::pair<float, float>>;

constexpr float kSnapDistance = 3.0f;
// Half the side of the box around the cursor that picks the footprint cell.
constexpr float kCursorReach = 5.0f;
constexpr float kWallWidth = 300.0f;
// The fixed polygons are surfaces drawn at their own heights.
constexpr int32_t kSurfaceKind = kKindSteepTriangle;
// A kind below 0 keeps the merge test's squares at their own heights; with 0 or more the drawing
// would lay them on the terrain.
constexpr int32_t kSquareKind = -1;

// Corners at differing heights; the order given becomes the ring order. Two polygons naming the
// same corner end up with the same pool index.
NavPolygon Welded(const std::vector<NavPoint>& corners, int32_t iKind)
{
    NavPolygon polygon(iKind);
    for (const NavPoint& p : corners) polygon.m_vertices.push_back(FindOrAddNavVertex(p));
    return polygon;
}

// As Welded, for flat polygons whose corners share the one height z.
NavPolygon Level(const Corners2D& corners, float z, int32_t iKind)
{
    NavPolygon polygon(iKind);
    for (const auto& [x, y] : corners) polygon.m_vertices.push_back(FindOrAddNavVertex(x, y, z));
    return polygon;
}

// FillPolygonList adds to whichever batch is open, so the begin and end calls must enclose it. The
// engine pointer is used untested and has to be set before any of these scenes is drawn.
void FillAlone(const NavPolygon& polygon, uint32_t uColour)
{
    g_pRenderEngine->BeginDebugBatch(Batch::eFill, uColour);
    FillPolygonList({polygon});
    g_pRenderEngine->EndDebugBatch();
}

void FillBatch(const NavPolygonList& list, uint32_t uColour)
{
    g_pRenderEngine->BeginDebugBatch(Batch::eFill, uColour);
    FillPolygonList(list);
    g_pRenderEngine->EndDebugBatch();
}

void OutlineBatch(const NavPolygonList& list, uint32_t uColour)
{
    g_pRenderEngine->BeginDebugBatch(Batch::eLines, uColour);
    OutlinePolygonList(list);
    g_pRenderEngine->EndDebugBatch();
}

// Indices come from the parameters and may be negative or past the end; both select nothing
// instead of reading outside a list.
bool Within(int32_t i, size_t n) { return i >= 0 && size_t(i) < n; }

// Finds the bucket cell under the cursor, gathers the terrain triangles around that cell and asks
// every obstacle of the mesh for its footprint on them. Without a cursor height, a terrain or a
// cell the list stays empty.
void DrawFootprintsNearCursor(NavMesh& mesh, const BAS::Point& cursor)
{
    NavPolygonList footprints;
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    if (cursor.HasZ() && pTerrain) {
        NavBounds box;
        box.minX = float(cursor.x) - kCursorReach, box.maxX = float(cursor.x) + kCursorReach;
        box.minY = float(cursor.y) - kCursorReach, box.maxY = float(cursor.y) + kCursorReach;
        // Near a border the 10-unit box can meet several cells; only the first one found is used.
        std::vector<int32_t> cells;
        FindBucketCellsInBox(box, cells);
        if (!cells.empty()) {
            NavPolygonList triangles;
            // The empty predicate accepts every triangle, steep or not. The margin of 1 adds a
            // ring of terrain cells, so ground just outside the bucket is covered too.
            CollectTerrainTriangles(PolygonBounds(Nav().m_bucketCells[size_t(cells.front())]), 1, *pTerrain, {},
                                    triangles);
            for (NavObstacle& record : mesh.m_obstacles) {
                // Kind 0 makes the footprint a ground polygon, which the drawing lays on the
                // terrain surface.
                NavPolygon footprint(0);
                if (ObstacleFootprint(record, triangles, true, footprint)) footprints.push_back(std::move(footprint));
            }
        }
    }
    OutlinePolygonListColoured(footprints, 0xFF000000, {}, false);
}

// Polygon b is taken out of polygon a; ox and oy only shift the drawing, so the cases can share
// coordinates near the origin.
struct SubtractionCase {
    float ox, oy;
    Corners2D a, b;
};

const std::vector<SubtractionCase>& SubtractionCases()
{
    // Copied into the table's entries, so the static table does not depend on this local after the
    // first call.
    const Corners2D square{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    static const std::vector<SubtractionCase> s_cases{
        {30000, 30000, {{0, 6000}, {20000, 6000}, {10000, 10000}, {0, 10000}}, square},
        {60000, 30000, {{20000, 0}, {10000, 10000}, {0, 10000}}, square},
        {60000, 10000, {{20000, 0}, {15000, 10000}, {0, 10000}}, square},
        {30000, 10000, square, {{1000, 0}, {9000, 0}, {9000, 9000}, {1000, 9000}}},
        {90000, 10000, square, {{0, 0}, {9000, 0}, {9000, 9000}, {1000, 9000}}},
        {90000, 30000, square, {{1000, 10000}, {9000, 10000}, {9000, 13000}, {1000, 13000}}},
        {0, 30000, {{20000, 0}, {10000, 10000}, {0, 10000}}, {{0, 0}, {10000, 0}, {10000, 12000}, {0, 12000}}},
        {0, 10000, square, {{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}}},
        {0, 50000, {{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}}, square},
        {30000, 50000, square, square},
        {60000, 50000, {{0, 0}, {10000, 0}, {10000, 3000}, {0, 3000}},
         {{0, 5000}, {10000, 5000}, {10000, 10000}, {0, 10000}}},
        {90000, 50000, {{10000, 0}, {0, 5000}, {0, 4900}}, {{0, 0}, {3000, 0}, {3000, 10000}, {0, 10000}}},
        {90000, 70000, square, {{0, 5000}, {5000, 10000}, {0, 10000}}},
        {60000, 70000, {{0, 5000}, {5000, 10000}, {0, 10000}}, square},
        {30000, 70000, {{1000, 5000}, {500, 9000}, {1000, 0}},
         {{1000, 5000}, {6000, 5000}, {6000, 10000}, {1000, 10000}}},
        {0, 70000, {{0, 5000}, {10000, 8000}, {8000, 10000}}, {{0, 0}, {3000, 0}, {3000, 7000}, {0, 7000}}},
        {0, 90000, {{5000, 0}, {10000, 5000}, {5000, 11000}, {0, 5000}}, square},
        {30000, 90000, {{2000, 2000}, {4000, 2000}, {4000, 10000}, {2000, 10000}},
         {{4000, 0}, {6000, 0}, {6000, 3000}, {4000, 5000}}},
    };
    return s_cases;
}

// The last case takes a third polygon out of the first piece left.
const Corners2D kSecondCutter{{4000, 8000}, {6000, 8000}, {6000, 11000}, {4000, 13000}};

} // namespace

// Both variants fill nearby and hits, which the highlighting at the end relies on. Everything is
// computed again at each call; the step and polygon indices merely pick what is emphasised.
void DrawPathHarness(const NavDebugParams& params)
{
    NavPoint s = params.start;
    const NavPoint& m = params.move;
    // Snapping comes before the query, so the query and the lines drawn from s use the same start.
    // A distance of exactly 3 does not snap.
    if (Length(s - params.snap) < kSnapDistance) s = params.snap;
    const int32_t i = params.iStep;
    NavPoint e;
    NavPolygonList nearby, hits;
    if (params.iVariant == 0) {
        std::vector<NavPoint> positions, segments;
        SlideAlongMesh(s, m, e, nearby, positions, segments, hits);
        FillBatch(hits, 0x40808000);
        OutlineBatch(nearby, 0xFF000080);
        DrawPolyline(positions, 0x80FFFFFF, false);
        if (Within(i, hits.size())) {
            FillAlone(hits[size_t(i)], 0xC0800040);
            // Step i owns the segment points 2i and 2i + 1: step 2 takes points 4 and 5 and needs
            // at least six. Testing the higher index covers both.
            if (Within(2 * i + 1, segments.size()))
                DrawPolyline({segments[size_t(2 * i)], segments[size_t(2 * i + 1)]}, 0xFF004080, false);
            // Positions form a chain, not pairs, so step i runs from position i to i + 1 and the
            // last position starts no step.
            if (Within(i + 1, positions.size()))
                DrawPolyline({positions[size_t(i)], positions[size_t(i + 1)]}, 0xFF00FF00, false);
        }
    } else {
        std::vector<NavPoint> first, second;
        SweepAlongMesh(s, m, e, nearby, first, second, hits);
        FillBatch(hits, 0x40808000);
        OutlineBatch(nearby, 0xFF008000);
        DrawPolyline({s, s + m}, 0x80FFFFFF, false);
        DrawPolyline({s, e}, 0xFF00FF00, false);
        FillBatch(hits, 0x40800000);
        // Here the pairs in first decide whether the step exists; five points make two pairs, so
        // only steps 0 and 1 pass. The hit and the second pair are tested separately because those
        // lists may be shorter.
        if (Within(i, first.size() / 2)) {
            if (Within(i, hits.size())) FillAlone(hits[size_t(i)], 0x800000FF);
            DrawPolyline({first[size_t(2 * i)], first[size_t(2 * i + 1)]}, 0xFF004080, false);
            if (Within(2 * i + 1, second.size()))
                DrawPolyline({second[size_t(2 * i)], second[size_t(2 * i + 1)]}, 0xFFFFFF00, false);
        }
    }
    // Independent of the step: the index refers to the nearby list of whichever query ran, and the
    // colour tells floor kinds from the others.
    if (Within(params.iPolygon, nearby.size())) {
        const NavPolygon& polygon = nearby[size_t(params.iPolygon)];
        FillAlone(polygon, IsCollisionFloor(polygon.m_iKind) ? 0xC0C0FFC0 : 0xC0FFC0C0);
    }
}

void DrawWingsTest(NavMesh& mesh, const BAS::Point& cursor)
{
    DrawFootprintsNearCursor(mesh, cursor);

    // Seven corners, enough for the split to yield both of its pieces.
    const NavPolygon heptagon = Level({{50000, 50000}, {45000, 60000}, {40000, 62000}, {30000, 60000}, {30000, 50000},
                                       {40000, 48000}, {48000, 49000}},
                                      3000, kSurfaceKind);
    NavPolygonList pieces;
    SplitPolygonAtDiagonal(heptagon, pieces);
    OutlinePolygonListColoured(pieces, 0xFF6432FF, {}, false);

    // Fifteen squares of 1000 units. The first nine include a closed ring around the empty square
    // at 42000, 41000, so the merge has to cope with a hole; the other six extend the block
    // upwards in y.
    NavPolygonList merged;
    for (const auto& [x, y] : Corners2D{{40000, 40000}, {41000, 40000}, {42000, 40000}, {43000, 40000}, {43000, 41000},
                                        {43000, 42000}, {42000, 42000}, {41000, 42000}, {41000, 41000}, {41000, 43000},
                                        {42000, 43000}, {43000, 43000}, {41000, 44000}, {42000, 44000}, {43000, 44000}})
        merged.push_back(Level({{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}}, 3000, kSquareKind));
    MergePolygonList(merged);
    const NavPoint raised{0, 0, 4000};
    FillPolygonListColoured(merged, 0xFFC8C800, raised);
    OutlinePolygonListColoured(merged, 0xFF0000FF, raised, false);
    // The walls are derived from the merged polygons, so this has to follow the merge.
    NavPolygonList walls;
    BorderWalls(merged, kWallWidth, walls);
    FillPolygonListColoured(walls, 0x37FF8000, raised);
    OutlinePolygonListColoured(walls, 0x37FF0000, raised, false);
}

// For each case, fills both operands in translucent colours and outlines what is left of a, with
// marked vertices to show where the subtraction put its corners.
void DrawSubtractionTests()
{
    constexpr float z = 2000;
    const std::vector<SubtractionCase>& cases = SubtractionCases();
    for (size_t k = 0; k < cases.size(); ++k) {
        const SubtractionCase& test = cases[k];
        const NavPoint offset{test.ox, test.oy, 0};
        NavPolygonList a{Level(test.a, z, kSurfaceKind)}, b{Level(test.b, z, kSurfaceKind)};
        FillPolygonListColoured(a, 0x8000FFFF, offset);
        FillPolygonListColoured(b, 0x80FFFF00, offset);
        NavPolygonList result;
        ClipByConvexPolygon(a[0], b[0], result);
        // Only the first remaining piece meets the second cutter, and its result replaces the
        // whole list, so other pieces of the first cut are not outlined. If nothing was left, the
        // list ends up empty. This is tied to the table's last entry: a case appended there would
        // take over the second cut.
        if (k + 1 == cases.size()) {
            NavPolygonList c{Level(kSecondCutter, z, kSurfaceKind)};
            FillPolygonListColoured(c, 0x80FF0000, offset);
            NavPolygonList second;
            if (!result.empty()) ClipByConvexPolygon(result[0], c[0], second);
            result = std::move(second);
        }
        OutlinePolygonListColoured(result, 0xFF0000FF, offset, true);
    }
}

// Three independent scenes, each outlining its input before the result.
void DrawPolygonTests3D()
{
    // Tilting by a segment, the segment drawn beside it.
    const NavPoint tiltShift{60000, 60000, 0};
    NavPolygon p1 = Welded({{0, 0, 2200}, {15000, 0, 2200}, {15000, 15000, 2200}, {0, 15000, 2200}}, kSurfaceKind);
    const NavPoint a{5000, 12000, 3700}, b{1000, 1000, 1300};
    OutlinePolygonListColoured({p1}, 0xFF0000FF, tiltShift, false);
    DrawSegmentPairs({a + tiltShift, b + tiltShift}, 255, 0, 0);
    OutlinePolygonListColoured({TiltPolygonBySegment(p1, a, b)}, 0xFF00FF00, tiltShift, false);

    // Two polygons crossing in space, then the first laid flat.
    NavPolygonList crossing{
        Welded({{10000, 10000, -1000}, {20000, 10000, -1000}, {25000, 15000, 5000}, {10000, 15000, 5000}},
               kSurfaceKind),
        Welded({{0, 0, 2200}, {15000, 0, 2200}, {15000, 15000, 2300}, {0, 15000, 2300}}, kSurfaceKind)};
    // These refer to elements of the list, so nothing may be added to crossing while they are in
    // use.
    NavPolygon &p2 = crossing[0], &p3 = crossing[1];
    uint32_t uStart = 0, uEnd = 0;
    // The two ends are pool indices and are read only when an intersection is reported.
    if (PolygonIntersection3D(p2, p3, uStart, uEnd))
        DrawPolyline({NavVertex(uStart), NavVertex(uEnd)}, 0xFF646464, true);
    OutlinePolygonListColoured(crossing, 0xFF0A0A0A, {}, false);
    DrawPolygonNormals(crossing);
    NavPolygonList projected{ProjectIntoPlane(p3, p2)};
    OutlinePolygonListColoured(projected, 0xFF326496, {}, false);
    DrawPolygonNormals(projected);

    // A level square split by an upright wall, the parts cut to a box.
    const NavPoint splitShift{20000, 20000, 0};
    // The wall stands on the line x = y and its plane reaches beyond the wall itself, so it cuts
    // the square through the corners 0, 0 and 15000, 15000 into two triangles.
    NavPolygonList split{
        Welded({{10000, 10000, 2000}, {20000, 20000, 2000}, {20000, 20000, 5000}, {10000, 10000, 5000}}, kSurfaceKind),
        Welded({{0, 0, 2200}, {15000, 0, 2200}, {15000, 15000, 2200}, {0, 15000, 2200}}, kSurfaceKind)};
    NavPolygon positive, negative;
    SplitPolygonByPlane(split[1], PolygonPlane(split[0]), positive, negative);
    OutlinePolygonListColoured(split, 0xFF0A0AC8, splitShift, false);
    // A side without corners is left out, as a plane that misses the polygon has nothing on one
    // side. The sides are moved from and not used again.
    NavPolygonList parts;
    for (NavPolygon* pPart : {&positive, &negative})
        if (pPart->Size()) parts.push_back(std::move(*pPart));
    OutlinePolygonListColoured(parts, 0xFF00FF00, splitShift, false);
    // The square ends at 15000, inside the upper limits of 17000, so only the lower limits 6000 in
    // x and 5000 in y take anything away.
    NavBounds box;
    box.minX = 6000, box.maxX = 17000, box.minY = 5000, box.maxY = 17000;
    CutPolygonsByBox(parts, box, true);
    OutlinePolygonListColoured(parts, 0xFF64FFFF, splitShift, false);
}

// Both pieces keep corners 1 and 5, the ends of the diagonal. They are appended to out, which may
// reallocate, so ring must not be an element of out.
void SplitPolygonAtDiagonal(const NavPolygon& ring, NavPolygonList& out)
{
    constexpr uint32_t kFirstStart = 1, kFirstEnd = 6, kSecondStart = 5, kSecondEnd = 2;
    const uint32_t n = ring.Size();
    if (n <= kSecondStart) return;
    // The end corner is excluded and the walk wraps at n. With six corners the end 6 becomes 0,
    // giving 1 to 5 and then 5, 0, 1.
    for (const auto& [uFrom, uTo] : {std::pair{kFirstStart, kFirstEnd}, std::pair{kSecondStart, kSecondEnd}}) {
        NavPolygon& piece = out.emplace_back(ring.m_iKind);
        for (uint32_t k = uFrom % n; k != uTo % n; k = (k + 1) % n) piece.m_vertices.push_back(ring.m_vertices[k]);
    }
}

} // namespace TOK
