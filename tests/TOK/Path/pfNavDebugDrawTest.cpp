// The navigation debug view drawn on a recording engine: the master switch
// and the sender's lifetime, each mode's batches with their colours and
// vertex counts, heights of ground and surface polygons, the neighbours
// under the cursor with markers and labels, and the normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "BAS/Core/crString.h"
#include "tests/TOK/Path/DebugRecorder.h"
#include "tests/TOK/Path/NavFixture.h"
#include "TOK/Path/pfNavDebug.h"
#include "TOK/Path/pfNavDebugDraw.h"
#include "TOK/Path/pfNavMesh.h"

namespace {

using namespace TOK;

// Meshes, corner pool and debug switches are global, so they are reset on both sides of each test.
// A test that points g_pGameSession at its own local realm has to clear the pointer before that
// realm goes out of scope.
class NavDebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ResetNavigation(); }
    void TearDown() override { ResetNavigation(); }

    // The square of side 100 from (x, 0) at height 50.
    static NavPolygon Square(float x, int32_t iKind, int32_t iId)
    {
        NavPolygon polygon(iKind);
        polygon.m_iId = iId;
        // Polygons hold indices into the global corner pool, not points. Squares at x = 0 and x =
        // 100 therefore share the two corners at x = 100, and moving a pool entry moves every
        // polygon that uses it.
        for (const NavPoint& p : {NavPoint{x, 0, 50}, NavPoint{x + 100, 0, 50}, NavPoint{x + 100, 100, 50},
                                  NavPoint{x, 100, 50}})
            polygon.m_vertices.push_back(FindOrAddNavVertex(p));
        return polygon;
    }

    static void On(NavDebugMode mode) { NavDebug().modes[size_t(mode)] = true; }

    std::vector<std::string> Drawn()
    {
        // Clearing first limits the record to one draw. The vertices and colours of that draw stay
        // in m_engine for the checks after the call.
        m_engine.Clear();
        DrawNavigationDebug();
        return m_engine.m_calls;
    }

    InstalledDebugRecorder m_engine;
};

TEST_F(NavDebugDrawTest, NothingWithoutTheMasterSwitchAndTheSenderFollowsIt)
{
    GetNavMesh(0).m_current[0].push_back(Square(0, 0, 0));
    // The loop starts at 1 to leave out the master switch at index 0; all other modes are on and
    // still nothing may be drawn.
    for (size_t i = 1; i < NavDebug().modes.size(); ++i) NavDebug().modes[i] = true;
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(NavDebug().pSender, nullptr);
    EXPECT_EQ(Nav().m_iDebugMesh, -1);

    On(NavDebugMode::Enabled);
    EXPECT_FALSE(Drawn().empty());
    EXPECT_NE(NavDebug().pSender, nullptr);
    EXPECT_EQ(Nav().m_iDebugMesh, 0) << "the first draw chooses mesh 0";

    // The switch is a plain flag, so the sender goes only when the next draw sees it off.
    NavDebug().modes[size_t(NavDebugMode::Enabled)] = false;
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(NavDebug().pSender, nullptr);
}

TEST_F(NavDebugDrawTest, PassableOutlinesThenSliverShadedFills)
{
    GetNavMesh(0).m_current[0].push_back(Square(0, 0, 0));
    GetNavMesh(0).m_current[17].push_back(Square(500, 0, 1));
    On(NavDebugMode::Enabled);
    On(NavDebugMode::Passable);
    // The shade's alpha is 96 plus the whole part of 159 * sliverness / 50. The 97 expected below
    // means a sliverness of about 0.31 to 0.63 for a square.
    const uint32_t uAlpha = 96 + uint32_t(159 * PolygonSliverness(GetNavMesh(0).m_current[0][0]) / 50);
    const std::string strColour = BAS::FormatString("colour %02X64C864", uAlpha);
    // Both buckets share one batch of each sort: 2 squares of 4 edges give 16 line vertices, and 2
    // squares of 2 triangles give 12 fill vertices. The fill sets its colour once per polygon.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"lines FF80FF80", "end 16", "fill FF64C864", strColour, strColour,
                                                 "end 12"}));
    EXPECT_EQ(uAlpha, 97u) << "a square is hardly a sliver";
    // Ground polygons lie on the surface, 0 without a realm; metres.
    EXPECT_FLOAT_EQ(m_engine.m_vertices[1].x, 1.0f);
    // The corner's own height is 50, yet it is drawn at 0, because a ground polygon takes its
    // height from the surface.
    EXPECT_FLOAT_EQ(m_engine.m_vertices[1].z, 0.0f);

    NavDebug().modes[size_t(NavDebugMode::Passable)] = false;
    On(NavDebugMode::CameraRay);
    On(NavDebugMode::Collide3DVis);
    EXPECT_TRUE(Drawn().empty()) << "two modes that draw nothing";
}

// Polygons of several buckets, a sliver among squares and a two-corner
// polygon between them: each polygon's triangles take its own shade, and
// the outline comes first, edge by edge, in the batch's colour.
TEST_F(NavDebugDrawTest, PassableFillsTakeTheShadeOfTheirOwnPolygon)
{
    NavPolygon sliver(0);
    for (const NavPoint& p : {NavPoint{0, 200, 50}, NavPoint{1000, 200, 50}, NavPoint{1000, 203, 50}})
        sliver.m_vertices.push_back(FindOrAddNavVertex(p));
    NavPolygon pair(0);
    // Two corners make two edges, there and back, so the outline has 4 vertices, but there is no
    // triangle to fill.
    pair.m_vertices = {sliver.m_vertices[0], sliver.m_vertices[1]};
    GetNavMesh(0).m_current[0] = {Square(0, 0, 0), pair, sliver};
    GetNavMesh(0).m_current[3] = {Square(500, 0, 1)};
    On(NavDebugMode::Enabled);
    On(NavDebugMode::Passable);
    Drawn();
    const auto shade = [](const NavPolygon& polygon) {
        const float fAlpha = 159 * PolygonSliverness(polygon) / 50;
        // A sliverness of 50 reaches 96 + 159 = 255, and the clamp holds anything above it there.
        return DebugColour(100, 200, 100, uint32_t(std::clamp<int64_t>(96 + int64_t(fAlpha), 0, 255)));
    };
    const uint32_t uSquare = shade(GetNavMesh(0).m_current[0][0]), uSliver = shade(sliver);
    // With equal shades the colour comparison below could not tell one polygon's triangles from
    // another's.
    ASSERT_NE(uSquare, uSliver);
    // Outlines of square, pair, sliver and square make 8 + 4 + 6 + 8 = 26 vertices, numbers 0 to
    // 25. The fills follow: the first square at 26 to 31, the sliver at 32 to 34, the last square
    // at 35 to 40.
    ASSERT_EQ(m_engine.m_vertices.size(), 8u + 4 + 6 + 8 + 6 + 3 + 6);
    std::vector<uint32_t> expected(26, 0xFF80FF80);
    for (uint32_t u : {uSquare, uSquare, uSquare, uSquare, uSquare, uSquare, uSliver, uSliver, uSliver, uSquare,
                       uSquare, uSquare, uSquare, uSquare, uSquare})
        expected.push_back(u);
    EXPECT_EQ(m_engine.m_vertexColours, expected);
    // The closing edge of the sliver, then its one triangle.
    EXPECT_FLOAT_EQ(m_engine.m_vertices[17].y, 2.0f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[33].x, 10.0f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[34].y, 2.03f);
}

TEST_F(NavDebugDrawTest, GroundFollowsTheSurfaceAndSurfacesTheirOwnHeights)
{
    // Both squares have corners at height 50, so only the kind separates them. With the offset of
    // 4000 the ground one stands at 0 + 4000, drawn as 40.0, and the steep one at 50 + 4000, drawn
    // as 40.5.
    NavPolygonList list{Square(0, 0, 0), Square(0, kKindSteepTriangle, 1)};
    DrawPolygonList(list, 1, 2, 3, 4, 0, {10, 0, 4000});
    ASSERT_EQ(m_engine.m_vertices.size(), 12u);
    EXPECT_TRUE(m_engine.m_calls.empty()) << "no shading: the batch colour stays";
    EXPECT_FLOAT_EQ(m_engine.m_vertices[1].x, 1.1f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[1].z, 40.0f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[7].z, 40.5f);

    NavPolygonList degenerate{NavPolygon(0)};
    // The indices 0 and 1 are valid only because the squares above have already put corners into
    // the pool.
    degenerate[0].m_vertices = {0, 1};
    DrawPolygonList(degenerate, 1, 2, 3, 4, kShadeSliverness, {});
    DrawPolygonOutlines(NavPolygonList{NavPolygon(0)}, {}, true);
    EXPECT_EQ(m_engine.m_vertices.size(), 12u) << "no triangle of two corners, no edge of none";
}

// Corners shared by two squares, drawn by the "Passable" outline and fill
// and by lists with offsets, one draw after another while the ground
// changes: every vertex stands on the surface under its own shifted point
// as it is at that draw.
TEST_F(NavDebugDrawTest, SharedGroundCornersTakeTheSurfaceOfEachDrawAndOffset)
{
    NavRealm realm({"0123456789", "9876543210", "1357913579", "8642086420", "5555599999"});
    g_pGameSession = &realm;
    const auto expectOnSurface = [&](const NavPoint& offset) {
        ASSERT_EQ(m_engine.m_vertices.size() % 2, 0u);
        for (const D3DXVECTOR3& v : m_engine.m_vertices) {
            // Drawn vertices are in metres, so they are scaled back by 100 and rounded to find the
            // ground point whose surface height is looked up.
            const BAS::Point at(int32_t(std::lround(v.x * 100)), int32_t(std::lround(v.y * 100)));
            EXPECT_FLOAT_EQ(v.z, (float(GetSurfaceHeightAt(realm.m_terrain, at)) + offset.z) * 0.01f)
                << v.x << " " << v.y;
        }
    };
    GetNavMesh(0).m_current[0] = {Square(0, 0, 0), Square(100, 0, 1)};
    On(NavDebugMode::Enabled);
    On(NavDebugMode::Passable);
    EXPECT_EQ(Drawn().size(), 6u);
    ASSERT_EQ(m_engine.m_vertices.size(), 28u);
    expectOnSurface({});
    // Without a difference in height here, a draw that gave all corners one height could pass the
    // check above.
    EXPECT_NE(m_engine.m_vertices[4].z, m_engine.m_vertices[0].z) << "the ground is not flat under the corners";

    // Only the ground changes, not the polygons, so heights remembered from the previous draw
    // would be wrong now.
    realm.m_terrain.m_pHeight.assign(realm.m_terrain.m_pHeight.size(), 700);
    Drawn();
    expectOnSurface({});

    // The first offset comes twice with the ground raised in between, so heights may not be reused
    // merely because the offset is the same.
    for (const NavPoint& offset : {NavPoint{30, 20, 5}, NavPoint{30, 20, 5}, NavPoint{-40, 10, 0}}) {
        realm.m_terrain.m_pHeight[size_t(offset.x < 0 ? 10 : 11)] += 300;
        m_engine.Clear();
        DrawPolygonList(GetNavMesh(0).m_current[0], 1, 2, 3, 4, 0, offset);
        DrawPolygonOutlines(GetNavMesh(0).m_current[0], offset, false);
        expectOnSurface(offset);
    }
    g_pGameSession = nullptr;
}

// The "Passable" draw is kept between frames: after each change to the
// pool, the polygons or the ground it sends what the list draws give afresh,
// and each change shows.
TEST_F(NavDebugDrawTest, PassableRedrawnAfterEveryChangeItDependsOn)
{
    NavRealm realm({"0123456789", "9876543210", "1357913579", "8642086420", "5555599999"});
    g_pGameSession = &realm;
    NavMesh& mesh = GetNavMesh(0);
    mesh.m_current[0] = {Square(0, 0, 0), Square(100, 0, 1)};
    mesh.m_current[5] = {Square(300, 0, 2)};
    On(NavDebugMode::Enabled);
    On(NavDebugMode::Passable);
    using Drawing = std::pair<std::vector<D3DXVECTOR3>, std::vector<uint32_t>>;
    const auto passable = [&] {
        Drawn();
        return Drawing{m_engine.m_vertices, m_engine.m_vertexColours};
    };
    // This is the reference: the same polygons sent through the list functions, all outlines
    // before all fills. It opens a fill batch per bucket where the mode opens one for all, which
    // does not matter since only vertices and colours are compared.
    const auto afresh = [&] {
        m_engine.Clear();
        for (const NavPolygonList& bucket : mesh.m_current) OutlinePolygonListColoured(bucket, 0xFF80FF80, {}, false);
        for (NavPolygonList& bucket : mesh.m_current) {
            g_pRenderEngine->BeginDebugBatch(IRenderEngine::DebugBatch::eFill, 0);
            DrawPolygonList(bucket, 100, 200, 100, 255, kShadeSliverness, {});
        }
        return Drawing{m_engine.m_vertices, m_engine.m_vertexColours};
    };
    const auto same = [](const Drawing& a, const Drawing& b) {
        const auto equal = [](const D3DXVECTOR3& p, const D3DXVECTOR3& q) {
            return p.x == q.x && p.y == q.y && p.z == q.z;
        };
        // This form of std::equal also fails on different lengths, which matters when a polygon
        // disappears. Coordinates must match exactly, without a tolerance.
        return a.second == b.second &&
               std::equal(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), equal);
    };
    const uint32_t uCorner = mesh.m_current[5][0].m_vertices[2];
    // The changes run in order and build on each other. Moving a ground corner in height leaves
    // its drawn position alone, so that change can show only in the shade. The last one also
    // clears the session pointer before the local realm ends.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a corner moves in the plane", [&] { g_vecNavVertices[uCorner].x += 7; }},
        {"a ground corner moves in height alone, drawn on the surface", [&] { g_vecNavVertices[uCorner].z += 500; }},
        {"a polygon leaves the ground", [&] { mesh.m_current[5][0].m_iKind = kKindSteepTriangle; }},
        {"the ground rises", [&] { realm.m_terrain.m_pHeight[11] += 300; }},
        {"the water rises", [&] { realm.m_terrain.m_pWater.assign(realm.m_terrain.m_pWater.size(), 950); }},
        {"a corner passes to the next polygon, the corners in the same order",
         [&] {
             // Corners {a, b, c, d} and {e, f, g, h} become {a, b, c} and {d, e, f, g, h}. Read in
             // a row the indices are unchanged, so a kept draw has to notice where each polygon
             // ends as well.
             NavPolygon &first = mesh.m_current[0][0], &second = mesh.m_current[0][1];
             second.m_vertices.insert(second.m_vertices.begin(), first.m_vertices.back());
             first.m_vertices.pop_back();
         }},
        {"a polygon goes", [&] { mesh.m_current[5].clear(); }},
        {"the realm goes", [&] { g_pGameSession = nullptr; }},
    };
    Drawing last = passable();
    ASSERT_TRUE(same(last, afresh()));
    ASSERT_TRUE(same(passable(), last)) << "nothing changed";
    for (const auto& [pszChange, change] : changes) {
        change();
        const Drawing drawn = passable();
        // Matching the reference shows the drawing is up to date; differing from the last one
        // shows the change was visible at all, so a stale drawing could not have passed.
        EXPECT_TRUE(same(drawn, afresh())) << pszChange;
        EXPECT_FALSE(same(drawn, last)) << pszChange;
        last = drawn;
    }
}

TEST_F(NavDebugDrawTest, NeighboursUnderTheCursorWithMarkersAndLabels)
{
    NavMesh& mesh = GetNavMesh(0);
    mesh.m_current[0] = {Square(0, 0, 0), Square(100, 0, 1)};
    mesh.m_current[0][0].m_neighbours = {{1, 1}, {7, 2}};  // 7 gone stale since the rebuild
    // There are only two locators, so neighbour 7 leads to no polygon and is passed over. That
    // leaves a single neighbour, the 6 vertices of the second fill.
    mesh.m_locators = {{0, 0, 0}, {1, 0, 0}};
    On(NavDebugMode::Enabled);
    On(NavDebugMode::Neighbours);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"fill 8000FF00", "end 6", "fill 8000FFFF", "end 6", "lines FF008000",
                                                 "label 1 at 0.20", "label 2 at 0.20", "label 3 at 0.20",
                                                 "label 0 at 0.20", "end 40"}));
    // The first marker goes round (0, 0) 50 units out.
    EXPECT_FLOAT_EQ(m_engine.m_vertices[12].x, 0.5f);
    // The two fills take vertices 0 to 11, so the marker lines begin at 12.
    EXPECT_FLOAT_EQ(m_engine.m_vertices[12].y, 0.5f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[13].x, -0.5f);

    // The point lies within the first square, so the missing height alone keeps the picture empty.
    // The three batches are still opened and closed, with 0 vertices each.
    m_engine.m_cursor = BAS::Point(50, 50, BAS::Point::kNoZ);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"fill 8000FF00", "end 0", "fill 8000FFFF", "end 0", "lines FF008000",
                                                 "end 0"}))
        << "no terrain under the cursor";
    m_engine.m_cursor = BAS::Point(50, 500, 5);
    EXPECT_EQ(Drawn()[1], "end 0") << "no polygon under the cursor";
}

TEST_F(NavDebugDrawTest, NormalsAndSegmentPairsStand100UnitsUp)
{
    GetNavMesh(0).m_current[3].push_back(Square(0, 0, 0));
    On(NavDebugMode::Enabled);
    On(NavDebugMode::Normals);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"lines FFC800C8", "end 2"}));
    // The line starts at the square's centre, (50, 50, 50), raised by 100 to 150, and runs 1000
    // units up to 1150. It uses the polygon's own height, not the surface's.
    EXPECT_FLOAT_EQ(m_engine.m_vertices[0].x, 0.5f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[0].z, 1.5f);
    EXPECT_FLOAT_EQ(m_engine.m_vertices[1].z, 11.5f);

    m_engine.m_calls.clear();
    // Points are taken two at a time: the third has no partner and is dropped, and the single
    // point below opens no batch. The arguments 1, 2, 3 become red, blue and alpha, with green at
    // 0.
    DrawSegmentPairs({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, 2, 3);
    DrawSegmentPairs({{0, 0, 0}}, 1, 2, 3);
    EXPECT_EQ(m_engine.m_calls, (std::vector<std::string>{"lines 03010002", "end 2"}));
}

} // namespace
