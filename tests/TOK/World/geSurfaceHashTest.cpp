// Per-kind surface hashes: independent of the order of surfaces and corners,
// blind to everything past the third point, 0 for an empty kind.
#include <gtest/gtest.h>

#include <vector>

#include "BAS/Core/crHash.h"
#include "TOK/World/geSurfaceHash.h"

namespace {

using namespace TOK;
using Surf = EntityPersist::SurfDesc;

struct Hashes {
    uint32_t h[kSurfaceKindCount];
};

Hashes Of(const std::vector<Surf>& surfaces)
{
    Hashes hashes;
    ComputeSurfaceHashes(surfaces, hashes.h);
    return hashes;
}

const BAS::Point a(0, 0), b(400, 0, 25), c(400, 400), d(-50, 7), e(3, 3), f(9, 1);

TEST(SurfaceHash, SameTriangleTwoKinds)
{
    const Hashes h = Of({{{a, b, c}, skTerrain, "Paving"}, {{a, b, c}, skBlockPass, "1"}});
    EXPECT_NE(h.h[skTerrain], 0u);
    EXPECT_EQ(h.h[skTerrain], h.h[skBlockPass]);
    for (int k = 0; k < kSurfaceKindCount; ++k)
        if (k != skTerrain && k != skBlockPass) {
            EXPECT_EQ(h.h[k], 0u) << k;
        }
}

TEST(SurfaceHash, KnownBytes)
{
    // One triangle: its corners sorted by x, y and z, nine little-endian values.
    const int32_t values[] = {0, 0, BAS::Point::kNoZ, 400, 0, 25, 400, 400, BAS::Point::kNoZ};
    EXPECT_EQ(Of({{{c, a, b}, skGate, ""}}).h[skGate], BAS::HashBytes(values, sizeof values));
}

TEST(SurfaceHash, OrderDoesNotMatter)
{
    const uint32_t h = Of({{{a, b, c}, skGate, ""}, {{d, e, f}, skGate, ""}}).h[skGate];
    EXPECT_EQ(Of({{{f, d, e}, skGate, ""}, {{c, b, a}, skGate, ""}}).h[skGate], h);
    EXPECT_NE(Of({{{a, b, c}, skGate, ""}}).h[skGate], h);
    // Equal first corners still sort by the rest.
    const uint32_t h2 = Of({{{a, b, c}, skGate, ""}, {{a, e, f}, skGate, ""}}).h[skGate];
    EXPECT_EQ(Of({{{f, e, a}, skGate, ""}, {{b, c, a}, skGate, ""}}).h[skGate], h2);
}

TEST(SurfaceHash, OnlyTheFirstThreePointsCount)
{
    const uint32_t h = Of({{{a, b, c}, skHeight, ""}}).h[skHeight];
    EXPECT_EQ(Of({{{a, b, c, d}, skHeight, ""}}).h[skHeight], h);
    EXPECT_EQ(Of({{{a, b}, skHeight, ""}}).h[skHeight], 0u);
}

} // namespace
