/*
 * Checks how SliceFrame divides a bordered picture over a destination box, stretched, tiled or
 * hollow. The slices are gathered into a list in the order they are reported, and the tests rely
 * on that order: corners first, then the centre, then the edges. Adding up the destination areas
 * shows that nothing is missing or covered twice in total.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GFX/UI/uilNineSlice.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {


// One reported pair: the part of the picture and the place it goes to.
struct Slice {
    BAS::Box source, dest;
};

std::vector<Slice> Slices(const FrameLayout& frame)
{
    std::vector<Slice> out;
    SliceFrame(frame, [&](const BAS::Box& s, const BAS::Box& d) { out.push_back({s, d}); });
    return out;
}

// The product is 32-bit, so this suits only small boxes and is not used for the huge one below.
int32_t Area(const BAS::Box& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y); }

TEST(UilNineSlice, StretchedIntoNineSlices)
{
    // The centre 8..24 in a 32-pixel picture leaves borders of 8, which keep their size. The
    // stretched middle therefore runs from 100 + 8 = 108 to 180 - 8 = 172 across and to 150 - 8 =
    // 142 down.
    const auto slices = Slices({{32, 32}, Rect(100, 100, 180, 150), Rect(8, 8, 24, 24), true, false});
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_EQ(slices[0].dest, Rect(100, 100, 108, 108));
    EXPECT_EQ(slices[3].source, Rect(24, 24, 32, 32));
    EXPECT_EQ(slices[3].dest, Rect(172, 142, 180, 150));
    EXPECT_EQ(slices[4].source, Rect(8, 8, 24, 24));
    EXPECT_EQ(slices[4].dest, Rect(108, 108, 172, 142));
    int32_t iCovered = 0;
    for (const Slice& s : slices)
        iCovered += Area(s.dest);
    EXPECT_EQ(iCovered, 80 * 50);
    EXPECT_EQ(Slices({{32, 32}, Rect(100, 100, 180, 150), Rect(8, 8, 24, 24), true, true}).size(), 8u)
        << "hollow";
}

TEST(UilNineSlice, TiledWithPartialColumnAndRow)
{
    // The middle is 34 x 21 pixels and the tile 16 x 16, so 2 columns are left over across and 5
    // rows down. A partial tile cuts its source by the same amount: 8..10 for the 2 columns.
    const auto slices = Slices({{32, 32}, Rect(100, 100, 150, 137), Rect(8, 8, 24, 24), false, false});
    // Four corners, 2 rows of (2 full + 1 partial) centre tiles, then edges:
    // 2 rows x 2 sides, 3 columns x 2 sides.
    ASSERT_EQ(slices.size(), 4u + 6u + 4u + 6u);
    const Slice* centre = &slices[4];
    EXPECT_EQ(centre[0].dest, Rect(108, 108, 124, 124));
    EXPECT_EQ(centre[1].dest, Rect(124, 108, 140, 124));
    EXPECT_EQ(centre[2].dest, Rect(140, 108, 142, 124));
    EXPECT_EQ(centre[2].source, Rect(8, 8, 10, 24));
    EXPECT_EQ(centre[3].dest, Rect(108, 124, 124, 129));
    EXPECT_EQ(centre[3].source, Rect(8, 8, 24, 13));
    EXPECT_EQ(centre[5].dest, Rect(140, 124, 142, 129));
    EXPECT_EQ(slices[10].dest, Rect(100, 108, 108, 124));   // left edge, row 1
    EXPECT_EQ(slices[13].dest, Rect(142, 124, 150, 129));   // right edge, partial row
    // Index 18 is 4 + 6 + 4 + 2 * 2, so top and bottom edges come in pairs, column by column.
    EXPECT_EQ(slices[18].dest, Rect(140, 100, 142, 108));   // top edge remainder
    int32_t iCovered = 0;
    for (const Slice& s : slices)
        iCovered += Area(s.dest);
    EXPECT_EQ(iCovered, 50 * 37);
}

TEST(UilNineSlice, InvalidCentreIsTheWholeImage)
{
    // The centre has its max below its min, so the whole 16 x 16 picture becomes the tile and the
    // borders shrink to 0.
    const auto slices = Slices({{16, 16}, Rect(0, 0, 40, 16), Rect(10, 10, 2, 2), false, false});
    // No borders: four empty corners, centre tiles at 0, 16 and a rest at 32.
    ASSERT_GE(slices.size(), 7u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Area(slices[i].dest), 0);
    EXPECT_EQ(slices[4].dest, Rect(0, 0, 16, 16));
    EXPECT_EQ(slices[6].dest, Rect(32, 0, 40, 16));
}

// A one-pixel tile in a huge box from a mod stays bounded.
TEST(UilNineSlice, TinyTilesInAHugeBoxAreBounded)
{
    // Slices are counted, not stored: one tile per pixel would mean about 4 * 10^18 of them. The
    // limit allows 1024 tiles on each axis plus 8 * 1024 for the rest, 1056768 in all.
    size_t nSlices = 0;
    SliceFrame({{3, 3}, Rect(0, 0, 2000000000, 2000000000), Rect(1, 1, 2, 2), false, false},
               [&](const BAS::Box&, const BAS::Box&) { ++nSlices; });
    EXPECT_LE(nSlices, 1024u * 1024u + 8u * 1024u);
}

} // namespace
