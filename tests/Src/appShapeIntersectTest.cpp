// Footprint intersections of placed test entities: strengths, bounds that
// only touch, lists, composites, tile rounding, bare point lists and the
// state surface check.
#include <gtest/gtest.h>

#include "Src/appShapeCache.h"
#include "Src/appShapeIntersect.h"
#include "tests/Src/ConstructionFixture.h"
#include "TOK/World/geEntityManager.h"

namespace {

using BAS::Box;
using BAS::Point;
using TOK::GameObject;

class ShapeIntersectTest : public ConstructionFixture {
protected:
    static SurfaceShape Placed(GameObject& object) { return GetPlacedShape(GetShapePlacement(object)); }
    static bool Intersect(GameObject& a, GameObject& b, bool bSoft) { return ShapesIntersect(Placed(a), Placed(b), bSoft); }
};

// Service areas overlap, blocking areas and lanes do not.
TEST_F(ShapeIntersectTest, SoftAgainstSoftOnlyWhenAsked)
{
    GameObject& a = Place("Hut", Point(0, 0, 0));
    GameObject& b = Place("Hut", Point(350, 0, 0));
    EXPECT_FALSE(Intersect(a, b, false));
    EXPECT_TRUE(Intersect(a, b, true));
    // Soft against solid always counts.
    GameObject& c = Place("Hut", Point(250, 0, 0));
    EXPECT_TRUE(Intersect(a, c, false));
}

// Blocking cells -200..199 around each centre: 400 apart, the bounds only
// touch; two units nearer, the squares overlap by one.
TEST_F(ShapeIntersectTest, BoundsThatOnlyTouchNeverIntersect)
{
    GameObject& a = Place("Block400", Point(200, 200, 0));
    GameObject& apart = Place("Block400", Point(600, 200, 0));
    GameObject& nearer = Place("Block400", Point(598, 200, 0));
    EXPECT_EQ(Placed(a).bounds.box.max.x, Placed(apart).bounds.box.min.x);
    EXPECT_FALSE(Intersect(a, apart, true));
    EXPECT_TRUE(Intersect(a, nearer, false));
}

TEST_F(ShapeIntersectTest, IntersectionsKeepListOrder)
{
    GameObject& a = Place("Hut", Point(0, 0, 0));
    GameObject& far = Place("Hut", Point(5000, 0, 0));
    GameObject& right = Place("Hut", Point(250, 0, 0));
    GameObject& left = Place("Hut", Point(-250, 0, 0));
    const std::vector<GameObject*> others{&right, nullptr, &far, &a, &left};
    EXPECT_EQ(FindIntersections(a, others, false), (std::vector<GameObject*>{&right, &a, &left}));
    EXPECT_EQ(FindIntersections(a, {}, false), std::vector<GameObject*>{});
}

TEST_F(ShapeIntersectTest, CompositeFootprints)
{
    // Two huts 1000 apart make one hull that covers the ground between them.
    GameObject& west = Place("Hut", Point(0, 0, 0));
    GameObject& east = Place("Hut", Point(1000, 0, 0));
    GameObject& between = Place("Block400", Point(500, 0, 0));
    EXPECT_FALSE(Intersect(west, between, false));
    EXPECT_FALSE(Intersect(east, between, false));
    EXPECT_EQ(FindCompositeIntersections({&west, nullptr, &east}, {&between, nullptr}, 0),
              std::vector<GameObject*>{&between});

    // A blocking hull 90 units to the right of the group's is reached by growing 100.
    GameObject& block = Place("Block400", Point(3200, 200, 0));
    GameObject& gap90 = Place("Block400", Point(3689, 200, 0));
    EXPECT_EQ(FindCompositeIntersections({&block}, {&gap90}, 0), std::vector<GameObject*>{});
    EXPECT_EQ(FindCompositeIntersections({&block}, {&gap90}, 100), std::vector<GameObject*>{&gap90});
    // Growing by more than 46,340 grows by 46,340: its square must not wrap.
    GameObject& distant = Place("Block400", Point(3200 + 40000, 200, 0));
    GameObject& beyond = Place("Block400", Point(3200 + 47200, 200, 0));
    EXPECT_EQ(FindCompositeIntersections({&block}, {&distant, &beyond}, 60000), std::vector<GameObject*>{&distant});
    EXPECT_EQ(FindCompositeIntersections({}, {&gap90}, 100), std::vector<GameObject*>{});
    EXPECT_EQ(FindCompositeIntersections({nullptr}, {&gap90}, 100), std::vector<GameObject*>{});
}

// Lanes have no solid polygon: soft meets soft only when neither side has one.
TEST_F(ShapeIntersectTest, CompositesWithoutSolidPolygons)
{
    GameObject& lane = Place("LaneBare", Point(0, -10000, 0));
    GameObject& otherLane = Place("LaneBare", Point(0, -9900, 0));
    GameObject& hut = Place("Hut", Point(0, -9600, 0));  // service reaches the lane, blocking does not
    const SurfaceShape composite = BuildCompositeShape({&lane}, 0);
    EXPECT_TRUE(composite.solid.empty());
    EXPECT_EQ(composite.outline, composite.soft.front());
    EXPECT_EQ(FindCompositeIntersections({&lane}, {&otherLane, &hut}, 0), std::vector<GameObject*>{&otherLane});
    EXPECT_TRUE(Intersect(lane, hut, true));
}

TEST_F(ShapeIntersectTest, RoundHullToTiles)
{
    struct Case {
        Polygon2D in;
        int32_t iGrow;
        Box box;
    };
    const Case cases[] = {
        {{{250, 250}, {260, 250}, {260, 260}, {250, 260}}, 0, Box(Point(100, 100), Point(301, 301))},
        {{{250, 250}, {260, 250}, {260, 260}, {250, 260}}, 50, Box(Point(100, 100), Point(501, 501))},
        // Tile centres themselves stay.
        {{{100, 100}, {300, 100}, {300, 300}}, 0, Box(Point(100, 100), Point(301, 301))},
    };
    for (const Case& c : cases) {
        Polygon2D polygon = c.in;
        RoundHullToTiles(polygon, c.iGrow);
        EXPECT_EQ(BoundsOfPolygon(polygon).box, c.box) << c.iGrow;
    }
}

TEST_F(ShapeIntersectTest, CompositeSurfacesRoundToTiles)
{
    // The hut's outline ends 200 from its centre; rounded out to tile
    // centres, it reaches 1300.
    GameObject& hut = Place("Hut", Point(1000, 1000, 0));
    GameObject& reached = Place("Hut", Point(1480, 1000, 0));
    GameObject& clear = Place("Hut", Point(1520, 1000, 0));
    EXPECT_FALSE(Intersect(hut, reached, true));
    EXPECT_EQ(FindCompositeSurfaceIntersections({&hut}, {&clear, &reached, nullptr}, 0),
              std::vector<GameObject*>{&reached});
    EXPECT_EQ(FindCompositeSurfaceIntersections({&hut}, {&clear}, 200), std::vector<GameObject*>{&clear});
}

TEST_F(ShapeIntersectTest, BarePointLists)
{
    const Polygon2D aroundOrigin{{-5, -5}, {5, -5}, {0, 5}};
    const Polygon2D atHundred{{90, 90}, {110, 90}, {110, 110}, {90, 110}};
    struct Case {
        const char* szWhat;
        Polygon2D a;
        Polygon2D b;
        bool bPolies;
        bool bHulls;
    };
    const Case cases[] = {
        {"overlapping squares", atHundred, {{100, 100}, {120, 100}, {120, 120}, {100, 120}}, true, true},
        {"apart", aroundOrigin, atHundred, false, false},
        // Empty: polygons test the triangle around the origin, hulls none.
        {"empty against the origin", {}, aroundOrigin, true, false},
        // One or two points, and their hull, are a small or thin triangle there.
        {"one point", {{100, 100}}, atHundred, true, true},
        {"one point, not at the origin", {{100, 100}}, aroundOrigin, false, false},
        {"two points", {{95, 100}, {105, 100}}, atHundred, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolygonsIntersect(c.a, c.b), c.bPolies) << c.szWhat;
        EXPECT_EQ(HullsIntersect(c.a, c.b), c.bHulls) << c.szWhat;
    }
}

TEST_F(ShapeIntersectTest, CheckStateSurfaces)
{
    const int idle = TOK::GetIdleStateIndex(), pile0 = TOK::GetStateIndexByName("pile0"),
              pile3 = TOK::GetStateIndexByName("pile3");
    struct Case {
        std::vector<std::string> names;
        std::vector<int> states;
        bool bService;
        int32_t iExpected;
    };
    const Case cases[] = {
        {{"Piles"}, {idle, pile0}, false, 30},
        {{"Piles"}, {pile3, idle, pile0}, false, 70},
        {{"Piles"}, {idle}, false, 0},
        {{"Piles", "Nobody"}, {idle, 999, -1}, false, 0},
        {{"Nobody"}, {idle, pile0}, false, 0},
        {{"Hut"}, {idle, pile0}, true, 0},  // the hut has no pile0
        // One entity's blocking hull against another's: the piles' triangle
        // spans half the hut's width in the rotated frame.
        {{"Hut", "Piles"}, {idle}, false, 100},
        // A decal has no blocking area, so the hut's differs from it whole.
        {{"Decal", "Hut"}, {idle}, true, 101},
        {{"Decal", "Hut"}, {idle}, false, 101},
        // The service areas count only when asked: the piles have none.
        {{"Decal", "Piles"}, {idle}, false, 51},
        {{"Decal", "Piles"}, {idle}, true, 201},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckStateSurfaces(c.names, c.states, c.bService), c.iExpected);
}

} // namespace
