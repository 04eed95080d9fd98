/*
 * Pins the geometry of the box, circle and line areas with hand-picked cases, then checks random
 * ones by brute force. Intersects sorts a slot into 0 for a miss, 1 for wholly covered and 2 for a
 * partial overlap, while Contains answers for a single point. The two have to agree, because a 0
 * or a 1 speaks for all units of the slot at once. The cases cluster where that could break:
 * half-open edges, points exactly on the rim, and coordinates near the ends of int.
 */
#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "TOK/World/geMapArea.h"

using BAS::Box;
using BAS::Point;
using TOK::CMapAreaBox;
using TOK::CMapAreaCircle;
using TOK::CMapAreaLine;

namespace {

// Boxes are half-open, so this slot holds 1600 to 3199 on both axes; 3200 already belongs to the
// next one.
const Box kSlot{Point(1600, 1600), Point(3200, 3200)};

struct BoxCase {
    Box area;
    int iExpected;
};

TEST(MapAreaBox, IntersectsAtSlotEdges)
{
    // The box ending at 1601 shares just the unit (1600, 1600) with the slot, which is enough for
    // 2.
    const BoxCase cases[] = {
        {Box(Point(0, 0), Point(1600, 5000)), 0},       // max on the slot's min edge
        {Box(Point(3200, 0), Point(5000, 5000)), 0},    // min on the slot's max edge
        {Box(Point(1600, 1600), Point(3200, 3200)), 1}, // exactly the slot
        {Box(Point(1600, 1600), Point(3199, 3200)), 2}, // all but the last column
        {Box(Point(0, 0), Point(1601, 1601)), 2},
        {Box(Point(2000, 2000), Point(2000, 2000)), 0}, // empty
        {Box(Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX)), 1},
    };
    // max.x differs in each case, so printing it tells which one failed.
    for (const BoxCase& c : cases) EXPECT_EQ(CMapAreaBox(c.area).Intersects(kSlot), c.iExpected) << c.area.max.x;
    // An empty slot gives 0 even in the middle of the area, not 1 for having no uncovered unit.
    EXPECT_EQ(CMapAreaBox(Box(Point(0, 0), Point(10, 10))).Intersects(Box(Point(5, 5), Point(5, 5))), 0);
}

TEST(MapAreaBox, ContainsIsHalfOpen)
{
    const CMapAreaBox area(Box(Point(0, 0), Point(10, 10)));
    EXPECT_TRUE(area.Contains(Point(0, 9)));
    EXPECT_FALSE(area.Contains(Point(10, 0)));
    EXPECT_FALSE(area.Contains(Point(0, -1)));
}

TEST(MapAreaCircle, RimIsInsideAndTheBoxIsTheCentreGrownByTheRadius)
{
    // The centre is given a height of 55, yet must compare equal to a point made without one.
    const CMapAreaCircle circle(Point(100, 100, 55), 50);
    EXPECT_EQ(circle.m_ptCentre, Point(100, 100));
    EXPECT_EQ(circle.GetBox(), Box(Point(50, 50), Point(150, 150)));
    EXPECT_TRUE(circle.Contains(Point(150, 100)));
    // 30 and 40 away gives 900 + 1600 = 2500, exactly 50 squared; one unit further in x gives 2561
    // and falls outside.
    EXPECT_TRUE(circle.Contains(Point(130, 140)));
    EXPECT_FALSE(circle.Contains(Point(131, 140)));
    // The farthest corner exactly on the rim counts as inside.
    EXPECT_EQ(CMapAreaCircle(Point(0, 0), 5).Intersects(Box(Point(0, 0), Point(3, 4))), 1);
    // The nearest corner (3, 4) lies on the rim, so touching counts as partial. With (4, 4) the
    // square is 32 against 25, a miss.
    EXPECT_EQ(CMapAreaCircle(Point(0, 0), 5).Intersects(Box(Point(3, 4), Point(10, 10))), 2);
    EXPECT_EQ(CMapAreaCircle(Point(0, 0), 5).Intersects(Box(Point(4, 4), Point(10, 10))), 0);
}

TEST(MapAreaCircle, HugeRadiiAndFarCentresDoNotOverflow)
{
    const CMapAreaCircle huge(Point(0, 0), INT_MAX);
    EXPECT_EQ(huge.GetBox(), Box(Point(-INT_MAX, -INT_MAX), Point(INT_MAX, INT_MAX)));
    EXPECT_TRUE(huge.Contains(Point(INT_MAX, 0)));
    EXPECT_FALSE(huge.Contains(Point(INT_MAX, INT_MAX)));
    EXPECT_EQ(huge.Intersects(kSlot), 1);
    // The gap to the far corner is 2^32 - 1 on each axis: one square just fits 64 unsigned bits,
    // the sum of two does not.
    const CMapAreaCircle far(Point(INT_MIN, INT_MIN), 1000);
    EXPECT_FALSE(far.Contains(Point(INT_MAX, INT_MAX)));
    EXPECT_EQ(far.Intersects(kSlot), 0);
    // The centre minus the radius would pass below INT_MIN, so the box is clamped there.
    EXPECT_EQ(far.GetBox().min, Point(INT_MIN, INT_MIN));
}

TEST(MapAreaLine, WidthIsInclusiveForPointsAndAZeroLengthLineIsACircle)
{
    const CMapAreaLine line(Point(0, 0, 7), Point(1000, 0), 100);
    // The width reaches out to each side of the line and past both ends, so the box is 200 high.
    EXPECT_EQ(line.GetBox(), Box(Point(-100, -100), Point(1100, 100)));
    EXPECT_TRUE(line.Contains(Point(500, 100)));
    EXPECT_FALSE(line.Contains(Point(500, 101)));
    // Beyond the end the line is round: 60 and 80 past (1000, 0) is exactly 100 away, 61 and 80 is
    // more.
    EXPECT_TRUE(line.Contains(Point(1060, 80)));
    EXPECT_FALSE(line.Contains(Point(1061, 80)));
    const CMapAreaLine dot(Point(50, 50), Point(50, 50), 10);
    const CMapAreaCircle circle(Point(50, 50), 10);
    // The scan runs five units past the radius on every side, so misses are compared as well as
    // hits.
    for (int y = 35; y <= 65; ++y)
        for (int x = 35; x <= 65; ++x) EXPECT_EQ(dot.Contains(Point(x, y)), circle.Contains(Point(x, y)));
}

TEST(MapAreaLine, ASlotNearerThanTheWidthIsNeverSkipped)
{
    // A short segment ending just outside the slot: no corner within the
    // width, no end inside, and it crosses no side of the grown rectangle.
    const CMapAreaLine line(Point(1500, 2400), Point(1590, 2400), 20);
    EXPECT_TRUE(line.Contains(Point(1605, 2400)));
    EXPECT_NE(line.Intersects(kSlot), 0);
    // Ending at 1570 leaves a gap of 30 to the slot, more than the width of 20.
    EXPECT_EQ(CMapAreaLine(Point(1500, 2400), Point(1570, 2400), 20).Intersects(kSlot), 0);
    // The line runs through the slot's middle, 800 from its upper and lower edges: 1200 covers
    // them, 700 leaves a strip on both sides.
    EXPECT_EQ(CMapAreaLine(Point(0, 2400), Point(5000, 2400), 1200).Intersects(kSlot), 1);
    EXPECT_EQ(CMapAreaLine(Point(0, 2400), Point(5000, 2400), 700).Intersects(kSlot), 2);
}

TEST(MapAreaLine, EndsNearTheLimitsDoNotOverflow)
{
    const CMapAreaLine line(Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX), 1000);
    EXPECT_EQ(line.GetBox(), Box(Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX)));
    EXPECT_TRUE(line.Contains(Point(2400, 2400)));
    EXPECT_FALSE(line.Contains(Point(2400, -2400)));
    // The slot's corner (1600, 3200) is about 1131 from the diagonal, just outside the width of
    // 1000, hence 2 and not 1.
    EXPECT_EQ(line.Intersects(kSlot), 2);
    // The first two points are a segment of zero length and the third is the point measured. The
    // true sum exceeds 64 bits, so the result stops at UINT64_MAX instead of wrapping to a smaller
    // distance.
    EXPECT_EQ(TOK::DistSqToSegment(Point(INT_MIN, 0), Point(INT_MIN, 0), Point(INT_MAX, INT_MAX)), UINT64_MAX);
}

// Every answer of Intersects is checked against Contains at every unit of a
// small slot: 0 must hold nothing, 1 everything.
template <class MakeArea>
void CheckIntersectsAgainstContains(MakeArea make)
{
    // The fixed seed makes a failing round number repeatable.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coord(-40, 72), size(0, 40);
    for (int round = 0; round < 1500; ++round) {
        const auto area = make(rng, coord, size);
        const Point lo(coord(rng), coord(rng));
        // Sides run from 1 to 11 units, so the slot is never empty and the full scan stays cheap.
        const Box slot(lo, Point(lo.x + 1 + size(rng) / 4, lo.y + 1 + size(rng) / 4));
        const int iHit = area.Intersects(slot);
        bool bAny = false, bAll = true;
        for (int32_t y = slot.min.y; y < slot.max.y; ++y)
            for (int32_t x = slot.min.x; x < slot.max.x; ++x) {
                const bool bIn = area.Contains(Point(x, y));
                bAny |= bIn;
                bAll &= bIn;
            }
        // A 2 is accepted whatever the scan finds, as it promises nothing about single points.
        if (iHit == 0) {
            EXPECT_FALSE(bAny) << round;
        }
        if (iHit == 1) {
            EXPECT_TRUE(bAll) << round;
        }
    }
}

TEST(MapAreas, IntersectsNeverContradictsContains)
{
    using Dist = std::uniform_int_distribution<int32_t>;
    CheckIntersectsAgainstContains([](std::mt19937& rng, Dist& coord, Dist& size) {
        // A size of 0 is possible, so empty boxes are drawn too.
        const Point lo(coord(rng), coord(rng));
        return CMapAreaBox(Box(lo, Point(lo.x + size(rng), lo.y + size(rng))));
    });
    CheckIntersectsAgainstContains(
        [](std::mt19937& rng, Dist& coord, Dist& size) { return CMapAreaCircle(Point(coord(rng), coord(rng)), size(rng)); });
    CheckIntersectsAgainstContains([](std::mt19937& rng, Dist& coord, Dist& size) {
        return CMapAreaLine(Point(coord(rng), coord(rng)), Point(coord(rng), coord(rng)), size(rng) / 2);
    });
}

} // namespace
