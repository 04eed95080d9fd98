// Point lights: script properties to records, the ramp and the flicker over
// their windows, the flicker table of a seed, and the lookups of the
// strongest lights, against values worked by hand or by a short script.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crRuntimeRand.h"
#include "GFX/Scene/gfxPointLights.h"
#include "tests/GFX/TrailObjects.h"

#include <gtest/gtest.h>

namespace {

using GFX::PointLight;
using GFX::PointLightProperties;

constexpr float kTolerance = 1e-5f;
constexpr float kFull = 0.99609375f;

// Red 0xFF0000 ramping or flickering to blue 0x0000FF over [1000, 2000].
PointLightProperties RedToBlue(int32_t iBehaviour, int32_t iTime0 = 1000, int32_t iTime1 = 2000)
{
    return {100, 300, 0xFF0000, 0x0000FF, 100, 100, iTime0, iTime1, iBehaviour};
}

PointLight Light(const PointLightProperties& p, bool bGameTime = true)
{
    PointLight light;
    light.SetProperties(p, {1000, 2000, 300}, bGameTime);
    return light;
}

void ExpectColour(const std::array<float, 3>& actual, const std::array<float, 3>& expected, const char* szCase)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], kTolerance) << szCase << " channel " << c;
}

TEST(PointLight, PropertiesBecomeMetresAndLinearColours)
{
    const PointLightProperties warm{100, 300, 0x804020, 0x00FF00, 50, 100, -1, 5000, 1};
    PointLight light = Light(warm);
    ExpectColour(light.colour0, {0.25f, 0.125f, 0.0625f}, "colour0");
    // No window: colour1 stays absolute.
    ExpectColour(light.colour1, {0, kFull, 0}, "colour1");
    EXPECT_FLOAT_EQ(light.fInnerRadius, 1.0f);
    EXPECT_FLOAT_EQ(light.fOuterRadius, 3.0f);
    EXPECT_FLOAT_EQ(light.fInverseWidth, 0.5f);
    EXPECT_NEAR(light.fBrightness, 0.587f * kFull, kTolerance);
    EXPECT_FLOAT_EQ(light.positionMetres[0], 10.0f);
    EXPECT_FLOAT_EQ(light.positionMetres[2], 3.0f);
    EXPECT_FALSE(light.HasWindow());

    struct Case {
        const char* szName;
        PointLightProperties p;
        float fOuter, fInverseWidth;
        std::array<float, 3> colour0, colour1;
        bool bWindow;
    } cases[] = {
        {"equal radii", {0, 0, 0xFFFFFF, 0xFFFFFF, 100, 100, -1, -1, 1}, 0.05f, 20.0f, {kFull, kFull, kFull},
         {kFull, kFull, kFull}, false},
        {"alpha bits ignored", {100, 300, int32_t(0x7F804020), 0, 50, 0, 0, 0, 1}, 3.0f, 0.5f, {0.25f, 0.125f, 0.0625f},
         {0, 0, 0}, false},
        // A valid window keeps the difference.
        {"window", RedToBlue(1), 3.0f, 0.5f, {kFull, 0, 0}, {-kFull, 0, kFull}, true},
        {"missing times", {100, 300, 0, 0, 0, 0, TOK::kMissingIntMember, TOK::kMissingIntMember, 1}, 3.0f, 0.5f,
         {0, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        light = Light(c.p);
        EXPECT_NEAR(light.fOuterRadius, c.fOuter, kTolerance) << c.szName;
        EXPECT_NEAR(light.fInverseWidth, c.fInverseWidth, 1e-3f) << c.szName;
        ExpectColour(light.colour0, c.colour0, c.szName);
        ExpectColour(light.colour1, c.colour1, c.szName);
        EXPECT_EQ(light.HasWindow(), c.bWindow) << c.szName;
    }
}

TEST(PointLight, RampsAndFlickersFollowTheirWindow)
{
    BAS::RuntimeSrand(1);
    GFX::BuildFlickerTable();
    // The first values of seed 1: 41, 35, 190 and 900 of 1024; value 32 is 435.
    struct Case {
        const char* szName;
        PointLightProperties p;
        int32_t t;
        float f;
    } cases[] = {
        {"ramp before", RedToBlue(1), 500, 0.0f},
        {"ramp middle", RedToBlue(1), 1500, 0.5f},
        {"ramp after", RedToBlue(1), 9000, 1.0f},
        {"ramp inverted before", RedToBlue(1, 2000, 1000), 1500, 0.0f},
        {"ramp inverted from its start", RedToBlue(1, 2000, 1000), 2000, 1.0f},
        {"constant", RedToBlue(3), 1500, 0.0f},
        {"no window", RedToBlue(1, 1000, 1000), 1500, 0.0f},
        {"flicker at time0", RedToBlue(2), 1000, 0.0400390625f},
        // 250 before time0 reads as 250 into the window: x = 32.
        {"flicker before time0", RedToBlue(2), 750, 0.4248046875f},
        // An inverted window flickers over its length: x = 32 again.
        {"flicker inverted", RedToBlue(2, 2000, 1000), 2250, 0.4248046875f},
        // One day: the last millisecond rounds to x = 128, the end of the table.
        {"flicker at the end of a day", RedToBlue(2, 0, 86400000), 86399999, 0.0400390625f},
    };
    for (const Case& c : cases) {
        PointLight light = Light(c.p);
        light.Animate(c.t, -77);
        ExpectColour(light.current, {kFull - c.f * kFull, 0, c.f * kFull}, c.szName);
    }
    // A light on the real-time clock ignores the game time.
    PointLight realTime = Light(RedToBlue(1), false);
    realTime.Animate(500, 1500);
    ExpectColour(realTime.current, {kFull / 2, 0, kFull / 2}, "real time");

    const auto& values = GFX::FlickerValues();
    EXPECT_EQ(values[0], 41 / 1024.0f);
    EXPECT_EQ(values[1], 35 / 1024.0f);
    EXPECT_EQ(values[2], 190 / 1024.0f);
    EXPECT_EQ(values[3], 900 / 1024.0f);
    EXPECT_EQ(values[127], 214 / 1024.0f);
}

// Lights with set weights at points along x, owners made here.
class PointLightLookup : public ::testing::Test {
protected:
    int32_t AddLight(float fX, float fBrightness, float fInner = 1.0f, float fOuter = 3.0f)
    {
        PointLight light;
        light.pOwner = m_owners.emplace_back(std::make_unique<TestOwner>()).get();
        light.pOwner->GetTransform().P = {fX, 0, 0};
        light.positionMetres = {fX, 0, 0};
        light.fBrightness = fBrightness;
        light.fInnerRadius = fInner;
        light.fOuterRadius = fOuter;
        light.fInverseWidth = 1.0f / (fOuter - fInner);
        light.current = {0.5f, 0.25f, 0.125f};
        return m_table.Add(light);
    }

    std::vector<int32_t> Nearest(const BAS::Point& p, int32_t nMax, int32_t iRadius)
    {
        std::vector<int32_t> ids{99};
        m_table.CollectNearest(p, nMax, iRadius, ids);
        return ids;
    }

    std::vector<std::unique_ptr<TestOwner>> m_owners;
    GFX::PointLightTable m_table;
};

TEST_F(PointLightLookup, TheStrongestLightsThatReachAreCollected)
{
    // At x = 0, 10, 20, 30, 40 metres.
    AddLight(0, 0.5f);
    AddLight(10, 0.8f);
    AddLight(20, 0.5f);
    AddLight(30, 0.0105f);
    AddLight(40, 0.01f);
    struct Case {
        const char* szName;
        BAS::Point p;
        int32_t nMax, iRadius;
        std::vector<int32_t> ids;
    } cases[] = {
        // Within the inner radius: the brightness.
        {"inside", {0, 0, 0}, 3, 0, {0}},
        // 2 m out: (3 - 2) x 0.8 x 0.5 = 0.4 beats nothing.
        {"between the radii", {1200, 0, 0}, 3, 0, {1}},
        // 4 m from light 1 and 6 m from light 2 reach only with the sphere's radius.
        {"by radius", {1400, 0, 0}, 3, 400, {1, 2}},
        // Between lights 0 and 2 at 10 m each, light 1 on top: ties keep record order.
        {"ties in record order", {1000, 0, 0}, 3, 800, {1, 0, 2}},
        {"by count", {1000, 0, 0}, 2, 800, {1, 0}},
        {"none wanted", {1000, 0, 0}, 0, 800, {}},
        // 0.0105 passes, exactly 0.01 does not.
        {"threshold", {3000, 0, 0}, 3, 0, {3}},
        {"threshold exactly", {4000, 0, 0}, 3, 0, {}},
        {"point without z", {0, 0, BAS::Point::kNoZ}, 3, 100000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Nearest(c.p, c.nMax, c.iRadius), c.ids) << c.szName;
}

TEST_F(PointLightLookup, ABoxIsASphereAroundItsCentre)
{
    AddLight(0, 0.5f);
    AddLight(10, 0.5f);
    std::vector<int32_t> ids;
    // Centre (500, 0, 0), radius sqrt(1000^2 + 600^2 + 600^2) / 2 = 655: reaches both from 5 m.
    m_table.CollectForBox({{0, -300, -300}, {1000, 300, 300}}, 3, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1}));
    // Without z the radius is two-dimensional (583) and the centre has no z: nothing is near.
    m_table.CollectForBox({{0, -300, BAS::Point::kNoZ}, {1000, 300, 300}}, 3, ids);
    EXPECT_TRUE(ids.empty());
    // Corners at the ends of 32 bits: the squares' sum needs more than 64
    // bits, and the sphere round the origin reaches everything.
    m_table.CollectForBox({{INT32_MIN, INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX, INT32_MAX - 1}}, 3, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 0}));
}

TEST_F(PointLightLookup, ParametersFollowTheRecordAndIdsAreNotReused)
{
    const int32_t a = AddLight(5, 0.5f, 1.0f, 3.0f);
    const int32_t b = AddLight(7, 0.5f, 2.0f, 6.0f);
    D3DXVECTOR4 position, parameters;
    m_table.GetParams(b, position, parameters);
    EXPECT_EQ(position.x, 7.0f);
    EXPECT_EQ(position.w, 2.0f);
    EXPECT_EQ(parameters.x, 0.5f);
    EXPECT_EQ(parameters.w, 0.25f);

    // The last record fills the gap; the removed id answers the neutral vectors.
    m_table.Remove(m_owners[0].get());
    m_table.Remove(m_owners[0].get());
    ASSERT_EQ(m_table.Records().size(), 1u);
    EXPECT_EQ(m_table.Records()[0].pOwner, m_owners[1].get());
    m_table.GetParams(a, position, parameters);
    EXPECT_EQ(position.w, 1.0f);
    EXPECT_EQ(parameters.w, 2.0f);
    EXPECT_EQ(position.x, 0.0f);
    m_table.GetParams(b, position, parameters);
    EXPECT_EQ(position.x, 7.0f);
    EXPECT_EQ(AddLight(9, 0.5f), 2);
}

TEST(PointLightObject, ARecordReadsItsObjectsClassOnEveryUpdate)
{
    TOK::StaticClassInfo info;
    TOK::GameObject object(new FakeClassInstance(info,
                                                 {{"radiusInner", 100}, {"radiusOuter", 300}, {"color0", 0x804020},
                                                  {"intensity0", 50}, {"color1", 0x0000FF}, {"intensity1", 100},
                                                  {"time0", 0}, {"time1", 1000}, {"behavior", 1}},
                                                 {}),
                           false);
    object.SetPos({1000, 2000, 300}, 0, 0);
    TestOwner owner;
    GFX::InitPointLights();
    const int32_t id = GFX::AddPointLight(owner, object);
    ASSERT_EQ(id, 0);
    const PointLight& light = GFX::GetPointLights().Records()[0];
    ExpectColour(light.colour0, {0.25f, 0.125f, 0.0625f}, "colour0");
    EXPECT_FLOAT_EQ(light.positionMetres[1], 20.0f);
    GFX::UpdatePointLights(500, 0);
    ExpectColour(light.current, {0.125f, 0.0625f, 0.03125f + kFull / 2}, "half way");
    GFX::RemovePointLight(owner);
    EXPECT_TRUE(GFX::GetPointLights().Records().empty());
    GFX::InitPointLights();
}

} // namespace
