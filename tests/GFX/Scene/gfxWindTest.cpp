// The wind's sine and cosine over its wrapping product, the clock each kind
// follows, and the build counter's sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxBuildCounter.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxWind.h"

using namespace GFX;

namespace {

// The angle's float rounding moves the values by far less than this.
constexpr float kNear = 1e-9f;

// The vector under test is (sin a, cos a, -sin a, 0) / 4096; w takes no part in the angle, so it
// is compared exactly.
void ExpectWindOfAngle(const D3DXVECTOR4& v, float a)
{
    EXPECT_NEAR(v.x, std::sin(a) / 4096.0f, kNear);
    EXPECT_NEAR(v.y, std::cos(a) / 4096.0f, kNear);
    EXPECT_NEAR(v.z, -std::sin(a) / 4096.0f, kNear);
    EXPECT_EQ(v.w, 0.0f);
}

TEST(Wind, TheAngleIsTheWrappedProductInThousandths)
{
    // The product is taken in 32 bits before scaling: 2 x 750 = 1500 gives 1.5, and 65536 x 65536
    // = 2^32 wraps to 0, so its angle is 0.
    const struct {
        int32_t iPeriod, iTime;
        float fAngle;
    } cases[] = {
        {2, 750, 1.5f},
        {-3, 1000, -3.0f},
        {0, 123456, 0.0f},
        // 3,000,000,000 wraps to -1,294,967,296.
        {1000, 3000000, static_cast<float>(-1294967296) * 0.001f},
        {65536, 65536, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iPeriod << " x " << c.iTime);
        ExpectWindOfAngle(WindSinCos(true, c.iPeriod, c.iTime), c.fAngle);
    }
    // The first case's product with the switch off. Angle 0 would still give y = 1/4096, so y = 0
    // tells a stopped wind from one at rest.
    const D3DXVECTOR4 off = WindSinCos(false, 2, 750);
    EXPECT_EQ(off.x, 0.0f);
    EXPECT_EQ(off.y, 0.0f);
}

class WindVars : public ::testing::Test {
protected:
    // These variables are global and outlive the fixture, so the values a test sets must be put
    // back or they would reach the next test.
    void TearDown() override
    {
        g_varGrassWind.Set(1);
        g_varTreeWind.Set(1);
        g_varGrassWindPeriod.Set(0);
        g_varTreeWindPeriod.Set(0);
        g_varWindGameTime.Set(0);
    }
    RenderContext m_context;
};

TEST_F(WindVars, EachKindFollowsItsSwitchAndRateOnTheChosenClock)
{
    g_varGrassWindPeriod.Set(2);
    g_varTreeWindPeriod.Set(3);
    // With the clock variable at 0 the last argument counts: 2 x 500 gives 1.0 and 3 x 500 gives
    // 1.5.
    ApplyWind(m_context, 1000, 500);
    ExpectWindOfAngle(m_context.GetVector(kVecSceneGrassWindSinCos), 1.0f);
    ExpectWindOfAngle(m_context.GetVector(kVecSceneTreeWindSinCos), 1.5f);
    // Now the middle argument counts, so grass moves to 2 x 1000 = 2.0. The tree's earlier vector
    // must also be overwritten with zero, not merely left alone.
    g_varWindGameTime.Set(1);
    g_varTreeWind.Set(0);
    ApplyWind(m_context, 1000, 500);
    ExpectWindOfAngle(m_context.GetVector(kVecSceneGrassWindSinCos), 2.0f);
    EXPECT_EQ(m_context.GetVector(kVecSceneTreeWindSinCos).y, 0.0f);
}

TEST(BuildCounter, NeverHoldsOneAfterAStep)
{
    BuildCounter counter;
    EXPECT_EQ(counter.Get(), 0u);
    // The first step goes from 0 straight to 2; later steps add one.
    EXPECT_EQ(counter.Step(), 2u);
    EXPECT_EQ(counter.Step(), 3u);
    EXPECT_EQ(counter.Step(), 4u);
    EXPECT_EQ(counter.Get(), 4u);
}

} // namespace
