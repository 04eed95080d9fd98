/*
 * Tests a packer that places rectangles by cutting free nodes of a tree. A request takes the
 * corner of a free node and up to two new nodes hold what is left over, so node counts reveal how
 * each cut was made. Fixed tables pin down the exact positions, while a random run checks what
 * must hold for any sequence: rectangles stay inside the box, do not overlap, and their areas add
 * up. Usage figures and the trial run of CanFitAll, which must leave no trace, are tested
 * separately.
 */
#include "GFX/UI/gfxRectPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using GFX::RectPacker;

RectPacker Packer1024() { return RectPacker(BAS::Box({0, 0}, {1024, 1024})); }

struct Placed {
    int32_t x, y, w, h;
};
// Only x is compared with -1; the table's boxes start at 0 or above, so no real position can look
// like a refusal.
constexpr Placed kRefused{-1, 0, 0, 0};

// Requests and expected placements pair up by index. The node count includes the root and is taken
// after the last request.
struct SequenceCase {
    const char* name;
    BAS::Box box;
    std::vector<RectPacker::Size> requests;
    std::vector<Placed> expected;  // kRefused: nothing fits
    int32_t nodeCount;
};

class RectPackerSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(RectPackerSequence, PlacesEachRequestWhereTheSearchOrderLeadsIt)
{
    const SequenceCase& c = GetParam();
    RectPacker packer(c.box);
    ASSERT_EQ(c.requests.size(), c.expected.size());
    for (size_t i = 0; i < c.requests.size(); ++i) {
        // The request's index serves as owner, which ties the node found to this very request.
        const int32_t n = packer.Alloc(c.requests[i].w, c.requests[i].h, int32_t(i));
        if (c.expected[i].x == -1) {
            EXPECT_EQ(n, -1) << "request " << i;
            continue;
        }
        ASSERT_NE(n, -1) << "request " << i;
        const RectPacker::Node& node = packer.GetNode(n);
        EXPECT_EQ(node.x, c.expected[i].x) << "request " << i;
        EXPECT_EQ(node.y, c.expected[i].y) << "request " << i;
        EXPECT_EQ(node.w, c.expected[i].w) << "request " << i;
        EXPECT_EQ(node.h, c.expected[i].h) << "request " << i;
        EXPECT_EQ(node.owner, int32_t(i));
    }
    EXPECT_EQ(packer.GetNodeCount(), c.nodeCount);
}

// A cut adds one node for each side with space left, none for an exact fit. In SecondLandsInChildB
// the first request leaves both sides and adds two, the second fills its node's height and adds
// one: 1 + 2 + 1 = 4. In WideLeftoverCutsVertically the root is 100 x 10; the second request fits
// exactly and the third leaves only height, so 1 + 2 + 0 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(
    Tables, RectPackerSequence,
    testing::Values(
        // The root is one pixel short of the box on both sides.
        SequenceCase{"FullWidthRefused", {{0, 0}, {1024, 1024}}, {{1024, 1}}, {kRefused}, 1},
        SequenceCase{"RootExactFitStaysLeaf", {{0, 0}, {1024, 1024}}, {{1023, 1023}, {1, 1}},
                     {{0, 0, 1023, 1023}, kRefused}, 1},
        // dw 923 < dh 973: A is the strip below, B the piece to the right, searched first.
        SequenceCase{"SecondLandsInChildB", {{0, 0}, {1024, 1024}}, {{100, 50}, {100, 50}},
                     {{0, 0, 100, 50}, {100, 0, 100, 50}}, 4},
        // dw > dh: A is the strip to the right over the full height.
        SequenceCase{"WideLeftoverCutsVertically", {{10, 20}, {111, 31}}, {{50, 5}, {50, 5}, {50, 5}},
                     {{10, 20, 50, 5}, {10, 25, 50, 5}, {60, 20, 50, 5}}, 4},
        SequenceCase{"OnlyWidthLeftCutsOnce", {{0, 0}, {11, 6}}, {{4, 5}, {6, 5}, {1, 1}},
                     {{0, 0, 4, 5}, {4, 0, 6, 5}, kRefused}, 2},
        SequenceCase{"NegativeSizeRefused", {{0, 0}, {64, 64}}, {{-5, 4}}, {kRefused}, 1},
        SequenceCase{"EmptyBox", {{5, 5}, {5, 5}}, {{1, 1}}, {kRefused}, 1}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(RectPacker, CountsAreaAndWholePercent)
{
    RectPacker packer = Packer1024();
    EXPECT_EQ(packer.GetTotal(), 1023 * 1023);
    packer.Alloc(100, 100, 1);
    EXPECT_EQ(packer.GetUsed(), 10000);
    // The percentage is cut off, not rounded: 10000 * 100 / 1046529 is about 0.96 and yields 0;
    // the next figure, about 47.8, yields 47.
    EXPECT_EQ(packer.GetUsagePercent(), 0);
    packer.Alloc(700, 700, 2);
    EXPECT_EQ(packer.GetUsagePercent(), (10000 + 490000) * 100 / (1023 * 1023));
    packer.Reset();
    EXPECT_EQ(packer.GetUsed(), 0);
    EXPECT_EQ(packer.GetNodeCount(), 1);
    // Taking one pixel off each side of an empty box would give -1 by -1, whose product is 1, so
    // the total needs care to come out as 0.
    EXPECT_EQ(RectPacker(BAS::Box({3, 3}, {3, 3})).GetTotal(), 0);
}

TEST(RectPacker, CanFitAllLeavesThePackerAsItWas)
{
    RectPacker packer = Packer1024();
    packer.Alloc(500, 500, 7);
    const int32_t nodes = packer.GetNodeCount();
    const std::vector<RectPacker::Size> fits = {{500, 500}, {500, 500}, {20, 500}};
    // With the square already placed these would make five of 500 x 500, and a side of 1023 holds
    // only two, so four is the limit.
    const std::vector<RectPacker::Size> tooMany = {{500, 500}, {500, 500}, {500, 500}, {500, 500}};
    // A second pass gives the same answers only if neither the successful nor the failed trial
    // left anything behind.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(packer.CanFitAll(fits));
        EXPECT_FALSE(packer.CanFitAll(tooMany));
        EXPECT_EQ(packer.GetNodeCount(), nodes);
        EXPECT_EQ(packer.GetUsed(), 250000);
    }
    EXPECT_TRUE(packer.CanFitAll({}));
    // The trial owners are gone: the space is still free.
    EXPECT_NE(packer.Alloc(500, 500, 8), -1);
}

TEST(RectPacker, RandomRequestsStayInsideApartAndAddUp)
{
    // The fixed seed lets a failing round be run again.
    std::mt19937 rng(82);
    for (int round = 0; round < 20; ++round) {
        const BAS::Box box({int32_t(rng() % 50), int32_t(rng() % 50)}, {int32_t(200 + rng() % 300), int32_t(200 + rng() % 300)});
        RectPacker packer(box);
        std::vector<Placed> placed;
        int64_t area = 0;
        for (int i = 0; i < 300; ++i) {
            const int32_t w = 1 + int32_t(rng() % 60), h = 1 + int32_t(rng() % 60);
            // Find must foretell what Alloc does with the same size, so it has to be asked before
            // the tree changes.
            const bool fitsBefore = packer.Find(w, h) != -1;
            const int32_t n = packer.Alloc(w, h, i);
            ASSERT_EQ(n != -1, fitsBefore);
            if (n == -1)
                continue;
            const BAS::Point p = packer.GetNodePosition(n);
            const Placed r{p.x, p.y, w, h};
            ASSERT_GE(r.x, box.min.x);
            ASSERT_GE(r.y, box.min.y);
            // Strictly less, because the root is one pixel short of the box.
            ASSERT_LT(r.x + r.w, box.max.x);
            ASSERT_LT(r.y + r.h, box.max.y);
            // Two rectangles are apart if one ends at or before the other's start on either axis;
            // shared edges are allowed.
            for (const Placed& o : placed)
                ASSERT_TRUE(r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h)
                    << "round " << round << " request " << i;
            placed.push_back(r);
            area += int64_t(w) * h;
        }
        EXPECT_EQ(packer.GetUsed(), area);
        EXPECT_LE(area, packer.GetTotal());
    }
}

} // namespace
