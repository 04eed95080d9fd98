// Segments against the terrain and the walls of a realm, and the surface
// triangles of an area: the nearest hit in both directions, the terrain in
// front, excluded and template objects, and objects whose surfaces reach
// into the box from outside it.
#include <gtest/gtest.h>

#include "tests/TOK/Script/RealmQueryFixture.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectFlags.h"

namespace {

using BAS::Point;

class ObstacleQueries : public RealmQueryFixture {
protected:
    void SetUp() override
    {
        RealmQueryFixture::SetUp();
        m_pNear = &PlaceWall("near", Point(1000, 1000, 300));
        PlaceWall("far", Point(2000, 1000, 300));
        Run("function ray(a, b, flags)\n"
            "  local r = {IntersectRayWithObstacles(a, b, flags or 0)}\n"
            "  if r[2] == near then r[2] = 'near' elseif r[2] == far then r[2] = 'far' end\n"
            "  return unpack(r, 1, table.maxn(r))\n"
            "end");
    }

    TOK::GameObject* m_pNear = nullptr;
};

TEST_F(ObstacleQueries, TheHitNearestTheStartWinsInEitherDirection)
{
    EXPECT_EQ(Eval("ray(point(500, 1000, 450), point(2500, 1000, 450))"), "true, near, (1000, 1000, 450)");
    EXPECT_EQ(Eval("ray(point(2500, 1000, 450), point(500, 1000, 450))"), "true, far, (2000, 1000, 450)");
    EXPECT_EQ(Eval("ray(point(500, 1000, 750), point(2500, 1000, 750))"), "false");
    // The ground in front of the near wall hides both.
    EXPECT_EQ(Eval("ray(point(500, 1000, 450), point(1500, 1000, -50))"), "true, false, (800, 1000, 300)");
    EXPECT_EQ(Eval("select('#', IntersectRayWithObstacles(point(1, 1, 1), point(2, 2, 2)))"), "0");
}

TEST_F(ObstacleQueries, ExcludedAndTemplateObjectsAreSeenThrough)
{
    m_pRealm->m_pMap->SetEnumFlags(*m_pNear, 0x8);
    EXPECT_EQ(Eval("ray(point(500, 1000, 450), point(2500, 1000, 450), 0x8)"), "true, far, (2000, 1000, 450)");
    m_pRealm->m_pMap->SetEnumFlags(*m_pNear, TOK::efTemplate);
    EXPECT_EQ(Eval("ray(point(500, 1000, 450), point(2500, 1000, 450))"), "true, far, (2000, 1000, 450)");
    EXPECT_EQ(Eval("#GetSurfaces(box(point(900, 900, 0), point(1100, 1100, 1000)), 9)"), "0");
}

TEST_F(ObstacleQueries, SurfacesOfAnAreaComeAsTriangleTables)
{
    Run("t = GetSurfaces(box(point(900, 900, 0), point(1100, 1100, 1000)), 9)");
    EXPECT_EQ(Eval("#t, t[1][1], t[1][2], t[1][3], t[2][3]"),
              "2, (1000, 900, 300), (1000, 1100, 300), (1000, 1100, 700), (1000, 900, 700)");
    EXPECT_EQ(Eval("#GetSurfaces(box(point(900, 900, 0), point(1100, 1100, 1000)), 3)"), "0");
    // A floor 800 units wide reaches into a box its position lies 500 beyond.
    MakeEntity("Floor", {{TOK::skBlockPass, 1, Point(-800, -800, 0), Point(800, -800, 0), Point(0, 800, 0)}});
    PlaceNew("Floor", Point(3000, 3000, 300));
    EXPECT_EQ(Eval("#GetSurfaces(box(point(3500, 2900, 0), point(3600, 3100, 1000)), 9)"), "1");
    EXPECT_EQ(Eval("#GetSurfaces(box(point(3900, 2900, 0), point(4000, 3100, 1000)), 9)"), "0");
    EXPECT_EQ(Eval("type(GetSurfaces(1)), #GetSurfaces(1)"), "table, 0");
}

TEST_F(ObstacleQueries, WithoutARealmNothingIsHit)
{
    m_objects.clear();
    m_session.m_bRealm = false;
    WithoutScripts([&] { m_session.EndMission(); });
    EXPECT_EQ(Eval("ray(point(500, 1000, 450), point(2500, 1000, 450))"), "false");
    EXPECT_EQ(Eval("#GetSurfaces(box(point(900, 900, 0), point(1100, 1100, 1000)), 9)"), "0");
}

} // namespace
