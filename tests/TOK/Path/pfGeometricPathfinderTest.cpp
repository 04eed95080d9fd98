// The geometric finder on text-drawn realms: corridors and the funnel's
// corners, surfaces entered from the ground, points kept on the mesh, and
// the path's stepping, re-planning and persistence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "BAS/Core/crRandom.h"
#include "TOK/Path/pfCorridor.h"
#include "TOK/Path/pfGeometricPath.h"
#include "TOK/Path/pfGeometricPathfinder.h"
#include "TOK/Path/pfGeometricStats.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavNeighbourhood.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "tests/TOK/Path/NavFixture.h"
#include "tests/TOK/Path/NavOracle.h"
#include "tests/TOK/Path/NavSavedRealm.h"

namespace {

using BAS::Point;
using TOK::NavPoint;
using TOK::NavPolygon;

class GeometricFinder : public NavFixture {
protected:
    TOK::GeometricPathfinder& Finder(const std::vector<std::string>& rows)
    {
        TOK::GenerateRealmNavMeshes(Realm(rows), false);
        m_pFinder.reset(TOK::GeometricPathfinder::Create(m_pRealm.get()));
        return *m_pFinder;
    }
    std::vector<Point> Points(const Point& from, const Point& to)
    {
        std::unique_ptr<TOK::IPath> pPath(m_pFinder->FindPath(from, to, 100, 1000, 20, 0));
        std::vector<Point> points;
        if (!pPath) return points;
        for (int32_t i = 0; i < pPath->GetNumPoints(); ++i)
            points.push_back(pPath->GetPoint(i));
        return points;
    }
    // The points where the line turns, collinear ones dropped.
    static std::vector<Point> Corners(const std::vector<Point>& points)
    {
        std::vector<Point> corners;
        for (const Point& p : points) {
            if (corners.size() >= 2) {
                const Point& a = corners[corners.size() - 2];
                const Point& b = corners.back();
                const int64_t cross = int64_t(b.x - a.x) * (p.y - a.y) - int64_t(b.y - a.y) * (p.x - a.x);
                const double length = std::hypot(double(p.x - a.x), double(p.y - a.y));
                if (std::fabs(double(cross)) <= 2.0 * length) corners.pop_back();
            }
            corners.push_back(p);
        }
        return corners;
    }

    std::unique_ptr<TOK::GeometricPathfinder> m_pFinder;
};

// 9 x 9 vertices, 1800 units a side; '~' marks the squares taken out.
const std::vector<std::string> kOpen(9, ".........");
const std::vector<std::string> kL = {"~~~......", "~~~......", "~~~......", "~~~......", "~~~......",
                                     "~~~~~~...", "~~~~~~...", "~~~~~~...", "........."};

TEST_F(GeometricFinder, CorridorsAndTheirCorners)
{
    Finder(kOpen);
    struct Case {
        Point from, to;
        size_t nCorners;
    };
    // Within one polygon: just the two ends; start at the goal: two equal points.
    EXPECT_EQ(Points({10, 10}, {90, 80}), (std::vector<Point>{{10, 10}, {90, 80}}));
    EXPECT_EQ(Points({40, 40}, {40, 40}), (std::vector<Point>{{40, 40}, {40, 40}}));
    // Along a row of buckets in the open: a straight line crossing every portal.
    const std::vector<Point> straight = Points({100, 150}, {1700, 150});
    EXPECT_GT(straight.size(), 10u);
    EXPECT_EQ(Corners(straight), (std::vector<Point>{{100, 150}, {1700, 150}}));
    // Off the map or onto nothing: no path.
    EXPECT_TRUE(Points({-10, 10}, {100, 100}).empty());
    Finder(kL);
    EXPECT_TRUE(Points({100, 100}, {1000, 100}).empty()) << "a start under water";
    // Up the right arm and along the top: the line bends where the corridor
    // of bucket cells does, here round the inside corner (1200, 1600).
    const std::vector<Point> corners = Corners(Points({1500, 100}, {100, 1700}));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_TRUE(corners.front() == Point(1500, 100) && corners.back() == Point(100, 1700));
    EXPECT_NE(std::find(corners.begin(), corners.end(), Point(1200, 1600)), corners.end());
    // A zig-zag through the strip between two lakes, round the corner of each.
    Finder({"..~~~~~~~", "..~~~~~~~", "..~~~~~~~", "..~~~~~~~", ".........", "~~~~~~~..", "~~~~~~~..",
            "~~~~~~~..", "~~~~~~~.."});
    const std::vector<Point> zigzag = Corners(Points({100, 100}, {1700, 1700}));
    EXPECT_NE(std::find(zigzag.begin(), zigzag.end(), Point(400, 800)), zigzag.end());
    EXPECT_NE(std::find(zigzag.begin(), zigzag.end(), Point(1400, 1000)), zigzag.end());
}

// Four squares round (10, 10): S, A to its right, B above it, G diagonal,
// reachable through A and through B.
TEST_F(GeometricFinder, EqualCostReReachKeepsTheFirstParent)
{
    struct Case {
        NavPoint goal;
        int32_t iThrough;
    };
    // Symmetric: both ways cost 17 and A, first out of the open list, stays;
    // towards (14, 16) the way through B is cheaper.
    for (const Case& c : {Case{{15, 15, 0}, 1}, Case{{14, 16, 0}, 2}}) {
        TOK::ResetNavigation();
        Finder(std::vector<std::string>(5, "....."));
        TOK::NavMesh& mesh = TOK::GetNavMesh(0);
        mesh.m_current[0] = {NavPolygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), NavPolygonOf({{10, 0}, {20, 0}, {20, 10}, {10, 10}}),
                             NavPolygonOf({{0, 10}, {10, 10}, {10, 20}, {0, 20}}), NavPolygonOf({{10, 10}, {20, 10}, {20, 20}, {10, 20}})};
        TOK::Nav().m_bNeighbourhoodDirty = true;
        std::vector<TOK::NavPolygon*> corridor;
        ASSERT_TRUE(TOK::FindCorridor(mesh, {5, 5, 0}, c.goal, corridor));
        ASSERT_EQ(corridor.size(), 3u);
        EXPECT_EQ(corridor[1]->m_iId, c.iThrough);
    }
}

// A chain of polygons, each linked only to the next, the last in another
// bucket: a search pops them in order, and the 10001st pop ends it.
TEST_F(GeometricFinder, SearchEndsAfterItsBudget)
{
    for (const auto& [nChain, bFound] : {std::pair{10000, true}, std::pair{10001, false}}) {
        TOK::ResetNavigation();
        Finder(std::vector<std::string>(5, "....."));
        TOK::NavMesh& mesh = TOK::GetNavMesh(0);
        const NavPolygon link = NavPolygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        mesh.m_current[0].assign(size_t(nChain - 1), link);
        mesh.m_current[1] = {NavPolygonOf({{0, 70}, {10, 70}, {10, 80}, {0, 80}})};
        mesh.m_locators.clear();
        for (int32_t id = 0; id < nChain; ++id) {
            NavPolygon& p = id < nChain - 1 ? mesh.m_current[0][size_t(id)] : mesh.m_current[1][0];
            p.m_iId = id;
            if (id > 0) p.m_neighbours[id - 1] = 3;
            if (id + 1 < nChain) p.m_neighbours[id + 1] = 1;
            mesh.m_locators.push_back({id < nChain - 1 ? uint32_t(id) : 0u, 0u, id < nChain - 1 ? 0u : 1u});
        }
        TOK::Nav().m_bNeighbourhoodDirty = false;
        std::vector<TOK::NavPolygon*> corridor;
        EXPECT_EQ(TOK::FindCorridor(mesh, {5, 5, 0}, {5, 75, 0}, corridor), bFound) << nChain;
        EXPECT_EQ(corridor.size(), bFound ? size_t(nChain) : 0u);
    }
}

TEST_F(GeometricFinder, EveryPointLiesOnTheMesh)
{
    BAS::RandomGenMercenneTwister random;
    random.Seed(45);
    std::vector<std::string> rows(17, std::string(17, '.'));
    for (int32_t k = 0; k < 40; ++k)
        rows[random.Rand(17)][random.Rand(17)] = '~';
    Finder(rows);
    TOK::NavMesh& mesh = TOK::GetNavMesh(0);
    const auto onMesh = [&](float x, float y) {
        for (float dx : {-1.0f, 0.0f, 1.0f})
            for (float dy : {-1.0f, 0.0f, 1.0f})
                if (TOK::FindContainingPolygon(mesh, {x + dx, y + dy, 0})) return true;
        return false;
    };
    int32_t nFound = 0;
    for (int32_t k = 0; k < 60; ++k) {
        const Point from(random.Rand(3400), random.Rand(3400)), to(random.Rand(3400), random.Rand(3400));
        const std::vector<Point> points = Points(from, to);
        if (points.empty()) continue;
        ++nFound;
        EXPECT_TRUE(points.front().EqualXY(from) && points.back().EqualXY(to));
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_FALSE(points[i].HasZ());
            EXPECT_TRUE(onMesh(float(points[i].x), float(points[i].y))) << points[i].x << ", " << points[i].y;
            if (i > 0) {
                EXPECT_TRUE(onMesh((points[i - 1].x + points[i].x) / 2.0f, (points[i - 1].y + points[i].y) / 2.0f));
            }
        }
    }
    EXPECT_GT(nFound, 20);
}

TEST_F(GeometricFinder, SurfaceEnteredFromTheGroundKeepsItsHeights)
{
    Finder(std::vector<std::string>(5, "....."));
    // Bucket 16 (x 62.5 to 125) becomes a ramp rising 1 in 1 from its left edge.
    TOK::NavMesh& mesh = TOK::GetNavMesh(0);
    mesh.m_current[16] = {NavPolygonOf({{62.5f, 0, 0}, {125, 0, 62.5f}, {125, 62.5f, 62.5f}, {62.5f, 62.5f, 0}}, -1)};
    TOK::Nav().m_bNeighbourhoodDirty = true;
    const std::vector<Point> points = Points({20, 30}, {110, 30, 47});
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], Point(20, 30));
    EXPECT_EQ(points[1], Point(62, 30)) << "the crossing of the shared edge, on the ground";
    EXPECT_EQ(points[2], Point(110, 30, 47));
    // Off the straight line in the plan: laid flat, the ramp puts the goal
    // 47.5 * sqrt(2) beyond its foot, so the line crosses the foot at y 25.5
    // (in the plan alone it would be 28.9).
    const std::vector<Point> slanted = Points({20, 10}, {110, 50, 47});
    ASSERT_EQ(slanted.size(), 3u);
    EXPECT_EQ(slanted[1], Point(62, 25));
}

TEST_F(GeometricFinder, StepsJumpTheLastStretchAndKeepToTheGround)
{
    // Bucket 0 spans 212.5 units: each walk stays in one polygon.
    Finder(std::vector<std::string>(17, "11111111111111111"));
    // With step 100: 150 units away is one jump, 151 is a step of 100.
    for (const auto& [dx, moved] : {std::pair{150, 150}, std::pair{151, 100}}) {
        std::unique_ptr<TOK::IPath> pPath(m_pFinder->FindPath({20, 20}, {20 + dx, 20}, 100, 1000, 20, 0));
        ASSERT_NE(pPath, nullptr);
        ASSERT_EQ(pPath->GetNumPoints(), 2);
        Point p;
        int32_t iDuration = 0;
        ASSERT_EQ(pPath->GetNextPoint(p, iDuration), TOK::pfInProgress);
        EXPECT_EQ(p, Point(20 + moved, 20)) << "on the ground the step has no height";
        EXPECT_EQ(iDuration, moved * 10);
        EXPECT_EQ(pPath->GetStart(), p);
    }
    std::unique_ptr<TOK::IPath> pPath(m_pFinder->FindPath({200, 200}, {1000, 200}, 0, 1000, 20, 0));
    Point p;
    int32_t iDuration = 0;
    EXPECT_EQ(pPath->GetNextPoint(p, iDuration), TOK::pfFailed) << "a step length of 0 cannot move";
    std::unique_ptr<TOK::IPath> pSame(m_pFinder->FindPath({300, 300}, {300, 300}, 100, 1000, 20, 0));
    EXPECT_EQ(pSame->GetNextPoint(p, iDuration), TOK::pfFinished);
}

TEST_F(GeometricFinder, AbortRePlansFromWhereTheWalkerIs)
{
    Finder(kL);
    std::unique_ptr<TOK::IPath> pPath(m_pFinder->FindPath({1500, 100}, {100, 1700}, 100, 1000, 20, 0));
    ASSERT_NE(pPath, nullptr);
    Point p;
    int32_t iDuration = 0;
    for (int k = 0; k < 3; ++k)
        pPath->GetNextPoint(p, iDuration);
    pPath->Abort();
    EXPECT_TRUE(pPath->IsFinished());
    int32_t nSteps = 0;
    while (pPath->GetNextPoint(p, iDuration) == TOK::pfInProgress)
        ASSERT_LT(++nSteps, 1000);
    EXPECT_EQ(pPath->GetState(), TOK::pfFinished);
    EXPECT_TRUE(p.EqualXY({100, 1700}));
    // The water closes over the destination: the next re-plan fails for good.
    std::unique_ptr<TOK::IPath> pLost(m_pFinder->FindPath({1500, 100}, {100, 1700}, 100, 1000, 20, 0));
    pLost->GetNextPoint(p, iDuration);
    const TOK::NavPolygonList all{NavPolygonOf({{-10, -10}, {1810, -10}, {1810, 1810}, {-10, 1810}})};
    TOK::ApplyObstaclePolygons(TOK::GetNavMesh(0), all, nullptr, false, false);
    pLost->Abort();
    EXPECT_EQ(pLost->GetNextPoint(p, iDuration), TOK::pfFailed);
    EXPECT_EQ(pLost->GetNextPoint(p, iDuration), TOK::pfFailed);
}

TEST_F(GeometricFinder, StatisticsDescribeTheChosenMesh)
{
    TOK::GeometricPFStatsSender sender;
    std::string text;
    EXPECT_NE(sender.GetText(text, 1, 1).find("Polygons: 0\nVertices: 0\nAverage sliverness: 0.00\n"), std::string::npos)
        << text;
    EXPECT_EQ(TOK::Nav().m_iDebugMesh, 0);
    Finder(std::vector<std::string>(5, "....."));
    // 256 squares of 62.5: perimeter over the root of the area is 4.
    EXPECT_NEAR(TOK::PolygonSliverness(TOK::GetNavMesh(0).m_current[0][0]), 0.45f, 0.01f);
    sender.GetText(text, 1, 1);
    EXPECT_EQ(text.substr(0, 14), "Polygons: 256\n");
    // The approximate inverse root shows a square as 0.44.
    EXPECT_NE(text.find("Average sliverness: 0.44\nTerrainTiles: 256\nImpassable polygons: 0\nImpassable volumes: 0\n"
                        "Walkable polygons: 0\n"),
              std::string::npos)
        << text;
}

// Bit for bit the perimeter (3-D) over the root of the area, less 3.55, for
// uneven corners of either winding, slivers, too few corners and no area.
TEST_F(GeometricFinder, SlivernessIsThePerimeterOverTheRootOfTheAreaExactly)
{
    const std::vector<std::vector<NavPoint>> shapes = {
        {{0.3f, 0.7f, 1.1f}, {117.9f, 3.3f, 40.25f}, {131.1f, 77.7f, -3.5f}, {60.6f, 140.2f, 9.9f}, {-12.4f, 66.6f, 0}},
        {{0, 0, 0}, {60.6f, 140.2f, 9.9f}, {117.9f, 3.3f, 40.25f}},
        {{10, 10, 0}, {1000.5f, 11.25f, 3}, {1000.5f, 13.75f, 0}},
        {{5, 5, 5}, {9, 9, 9}},
        {{1, 1, 0}, {1.0001f, 1, 0}, {1.0001f, 1.0001f, 0}},
        {},
    };
    for (const std::vector<NavPoint>& corners : shapes) {
        NavPolygon polygon(0);
        for (const NavPoint& p : corners) polygon.m_vertices.push_back(TOK::FindOrAddNavVertex(p));
        const float area = TOK::PolygonArea2(polygon) * 0.5f;
        const float expected =
            std::fabs(area) < TOK::kNavEpsilon ? 50.0f
                                               : TOK::PolygonPerimeter(polygon) * TOK::ApproxInverseSqrt(area) - 3.55f;
        EXPECT_EQ(TOK::PolygonSliverness(polygon), expected) << corners.size() << " corners";
    }
}

BAS::PersistRegistration s_savedRealm(NavSavedRealm::kPersistId, []() -> BAS::IPersistent* { return new NavSavedRealm; });

std::string Save(BAS::IPersistent* pRoot) { return SaveNavObject(pRoot); }
BAS::IPersistent* Load(const std::string& bytes) { return LoadNavObject(bytes.data(), bytes.size()); }

TEST_F(GeometricFinder, SavedWalkerContinuesLikeItsTwin)
{
    NavSavedRealm realm;
    realm.m_terrain.Resize(9, 9);
    for (uint16_t& h : realm.m_terrain.m_pHeight)
        h = 300;
    TOK::GenerateRealmNavMeshes(realm, false);
    std::unique_ptr<TOK::GeometricPathfinder> pFinder(TOK::GeometricPathfinder::Create(&realm));
    std::unique_ptr<TOK::IPath> pPath(pFinder->FindPath({100, 100}, {1700, 900}, 70, 500, 20, 3));
    realm.m_pFinder = pFinder.get();
    realm.m_pPath = dynamic_cast<TOK::GeometricPath*>(pPath.get());
    ASSERT_NE(realm.m_pPath, nullptr);
    Point p, q;
    int32_t d = 0, e = 0;
    for (int k = 0; k < 4; ++k)
        pPath->GetNextPoint(p, d);
    const std::string bytes = Save(&realm);
    std::unique_ptr<NavSavedRealm> pLoaded(dynamic_cast<NavSavedRealm*>(Load(bytes)));
    ASSERT_NE(pLoaded, nullptr);
    std::unique_ptr<TOK::GeometricPathfinder> pLoadedFinder(pLoaded->m_pFinder);
    std::unique_ptr<TOK::IPath> pTwin(pLoaded->m_pPath);
    EXPECT_EQ(pLoadedFinder->GetRealm(), pLoaded.get());
    EXPECT_EQ(Save(pLoaded.get()), bytes);
    int32_t i1, i2, i3, i4;
    pTwin->GetParams(i1, i2, i3, i4);
    EXPECT_EQ(i4, 3);
    pTwin->Abort();
    pPath->Abort();
    TOK::PathState s1, s2;
    do {
        s1 = pPath->GetNextPoint(p, d);
        s2 = pTwin->GetNextPoint(q, e);
        ASSERT_EQ(s1, s2);
        ASSERT_EQ(p, q);
        ASSERT_EQ(d, e);
    } while (s1 == TOK::pfInProgress);
    EXPECT_EQ(s1, TOK::pfFinished);
}

// Objects written under the persist codes with what a damaged save holds.
struct Forged : BAS::IPersistent {
    Forged(uint32_t uId, BAS::IPersistent* pReference) : m_uId(uId), m_pReference(pReference) {}
    uint32_t GetPersistId() override { return m_uId; }
    void Persist(BAS::IPersistStream& stream) override { stream.PersistObject(m_pReference); }
    uint32_t m_uId;
    BAS::IPersistent* m_pReference;
};

TEST_F(GeometricFinder, SavesWithoutRealmOrWithAnotherFinderAreRefused)
{
    Forged noRealm(TOK::GeometricPathfinder::kPersistId, nullptr);
    EXPECT_THROW(Load(Save(&noRealm)), BAS::Persist::Exception);
    NavSavedRealm realm;
    realm.m_terrain.Resize(9, 9);
    Forged path(TOK::GeometricPath::kPersistId, &realm);
    EXPECT_THROW(Load(Save(&path)), BAS::Persist::Exception);
    Forged noFinder(TOK::GeometricPath::kPersistId, nullptr);
    EXPECT_THROW(Load(Save(&noFinder)), BAS::Persist::Exception);
}

} // namespace
