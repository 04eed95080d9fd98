// The shared vertex encodings: rounding, wrapping, carries and the sway pair.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "GFX/Render/reMeshEncoding.h"

using namespace GFX;

namespace {

TEST(MeshEncoding, ShortsRoundHalvesToEvenAndKeepTheLow16Bits)
{
    struct Case {
        float fValue;
        double dScale;
        int16_t iExpected;
    };
    const Case cases[] = {
        {1.0f, kStaticPositionScale, 300},
        {-2.0f, kSkinnedPositionScale, -2000},
        {0.5f, 1.0, 0},   {1.5f, 1.0, 2},    {2.5f, 1.0, 2},  {-0.5f, 1.0, 0}, {-1.5f, 1.0, -2},
        {0.25f, kTexCoordScale, 1250},
        // Past a short: 110 x 300 = 33000 wraps; 200 x 300 = 60000 too.
        {110.0f, kStaticPositionScale, -32536},
        {200.0f, kStaticPositionScale, -5536},
        {33.0f, kSkinnedPositionScale, -32536},
        {std::numeric_limits<float>::quiet_NaN(), 1.0, 0},
        {std::numeric_limits<float>::infinity(), 1.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QuantiseShort(c.fValue, c.dScale), c.iExpected) << c.fValue << " x " << c.dScale;
}

TEST(MeshEncoding, WeightsTruncateTowardZero)
{
    EXPECT_EQ(QuantiseWeight(0.995f), 9950);
    EXPECT_EQ(QuantiseWeight(0.005f), 50);
    EXPECT_EQ(QuantiseWeight(0.99999f), 9999);
    EXPECT_EQ(QuantiseWeight(-0.00015f), -1);
    EXPECT_EQ(QuantiseWeight(1.0f), 10000);
}

TEST(MeshEncoding, FitsScaledRefusesWhatIsNotFiniteOrPast32Bits)
{
    EXPECT_TRUE(FitsScaled(7.0e6f, 300.0));
    EXPECT_FALSE(FitsScaled(7.2e6f, 300.0));
    EXPECT_FALSE(FitsScaled(-7.2e6f, 300.0));
    EXPECT_FALSE(FitsScaled(std::numeric_limits<float>::quiet_NaN(), 1.0));
    EXPECT_FALSE(FitsScaled(-std::numeric_limits<float>::infinity(), 1.0));
}

TEST(MeshEncoding, NormalsPackIntoRedGreenBlueAndCarry)
{
    struct Case {
        float x, y, z;
        uint32_t uExpected;
    };
    const Case cases[] = {
        {0, 0, 1, 0x008080FF},   // 127.5 rounds to 128
        {1, -1, 0, 0x00FF0080},
        {-1, -1, -1, 0x00000000},
        {1.01f, -1, -1, 0x01000000},  // 256 carries into the top byte
        {-1, 1.01f, -1, 0x00010000},  // and green's carry into red
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackNormalToColor(c.x, c.y, c.z), c.uExpected) << c.x << ", " << c.y << ", " << c.z;
}

// The index the bit trick's estimate of the distance gives: within one of
// 40.743664 x the exact distance.
uint32_t SwayIndex(float x, float y)
{
    const float d = x * x + y * y;
    float s = std::bit_cast<float>(0x5F375A86u - (std::bit_cast<uint32_t>(d) >> 1));
    s = (1.5f - d * 0.5f * s * s) * s;
    const uint32_t i = static_cast<uint32_t>(std::nearbyint(40.743664f / s));
    EXPECT_NEAR(double(i), 40.743664 * std::sqrt(double(d)), 1.0);
    return i & 511;
}

// The pair of that index, from sines worked out here in double.
SwayPair Expected(float x, float y, float z)
{
    const uint32_t i = SwayIndex(x, y);
    const double dAngle = 2.0 * 3.14159265358979323846 * i / 512;
    return {static_cast<int16_t>(std::nearbyint(static_cast<float>(std::sin(dAngle)) * z * 2048.0f)),
            static_cast<int16_t>(std::nearbyint(static_cast<float>(std::cos(dAngle)) * z * 2048.0f))};
}

TEST(MeshEncoding, TheSwayPairFollowsTheDistanceFromTheAxisAndGrowsWithHeight)
{
    EXPECT_EQ(EncodeSwayPair(0, 0, 1).iSine, 0) << "on the axis: index 0";
    EXPECT_EQ(EncodeSwayPair(0, 0, 1).iCosine, 2048);
    EXPECT_EQ(EncodeSwayPair(0, 0, -0.5f).iCosine, -1024);
    struct Case {
        float x, y, z;
    };
    const Case cases[] = {
        {3, 4, 1},          // distance 5: about index 204
        {0.5f, 0, 2},       // one step is half a unit: about index 20
        {12.6451f, 0, 1},   // about 515, which wraps to 3
        {-6, 8, 3},
        {0.1f, -0.2f, 10},  // sine and cosine past a short: they wrap
    };
    for (const Case& c : cases) {
        const SwayPair got = EncodeSwayPair(c.x, c.y, c.z), want = Expected(c.x, c.y, c.z);
        EXPECT_EQ(got.iSine, want.iSine) << c.x << ", " << c.y;
        EXPECT_EQ(got.iCosine, want.iCosine) << c.x << ", " << c.y;
    }
    EXPECT_FLOAT_EQ(SwaySine(128), 1.0f);
    EXPECT_FLOAT_EQ(SwayCosine(256), -1.0f);
}

TEST(MeshEncoding, ASphereGrowsOnlyPastItsMargin)
{
    float fRadius = 1.0f;
    GrowSphereRadius(fRadius, 1.0005f);
    EXPECT_EQ(fRadius, 1.0f);
    GrowSphereRadius(fRadius, 4.0f);
    EXPECT_EQ(fRadius, 2.0f);
    GrowSphereRadius(fRadius, 1.0f);
    EXPECT_EQ(fRadius, 2.0f);
}

} // namespace
