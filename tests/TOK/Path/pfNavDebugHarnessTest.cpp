// The debug view's harnesses drawn on a recording engine: the two movement
// queries with their highlights and the snap, the footprints, split, merge
// and walls of the wings test, the eighteen subtractions by the area they
// leave, and the 3-D operations by where their results lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "TOK/Path/pfMeshMoveQueries.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavDebugDraw.h"
#include "TOK/Path/pfNavDebugHarness.h"
#include "TOK/Path/pfNavGenerate.h"
#include "tests/TOK/Path/DebugRecorder.h"
#include "tests/TOK/Path/NavFixture.h"

namespace {

using namespace TOK;
using Batches = std::vector<DebugRecorder::Batch>;

// Every test works on shared state: the settings behind NavDebug() and mesh 0 behind
// GetNavMesh(0). The usual path is to build the mesh, place obstacles, set the parameters, and let
// Drawn run one frame into the recorder, whose batches are then compared with the query's own
// answer or with figures worked out by hand.
class NavDebugHarnessTest : public NavFixture {
protected:
    // A flat realm of 1600 units a side with its mesh.
    void FlatMesh() { GenerateRealmNavMeshes(Realm(std::vector<std::string>(9, ".........")), false); }
    // The wall x = 1000 as a record of the mesh.
    static void AddWall()
    {
        // The wall runs in y from -2000 to 4000, far past the mesh on both sides, so a move can't
        // go round it. Its heights from -100 to 300 take it through the ground at 0.
        NavObstacle& record = GetNavMesh(0).m_obstacles.emplace_back();
        record.m_polygons = {
            NavPolygonOf({{1000, -2000, -100}, {1000, 4000, -100}, {1000, 4000, 300}, {1000, -2000, 300}}, -2)};
    }

    // Draws one frame with the given mode switched on. Modes are only switched on here, never off,
    // so a second call in the same test draws the earlier modes as well. The result refers to the
    // recorder's own list, which the next call clears; a test that needs the batches longer copies
    // them.
    const Batches& Drawn(NavDebugMode mode)
    {
        NavDebug().modes[size_t(NavDebugMode::Enabled)] = true;
        NavDebug().modes[size_t(mode)] = true;
        m_engine.Clear();
        DrawNavigationDebug();
        return m_engine.m_batches;
    }

    // Reduces a frame to its batch heads in drawing order. One comparison of the list then checks
    // the primitive, the colour, the order and the absence of further batches.
    static std::vector<std::string> Heads(const Batches& batches)
    {
        std::vector<std::string> heads;
        for (const DebugRecorder::Batch& batch : batches) heads.push_back(batch.strHead);
        return heads;
    }

    InstalledDebugRecorder m_engine;
};

// Vertices needed to fill the polygons as triangle fans: n corners give n - 2 triangles of three
// vertices, so a square gives 6. Polygons under three corners count as 0, which also keeps the
// subtraction from going below zero.
size_t FanVertices(const NavPolygonList& list)
{
    size_t n = 0;
    for (const NavPolygon& polygon : list) n += polygon.Size() < 3 ? 0 : 3 * (polygon.Size() - 2);
    return n;
}

// Vertices needed to outline the polygons as separate segments, two for each edge with the closing
// one included, so a square gives 8.
size_t EdgeVertices(const NavPolygonList& list)
{
    size_t n = 0;
    for (const NavPolygon& polygon : list) n += 2 * polygon.Size();
    return n;
}

// Drawn positions are in metres and the navigation works in units of a hundredth of that, so the
// point (100, 800, 2000) is expected at (1, 8, 20). The tolerance is in metres and holds for each
// coordinate by itself.
void ExpectNearMetres(const D3DXVECTOR3& v, const NavPoint& units, float tol = 0.001f)
{
    EXPECT_NEAR(v.x, units.x * 0.01f, tol);
    EXPECT_NEAR(v.y, units.y * 0.01f, tol);
    EXPECT_NEAR(v.z, units.z * 0.01f, tol);
}

// Counter-clockwise area in square metres of closed rings drawn as
// segments, given the segments' vertex positions in the batch.
double AreaOfSegments(const std::vector<D3DXVECTOR3>& vertices, size_t first, size_t stride)
{
    // Each segment adds its own cross product, so the order of the segments is free and several
    // rings simply add up. An edge drawn once in each direction cancels out, and a clockwise ring
    // counts as negative. The stride skips vertices that belong to other marks between the edges.
    double twice = 0;
    for (size_t i = first; i + 1 < vertices.size(); i += stride) {
        const D3DXVECTOR3 &p = vertices[i], &q = vertices[i + 1];
        twice += double(p.x) * q.y - double(q.x) * p.y;
    }
    return twice / 2;
}

// Sums signed areas, so a clockwise triangle takes away from the total and a right total also
// confirms the winding. For (0, 0), (10, 0), (0, 10) the doubled area is 100 and the result 50.
double AreaOfTriangles(const std::vector<D3DXVECTOR3>& vertices)
{
    double twice = 0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const D3DXVECTOR3 &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
        twice += (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    }
    return twice / 2;
}

TEST_F(NavDebugHarnessTest, SlideDrawsWhatTheQueryReportsWithItsHighlights)
{
    FlatMesh();
    AddWall();
    const NavPoint s{100, 800, 0}, m{700, 700, 0};
    // The fifth value picks the query: 0 gives the slide here, 1 gives the sweep in the tests
    // below.
    NavDebug().params = {s, m, 0, 0, 0, {}};
    // Copied, because the later calls of Drawn clear the recorder that holds these batches.
    const Batches batches = Drawn(NavDebugMode::Path);

    NavPoint e;
    NavPolygonList nearby, hits;
    std::vector<NavPoint> positions, segments;
    // The same query is run again directly, and its output says how much each batch must hold. The
    // test thus ties the drawing to the query and not to fixed vertex counts.
    SlideAlongMesh(s, m, e, nearby, positions, segments, hits);
    ASSERT_EQ(positions.size(), 3u) << "stopped by the wall, then along it";
    ASSERT_FALSE(nearby.empty());
    // The highlighted polygon is filled in one of two colours depending on its kind, so the
    // expected head has to be chosen from the first polygon the query found.
    const bool bFloor = nearby[0].m_iKind == 3 || nearby[0].m_iKind == 4;
    EXPECT_EQ(Heads(batches), (std::vector<std::string>{"fill 40808000", "lines FF000080", "lines 80FFFFFF",
                                                        "fill C0800040", "lines FF004080", "lines FF00FF00",
                                                        bFloor ? "fill C0C0FFC0" : "fill C0FFC0C0"}));
    EXPECT_EQ(batches[0].vertices.size(), FanVertices(hits));
    EXPECT_EQ(batches[1].vertices.size(), EdgeVertices(nearby));
    // The path at its points, lifted 2000 units off the zero plane.
    ASSERT_EQ(batches[2].vertices.size(), 4u);
    // Three positions make two segments and so four vertices: vertex 0 is the start of the path
    // and vertex 3 its end.
    ExpectNearMetres(batches[2].vertices[0], {s.x, s.y, 2000});
    ExpectNearMetres(batches[2].vertices[3], {e.x, e.y, 2000});
    // With step 0 chosen, the highlight covers the first hit polygon, the first of the segments
    // and the first leg of the path. Vertex 1 of each line batch is therefore point 1 of its list.
    EXPECT_EQ(batches[3].vertices.size(), FanVertices({hits[0]}));
    ExpectNearMetres(batches[4].vertices[1], {segments[1].x, segments[1].y, 2000});
    ExpectNearMetres(batches[5].vertices[1], {positions[1].x, positions[1].y, 2000});
    EXPECT_EQ(batches[6].vertices.size(), FanVertices({nearby[0]}));

    // An index of -1 turns a highlight off, which leaves just the three batches that are drawn in
    // any case.
    NavDebug().params.iStep = -1;
    NavDebug().params.iPolygon = -1;
    EXPECT_EQ(Heads(Drawn(NavDebugMode::Path)),
              (std::vector<std::string>{"fill 40808000", "lines FF000080", "lines 80FFFFFF"}))
        << "no highlight";
    // Both indexes now lie one past the end: there is a single hit, so step 1 has none, and the
    // polygon index equals the size of the list. Neither may be used to read an element, and the
    // frame falls back to three batches.
    NavDebug().params.iStep = 1;
    NavDebug().params.iPolygon = int32_t(nearby.size());
    EXPECT_EQ(Drawn(NavDebugMode::Path).size(), 3u) << "one hit only, no polygon past the list";
}

TEST_F(NavDebugHarnessTest, SweepShowsWhereTheMoveWouldHaveEndedAndWhereItDid)
{
    FlatMesh();
    // Across the mesh, and from off it, where the sweep stays at its start.
    for (const NavPoint& s : {NavPoint{110, 810, 0}, NavPoint{-100, 800, 0}}) {
        SCOPED_TRACE(s.x);
        const NavPoint m{150, 0, 0};
        NavDebug().params = {s, m, 0, -1, 1, {}};
        const Batches batches = Drawn(NavDebugMode::Path);

        NavPoint e;
        NavPolygonList nearby, hits;
        std::vector<NavPoint> first, second;
        SweepAlongMesh(s, m, e, nearby, first, second, hits);
        // Only the start on the mesh must yield a step. From x = -100 the first path may hold
        // fewer than two points, and then the highlight batches are not expected.
        if (s.x > 0) {
            ASSERT_GE(first.size(), 2u) << "a step over the mesh to highlight";
        }
        std::vector<std::string> expected{"fill 40808000", "lines FF008000", "lines 80FFFFFF", "lines FF00FF00",
                                          "fill 40800000"};
        // The highlight depends on what the sweep returned: a step needs two points, the blue fill
        // needs a hit polygon, and the last lines need a second path of more than one point.
        if (first.size() >= 2) {
            if (!hits.empty()) expected.push_back("fill 800000FF");
            expected.push_back("lines FF004080");
            if (second.size() > 1) expected.push_back("lines FFFFFF00");
        }
        ASSERT_EQ(Heads(batches), expected);
        ExpectNearMetres(batches[2].vertices[0], {s.x, s.y, 2000});
        // The white line shows the move as asked for, start plus move vector with nothing in its
        // way. From (110, 810) by (150, 0) it ends at (260, 810), wherever the sweep really
        // stopped.
        ExpectNearMetres(batches[2].vertices[1], {s.x + m.x, s.y + m.y, 2000});
        // The end reached keeps its own height unless that is practically zero; then it is drawn
        // at 2000 units, which is 20 metres.
        ExpectNearMetres(batches[3].vertices[1], {e.x, e.y, e.z + (std::fabs(e.z) < 0.0001f ? 2000 : 0)});
        EXPECT_EQ(batches[4].vertices.size(), batches[0].vertices.size()) << "the hit polygons filled twice";
    }
}

TEST_F(NavDebugHarnessTest, StartWithinThreeUnitsOfTheSnapPointTakesIt)
{
    FlatMesh();
    struct Case {
        float fSnapY;
        float fDrawnY;
    };
    // The start lies at y = 800. A snap point at 802.9 or 797.1 is 2.9 away and replaces it, so
    // the line starts at 8.029 or 7.971 metres. At 803.0 the distance is exactly 3, which is
    // already too far, and the start stays at 8.0.
    for (const Case& c : {Case{802.9f, 8.029f}, Case{803.0f, 8.0f}, Case{797.1f, 7.971f}}) {
        NavDebug().params = {{100, 800, 0}, {100, 0, 0}, -1, -1, 1, {100, c.fSnapY, 0}};
        EXPECT_NEAR(Drawn(NavDebugMode::Path)[2].vertices[0].y, c.fDrawnY, 1e-4f) << c.fSnapY;
    }
}

TEST_F(NavDebugHarnessTest, WingsTestFootprintsUnderTheCursorSplitMergeAndWalls)
{
    FlatMesh();
    // A box standing in the ground, 400 to 600 both ways.
    NavObstacle& box = GetNavMesh(0).m_obstacles.emplace_back();
    // Builds one upright side over a ground segment, from 100 below the ground to 300 above it, so
    // that it cuts the ground plane.
    const auto side = [](float x0, float y0, float x1, float y1) {
        return NavPolygonOf({{x0, y0, -100}, {x1, y1, -100}, {x1, y1, 300}, {x0, y0, 300}}, -2);
    };
    // The sides follow one another counter-clockwise, each beginning where the one before ended,
    // and close into a box.
    box.m_polygons = {side(400, 400, 600, 400), side(600, 400, 600, 600), side(600, 600, 400, 600),
                      side(400, 600, 400, 400)};
    // The cursor stands inside the box's outline, so the footprint is among what is drawn under
    // it.
    m_engine.m_cursor = BAS::Point(450, 450, 0);
    const Batches batches = Drawn(NavDebugMode::WingsTest);
    // The order is the footprint, the split heptagon, the merged squares as fill and as outline,
    // and last the fill and outline of the walls.
    EXPECT_EQ(Heads(batches), (std::vector<std::string>{"lines FF000000", "lines FF6432FF", "fill FFC8C800",
                                                        "lines FF0000FF", "fill 37FF8000", "lines 37FF0000"}));
    ASSERT_GE(batches[0].vertices.size(), 6u) << "the box's footprint";
    for (const D3DXVECTOR3& v : batches[0].vertices) {
        EXPECT_NEAR(v.z, 0.0f, 1e-4f) << "on the ground";
        EXPECT_TRUE(v.x > 3.99f && v.x < 6.01f && v.y > 3.99f && v.y < 6.01f) << v.x << ", " << v.y;
    }

    // The heptagon's two pieces: five edges and four, at their own height.
    ASSERT_EQ(batches[1].vertices.size(), 18u);
    EXPECT_NEAR(batches[1].vertices[0].x, 450.0f, 1e-3f) << "the first piece starts at corner 1";
    // All 18 vertices, two for each of the nine edges, lie at 30 metres, the height of the
    // heptagon itself, and not on the ground.
    for (const D3DXVECTOR3& v : batches[1].vertices) EXPECT_NEAR(v.z, 30.0f, 1e-3f);

    // The fifteen squares merged cover their area in fewer pieces, 4000 up.
    EXPECT_NEAR(AreaOfTriangles(batches[2].vertices), 1500.0, 0.01);
    // Fifteen separate squares would take 15 * 8 = 120 outline vertices. Fewer means that shared
    // edges have gone, while the area check that follows shows that no ground went with them.
    EXPECT_LT(batches[3].vertices.size(), 15u * 8);
    EXPECT_NEAR(AreaOfSegments(batches[3].vertices, 0, 2), 1500.0, 0.01);
    for (const D3DXVECTOR3& v : batches[3].vertices) EXPECT_NEAR(v.z, 70.0f, 1e-3f);
    EXPECT_FALSE(batches[4].vertices.empty());
    EXPECT_FALSE(batches[5].vertices.empty());

    // The footprint batch is still recorded at position 0 when there is nothing to show; it just
    // holds no vertices.
    m_engine.m_cursor = BAS::Point(-500, -500, 0);
    EXPECT_TRUE(Drawn(NavDebugMode::WingsTest)[0].vertices.empty()) << "outside every bucket cell";
    m_engine.m_cursor = BAS::Point(450, 450, BAS::Point::kNoZ);
    EXPECT_TRUE(Drawn(NavDebugMode::WingsTest)[0].vertices.empty()) << "no terrain under the cursor";
}

TEST_F(NavDebugHarnessTest, SubtractionsFillBothAndOutlineWhatIsLeft)
{
    // No realm is generated first: the subtraction cases bring their own polygons and need no
    // mesh.
    const Batches batches = Drawn(NavDebugMode::SubstractionAutotests);
    ASSERT_EQ(batches.size(), 18u * 3 + 1);
    // Square metres left of A, for the cases whose answer is plain.
    const std::map<size_t, double> left{{1, 2000}, {4, 2800}, {6, 10000}, {8, 3600}, {9, 0},
                                        {10, 0},   {11, 3000}, {13, 8750}, {14, 0}};
    size_t b = 0;
    // Each case takes three batches: the two polygons filled, then the outline of what is left of
    // the first. Only case 18 has a third polygon, which gives the one extra batch in the total of
    // 55.
    for (size_t k = 1; k <= 18; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(batches[b].strHead, "fill 8000FFFF");
        EXPECT_EQ(batches[b + 1].strHead, "fill 80FFFF00");
        if (k == 18) {
            EXPECT_EQ(batches[b + 2].strHead, "fill 80FF0000") << "the third polygon";
            // Moves past the additional fill, so that b + 2 is the outline again as in the other
            // cases.
            ++b;
        }
        const DebugRecorder::Batch& outline = batches[b + 2];
        EXPECT_EQ(outline.strHead, "lines FF0000FF");
        // A marker of four segments and the edge per corner, a label each.
        ASSERT_EQ(outline.vertices.size(), outline.labels.size() * 10);
        if (left.count(k)) {
            // Ten vertices belong to each corner, the first eight of them to the marker. The edges
            // are therefore at 8 and 9, then 18 and 19, and so on. Where nothing is left the batch
            // is empty and the area comes out as 0.
            EXPECT_NEAR(AreaOfSegments(outline.vertices, 8, 10), left.at(k), 0.5);
        }
        for (size_t i = b; i <= b + 2; ++i)
            for (const D3DXVECTOR3& v : batches[i].vertices) EXPECT_NEAR(v.z, 20.0f, 1e-3f);
        b += 3;
    }
    // Case 1 at (30000, 30000): A's first corner (0, 6000).
    EXPECT_NEAR(batches[0].vertices[0].x, 300.0f, 1e-3f);
    EXPECT_NEAR(batches[0].vertices[0].y, 360.0f, 1e-3f);
}

TEST_F(NavDebugHarnessTest, PolygonTests3DDrawTheirResultsWhereTheyLie)
{
    const Batches batches = Drawn(NavDebugMode::PolygonIntersection3D);
    EXPECT_EQ(Heads(batches),
              (std::vector<std::string>{"lines FF0000FF", "lines 00FF0000", "lines FF00FF00", "lines FF646464",
                                        "lines FF0A0A0A", "lines FFC800C8", "lines FF326496", "lines FFC800C8",
                                        "lines FF0A0AC8", "lines FF00FF00", "lines FF64FFFF"}));
    ExpectNearMetres(batches[0].vertices[0], {60000, 60000, 2200});
    ExpectNearMetres(batches[1].vertices[0], {65000, 72000, 3800});
    ExpectNearMetres(batches[1].vertices[1], {61000, 61000, 1400});
    EXPECT_EQ(batches[2].vertices.size(), 8u);

    // The two polygons cross along y = 12737 at height 2285, x 10000 to 15000; lifted 100.
    ASSERT_EQ(batches[3].vertices.size(), 2u);
    // Which end of the crossing comes first is left open, so the test compares the smallest and
    // the largest x instead of vertex 0 and vertex 1.
    float fMinX = 1e9f, fMaxX = -1e9f;
    for (const D3DXVECTOR3& v : batches[3].vertices) {
        EXPECT_NEAR(v.y, 127.37f, 0.05f);
        // The height of 2285 plus the lift of 100 makes 2385 units, drawn at 23.85 metres.
        EXPECT_NEAR(v.z, 23.85f, 0.05f);
        fMinX = std::min(fMinX, v.x), fMaxX = std::max(fMaxX, v.x);
    }
    EXPECT_NEAR(fMinX, 100.0f, 0.05f);
    EXPECT_NEAR(fMaxX, 150.0f, 0.05f);
    EXPECT_EQ(batches[5].vertices.size(), 4u) << "a normal each";
    EXPECT_EQ(batches[7].vertices.size(), 2u);

    // The wall along x = y halves the square into two triangles, cut to the box.
    EXPECT_EQ(batches[9].vertices.size(), 12u);
    // Both triangles draw the diagonal they share, once in each direction, so it cancels in the
    // sum and the area is that of the whole square, 150 by 150 metres.
    EXPECT_NEAR(AreaOfSegments(batches[9].vertices, 0, 2), 22500.0, 0.5);
    ASSERT_FALSE(batches[10].vertices.empty());
    for (const D3DXVECTOR3& v : batches[10].vertices) {
        // The result is drawn 20000 units further along x and y: its x from 6000 to 15000 shows up
        // at 260 to 350 metres and its y from 5000 to 15000 at 250 to 350. That is 90 by 100
        // metres, the area checked below.
        EXPECT_TRUE(v.x > 259.9f && v.x < 350.1f && v.y > 249.9f && v.y < 350.1f) << v.x << ", " << v.y;
        EXPECT_NEAR(v.z, 22.0f, 1e-3f);
    }
    // The square's part in x 6000 to 15000, y 5000 to 15000.
    EXPECT_NEAR(AreaOfSegments(batches[10].vertices, 0, 2), 9000.0, 0.5);
}

TEST_F(NavDebugHarnessTest, HarnessesRunInOrderAndFindTheirCornersAgain)
{
    FlatMesh();
    // Three modes are set by hand and Drawn adds the fourth, so a single frame runs all the
    // harnesses. Each is then found by a colour of its own.
    for (NavDebugMode mode : {NavDebugMode::Path, NavDebugMode::WingsTest, NavDebugMode::SubstractionAutotests})
        NavDebug().modes[size_t(mode)] = true;
    const std::vector<std::string> heads = Heads(Drawn(NavDebugMode::PolygonIntersection3D));
    const auto at = [&](const std::string& head) {
        return std::find(heads.begin(), heads.end(), head) - heads.begin();
    };
    EXPECT_LT(at("fill 40808000"), at("lines FF6432FF"));
    EXPECT_LT(at("lines FF6432FF"), at("fill 8000FFFF"));
    EXPECT_LT(at("fill 8000FFFF"), at("lines FF646464"));
    // The harnesses make polygon corners anew in each frame. The pool may not grow in the second
    // one, or a debug view left open would add vertices for as long as it is drawn.
    const size_t nPool = NavVertexCount();
    Drawn(NavDebugMode::Path);
    EXPECT_EQ(NavVertexCount(), nPool) << "the second frame welds onto the first's corners";
}

TEST_F(NavDebugHarnessTest, PolylineAndStoredCoordinates)
{
    // The heights cover both rules. Each point is lifted by 100 units, and one at practically zero
    // by another 2000: 0 and 0.00005 are drawn at 21 metres, 50 at 1.5.
    DrawPolyline({{0, 0, 0}, {100, 0, 50}, {200, 0, 0.00005f}}, 0x01020304, true);
    DrawPolyline({{0, 0, 0}}, 0x01020304, false);
    ASSERT_EQ(m_engine.m_batches.size(), 1u) << "one point draws nothing";
    const std::vector<D3DXVECTOR3>& v = m_engine.m_batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].z, 21.0f, 1e-4f);
    EXPECT_NEAR(v[1].z, 1.5f, 1e-4f);
    // The middle point ends the first segment and starts the second, so it appears twice at the
    // same height.
    EXPECT_EQ(v[2].z, v[1].z);
    EXPECT_NEAR(v[3].z, 21.0f, 1e-4f);

    // A ground polygon drawn at its stored height, not on the surface.
    m_engine.Clear();
    const NavPolygonList list{NavPolygonOf({{0, 0, 50}, {100, 0, 50}, {100, 100, 50}, {0, 100, 50}}, 0)};
    FillPolygonList(list);
    OutlinePolygonList(list);
    // The recorder's vertex list runs on over both calls: two triangles first, then four edges.
    // The last entry, 13, is the end of the closing edge.
    ASSERT_EQ(m_engine.m_vertices.size(), 6u + 8u);
    for (const D3DXVECTOR3& p : m_engine.m_vertices) EXPECT_NEAR(p.z, 0.5f, 1e-5f);
    // The closing edge ends at the first corner.
    ExpectNearMetres(m_engine.m_vertices[13], {0, 0, 50});
}

TEST_F(NavDebugHarnessTest, DiagonalSplitTakesFixedCorners)
{
    // The corners are bare ids counted up from 100 that this test never adds to the vertex pool,
    // so the pieces can be compared as plain lists of ids.
    const auto ring = [](uint32_t n) {
        NavPolygon polygon(-3);
        for (uint32_t i = 0; i < n; ++i) polygon.m_vertices.push_back(100 + i);
        return polygon;
    };
    struct Case {
        uint32_t n;
        std::vector<std::vector<uint32_t>> pieces;
    };
    // The cut runs between corners 1 and 5, and both pieces keep these two. With seven corners the
    // second piece goes on across the wrap as 105, 106, 100, 101; with six it is the triangle 105,
    // 100, 101. Five corners give no pieces at all.
    for (const Case& c : {Case{7, {{101, 102, 103, 104, 105}, {105, 106, 100, 101}}},
                          Case{6, {{101, 102, 103, 104, 105}, {105, 100, 101}}}, Case{5, {}}}) {
        NavPolygonList out;
        SplitPolygonAtDiagonal(ring(c.n), out);
        ASSERT_EQ(out.size(), c.pieces.size()) << c.n;
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].m_vertices, c.pieces[k]);
            // Each piece takes over the kind of the polygon it was cut from.
            EXPECT_EQ(out[k].m_iKind, -3);
        }
    }
}

} // namespace
