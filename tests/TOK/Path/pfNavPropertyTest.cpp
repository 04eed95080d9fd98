// Random convex polygon pairs, seeded: subtraction, clipping, merging and
// compaction keep their property (tests/fuzz/fuzz_navPolygons.cpp explores more).
#include <random>

#include <gtest/gtest.h>

#include "tests/TOK/Path/NavPolygonProperty.h"

namespace {

TEST(NavPolygonProperty, RandomConvexPairs)
{
    std::mt19937 random(20261227);
    const NumberSource next = [&] { return uint32_t(random()); };
    for (int k = 0; k < 3000; ++k)
        ASSERT_EQ(CheckRandomPolygonPair(next), "") << "pair " << k;
    TOK::ResetNavigation();
}

} // namespace
