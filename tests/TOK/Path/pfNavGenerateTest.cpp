// Generation of mesh 0 on tiny text-drawn realms, steep ground, obstacles and restore.
#include <gtest/gtest.h>

#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavObstacles.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "tests/TOK/Path/NavFixture.h"
#include "tests/TOK/Path/NavOracle.h"

namespace {

using TOK::NavPoint;
using TOK::NavPolygon;

// Adds up the areas of all polygons in all buckets. Ground covered twice would count twice, so a
// match with the expected area also speaks against overlaps.
double SetArea(const TOK::NavBucketSet& set)
{
    double area = 0;
    for (const TOK::NavPolygonList& bucket : set)
        for (const NavPolygon& polygon : bucket)
            area += RingArea(RingOf(polygon));
    return area;
}

// Compares vertex ids, kinds and the order of polygons and corners, not shapes. The same ground
// cut up differently, or a ring that starts at another corner, counts as different; polygon ids
// are left out.
bool SameSets(const TOK::NavBucketSet& a, const TOK::NavBucketSet& b)
{
    for (int32_t k = 0; k < TOK::kNavBuckets; ++k) {
        if (a[k].size() != b[k].size()) return false;
        for (size_t i = 0; i < a[k].size(); ++i)
            if (a[k][i].m_vertices != b[k][i].m_vertices || a[k][i].m_iKind != b[k][i].m_iKind) return false;
    }
    return true;
}

class NavGenerate : public NavFixture {
protected:
    // Each character of the rows stands for a square of 200 units, so five columns by four rows
    // make 1000 by 800. The result is the shared mesh 0, which a later generation changes in
    // place.
    TOK::NavMesh& Generate(const std::vector<std::string>& rows, bool bSlope = false)
    {
        TOK::GenerateRealmNavMeshes(Realm(rows), bSlope);
        return TOK::GetNavMesh(0);
    }
    // Asks the mesh as it stands at the moment of the call, at height 0, so the answer follows
    // obstacles and restores.
    bool Covered(float x, float y) { return TOK::FindContainingPolygon(TOK::GetNavMesh(0), {x, y, 0}) != nullptr; }
};

TEST_F(NavGenerate, DryMapIsTheBucketRectangles)
{
    TOK::NavMesh& mesh = Generate({".....", ".....", ".....", "....."});
    // With nothing to take out, each bucket holds one polygon that is exactly its cell, and the
    // polygon's kind is the number of the bucket.
    for (int32_t b = 0; b < TOK::kNavBuckets; ++b) {
        ASSERT_EQ(mesh.m_current[b].size(), 1u);
        EXPECT_EQ(mesh.m_current[b][0].m_iKind, b);
        EXPECT_TRUE(SameRing(RingOf(mesh.m_current[b][0]), RingOf(TOK::Nav().m_bucketCells[b])));
    }
    // Bucket numbers run along x first, 16 to a row. Number 17 is the second cell of the second
    // row, and the cells measure 1000 / 16 = 62.5 by 800 / 16 = 50.
    const NavRing cell{{62.5f, 50}, {125, 50}, {125, 100}, {62.5f, 100}};
    EXPECT_TRUE(SameRing(RingOf(mesh.m_current[1 * 16 + 1][0]), cell)) << RingText(RingOf(mesh.m_current[17][0]));
    EXPECT_DOUBLE_EQ(SetArea(mesh.m_current), 1000.0 * 800.0);
    EXPECT_TRUE(SameRing(RingOf(TOK::Nav().m_ground), {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}}));
    // Generation ends with the neighbourhood rebuilt: ids in bucket order.
    EXPECT_FALSE(TOK::Nav().m_bNeighbourhoodDirty);
    // One locator for each polygon: 256 buckets with one polygon each, numbered through in bucket
    // order.
    ASSERT_EQ(mesh.m_locators.size(), 256u);
    EXPECT_EQ(mesh.m_current[37][0].m_iId, 37);
    EXPECT_EQ(mesh.m_fClassRadius, 70.0f);
    EXPECT_TRUE(SameSets(mesh.m_current, mesh.m_base));
}

TEST_F(NavGenerate, WetVertexTakesTheSquareFromItsCorner)
{
    // The wet vertex is column 2 of row 2, at (400, 400). It takes the square up to (600, 600), so
    // 40000 of the 800000 units go.
    TOK::NavMesh& mesh = Generate({".....", ".....", "..~..", "....."});
    EXPECT_NEAR(SetArea(mesh.m_current), 1000.0 * 800.0 - 200.0 * 200.0, 1.0);
    EXPECT_FALSE(Covered(450, 450));
    EXPECT_FALSE(Covered(590, 590));
    EXPECT_TRUE(Covered(390, 390));  // the square starts at the vertex
    EXPECT_TRUE(Covered(610, 450));
    for (const TOK::NavPolygonList& bucket : mesh.m_current)
        for (const NavPolygon& polygon : bucket)
            EXPECT_TRUE(IsConvexRing(RingOf(polygon), 0.01)) << RingText(RingOf(polygon));
}

TEST_F(NavGenerate, WaterLevelWithTheGroundIsDry)
{
    TOK::NavMesh& mesh = Generate({".....", "..=..", "....."});
    EXPECT_DOUBLE_EQ(SetArea(mesh.m_current), 1000.0 * 600.0);
    TOK::Terrain& terrain = m_pRealm->m_terrain;
    // Index 7 is row 1, column 2 with five vertices to a row, the same vertex that carries the
    // water.
    terrain.m_pHeight[7] = 500;  // water 0 over raised ground is no water either
    TOK::GenerateRealmNavMeshes(*m_pRealm, false);
    EXPECT_DOUBLE_EQ(SetArea(TOK::GetNavMesh(0).m_current), 1000.0 * 600.0);
}

TEST_F(NavGenerate, LakesBeyondOneBatchAreTakenOut)
{
    std::vector<std::string> rows(40, std::string(40, '.'));
    // The lake takes 25 rows of 17 vertices, 425 squares of 40000 each, and covers x from 600 to
    // 4000 and y from 1000 to 6000. The two points asked for below lie inside it and just west of
    // it.
    for (int y = 5; y < 30; ++y)
        for (int x = 3; x < 20; ++x)
            rows[y][x] = '~';
    TOK::NavMesh& mesh = Generate(rows);
    EXPECT_NEAR(SetArea(mesh.m_current), 8000.0 * 8000.0 - 25 * 17 * 40000.0, 10.0);
    EXPECT_FALSE(Covered(2000, 3000));
    EXPECT_TRUE(Covered(500, 3000));
}

TEST_F(NavGenerate, TrianglesStayOnTheGrid)
{
    NavRealm& realm = Realm({"....", "....", "....", "...."});
    TOK::NavPolygonList triangles;
    // A null filter lets every triangle through, so this shows the bare grid. Its cells span two
    // vertex steps, and both triangles of a cell share the diagonal from its lower left to its
    // upper right corner.
    TOK::CollectTerrainTriangles({0, 0, 0, 800, 800, 0}, 5, realm.m_terrain, nullptr, triangles);
    ASSERT_EQ(triangles.size(), 2u);  // one 400-unit cell: vertices 0 to 2 of 4
    EXPECT_EQ(triangles[0].m_iKind, TOK::kKindSteepTriangle);
    EXPECT_TRUE(SameRing(RingOf(triangles[0]), {{0, 0}, {400, 0}, {400, 400}}));
    EXPECT_TRUE(SameRing(RingOf(triangles[1]), {{0, 0}, {400, 400}, {0, 400}}));
    // Two vertices a side are too few for a cell, which would need vertex 2. The list still holds
    // the two triangles from before, so the call must also empty it.
    NavRealm& small = Realm({"..", ".."});
    TOK::CollectTerrainTriangles({0, 0, 0, 400, 400, 0}, 1, small.m_terrain, nullptr, triangles);
    EXPECT_TRUE(triangles.empty());
}

TEST_F(NavGenerate, SteepnessLimitAndGrowth)
{
    NavRealm& realm = Realm(std::vector<std::string>(9, "........."));
    TOK::Terrain& terrain = realm.m_terrain;
    // A difference of exactly 300 is still walkable and 301 no longer is. Vertex (4, 4) lies at
    // (800, 800), a corner of the 400-unit cells, so its height enters all four cells around it.
    terrain.m_pHeight[4 * 9 + 4] = 300;  // vertex (4, 4): the cells around it differ by 300
    TOK::NavPolygonList triangles;
    TOK::CollectTerrainTriangles({0, 0, 0, 1800, 1800, 0}, 0, terrain, TOK::IsSteepTriangle, triangles);
    EXPECT_TRUE(triangles.empty());
    TOK::ResetNavigation();  // else the new corner would weld to the old one, 1 unit away
    terrain.m_pHeight[4 * 9 + 4] = 301;
    TOK::CollectTerrainTriangles({0, 0, 0, 1800, 1800, 0}, 0, terrain, TOK::IsSteepTriangle, triangles);
    // In the cells to the lower left and upper right the diagonal ends at the raised corner, which
    // brings in both of their triangles. The other two cells add one each: 2 + 2 + 1 + 1 = 6.
    EXPECT_EQ(triangles.size(), 6u);  // of the four cells at (800, 800), the triangles with that corner
    TOK::GenerateRealmNavMeshes(realm, true);
    // The steep ground around (800, 800) spans 400..1200 and grows by 70.
    EXPECT_FALSE(Covered(800, 800));
    // The grown edge lies at 400 - 70 = 330 on the low side and 1200 + 70 = 1270 on the high side.
    // The points are 5 units to either side of it.
    EXPECT_FALSE(Covered(335, 800));
    EXPECT_TRUE(Covered(325, 800));
    EXPECT_FALSE(Covered(800, 1265));
    EXPECT_TRUE(Covered(800, 1275));
    EXPECT_FALSE(TOK::GetNavMesh(0).m_impassable.empty());
    // Steep ground is recorded flat: its corners are at height 0 although the terrain there rises
    // to 301.
    for (const NavPolygon& polygon : TOK::GetNavMesh(0).m_impassable)
        for (uint32_t i = 0; i < polygon.Size(); ++i)
            EXPECT_EQ(polygon.Point(i).z, 0.0f);
    // Without slope subtraction the same ground stays.
    TOK::GenerateRealmNavMeshes(realm, false);
    EXPECT_TRUE(Covered(800, 800));
}

TEST_F(NavGenerate, ObstaclesCutTheCurrentSetAndRestoreUndoesThem)
{
    TOK::NavMesh& mesh = Generate(std::vector<std::string>(5, "....."));
    // A copy, since the mesh is changed in place below and has to be compared with its first
    // state.
    const TOK::NavBucketSet generated = mesh.m_current;
    TOK::NavPolygonList box{NavPolygonOf({{300, 300}, {500, 300}, {500, 500}, {300, 500}})};
    // Cleared by hand, so that the check after the call shows that applying the polygons marks the
    // neighbourhood as out of date.
    TOK::Nav().m_bNeighbourhoodDirty = false;
    TOK::ApplyObstaclePolygons(mesh, box, nullptr, false, false);
    EXPECT_TRUE(TOK::Nav().m_bNeighbourhoodDirty);
    EXPECT_NEAR(SetArea(mesh.m_current), 1000.0 * 1000.0 - 200.0 * 200.0, 1.0);
    EXPECT_FALSE(Covered(400, 400));
    EXPECT_TRUE(Covered(290, 400));
    // The ground cut away isn't lost but kept in the impassable list, and its pieces must add up
    // to the whole box.
    double taken = 0;
    for (const NavPolygon& piece : mesh.m_impassable)
        taken += RingArea(RingOf(piece));
    EXPECT_NEAR(taken, 200.0 * 200.0, 1.0);
    EXPECT_TRUE(SameSets(mesh.m_base, generated));
    // Only listed buckets: bucket 0 lies away from the box, so nothing changes.
    TOK::RestoreBaseMesh();
    // Bucket 0 is the 62.5-unit cell at the origin and the box begins at 300. With only this
    // bucket listed, the polygons under the box are left as they were.
    const std::vector<int32_t> listed{0};
    TOK::ApplyObstaclePolygons(mesh, box, &listed, true, false);
    EXPECT_TRUE(SameSets(mesh.m_current, generated));
    TOK::ApplyObstaclePolygons(mesh, box, nullptr, false, false);
    TOK::RestoreBaseMesh();
    // Restoring brings back the very same vertex ids and order, and not just the same shape.
    EXPECT_TRUE(SameSets(mesh.m_current, generated));
    EXPECT_TRUE(mesh.m_impassable.empty());
    // The global list goes through the same application.
    TOK::Nav().m_obstacles.push_back({{}, box, 0, 0});
    TOK::ApplyAllObstacles(mesh);
    EXPECT_FALSE(Covered(400, 400));
}

TEST_F(NavGenerate, RecordsNeedTheirFootprintOnTheGround)
{
    TOK::NavMesh& mesh = Generate(std::vector<std::string>(5, "....."));
    TOK::NavObstacle floating;
    floating.m_polygons = {NavPolygonOf({{300, 300, 900}, {500, 300, 900}, {500, 500, 900}, {300, 500, 900}}, -1)};
    // The kinds in this mesh are the bucket numbers from 0 to 255, so -100 matches none of them
    // and the record spares nothing.
    floating.m_iSparedKind = -100;
    mesh.m_obstacles.push_back(floating);
    TOK::ApplyAllObstacles(mesh);
    EXPECT_TRUE(Covered(400, 400));
    // Differs from the first record only in its height, 0 in place of 900, so the height alone
    // decides whether the ground is cut.
    TOK::NavObstacle grounded = floating;
    grounded.m_polygons = {NavPolygonOf({{300, 300, 0}, {500, 300, 0}, {500, 500, 0}, {300, 500, 0}}, -1)};
    mesh.m_obstacles = {grounded};
    TOK::ApplyAllObstacles(mesh);
    EXPECT_FALSE(Covered(400, 400));
    EXPECT_TRUE(Covered(250, 400));
    // A record spares polygons of its spared kind: bucket 102 holds (400, 400).
    TOK::RestoreBaseMesh();
    // 400 / 62.5 is 6.4, which gives column 6 and row 6 and so 6 * 16 + 6 = 102. The ground
    // polygon there carries this number as its kind and is left whole.
    mesh.m_obstacles[0].m_iSparedKind = TOK::FindBucketOfPoint(400, 400);
    TOK::ApplyAllObstacles(mesh);
    EXPECT_TRUE(Covered(400, 400));
    TOK::NavPolygonList triangles;
    TOK::CollectTerrainTriangles({0, 0, 0, 1000, 1000, 0}, 0, m_pRealm->m_terrain, nullptr, triangles);
    NavPolygon footprint;
    EXPECT_TRUE(TOK::ObstacleFootprint(mesh.m_obstacles[0], triangles, true, footprint));
    EXPECT_TRUE(IsConvexRing(RingOf(footprint)));
    EXPECT_FALSE(TOK::ObstacleFootprint(floating, triangles, true, footprint));
}

TEST_F(NavGenerate, SurfacesLoseWhatLiesInTheirPlane)
{
    TOK::NavMesh& mesh = Generate(std::vector<std::string>(5, "....."));
    const int32_t b = TOK::FindBucketOfPoint(400, 400);
    // The surface fills the bucket's cell, 375 to 437.5 both ways, at height 500. It lies above
    // the ground polygon of the same bucket.
    const TOK::NavBounds cell = TOK::PolygonBounds(TOK::Nav().m_bucketCells[b]);
    mesh.m_current[b].push_back(NavPolygonOf({{cell.minX, cell.minY, 500}, {cell.maxX, cell.minY, 500},
                                              {cell.maxX, cell.maxY, 500}, {cell.minX, cell.maxY, 500}}, -1));
    // Tells the surface pieces from the ground in the same bucket by their negative kind. The list
    // is gathered anew at each call, so it shows the state after the latest change.
    const auto surfaces = [&] {
        TOK::NavPolygonList found;
        for (const NavPolygon& polygon : mesh.m_current[b])
            if (polygon.m_iKind < 0) found.push_back(polygon);
        return found;
    };
    const double whole = RingArea(RingOf(surfaces()[0]));
    // An upright wall through the surface splits it, and the merge joins the halves again.
    const float x = (cell.minX + cell.maxX) / 2;
    // The wall reaches 10 units past the cell at both ends and from height 0 to 1000, so it
    // crosses the surface completely.
    TOK::NavPolygonList wall{NavPolygonOf({{x, cell.minY - 10, 0}, {x, cell.maxY + 10, 0}, {x, cell.maxY + 10, 1000},
                                           {x, cell.minY - 10, 1000}}, -1)};
    TOK::ApplyObstaclePolygons(mesh, wall, nullptr, false, false);
    ASSERT_EQ(surfaces().size(), 1u);
    EXPECT_NEAR(RingArea(RingOf(surfaces()[0])), whole, 1.0);
    // A square in the surface's plane is taken out of it.
    const float y = (cell.minY + cell.maxY) / 2;
    TOK::NavPolygonList pad{NavPolygonOf({{x - 10, y - 10, 500}, {x + 10, y - 10, 500}, {x + 10, y + 10, 500},
                                          {x - 10, y + 10, 500}}, -1)};
    TOK::ApplyObstaclePolygons(mesh, pad, nullptr, false, false);
    double area = 0;
    // Taking the pad out may leave several pieces, so their areas are summed: 3906.25 for the cell
    // less 20 * 20. All of them must stay at the surface's height.
    for (const NavPolygon& polygon : surfaces()) {
        area += RingArea(RingOf(polygon));
        for (uint32_t i = 0; i < polygon.Size(); ++i)
            EXPECT_NEAR(polygon.Point(i).z, 500.0f, 0.01f);
    }
    EXPECT_NEAR(area, whole - 400.0, 1.0);
}

} // namespace
