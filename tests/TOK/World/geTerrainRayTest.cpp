// Rays over flat, sloped and wet ground: the hit within the last bisection
// step, the height from the ground, and the rays that give no hit.
#include <cmath>
#include <limits>

#include "tests/TOK/World/TinyTerrain.h"

#include <gtest/gtest.h>

namespace {

using BAS::Vector3f;
using TOK::Terrain;

using RayTest = bool (*)(const Terrain&, const Vector3f&, const Vector3f&, Vector3f&);

// 33 x 33 vertices (6400 units a side) at one height, water as given.
Terrain FlatTerrain(uint16_t uGround, uint16_t uWater = 0)
{
    Terrain terrain = MakeTerrain(33, 33);
    std::fill(terrain.m_pHeight.begin(), terrain.m_pHeight.end(), uGround);
    // Water is a level and not a depth: 400 over ground at 300 means a surface at z 400.
    std::fill(terrain.m_pWater.begin(), terrain.m_pWater.end(), uWater);
    return terrain;
}

// Runs the same checks on the three ray functions through a shared signature. Over flat, dry
// ground they must agree, so one set of expected values serves them all.
class RayVariantTest : public ::testing::TestWithParam<RayTest> {};

TEST_P(RayVariantTest, FlatGroundIsHitWithinTheLastStep)
{
    const Terrain terrain = FlatTerrain(300);
    Vector3f hit;
    // The ray drops one unit per unit of x, so from z 1300 it meets 300 after 1000 units, at x
    // 2000. Only x carries the bisection error: y does not change along the ray, and z is read
    // from the ground.
    ASSERT_TRUE(GetParam()(terrain, {1000, 1000, 1300}, {1, 0, -1}, hit));
    EXPECT_NEAR(hit.x, 2000.0f, 1.6f);
    EXPECT_EQ(hit.y, 1000.0f);
    EXPECT_EQ(hit.z, 300.0f);
}

TEST_P(RayVariantTest, AStraightDownRayStepsWithoutBisection)
{
    const Terrain terrain = FlatTerrain(300);
    Vector3f hit;
    // With no horizontal movement x and y must come back exactly, including the half unit.
    ASSERT_TRUE(GetParam()(terrain, {1234.5f, 777.0f, 5000}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.x, 1234.5f);
    EXPECT_EQ(hit.y, 777.0f);
    EXPECT_EQ(hit.z, 300.0f);
}

TEST_P(RayVariantTest, AnOriginOnTheGroundHitsWithinTheFirstStep)
{
    const Terrain terrain = FlatTerrain(300);
    Vector3f hit;
    // A start level with the ground counts as above it and may hit up to one tile further on; a
    // start below it is refused in the table of misses.
    ASSERT_TRUE(GetParam()(terrain, {1000, 1000, 300}, {1, 0, -1}, hit));
    EXPECT_GE(hit.x, 1000.0f);
    EXPECT_LE(hit.x, 1200.0f);
}

TEST_P(RayVariantTest, RaysThatMissGiveNoHitAndLeaveTheOutput)
{
    const Terrain terrain = FlatTerrain(300);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The misses cover directions without usable length, starts under the ground, rays that never
    // come down on the map, and values that are not finite, which must not keep the march running.
    struct Case {
        const char* szName;
        Vector3f origin, direction;
    } cases[] = {
        {"zero direction", {1000, 1000, 1300}, {0, 0, 0}},
        {"too short", {1000, 1000, 1300}, {0.2f, 0.2f, 0}},
        {"below the ground", {1000, 1000, 200}, {1, 0, -1}},
        {"horizontal above", {1000, 1000, 1300}, {1, 0, 0}},
        {"rising", {1000, 1000, 1300}, {0, 0, 1}},
        {"outside heading away", {-100, 1000, 1300}, {-1, 0, -0.1f}},
        {"outside heading away in y", {1000, 7000, 1300}, {0, 1, -0.1f}},
        {"not finite", {fNaN, 1000, 1300}, {1, 0, -1}},
        {"infinite direction", {1000, 1000, 1300}, {std::numeric_limits<float>::infinity(), 0, -1}},
    };
    for (const Case& c : cases) {
        // A preset value that no hit could give shows that a miss does not write the output.
        Vector3f hit{-7, -7, -7};
        EXPECT_FALSE(GetParam()(terrain, c.origin, c.direction, hit)) << c.szName;
        EXPECT_EQ(hit.x, -7.0f) << c.szName;
    }
}

TEST_P(RayVariantTest, ARayFromOutsideHeadingInIsFollowed)
{
    const Terrain terrain = FlatTerrain(300);
    Vector3f hit;
    // From x -2000 the ray falls 2000 units on its way to the map edge and meets z 300 right at x
    // 0.
    ASSERT_TRUE(GetParam()(terrain, {-2000, 1000, 2300}, {1, 0, -1}, hit));
    EXPECT_NEAR(hit.x, 0.0f, 1.6f);
}

std::string VariantName(const ::testing::TestParamInfo<RayTest>& info)
{
    // Indexed by position, so the order must match the Values list below. The names are part of
    // the test names and may hold only letters, digits and underscores.
    const char* names[] = {"NearestVertex", "Interpolated", "Surface"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Variants, RayVariantTest,
                         ::testing::Values(&Terrain::IntersectRay, &Terrain::IntersectRayInterpolated,
                                           &Terrain::IntersectRayWithSurface),
                         VariantName);

TEST(TerrainRayTest, SlopedGroundIsMetWhereTheRayCrossesIt)
{
    // Height = x / 2: a ray falling along y = 1000 from z 3000 meets it at x 2000.
    Terrain terrain = MakeTerrain(33, 33);
    // Vertices are 200 units apart, so 100 per column makes the slope of one half.
    for (int32_t j = 0; j < 33; ++j)
        for (int32_t i = 0; i < 33; ++i) terrain.m_pHeight[size_t(j * 33 + i)] = uint16_t(100 * i);
    Vector3f hit;
    // The ray is at 3000 - x and the ground at x / 2; they are equal at x 2000, z 1000.
    ASSERT_TRUE(Terrain::IntersectRayInterpolated(terrain, {0, 1000, 3000}, {1, 0, -1}, hit));
    EXPECT_NEAR(hit.x, 2000.0f, 2.0f);
    // Interpolated heights are cut to whole units, hence the floor.
    EXPECT_EQ(hit.z, std::floor(hit.x / 2));
    // The nearest-vertex variant reads whole vertex heights only.
    ASSERT_TRUE(Terrain::IntersectRay(terrain, {0, 1000, 3000}, {1, 0, -1}, hit));
    // Vertex heights are multiples of 100, so an interpolated value would leave a remainder.
    EXPECT_EQ(std::fmod(hit.z, 100.0f), 0.0f);
}

TEST(TerrainRayTest, WaterStopsOnlyTheSurfaceVariant)
{
    const Terrain terrain = FlatTerrain(300, 400);
    Vector3f hit;
    ASSERT_TRUE(Terrain::IntersectRayWithSurface(terrain, {1000, 1000, 1400}, {1, 0, -1}, hit));
    EXPECT_EQ(hit.z, 400.0f);
    EXPECT_NEAR(hit.x, 2000.0f, 1.6f);
    // The same ray passes through the water and falls 100 units further, so it hits at x 2100
    // instead of 2000.
    ASSERT_TRUE(Terrain::IntersectRayInterpolated(terrain, {1000, 1000, 1400}, {1, 0, -1}, hit));
    EXPECT_EQ(hit.z, 300.0f);
    EXPECT_NEAR(hit.x, 2100.0f, 1.6f);
}

TEST(TerrainRayTest, FlagsPickTheVariant)
{
    Terrain terrain = FlatTerrain(300, 400);
    // Lowers vertex (0, 0) alone. At (50, 50) the nearest vertex gives 0, while an interpolated
    // height would lie above 0 and the water at 400, so the last check can tell the variants
    // apart.
    terrain.m_pHeight[0] = 0;
    Vector3f hit;
    ASSERT_TRUE(Terrain::IntersectRayByFlags(terrain, {1000, 1000, 1400}, 0x3, {1, 0, -1}, hit));
    EXPECT_EQ(hit.z, 400.0f);
    ASSERT_TRUE(Terrain::IntersectRayByFlags(terrain, {1000, 1000, 1400}, 0x1, {1, 0, -1}, hit));
    EXPECT_EQ(hit.z, 300.0f);
    // 0x4 wins over 0x2: the ray goes down to the vertex height although the water bit is set as
    // well.
    ASSERT_TRUE(Terrain::IntersectRayByFlags(terrain, {50, 50, 1400}, 0x7, {0, 0, -1}, hit));
    EXPECT_EQ(hit.z, 0.0f);
}

} // namespace
