// IntersectSegmentCylinder worked by hand on the cylinder standing on the
// origin, radius 100 and height 200: every branch from the quick misses over
// upright and level segments to the slanted ones.
#include <gtest/gtest.h>

#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "TOK/Script/luaExports.h"

namespace {

class Cylinder : public EngineGlobalsFixture {
protected:
    void SetUp() override
    {
        EngineGlobalsFixture::SetUp();
        RegisterLuaExports(L);
        Run("function cyl(a, b) return IntersectSegmentCylinder(a, b, point(0, 0, 0), 100, 200) end");
    }
};

TEST_F(Cylinder, SegmentsEnterAndLeaveWhereTheirBranchSays)
{
    EXPECT_CASES(
        {"cyl(point(0, 0, -50), point(50, 0, -10))", "false"},
        {"cyl(point(0, 0, 250), point(10, 0, 300))", "false"},
        {"cyl(point(10, 10, 50), point(20, -30, 150))", "false, true"},
        // Upright: cut at the bottom and the top, in either order.
        {"cyl(point(50, 0, 300), point(50, 0, -100))", "true, (50, 0, 0), (50, 0, 200)"},
        {"cyl(point(150, 0, -100), point(150, 0, 300))", "false"},
        // Grazing at exactly the radius misses.
        {"cyl(point(-200, 100, 50), point(200, 100, 150))", "false"},
        {"cyl(point(-200, 0, 100), point(200, 0, 140))", "true, (-100, 0, 110), (100, 0, 130)"},
        // In through the bottom face.
        {"cyl(point(-50, 0, -100), point(50, 0, 100))", "true, (0, 0, 0), (50, 0, 100)"},
        // Within the radius only above the top.
        {"cyl(point(-1000, 0, 100), point(1000, 0, 500))", "false"},
        // Level: both crossings, one end inside, both ends beyond one side.
        {"cyl(point(-200, 0, 100), point(200, 0, 100))", "true, (-100, 0, 100), (100, 0, 100)"},
        {"cyl(point(0, 0, 100), point(200, 0, 100))", "true, (100, 0, 100), (100, 0, 100)"},
        {"cyl(point(150, 0, 100), point(300, 0, 100))", "false"},
        // A cylinder of no height meets no slanted segment.
        {"IntersectSegmentCylinder(point(-50, 0, -10), point(50, 0, 10), point(0, 0, 0), 100, 0)", "false"},
        {"select('#', IntersectSegmentCylinder(point(0, 0, 0), point(1, 1, 1), point(0, 0, 0), 100))", "0"});
}

} // namespace
