#include <gtest/gtest.h>

#include "GFX/UI/uilColorSpace.h"

using namespace GFX::UIL;

namespace {

TEST(UilColorSpace, KnownColours)
{
    const struct {
        Triple rgb, hsv;
    } cases[] = {
        {{255, 0, 0}, {0, 255, 255}},   {{0, 255, 0}, {85, 255, 255}},  {{0, 0, 255}, {170, 255, 255}},
        {{0, 0, 0}, {0, 0, 0}},         {{128, 128, 128}, {0, 0, 128}}, {{255, 0, 255}, {212, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGBtoHSV(c.rgb.a, c.rgb.b, c.rgb.c), c.hsv) << c.rgb.a << "," << c.rgb.b << "," << c.rgb.c;
    EXPECT_EQ(HSVtoRGB(0, 0, 200), (Triple{200, 200, 200}));
    EXPECT_EQ(HSVtoRGB(85, 255, 255), (Triple{0, 255, 0}));
    EXPECT_EQ(HSVtoRGB(0, 255, 255), (Triple{255, 0, 0}));
}

// A full turn is red again, and hues past it or below 0 wrap instead of
// leaving the channels unset.
TEST(UilColorSpace, HueWrapsAroundTheWheel)
{
    EXPECT_EQ(HSVtoRGB(255, 255, 255), HSVtoRGB(0, 255, 255));
    EXPECT_EQ(HSVtoRGB(255 + 85, 255, 255), HSVtoRGB(85, 255, 255));
    EXPECT_EQ(HSVtoRGB(-170, 255, 255), HSVtoRGB(85, 255, 255));
}

// Over a grid of colours, converting there and back stays within the
// rounding of the 0..254 hue scale, and the value channel is exact.
TEST(UilColorSpace, RoundTripOverAGrid)
{
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const Triple hsv = RGBtoHSV(r, g, b);
                ASSERT_GE(hsv.a, 0);
                ASSERT_LE(hsv.a, 254);
                const Triple rgb = HSVtoRGB(hsv.a, hsv.b, hsv.c);
                EXPECT_EQ(std::max({rgb.a, rgb.b, rgb.c}), std::max({r, g, b}));
                EXPECT_NEAR(rgb.a, r, 12) << r << "," << g << "," << b;
                EXPECT_NEAR(rgb.b, g, 12) << r << "," << g << "," << b;
                EXPECT_NEAR(rgb.c, b, 12) << r << "," << g << "," << b;
            }
}

} // namespace
