// The segment-box test that path collision uses, at small and at world-sized
// coordinates, where 32-bit products would overflow.
#include "TOK/Path/pfSegmentBox.h"

#include <gtest/gtest.h>

namespace {

TEST(SegmentTouchesBox, Table)
{
    const BAS::Box box({100, 100}, {200, 200});
    struct Case {
        BAS::Point p, q;
        bool bTouches;
    } cases[] = {
        {{0, 150}, {300, 150}, true},     // straight across
        {{150, 150}, {160, 170}, true},   // wholly inside
        {{150, 150}, {160, 160}, false},  // inside, but its line runs through the min corner
        {{0, 0}, {99, 99}, false},        // short of the box
        {{200, 0}, {200, 300}, false},    // along the exclusive max edge
        {{0, 100}, {300, 100}, false},    // along the min edge: every corner on one side or on the line
        {{0, 0}, {300, 300}, false},      // through the min corner: its side is 0
        {{0, 300}, {300, 0}, true},       // the other diagonal
        {{250, 0}, {0, 250}, true},       // cuts the min corner off
        {{0, 210}, {210, 0}, true},
        {{0, 250}, {250, 0}, true},
        {{0, 300}, {100, 200}, false},    // ends on the corner (100, 200)
        {{400, 0}, {0, 600}, false},      // passes beyond the max corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOK::SegmentTouchesBox(c.p, c.q, box), c.bTouches) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
}

TEST(SegmentTouchesBox, WorldSizedCoordinatesDoNotOverflow)
{
    const BAS::Box box({400000, 400000}, {409600, 409600});
    EXPECT_TRUE(TOK::SegmentTouchesBox({0, 0}, {409599, 409000}, box));
    EXPECT_FALSE(TOK::SegmentTouchesBox({0, 409599}, {409599, 409599 - 20000}, box));
    const BAS::Box far({-2000000000, -2000000000}, {2000000000, 2000000000});
    EXPECT_TRUE(TOK::SegmentTouchesBox({-2100000000, 0}, {2100000000, 1}, far));
    EXPECT_FALSE(TOK::SegmentTouchesBox({-2100000000, -2100000000}, {2100000000, -2050000000}, far));
}

} // namespace
