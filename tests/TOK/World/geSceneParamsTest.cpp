// Scene transitions, the realm defaults, the renderer's per-frame steps and
// the 'sprm' bytes.
#include <cstring>
#include <memory>
#include <random>

#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geSaveGameVersion.h"
#include "TOK/World/geSceneParams.h"

#include <gtest/gtest.h>

namespace {

using TOK::SceneParams;
using TOK::Transition;

// Version that TOK code reads through ReadVersion. Tests that need the older layout assign 1 in
// mid-test, and TearDown puts 3 back so that the next test starts from the newer one.
uint32_t s_uVersion = 3;
// Looks the variable up on each call, so a new s_uVersion takes effect at the next Persist without
// installing the reader again.
uint32_t ReadVersion()
{
    return s_uVersion;
}

class SceneParamsTest : public ::testing::Test {
protected:
    void SetUp() override { TOK::SetSaveGameVersionReader(ReadVersion); }
    // The reader is process-wide state, so it is removed after each test along with the version it
    // returned.
    void TearDown() override
    {
        TOK::SetSaveGameVersionReader(nullptr);
        s_uVersion = 3;
    }
};

// The four numbers are from, to, start and end time. The value runs linearly and stops at the
// ends; fractions are cut towards zero, so half of -7 gives -3. A start equal to the end gives the
// from value, 10 at time 500. In the extreme case the difference is 4000000000, too wide for 32
// bits: three quarters of it on top of -2000000000 gives 1000000000. An end before the start still
// interpolates: -500 of -1000 is one half.
TEST(TransitionTest, ValueOverTime)
{
    struct {
        Transition transition;
        int32_t t;
        int32_t iValue;
    } cases[] = {
        {{10, 90, 100, 100}, 500, 10},       {{10, 90, 100, 200}, 0, 10},
        {{10, 90, 100, 200}, 100, 10},       {{10, 90, 100, 200}, 150, 50},
        {{10, 90, 100, 200}, 9999, 90},      {{0, -7, 0, 2}, 1, -3},
        {{0, 7, 0, 2}, 1, 3},                {{-2000000000, 2000000000, 0, 4}, 3, 1000000000},
        {{0, 100, 1000, 0}, 500, 50},
    };
    for (auto& c : cases)
        EXPECT_EQ(TransitionValue(c.transition, c.t), c.iValue) << c.transition.from << " at " << c.t;
}

// The arguments after the transition are the new target, the current time and the duration.
TEST(TransitionTest, SettingStartsFromTheCurrentValue)
{
    Transition transition = Transition::At(40);
    // With no duration both ends become 80. Setting the target alone would not do, because a
    // transition with equal times yields its from value.
    TOK::SetTransition(transition, 80, 1000, 0);
    EXPECT_EQ(transition, (Transition{80, 80, 1000, 1000}));
    TOK::SetTransition(transition, 0, 2000, 400);
    EXPECT_EQ(transition, (Transition{80, 0, 2000, 2400}));
    // At 2100 a quarter of the 400 has passed, so the value is 80 - 80 * 100 / 400 = 60. The new
    // transition begins there, which avoids a visible jump back to 80 or on to 0.
    TOK::SetTransition(transition, 100, 2100, 100);
    EXPECT_EQ(transition, (Transition{60, 100, 2100, 2200}));
}

// A negative duration counts as zero: the end time stays at 500 rather than 200, and both ends
// hold the target. That is why even time 0, before the start, gives 40.
TEST(TransitionTest, NegativeDurationsApplyAtOnce)
{
    Transition transition{0, 100, 0, 1000};
    TOK::SetTransition(transition, 40, 500, -300);
    EXPECT_EQ(transition, (Transition{40, 40, 500, 500}));
    EXPECT_EQ(TransitionValue(transition, 0), 40);
}

// Both the value span and the time span are 2^32 - 1 here, so their product comes close to 2^64
// and overflows a signed 64-bit integer. One step before the end must still be exactly one below
// the maximum, and time 0, which is 2^31 steps in, must give exactly 0.
TEST(TransitionTest, ExtremeSpansNeedMoreThan64Bits)
{
    struct {
        Transition transition;
        int32_t t;
        int32_t iValue;
    } cases[] = {
        {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, INT32_MAX - 1, INT32_MAX - 1},
        {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, 0, 0},
        {{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}, INT32_MIN + 1, INT32_MAX - 1},
        {{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}, INT32_MAX, INT32_MIN},
    };
    for (auto& c : cases)
        EXPECT_EQ(TransitionValue(c.transition, c.t), c.iValue) << c.transition.from << " at " << c.t;
}

// Run under the sanitizers: any integers, and the value stays between its ends.
TEST(TransitionTest, AnyIntegersStayBetweenTheEnds)
{
    // The fixed seed repeats the same numbers on each run with a given library, so a failure can
    // be reproduced.
    std::mt19937 random(50);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 2000; ++i) {
        // Braces draw the four numbers from left to right. The order of draws among the arguments
        // of the calls below is up to the compiler, so sequences can differ between toolchains.
        Transition transition{any(random), any(random), any(random), any(random)};
        const int32_t iValue = TransitionValue(transition, any(random));
        // Random ends are as often falling as rising, hence the minimum and maximum instead of
        // from and to.
        EXPECT_GE(iValue, std::min(transition.from, transition.to));
        EXPECT_LE(iValue, std::max(transition.from, transition.to));
        // From here on nothing is compared; the calls only have to run without tripping a
        // sanitizer.
        TOK::SetTransition(transition, any(random), any(random), any(random));
        TOK::ColourTransition colour = TOK::ColourTransition::At(static_cast<uint32_t>(any(random)));
        TOK::StartColorTransition(colour, static_cast<uint32_t>(any(random)), any(random), any(random));
        TOK::TransitionColor(colour, any(random));
    }
}

// Each channel is a transition of its own, so a colour change in mid-course must restart all four
// from the values they have reached, including a channel whose target stays the same.
TEST(TransitionTest, ColourTransitionsRestartEveryChannel)
{
    TOK::ColourTransition colour = TOK::ColourTransition::At(0xFF000000);
    TOK::StartColorTransition(colour, 0x80FF0000, 100, 0);
    EXPECT_EQ(colour.red, (Transition{255, 255, 100, 100}));
    EXPECT_EQ(colour.green, (Transition{0, 0, 100, 100}));
    EXPECT_EQ(colour.alpha, (Transition{128, 128, 100, 100}));
    EXPECT_EQ(TOK::TransitionColor(colour, 0), 0x80FF0000u);
    // Half way to opaque blue from there: each channel from the value shown.
    TOK::StartColorTransition(colour, 0xFF0000FF, 1000, 1000);
    // Alpha is 128 + 127 / 2 = 191 (BF), red 255 - 127 = 128 (80), green 0 and blue 127 (7F).
    // Cutting towards zero leaves a falling channel rounded up and a rising one rounded down.
    EXPECT_EQ(TOK::TransitionColor(colour, 1500), 0xBF80007Fu);
    TOK::StartColorTransition(colour, 0x00FFFFFF, 1500, 500);
    EXPECT_EQ(colour.red, (Transition{128, 255, 1500, 2000}));
    EXPECT_EQ(TOK::TransitionColor(colour, 9999), 0x00FFFFFFu);
}

TEST(TransitionTest, ColoursSplitAlphaRedGreenBlue)
{
    TOK::ColourTransition colour = TOK::ColourTransition::At(0xFF000000);
    EXPECT_EQ(colour.red, Transition::At(0));
    EXPECT_EQ(colour.blue, Transition::At(0));
    EXPECT_EQ(colour.alpha, Transition::At(255));
    // Four different bytes, so that two swapped channels would show.
    colour = TOK::ColourTransition::At(0x12345678);
    EXPECT_EQ(colour.red.to, 0x34);
    EXPECT_EQ(colour.green.to, 0x56);
    EXPECT_EQ(colour.blue.to, 0x78);
    EXPECT_EQ(colour.alpha.to, 0x12);
}

// The renderer's distances are multiplied by 100 (30 becomes 3000) and its angles by 1000 (45
// becomes 45000), while shadow darkness is taken as it is. The defaults used without a renderer
// are stored unscaled.
TEST_F(SceneParamsTest, RealmDefaultsWithAndWithoutARenderer)
{
    SceneParams plain(nullptr);
    EXPECT_EQ(plain.m_fogStart, Transition::At(50));
    EXPECT_EQ(plain.m_fogEnd, Transition::At(200));
    EXPECT_EQ(plain.m_farPlane, Transition::At(500));
    EXPECT_EQ(plain.m_shadowDarkness, Transition::At(50));
    EXPECT_EQ(plain.m_sunWidthAngle, Transition::At(0));
    EXPECT_EQ(plain.m_sunHeightAngle, Transition::At(70000));
    EXPECT_EQ(plain.m_heightFogStart, Transition::At(1));
    EXPECT_EQ(plain.m_heightFogEnd, Transition::At(0));
    EXPECT_EQ(plain.m_skyColor, TOK::ColourTransition::At(0xFFFFFFFF));
    EXPECT_EQ(plain.m_strSkybox, "");

    // Holds nothing for the height fog, so those members must keep the defaults checked above. The
    // zero colour is a real value and is copied like the others.
    TOK::RendererSceneValues values{30, 120, 800, 60, 45, 70, 0xFF102030, 0x80FFFFFF, 0, 0x01020304, "sky/dawn"};
    SceneParams lit(&values);
    EXPECT_EQ(lit.m_fogStart, Transition::At(3000));
    EXPECT_EQ(lit.m_fogEnd, Transition::At(12000));
    EXPECT_EQ(lit.m_farPlane, Transition::At(80000));
    EXPECT_EQ(lit.m_shadowDarkness, Transition::At(60));
    EXPECT_EQ(lit.m_sunWidthAngle, Transition::At(45000));
    EXPECT_EQ(lit.m_sunHeightAngle, Transition::At(70000));
    EXPECT_EQ(lit.m_fogColor, TOK::ColourTransition::At(0xFF102030));
    EXPECT_EQ(lit.m_sunBackColor, TOK::ColourTransition::At(0));
    EXPECT_EQ(lit.m_heightFogColor, TOK::ColourTransition::At(0xFFFFFFFF)) << "kept";
    EXPECT_EQ(lit.m_heightFogStart, Transition::At(1)) << "kept";
    EXPECT_EQ(lit.m_strSkybox, "sky/dawn");

    // The default constructor sets no realm defaults: fog start is 0 instead of 50. The height fog
    // colour is opaque white even so.
    SceneParams empty;
    EXPECT_EQ(empty.m_fogStart, Transition::At(0));
    EXPECT_EQ(empty.m_heightFogColor, TOK::ColourTransition::At(0xFFFFFFFF));
}

// The Take methods hand over a pending change and clear it, so the renderer can ask each frame and
// acts once per change.
TEST_F(SceneParamsTest, SkyboxAndCubemapReachTheRendererOnce)
{
    SceneParams scene(nullptr);
    std::string strName;
    int32_t tTransition = -1;
    EXPECT_FALSE(scene.TakeSkyboxChange(strName, tTransition));
    scene.SetSkybox("sky/night", 3000);
    EXPECT_TRUE(scene.TakeSkyboxChange(strName, tTransition));
    EXPECT_EQ(strName, "sky/night");
    EXPECT_EQ(tTransition, 3000);
    EXPECT_FALSE(scene.TakeSkyboxChange(strName, tTransition));

    // The cubemap switches half way through its transition: 1000 + 501 / 2 = 1250 in integers.
    // Asking at 1249 must leave the change pending, and 1250 itself already counts as reached.
    scene.SetCubemap("env/lake", 1000, 501);
    EXPECT_EQ(scene.m_tCubemapSwitch, 1250);
    EXPECT_FALSE(scene.TakeCubemapSwitch(1249, strName));
    EXPECT_TRUE(scene.TakeCubemapSwitch(1250, strName));
    EXPECT_EQ(strName, "env/lake");
    EXPECT_FALSE(scene.TakeCubemapSwitch(5000, strName));
}

// Pins the saved layout: 37 transitions of four 32-bit values make 148 values or 592 bytes,
// followed by the two texts. Reordering the calls in Persist would make existing saves unreadable.
TEST_F(SceneParamsTest, BytesInTheirOrder)
{
    SceneParams scene(nullptr);
    scene.m_fogStart = {1, 2, 3, 4};
    scene.m_postProcessing[0] = {5, 6, 7, 8};
    scene.m_shaderDebug[3] = {9, 10, 11, 12};
    scene.m_fogColor.red = {13, 14, 15, 16};
    scene.m_heightFogStart = {17, 18, 19, 20};
    scene.m_heightFogColor.alpha = {21, 22, 23, 24};
    scene.m_strSkybox = "sky";
    scene.m_strCubemap = "cube";
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { scene.Persist(s); });
    ASSERT_EQ(strBytes.size(), 148u * 4 + 7 + 8);
    // Takes an index in 32-bit values, not bytes. The copy avoids reading through a pointer that
    // may be misaligned for uint32_t.
    auto valueAt = [&](size_t k) {
        uint32_t u;
        std::memcpy(&u, strBytes.data() + 4 * k, 4);
        return u;
    };
    EXPECT_EQ(valueAt(0), 1u);
    EXPECT_EQ(valueAt(3), 4u);
    EXPECT_EQ(valueAt(12), 50u) << "shadow darkness";
    EXPECT_EQ(valueAt(20), 70000u) << "sun height angle";
    EXPECT_EQ(valueAt(24), 5u) << "post-processing after the six";
    EXPECT_EQ(valueAt(52), 9u) << "the last shader constant";
    EXPECT_EQ(valueAt(56), 13u) << "fog colour red";
    EXPECT_EQ(valueAt(120), 17u) << "height fog after the four colours";
    // Alpha comes last among a colour's saved channels although it is the top byte of a packed
    // colour; red comes first, as value 56 shows.
    EXPECT_EQ(valueAt(144), 21u) << "height fog colour alpha";
    // Each text is a 32-bit length followed by its characters, with no terminator: 4 + 3 and 4 + 4
    // bytes.
    EXPECT_EQ(strBytes.substr(592), U32Bytes(3) + "sky" + U32Bytes(4) + "cube");

    // Version 1 has no cubemap text. All bytes before it stay the same, so the older save is a
    // plain prefix of the newer one.
    s_uVersion = 1;
    EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { scene.Persist(s); }), strBytes.substr(0, 592 + 7));
}

TEST_F(SceneParamsTest, SaveLoadSaveAndTheFirstFrameAfterLoading)
{
    SceneParams scene(nullptr);
    // Saves a transition still under way, 500 to 900 between 100 and 150, to show that times are
    // kept as well as values.
    SetTransition(scene.m_farPlane, 900, 100, 50);
    scene.m_strSkybox = "sky/noon";
    scene.m_strCubemap = "env/noon";
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { scene.Persist(s); });

    // Goes through the factory to check that the class is registered under its id. The unique_ptr
    // owns the object; pLoaded only points into it.
    std::unique_ptr<BAS::IPersistent> pMade(BAS::GetPersistFactory()->Create(SceneParams::kPersistId));
    auto* pLoaded = dynamic_cast<SceneParams*>(pMade.get());
    ASSERT_NE(pLoaded, nullptr);
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { pLoaded->Persist(s); });
    EXPECT_EQ(pLoaded->m_farPlane, scene.m_farPlane);
    EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { pLoaded->Persist(s); }), strBytes);

    std::string strName;
    int32_t tTransition = -1;
    // The names were assigned to the members directly, without SetSkybox or SetCubemap, so the
    // pending changes seen here come from loading. The duration is written as 0, replacing the -1
    // set above.
    EXPECT_TRUE(pLoaded->TakeSkyboxChange(strName, tTransition)) << "the skybox is applied again";
    EXPECT_EQ(strName, "sky/noon");
    EXPECT_EQ(tTransition, 0);
    EXPECT_TRUE(pLoaded->TakeCubemapSwitch(0, strName)) << "the cubemap shows from the first frame";
    EXPECT_EQ(strName, "env/noon");

    // Stays at 1 for both the save and the load, since these bytes end after the skybox. With no
    // cubemap name read, no switch may become pending, however late the time.
    s_uVersion = 1;
    std::string strOld = SaveBytes([&](BAS::IPersistStream& s) { scene.Persist(s); });
    SceneParams old;
    LoadBytes(strOld, [&](BAS::IPersistStream& s) { old.Persist(s); });
    EXPECT_EQ(old.m_strCubemap, "");
    EXPECT_FALSE(old.TakeCubemapSwitch(99999, strName));
}

TEST_F(SceneParamsTest, DamagedTextLengthsRunOutOfInput)
{
    SceneParams scene(nullptr);
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { scene.Persist(s); });
    // Byte 592 is where the skybox length starts. The new length claims almost 4 GiB, far beyond
    // the bytes that follow, and loading must end in the persistence exception.
    strBytes.replace(592, 4, U32Bytes(0xFFFFFFF0));
    SceneParams loaded;
    EXPECT_THROW(LoadBytes(strBytes, [&](BAS::IPersistStream& s) { loaded.Persist(s); }), BAS::Persist::Exception);
}

} // namespace
