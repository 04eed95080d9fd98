// Footprints: the polygon helpers, the local footprints of the test
// entities and their placement in the world.
#include <gtest/gtest.h>

#include <random>

#include "BAS/Core/crIntWrap.h"
#include "Src/appShapeCache.h"
#include "Src/appSurfaceShape.h"
#include "tests/Src/ConstructionFixture.h"

namespace {

using BAS::Box;
using BAS::Point;

// A box without heights. Its upper bounds lie one past the last cell, so points from -100 to 100
// are written as -100, 101.
Box XY(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return Box(Point(x0, y0), Point(x1, y1)); }

// Joins the bounds of all polygons. An empty list leaves the default bounds, whose box the cases
// below expect to equal Box().
Box BoxOf(const std::vector<Polygon2D>& polygons)
{
    OctagonBounds bounds;
    for (const Polygon2D& polygon : polygons) bounds.Add(BoundsOfPolygon(polygon));
    return bounds.box;
}

// Restores the engine variable when the test ends.
class ScopedVar {
public:
    // The initializer list reads the old value before the body sets the new one. Since the
    // destructor restores it, a failed ASSERT that leaves the test early does not pass the changed
    // value on to later tests.
    ScopedVar(TOK::LuaInt& var, int32_t iValue) : m_var(var), m_iOld(var.Get()) { var.Set(iValue); }
    ~ScopedVar() { m_var.Set(m_iOld); }

private:
    TOK::LuaInt& m_var;
    int32_t m_iOld;
};

TEST(SurfaceShapeTest, CleanPolygonMakesEveryListAConvexPolygon)
{
    struct Case {
        const char* szWhat;
        Polygon2D in;
        Polygon2D out;
    };
    // Repeated neighbours go first, and fewer than three points left are widened to a triangle.
    // (5, 5), (5, 5), (9, 5) leaves two points, longer in x: both move up by 1 in y, and a third
    // goes to the midpoint x = 7, 1 below the line at y = 4. A pair longer in y is widened in x
    // instead. A single point p gives p + (-1, -1), p + (1, -1) and p + (1, 1).
    const Case cases[] = {
        {"a repeated point", {{5, 5}, {5, 5}, {9, 5}}, {{5, 6}, {9, 6}, {7, 4}}},
        {"one point", {{3, 3}}, {{2, 2}, {4, 2}, {4, 4}}},
        {"nothing: the triangle around the origin", {}, {{-1, -1}, {1, -1}, {1, 1}}},
        {"two points mostly in y", {{0, 0}, {2, 10}}, {{1, 0}, {3, 10}, {0, 5}}},
        {"the last point repeats the first", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"heights differ: kept", {{1, 1, 0}, {1, 1, 5}, {4, 4, 0}}, {{1, 1, 0}, {1, 1, 5}, {4, 4, 0}}},
        {"two heights: the midpoint has their mean", {{0, 0, 10}, {10, 0, 20}}, {{0, 1, 10}, {10, 1, 20}, {5, -1, 15}}},
        {"one height: the midpoint has none", {{0, 0, 10}, {10, 0}}, {{0, 1, 10}, {10, 1}, {5, -1}}},
        {"all the same", {{7, 7}, {7, 7}, {7, 7}}, {{6, 6}, {8, 6}, {8, 8}}},
    };
    for (const Case& c : cases) {
        // CleanPolygon changes its argument, so it works on a copy of the constant case.
        Polygon2D polygon = c.in;
        CleanPolygon(polygon);
        EXPECT_EQ(polygon, c.out) << c.szWhat;
    }
}

TEST(SurfaceShapeTest, PolygonFromBoxAndBounds)
{
    // The corners are the box's own bounds, not its last cells, and only the first one carries a
    // height, the box's lower z.
    EXPECT_EQ(PolygonFromBox(Box(Point(1, 2, 3), Point(5, 6, 7))),
              (Polygon2D{{1, 2, 3}, {1, 6}, {5, 6}, {5, 2}}));
    // A box without extent has four equal corners, which end up as the triangle around that one
    // point.
    EXPECT_EQ(PolygonFromBox(Box(Point(4, 4), Point(4, 4))), (Polygon2D{{3, 3}, {5, 3}, {5, 5}}));

    // The second box, rbox, holds the bounds in the frame turned by 45 degrees, u = x + y and v =
    // x - y. The corner (100, 100) gives u = 200 and (100, -100) gives v = 200, so both upper
    // bounds are 201.
    const OctagonBounds square = BoundsOfPolygon({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}});
    EXPECT_EQ(square.box, XY(-100, -100, 101, 101));
    EXPECT_EQ(square.rbox, XY(-200, -200, 201, 201));
    EXPECT_TRUE(BoundsOfPolygon({}).IsEmpty());

    // From the box 0..400, u ends at 400 + 400 = 800, and v runs from 0 - 400 + 1 = -399 to 400 -
    // 0 = 400.
    const OctagonBounds fromBox = OctagonBounds::FromBox(XY(0, 0, 400, 400));
    EXPECT_EQ(fromBox.rbox, XY(0, -399, 800, 400));
    EXPECT_EQ(OctagonBounds::FromPoint(Point(3, 1)).rbox, XY(4, 2, 5, 3));
    // Moving by (10, 5) shifts the turned box by u = 10 + 5 = 15 and v = 10 - 5 = 5, so its lower
    // corner (0, -399) becomes (15, -394).
    const OctagonBounds moved = OctagonBounds::Translate(fromBox, Point(10, 5));
    EXPECT_EQ(moved.box, XY(10, 5, 410, 405));
    EXPECT_EQ(moved.rbox, XY(15, -394, 815, 405));
}

TEST(SurfaceShapeTest, NormalizeDegrees)
{
    // Results lie in 0..359, and a negative remainder is raised by 360. INT32_MIN leaves -128 and
    // so gives 232, while -360 leaves 0 and must not become 360.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},      {359, 359}, {360, 0},     {725, 5},
                                                 {-1, 359},   {-90, 270}, {-360, 360},  {-725, 355},
                                                 {INT32_MIN, 232}, {INT32_MAX, 127}};
    for (auto [d, expected] : cases) EXPECT_EQ(NormalizeDegrees(d), expected) << d;
}

// Placing point by point the long way: scale, turn, move, then clean.
SurfaceShape PlacedTheLongWay(const SurfaceShape& local, const Point& pos, int32_t iDegrees, const Point& axis,
                              int32_t iPercent)
{
    SurfaceShape placed = local;
    // The order matters: scaling and turning work about the local origin, so moving first would
    // scale the position and swing it around too.
    auto place = [&](Polygon2D& polygon) {
        if (iPercent != 100) ScalePolygon(polygon, iPercent);
        RotatePolygon(polygon, iDegrees, axis);
        TranslatePolygon(polygon, pos);
    };
    for (Polygon2D& polygon : placed.solid) {
        place(polygon);
        // Cleaning comes last because scaling and turning can make separate points coincide.
        CleanPolygon(polygon);
    }
    for (Polygon2D& polygon : placed.soft) {
        place(polygon);
        CleanPolygon(polygon);
    }
    // The outline is placed but not cleaned, so PlaceShape and TransformShape must leave its
    // repeated or missing points as they are to match.
    place(placed.outline);
    // The bounds are taken from the finished points, so they have to wait until every polygon is
    // in place.
    placed.bounds = ShapeBounds(placed, true);
    return placed;
}

void ExpectSameShape(const SurfaceShape& a, const SurfaceShape& b, const std::string& strWhat)
{
    // Polygons are compared point by point, so the order of the corners and their heights count,
    // not just the area covered.
    EXPECT_EQ(a.solid, b.solid) << strWhat;
    EXPECT_EQ(a.soft, b.soft) << strWhat;
    EXPECT_EQ(a.outline, b.outline) << strWhat;
    EXPECT_EQ(a.bounds.box, b.bounds.box) << strWhat;
    EXPECT_EQ(a.bounds.rbox, b.bounds.rbox) << strWhat;
}

// Random footprints, some with points a unit apart that turning or scaling
// makes coincide, and with heights or none, placed at random headings,
// axes, scales and positions, the 32-bit limits included, into a kept
// footprint (as the cache does) and in place.
TEST(SurfaceShapeTest, PlacingMatchesTheLongWay)
{
    // The fixed seed makes a build draw the same placements on each run, so a failure reported as
    // "placement 17" can be reproduced.
    std::mt19937 random(20261228);
    auto pick = [&random](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    // Small values make points coincide once scaled or turned, and those next to the 32-bit limits
    // make the sums wrap.
    auto coordinate = [&]() {
        switch (pick(0, 4)) {
        case 0: return pick(-8, 8);
        case 1: return pick(-40000, 40000);
        case 2: return pick(INT32_MAX - 4, INT32_MAX);
        case 3: return pick(INT32_MIN, INT32_MIN + 4);
        default: return pick(INT32_MIN, INT32_MAX);
        }
    };
    // A point repeats its predecessor, a unit off in x or not, now and then.
    auto polygon = [&]() {
        // A quarter of the polygons get 0 to 2 points, which reach the triangle cases of
        // CleanPolygon; the others get 3 to 8.
        Polygon2D points(static_cast<size_t>(pick(0, 3) == 0 ? pick(0, 2) : pick(3, 8)));
        for (size_t k = 0; k < points.size(); ++k) {
            Point& p = points[k];
            p = k > 0 && pick(0, 2) == 0 ? points[k - 1] : Point(coordinate(), coordinate());
            // The coordinate may already be INT32_MAX or INT32_MIN, where a plain signed addition
            // of one more unit would be undefined.
            p.x = BAS::Add32(p.x, pick(-1, 1));
            // Otherwise the point keeps the height copied from its predecessor, or has none, so
            // one polygon can mix points with and without heights.
            if (pick(0, 1) == 0) p.z = pick(-1000, 1000);
        }
        return points;
    };
    // With a position 30,000 short of a limit, a local coordinate of 8 stays in range while one of
    // 40,000 passes the limit by 10,000, so a single footprint can have points on both sides of
    // the wrap.
    const int32_t edgePositions[] = {0, INT32_MAX, INT32_MIN, INT32_MAX - 30000, INT32_MIN + 30000};
    const Point axes[] = {{0, 0, 4096}, {0, 0, 1}, {0, 0, -4096}, {0, 0, 0}, {1000, -200, 3900}, {4096, 0, 0}};
    // 100 takes the path without scaling, 0 draws all points together, and -100 mirrors them
    // through the origin.
    const int32_t scales[] = {100, 0, 50, 99, 101, 250, -100};

    // Declared outside the loop on purpose: each PlaceShape writes over the previous placement,
    // which had other numbers of polygons and points, so anything left behind shows up as a
    // difference.
    SurfaceShape kept;
    for (int i = 0; i < 4000; ++i) {
        SurfaceShape local;
        local.solid.resize(static_cast<size_t>(pick(0, 2)));
        local.soft.resize(static_cast<size_t>(pick(0, 3)));
        for (Polygon2D& p : local.solid) p = polygon();
        for (Polygon2D& p : local.soft) p = polygon();
        local.outline = polygon();
        // Drawn once per placement, so x and y are either both near an edge position or both free.
        const bool bEdge = pick(0, 1) == 0;
        auto position = [&]() { return bEdge ? BAS::Add32(edgePositions[pick(0, 4)], pick(-3, 3)) : coordinate(); };
        Point pos;
        pos.x = position();
        pos.y = position();
        if (pick(0, 1) == 0) pos.z = pick(-500, 500);
        // A quarter of the headings may lie outside 0..359, down to -720, and must place like
        // their normalized value.
        const int32_t iDegrees = pick(0, 3) == 0 ? pick(-720, 720) : pick(0, 359);
        // Two thirds of the placements use the upright axis; the rest take one of the five others,
        // among them the zero vector and axes of odd length.
        const Point axis = pick(0, 2) == 0 ? axes[pick(1, 5)] : axes[0];
        const int32_t iPercent = pick(0, 1) == 0 ? scales[pick(0, 6)] : pick(1, 400);

        // Must be computed before TransformShape below, which overwrites the local footprint.
        const SurfaceShape expected = PlacedTheLongWay(local, pos, iDegrees, axis, iPercent);
        const std::string strWhat = "placement " + std::to_string(i);
        PlaceShape(local, pos, iDegrees, axis, iPercent, kept);
        ExpectSameShape(kept, expected, strWhat);
        TransformShape(local, pos, iDegrees, axis, iPercent);
        ExpectSameShape(local, expected, strWhat + " in place");
        // Stops at the first placement that differs, instead of reporting up to 4000 of them.
        if (HasFailure()) break;
    }
}

class FootprintTest : public ConstructionFixture {};

TEST_F(FootprintTest, EntityFootprints)
{
    struct Case {
        const char* szName;
        int32_t iBorder;
        size_t nSolid;
        Box solid;
        size_t nSoft;
        Box soft;
    };
    const Box kUnit = XY(0, 0, 2, 2);  // the cells of the unit square's corners
    // Half the border is added to each side of a blocking area and taken off each side of a soft
    // one. With border 20 the hut's blocking edge goes from 100 to 110 and its service edge from
    // 200 to 190.
    const Case cases[] = {
        {"Hut", 0, 1, XY(-100, -100, 101, 101), 1, XY(-200, -200, 201, 201)},
        {"Hut", 20, 1, XY(-110, -110, 111, 111), 1, XY(-190, -190, 191, 191)},
        // pile3 wins over pile0 and idle; its take lane runs 200 -> 100.
        {"Piles", 0, 1, XY(-120, -120, 121, 121), 1, XY(50, -50, 251, 51)},
        {"Decal", 0, 0, Box(), 1, XY(-150, -200, 151, 201)},
        {"Decal", 20, 0, Box(), 1, XY(-140, -190, 141, 191)},
        // The nearer inner spot, 50 away.
        {"Lanes", 0, 1, XY(-100, -100, 101, 101), 1, XY(-50, -350, 51, -199)},
        {"LaneToOrigin", 0, 0, Box(), 1, XY(50, -50, 351, 51)},
        {"LaneBare", 0, 0, Box(), 1, XY(-50, -50, 51, 251)},
        {"LaneBare", 20, 0, Box(), 1, XY(-40, -40, 41, 241)},
        {"Protest", 0, 0, Box(), 1, XY(75, -25, 126, 26)},
        {"Protest", 20, 0, Box(), 1, XY(85, -15, 116, 16)},
        // Nothing but a box: the unit square, and the outline as soft.
        {"Boxed", 0, 1, kUnit, 1, XY(-300, -200, 301, 201)},
        {"Post", 0, 1, kUnit, 0, Box()},
        {"Unknown", 0, 1, kUnit, 0, Box()},
        {"", 0, 1, kUnit, 0, Box()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + " border " + std::to_string(c.iBorder));
        // Has to be set before BuildEntityShape, which works the border into the footprint it
        // builds.
        ScopedVar border(g_varPlaceBorder, c.iBorder);
        SurfaceShape shape;
        BuildEntityShape(shape, c.szName);
        // The counts are checked apart from the boxes, since a joined box does not tell how many
        // polygons went into it. The ASSERT ends the test at the first wrong count.
        ASSERT_EQ(shape.solid.size(), c.nSolid);
        ASSERT_EQ(shape.soft.size(), c.nSoft);
        EXPECT_EQ(BoxOf(shape.solid), c.solid);
        EXPECT_EQ(BoxOf(shape.soft), c.soft);
        // The bounds must cover blocking and soft areas together, so for the decal, which has no
        // blocking area, they equal its soft box.
        Box whole = c.solid;
        whole.AddBox(c.soft);
        EXPECT_EQ(shape.bounds.box, whole);
    }
}

TEST_F(FootprintTest, TheOutlineCoversEveryState)
{
    SurfaceShape shape;
    BuildEntityShape(shape, "Boxed");
    // The outline holds the corner points themselves, hence 300 here, where the bounds of the same
    // area end at 301. The first corner alone has a height.
    EXPECT_EQ(shape.outline, (Polygon2D{{-300, -200, 0}, {-300, 200}, {300, 200}, {300, -200}}));
    // The same object is filled again, so nothing of the Boxed outline may remain in it.
    BuildEntityShape(shape, "Piles");
    EXPECT_EQ(BoundsOfPolygon(shape.outline).box, XY(-120, -120, 121, 121));
}

TEST_F(FootprintTest, RoadWidthSetsTheDecalDepth)
{
    ScopedVar road(g_varRoadWidth, 100);
    SurfaceShape shape;
    BuildEntityShape(shape, "Decal");
    // The width of 100 becomes 50 to each side in y, while the decal's extent in x stays at 150 to
    // each side.
    EXPECT_EQ(BoxOf(shape.soft), XY(-150, -50, 151, 51));
}

TEST_F(FootprintTest, PlacedFootprints)
{
    struct Case {
        const char* szWhat;
        ShapePlacement placement;
        Box solid;
        Box soft;
    };
    // A quarter turn takes (x, y) to (-y, x). The lane at x -50..50, y -350..-200 lands on x
    // 200..350, y -50..50, and moving it by 1000 gives x 1200..1350, y 950..1050.
    const Case cases[] = {
        {"moved", {"Hut", Point(1000, 2000, 0), 0, Point(0, 0, 4096), 100}, XY(900, 1900, 1101, 2101),
         XY(800, 1800, 1201, 2201)},
        {"turned a quarter", {"Lanes", Point(1000, 1000, 0), 90, Point(0, 0, 4096), 100}, XY(900, 900, 1101, 1101),
         XY(1200, 950, 1351, 1051)},
        {"turned half", {"Lanes", Point(0, 0, 0), 180, Point(0, 0, 4096), 100}, XY(-100, -100, 101, 101),
         XY(-50, 200, 51, 351)},
        {"halved", {"Hut", Point(0, 0, 0), 0, Point(0, 0, 4096), 50}, XY(-50, -50, 51, 51), XY(-100, -100, 101, 101)},
        // Corners without heights turn about the vertical whatever the axis.
        {"tilted, flat corners", {"Hut", Point(0, 0, 0), 90, Point(4096, 0, 0), 100}, XY(-100, -100, 101, 101),
         XY(-200, -200, 201, 201)},
        // Corners with heights turn about the axis: the square stands up,
        // its single-precision corners truncated toward zero.
        {"tilted, corners with heights", {"Tilted", Point(0, 0, 0), 90, Point(4096, 0, 0), 100},
         XY(-99, 0, 100, 1), Box()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        const SurfaceShape shape = GetPlacedShape(c.placement);
        EXPECT_EQ(BoxOf(shape.solid), c.solid);
        EXPECT_EQ(BoxOf(shape.soft), c.soft);
    }

    // An empty name has no polygons, yet its bounds are not empty: they are the single cell of its
    // position.
    const SurfaceShape none = GetPlacedShape({"", Point(7, 8, 9), 0, Point(0, 0, 4096), 100});
    EXPECT_TRUE(none.solid.empty());
    EXPECT_TRUE(none.soft.empty());
    EXPECT_EQ(none.bounds.box, XY(7, 8, 8, 9));
}

TEST_F(FootprintTest, EachNameIsBuiltOnceAndCopied)
{
    const ShapePlacement hut{"Hut", Point(0, 0, 0), 0, Point(0, 0, 4096), 100};
    SurfaceShape first = GetPlacedShape(hut);
    // Emptying the returned footprint must not reach the kept one, which the size check on the
    // next lookup proves.
    first.solid.clear();
    {
        // A later border does not reach a footprint already built.
        ScopedVar border(g_varPlaceBorder, 40);
        const SurfaceShape again = GetPlacedShape(hut);
        ASSERT_EQ(again.solid.size(), 1u);
        EXPECT_EQ(BoxOf(again.solid), XY(-100, -100, 101, 101));
    }
    // Only after this reset does the new border count: half of 40 moves the hut's edge from 100 to
    // 120.
    ResetShapeCache();
    ScopedVar border(g_varPlaceBorder, 40);
    EXPECT_EQ(BoxOf(GetPlacedShape(hut).solid), XY(-120, -120, 121, 121));
}

// The reach that lets list queries skip far members covers every cell of
// the placed bounds, however the placement is turned and scaled.
TEST_F(FootprintTest, TheReachCoversEveryPlacement)
{
    for (const char* szName : kConstructionEntities)
        for (int32_t iDegrees = 0; iDegrees < 360; iDegrees += 7)
            for (int32_t iScale : {1, 37, 100, 250}) {
                const ShapePlacement placement{szName, Point(5000, -7000, 0), iDegrees, Point(0, 0, 4096), iScale};
                // The upper bounds are exclusive, so the last covered cells lie at max - 1. A true
                // answer too many only costs a closer test, but a false one here would drop an
                // object that really intersects.
                const Box b = GetPlacedShape(placement).bounds.box;
                for (const Point& corner : {b.min, Point(b.max.x - 1, b.min.y), Point(b.min.x, b.max.y - 1),
                                            Point(b.max.x - 1, b.max.y - 1)})
                    EXPECT_TRUE(MayOverlap(placement, Box::FromPoint(corner)))
                        << szName << " " << iDegrees << " " << iScale;
            }
}

TEST_F(FootprintTest, PlacementOfObjects)
{
    TOK::GameObject& hut = Place("Hut", Point(500, 600, 10), 90);
    hut.SetAxis(Point(0, -4096, 0), 0, 0);
    hut.SetScale(150);
    ShapePlacement placement = GetShapePlacement(hut);
    EXPECT_EQ(placement.name, "Hut");
    EXPECT_EQ(placement.pos, Point(500, 600, 10));
    EXPECT_EQ(placement.angle, 90);
    EXPECT_EQ(placement.axis, hut.GetAxis());
    // The comparison above would also pass if SetAxis had done nothing, so this shows that the
    // axis is really tilted. The limit of -4000 leaves room for rounding of the stored axis.
    EXPECT_LT(placement.axis.y, -4000);
    EXPECT_EQ(placement.scale, 150);

    // A shape-shifter shows the entity of the class it currently is.
    TOK::GameObject& shifter = Place("Shifter", Point(0, 0, 0));
    // Until current_class is set the name is empty; it does not fall back to the object's own
    // class.
    EXPECT_EQ(GetShapePlacement(shifter).name, "");
    shifter.m_pClassInstance->SetStringMember(BAS::StringKey("current_class"), "Decal");
    EXPECT_EQ(GetShapePlacement(shifter).name, "Decal");

    TOK::GameObject& bound = Place("Protest", Point(0, 0, 0));
    bound.BindEntity(BAS::StringKey("Lanes"), false);
    // A bound entity takes the place of the one named like the object's class, Protest.
    EXPECT_EQ(GetShapePlacement(bound).name, "Lanes");

    m_log.Take("");
    // A stored scale of 0 is placed as 100 percent, so the footprint does not shrink to a point,
    // and the log gets one line naming the entity.
    hut.m_nScale = 0;
    EXPECT_EQ(GetShapePlacement(hut).scale, 100);
    EXPECT_EQ(m_log.Take("Zero scale for entity Hut").size(), 1u);
}

} // namespace
