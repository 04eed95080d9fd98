// Roots, table trigonometry and the series functions, checked against the
// engine's stated values and against the identities they must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "BAS/Core/crMath.h"

using namespace BAS;

TEST(IntegerRoots, StatedValues)
{
    // 65535 squared is 0xFFFE0001, the largest square in 32 bits. One less gives 65534, and every
    // value from there up to 0xFFFFFFFF gives 65535.
    const struct {
        uint32_t x, root;
    } cases[] = {{0, 0},          {1, 1},          {255, 15},         {256, 16}, {65535u * 65535u, 65535},
                 {65535u * 65535u - 1, 65534},     {0xFFFE0000u, 65534}, {0xFFFFFFFFu, 65535}};
    for (const auto& c : cases) EXPECT_EQ(ISqrt(c.x), c.root) << c.x;
}

TEST(IntegerRoots, FloorOfRootAcrossTheRange)
{
    // The counter has 64 bits because a 32-bit one would wrap before passing the limit. The
    // squares need them too: with r at 65535, (r + 1) squared is 2^32.
    for (uint64_t x = 0; x <= 0xFFFFFFFFull; x += 65521) {
        const uint64_t r = ISqrt(static_cast<uint32_t>(x));
        EXPECT_LE(r * r, x);
        EXPECT_GT((r + 1) * (r + 1), x);
    }
    for (uint32_t r = 1; r < 65536; r += 97) {
        EXPECT_EQ(ISqrt(r * r), r);
        EXPECT_EQ(ISqrt(r * r - 1), r - 1);
    }
}

// Above 32 bits the results match the root of the upper half shifted left by 16. For 65537 squared
// the upper half is 1, which gives 65536 and not 65537; for 2^40 it is 256, whose root 16 becomes
// 2^20.
TEST(IntegerRoots, WideRootDropsShiftedBits)
{
    EXPECT_EQ(ISqrt64((1ull << 32) + (1ull << 17) + 1), 65536u);  // 65537 squared
    EXPECT_EQ(ISqrt64(0xFFFFFFFFull), 65535u);
    EXPECT_EQ(ISqrt64(1ull << 40), 1u << 20);
    EXPECT_EQ(ISqrt64(~0ull), 0xFFFF0000ull);  // low 32 bits dropped
}

TEST(TableTrigonometry, StatedValues)
{
    // 4096 stands for 1.0. Angles outside one turn and negative ones are folded back: 721 acts as
    // 1, and 181 as 1 with both signs turned.
    const struct {
        int32_t degrees, sin, cos;
    } cases[] = {{0, 0, 4096},     {90, 4096, 0},     {270, -4096, 0},  {-90, -4096, 0}, {360, 0, 4096},
                 {88, 4094, 127},  {92, 4094, -127},  {89, 4095, 90},   {45, 2896, 2896}, {30, 2048, 3547},
                 {180, 0, -4096},  {-1, -71, 4095},   {721, 71, 4095},  {181, -71, -4095}};
    for (const auto& c : cases) {
        const SinCosFixed sc = ISinCos(c.degrees);
        EXPECT_EQ(sc.sin, c.sin) << c.degrees;
        EXPECT_EQ(sc.cos, c.cos) << c.degrees;
        EXPECT_EQ(ISin(c.degrees), c.sin) << c.degrees;
    }
}

TEST(TableTrigonometry, TablesKeepTheirIdentities)
{
    for (int i = 0; i <= 90; ++i) {
        EXPECT_EQ(g_SinCosTable[i].sin, std::lround(4096 * std::sin(i * M_PI / 180))) << i;
        // The cosine comes from the rounded sine and is cut, not rounded. At 88 degrees the sine
        // is 4094, and the root of 4096² - 4094² = 16380 gives 127, where 4096 times the true
        // cosine would be about 143.
        EXPECT_EQ(g_SinCosTable[i].cos, static_cast<int>(std::sqrt(4096.0 * 4096 - g_SinCosTable[i].sin * g_SinCosTable[i].sin)))
            << i;
    }
    for (int a = -720; a <= 720; ++a) {
        const SinCosFixed sc = ISinCos(a), turned = ISinCos(a + 360), mirrored = ISinCos(-a);
        EXPECT_EQ(sc.sin, turned.sin);
        EXPECT_EQ(sc.cos, turned.cos);
        EXPECT_EQ(sc.sin, -mirrored.sin) << a;
        EXPECT_EQ(sc.cos, mirrored.cos) << a;
        EXPECT_EQ(ISin(a), ISin(180 - a)) << a;
        const SinCosFloat f = SinCosF(a);
        // Rounding to 1/4096 alone can cost 1.2e-4, hence the tolerance. The cosines are left out
        // because the fixed ones are coarser: 127/4096 is 0.0310 at 88 degrees, against 0.0349 in
        // the float table.
        EXPECT_NEAR(f.sin, sc.sin / 4096.0, 2e-4) << a;
    }
}

// Compared for exact equality, as these are stored constants and not computed values. 92 and 181
// degrees reuse the entries for 88 and 1 with the signs changed.
TEST(TableTrigonometry, FloatTableExceptions)
{
    EXPECT_EQ(SinCosF(1).sin, 0.017452f);
    EXPECT_EQ(SinCosF(1).cos, 0.999848f);
    EXPECT_EQ(SinCosF(63).cos, 0.453991f);
    EXPECT_EQ(SinCosF(62).cos, 0.469472f);
    EXPECT_EQ(SinCosF(88).cos, 0.0349f);
    EXPECT_EQ(SinCosF(92).cos, -0.0349f);
    EXPECT_EQ(SinCosF(181).sin, -0.017452f);
    EXPECT_EQ(SinCosF(181).cos, -0.999848f);
}

// The nearest table sine decides. Between sin 0 = 0 and sin 1 = 71 the change falls between 35 and
// 36; between 71 and 143 the midpoint 107 already goes up to 2. Values beyond 4096 either way
// clamp to 90 degrees, also INT32_MIN, which has no positive counterpart.
TEST(TableTrigonometry, ArcSine)
{
    const struct {
        int32_t v, degrees;
    } cases[] = {{4096, 90},  {5000, 90},  {-2048, -30}, {0, 0},      {-5000, -90}, {2048, 30},
                 {35, 0},     {36, 1},     {107, 2},     {106, 1},    {INT32_MIN, -90}, {4095, 89}};
    for (const auto& c : cases) EXPECT_EQ(IAsin(c.v), c.degrees) << c.v;
    for (int a = 0; a <= 90; ++a) {
        // The round trip works only while no two whole degrees share a sine; near the top they
        // differ by one unit: 4094, 4095, 4096.
        EXPECT_EQ(IAsin(ISin(a)), a);
        EXPECT_EQ(IAsin(-ISin(a)), -a);
    }
}

TEST(SeriesFunctions, StatedValues)
{
    // These differ from the standard library: two tiny arguments give 0 whatever their signs, pi
    // is cut after 14 decimals, and Asin clamps an argument beyond 1 where std::asin gives NaN.
    EXPECT_EQ(Atan2(0, 0), 0);
    EXPECT_EQ(Atan2(1e-9, -1e-9), 0);
    EXPECT_EQ(Atan2(0, -1), 3.14159265358979);
    EXPECT_NEAR(Atan2(-1, -1), -3 * M_PI / 4, 1e-9);
    EXPECT_EQ(Asin(1), 1.570796326794895);
    EXPECT_EQ(Asin(-2), -1.570796326794895);
    EXPECT_EQ(Atan(1), 0.7853981633974483);
}

TEST(SeriesFunctions, FollowTheLibraryFunctions)
{
    for (double x = -20; x <= 20; x += 0.01) EXPECT_NEAR(Atan(x), std::atan(x), 1e-7) << x;
    for (double x = -0.999; x < 1; x += 0.001) EXPECT_NEAR(Asin(x), std::asin(x), 1e-6) << x;
    // The range stops short of pi on both sides, where a tiny error in y could flip the result
    // between pi and -pi.
    for (double a = -3.1; a < 3.1; a += 0.05) {
        const double y = std::sin(a), x = std::cos(a);
        EXPECT_NEAR(Atan2(y, x), std::atan2(y, x), 1e-7) << a;
    }
}

TEST(FloatHelpers, InverseRootIsCloseAndCheap)
{
    // x grows by a factor, so few steps cover eight decades, and the product with the root makes
    // the error relative.
    for (float x = 0.01f; x < 1e6f; x *= 1.7f) EXPECT_NEAR(FastInvSqrt(x) * std::sqrt(x), 1.0f, 2e-3f) << x;
    EXPECT_EQ(FloatAbs(-2.5f), 2.5);
    EXPECT_EQ(FloatSqrt(2.25f), 1.5);
}

TEST(FloatTests, TrianglesAndPlanes)
{
    const Vector3f a{0, 0, 0}, b{10, 0, 0}, c{0, 10, 0};
    const Plane plane = PlaneFromPoints(a, b, c);
    // Only the size is checked, because the sign of the normal depends on the winding of the
    // points.
    EXPECT_FLOAT_EQ(std::fabs(plane.normal.z), 1.0f);
    EXPECT_TRUE(PointInTriangleF({2, 2, 0}, a, b, c));
    EXPECT_TRUE(PointInTriangleF({5, 0, 0}, a, b, c));  // on an edge
    EXPECT_FALSE(PointInTriangleF({8, 8, 0}, a, b, c));

    Vector3f hit;
    ASSERT_TRUE(IntersectSegmentTriangle({2, 2, -5}, {2, 2, 5}, a, b, c, hit));
    EXPECT_FLOAT_EQ(hit.x, 2);
    EXPECT_FLOAT_EQ(hit.z, 0);
    EXPECT_FALSE(IntersectSegmentTriangle({2, 2, 1}, {2, 2, 5}, a, b, c, hit));   // stops short
    EXPECT_FALSE(IntersectSegmentTriangle({8, 8, -5}, {8, 8, 5}, a, b, c, hit));  // misses
    EXPECT_FALSE(IntersectSegmentTriangle({0, 0, 1}, {5, 5, 1}, a, b, c, hit));   // parallel
}

TEST(FloatTests, RayAgainstSphere)
{
    // The radius is 5, so the ray at y = 5 touches at exactly one point and the one at y = 7
    // misses. The direction comes before the origin.
    const Vector3f centre{0, 0, 0};
    const struct {
        Vector3f dir, origin;
        int result;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 1},      // starts inside
        {{1, 0, 0}, {-10, 0, 0}, 0},    // hits
        {{-1, 0, 0}, {-10, 0, 0}, -1},  // points away
        {{1, 0, 0}, {-10, 5, 0}, 2},    // grazes
        {{1, 0, 0}, {-10, 7, 0}, -1},   // passes by
    };
    for (const auto& c : cases) EXPECT_EQ(RaySphereTest(centre, 5, c.dir, c.origin), c.result);
}
