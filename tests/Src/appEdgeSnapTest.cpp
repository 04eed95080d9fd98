// Edge snapping worked out by hand. The dragged group is a Block400 at
// (200, 200), covering the cells (0, 0)-(400, 400) in x and y.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "Src/appEdgeSnap.h"
#include "Src/appShapeCache.h"
#include "Src/appShapeIntersect.h"
#include "tests/Src/ConstructionFixture.h"

namespace {

using BAS::Point;
using TOK::GameObject;
using Offsets = std::vector<Point>;

class EdgeSnapTest : public ConstructionFixture {
protected:
    void SetUp() override
    {
        ConstructionFixture::SetUp();
        m_pGroup = &Place("Block400", Point(200, 200, 0));
    }

    Offsets Snap(const std::vector<GameObject*>& neighbours, int32_t iDistance, int32_t iGap)
    {
        return FindSnapPositions({m_pGroup}, neighbours, iDistance, iGap);
    }

    GameObject* m_pGroup = nullptr;
};

// The neighbour's cells are (1000, 100)-(1400, 500): the group's right bound
// meets its left bound, bottoms aligned (key 370,000), then the slide (key
// 360,000 plus the penalty 40,000). Offsets to its right side are too far.
TEST_F(EdgeSnapTest, BesideANeighbour)
{
    GameObject& right = Place("Block400", Point(1200, 300, 0));
    struct Case {
        const char* szWhat;
        int32_t iDistance;
        int32_t iGap;
        int32_t iSnapDistance;
        Offsets expected;
    };
    const Case cases[] = {
        {"flush", 800, 0, 200, {{600, 100}, {600, 0}}},
        {"with a gap", 800, 50, 200, {{550, 100}, {550, 0}}},
        {"no penalty: the slide is nearer", 800, 0, 0, {{600, 0}, {600, 100}}},
        {"a larger penalty", 800, 0, 400, {{600, 100}, {600, 0}}},
        // Exactly at the limit the slide is made; one unit less, nothing.
        {"the slide at the limit", 600, 0, 200, {{600, 0}}},
        {"past the limit", 599, 0, 200, {}},
    };
    for (const Case& c : cases) {
        g_varEdgeSnapDistance.Set(c.iSnapDistance);
        EXPECT_EQ(Snap({&right}, c.iDistance, c.iGap), c.expected) << c.szWhat;
    }
    g_varEdgeSnapDistance.Set(200);
}

// The neighbour's cells are (100, 1000)-(500, 1400): corner above, then slide.
TEST_F(EdgeSnapTest, BelowANeighbour)
{
    GameObject& above = Place("Block400", Point(300, 1200, 0));
    EXPECT_EQ(Snap({&above}, 800, 0), (Offsets{{100, 600}, {0, 600}}));
    EXPECT_EQ(Snap({&above}, 800, 50), (Offsets{{100, 550}, {0, 550}}));
}

// A neighbour without solid polygons: one slide from its whole bounds, which
// wins without a penalty. The lane covers (1000, 50)-(1101, 351).
TEST_F(EdgeSnapTest, FallbackWithoutSolidPolygons)
{
    GameObject& lane = Place("LaneBare", Point(1050, 100, 0));
    EXPECT_EQ(Snap({&lane}, 800, 0), (Offsets{{600, 0}}));
    EXPECT_EQ(Snap({&lane}, 800, 50), (Offsets{{550, 0}}));
}

// The slide towards the right neighbour (cells (500, 100)-(900, 500)) runs
// into a second neighbour below it (cells (200, -300)-(600, 100)): the slide
// is dropped, and combined with the second's slide down it gives the corner
// (100, -700) between both.
TEST_F(EdgeSnapTest, ALaterNeighbourBlocksAndCombines)
{
    GameObject& right = Place("Block400", Point(700, 300, 0));
    GameObject& below = Place("Block400", Point(400, -100, 0));
    const Offsets alone = Snap({&right}, 800, 0);
    EXPECT_EQ(alone, (Offsets{{100, 100}, {100, 0}}));

    const Offsets both = Snap({&right, &below}, 800, 0);
    EXPECT_EQ(std::count(both.begin(), both.end(), Point(100, 0)), 0);
    EXPECT_EQ(std::count(both.begin(), both.end(), Point(100, -700)), 1);
    // Every offset given leaves the group clear of both.
    const SurfaceShape group = BuildCompositeShape({m_pGroup}, 0);
    for (const Point& offset : both) {
        SurfaceShape moved = group;
        TransformShape(moved, offset, 0, Point(0, 0, 4096), 100);
        moved.bounds = OctagonBounds::Translate(group.bounds, offset);
        for (GameObject* pNeighbour : {&right, &below})
            EXPECT_FALSE(ShapesIntersect(moved, GetPlacedShape(GetShapePlacement(*pNeighbour)), false))
                << offset.x << "," << offset.y;
    }
}

// A neighbour turned by 45 degrees is snapped in the rotated frame, where
// its diamond's cells are u = x + y in 2718..3283 and v = x - y in
// -282..283, and the group's u 0..799 and v -399..400; gap and limit count
// double there. With gap 10: u = 2718 - 799 - 20, made even, is 1900, the
// corners lie at v = +-118 and the slide at v = 0, which converts to the
// offsets ((u + v) / 2, (u - v) / 2).
TEST_F(EdgeSnapTest, ADiagonalNeighbour)
{
    GameObject& turned = Place("Block400", Point(1500, 1500, 0), 45);
    EXPECT_EQ(Snap({&turned}, 1500, 10), (Offsets{{1009, 891}, {891, 1009}, {950, 950}}));
    // Without a gap, making u even moves the group's corner onto the
    // diamond's edge: every offset touches the neighbour.
    EXPECT_EQ(Snap({&turned}, 1500, 0), Offsets{});
    // Against twice the limit: the corners' 1900² + 118² needs a distance
    // of 1347, the slide's 1900² one of 1344.
    EXPECT_EQ(Snap({&turned}, 1347, 10).size(), 3u);
    EXPECT_EQ(Snap({&turned}, 1346, 10), (Offsets{{950, 950}}));
    EXPECT_EQ(Snap({&turned}, 1343, 10), Offsets{});
    // The farthest distance there is: twice its square still fits.
    const Offsets all = Snap({&turned}, INT32_MIN, 10);
    EXPECT_GT(all.size(), 3u);
    EXPECT_EQ(std::count(all.begin(), all.end(), Point(950, 950)), 1);
}

// A neighbour 65,536 units away: a 32-bit square of the offset would wrap to
// a small number and pass the limit.
TEST_F(EdgeSnapTest, FarNeighboursGiveNothing)
{
    GameObject& far = Place("Block400", Point(66136, 300, 0));
    EXPECT_EQ(Snap({&far}, 800, 0), Offsets{});
    GameObject& farAbove = Place("Block400", Point(300, 46741, 0));
    EXPECT_EQ(Snap({&farAbove}, 800, 0), Offsets{});
    // A limit past 46,341 squares in 64 bits too.
    EXPECT_EQ(Snap({&farAbove}, 46341, 0), (Offsets{{100, 46141}, {0, 46141}}));
}

TEST_F(EdgeSnapTest, EmptyListsGiveNothing)
{
    GameObject& right = Place("Block400", Point(1200, 300, 0));
    EXPECT_EQ(FindSnapPositions({}, {&right}, 800, 0), Offsets{});
    EXPECT_EQ(FindSnapPositions({nullptr}, {&right}, 800, 0), Offsets{});
    EXPECT_EQ(FindSnapPositions({m_pGroup}, {nullptr}, 800, 0), Offsets{});
}

} // namespace
