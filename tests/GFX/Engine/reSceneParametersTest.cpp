// The renderer's clock over a fake tick, colour transitions, the scene
// defaults of the engine variables, and one frame's application of a scene
// to a render context, a camera and the clear colour.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Engine/reEngineClock.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Engine/reSceneParameters.h"
#include "GFX/Terrain/trQuadTreeVars.h"

using namespace GFX;

namespace {

// Step takes a tick in milliseconds and adds the difference from the last reading, unless that
// exceeds 2000. A skipped gap still moves the reference: after the stop at 8500, the reading 8600
// adds 100 ms and not 5100.
TEST(EngineClock, CountsRealTimeLessGapsOfMoreThanTwoSeconds)
{
    EngineClock clock;
    clock.Restart(1000);
    clock.Step(1500);
    EXPECT_FLOAT_EQ(clock.fElapsed, 0.5f);
    EXPECT_FLOAT_EQ(clock.fTimeStep, 0.5f);
    clock.Step(3500); // exactly two seconds still counts
    EXPECT_FLOAT_EQ(clock.fElapsed, 2.5f);
    clock.Step(8500); // a five-second stop counts nothing
    EXPECT_FLOAT_EQ(clock.fElapsed, 2.5f);
    EXPECT_FLOAT_EQ(clock.fTimeStep, 0.0f);
    clock.Step(8600); // and the next frame counts again
    EXPECT_NEAR(clock.fElapsed, 2.6f, 1e-5f);
    EXPECT_NEAR(clock.fElapsedStep, 0.1f, 1e-5f);
    // Scaled time is elapsed time times speed plus offset: 2.7 s * 2 + 1 gives 6.4.
    clock.fSpeed = 2.0f;
    clock.fOffset = 1.0f;
    clock.Step(8700);
    EXPECT_NEAR(clock.fTime, 2.7f * 2.0f + 1.0f, 1e-5f);
}

TEST(EngineClock, AReadingThatGoesBackIsAGap)
{
    EngineClock clock;
    clock.Restart(1000);
    clock.Step(2500);
    EXPECT_EQ(clock.iMilliseconds, 1500);
    // Going from 2500 back to 2000 wraps in unsigned arithmetic to a huge difference, so the rule
    // for long gaps covers it too.
    clock.Step(2000);
    EXPECT_FLOAT_EQ(clock.fElapsed, 1.5f);
    EXPECT_EQ(clock.fElapsedStep, 0.0f);
    EXPECT_EQ(clock.iMilliseconds, 1500);
    // Counted again from the reading that went back; the scale moves only the time.
    clock.fSpeed = 2.0f;
    clock.Step(2250);
    EXPECT_FLOAT_EQ(clock.fElapsed, 1.75f);
    EXPECT_FLOAT_EQ(clock.fElapsedStep, 0.25f);
    // fTimeStep is the difference of scaled times, so it includes the jump from the new speed:
    // from 1.5 * 1 to 1.75 * 2 is 2.0, while the real step is 0.25.
    EXPECT_FLOAT_EQ(clock.fTimeStep, 3.5f - 1.5f);
    EXPECT_EQ(clock.iMilliseconds, 1750);
}

TEST(EngineClock, TheTickWrapsWithoutAJump)
{
    EngineClock clock;
    // 256 ms remain before the 32-bit tick wraps and 256 follow, so unsigned subtraction yields
    // 512.
    clock.Restart(0xFFFFFF00u);
    clock.Step(0x00000100u);
    EXPECT_NEAR(clock.fElapsed, 0.512f, 1e-5f);
    clock.Restart(5000);
    EXPECT_EQ(clock.fElapsed, 0.0f);
    clock.Step(4000); // before the restart: a wrapped, huge reading
    EXPECT_EQ(clock.fElapsed, 0.0f);
}

TEST(SceneParameters, TransitionColourShiftsAlphaUnmasked)
{
    TOK::ColourTransition colour = TOK::ColourTransition::At(0xFF102030u);
    EXPECT_EQ(TransitionColor(colour, 0), 0xFF102030u);
    // Red runs from 0 to 200 between times 1000 and 2000, so at 1500 it is 100, or 0x64.
    colour.red = {0, 200, 1000, 2000};
    EXPECT_EQ(TransitionColor(colour, 1500), 0xFF642030u);
    // Shifted left by 24, the excess bit of 0x1FF falls off the 32-bit value and leaves 0xFF. Blue
    // 0x130 has to be masked to 0x30, or its ninth bit would spill into green. Red is past its end
    // and holds 200, or 0xC8.
    colour.alpha = TOK::Transition::At(0x1FF);
    colour.blue = TOK::Transition::At(0x130);
    EXPECT_EQ(TransitionColor(colour, 3000), 0xFFC82030u);
}

TEST(SceneParameters, DefaultsComeFromTheEngineVariables)
{
    const TOK::RendererSceneValues values = SceneDefaultsFromVariables();
    EXPECT_EQ(values.iFogStart, 100);
    EXPECT_EQ(values.iFogEnd, 200);
    EXPECT_EQ(values.iFarZ, 1000);
    EXPECT_EQ(values.iShadowDarkness, 40);
    EXPECT_EQ(values.iSunHeightAngle, 90);
    EXPECT_EQ(values.uSunColor, 0xFF000000u);
    // The variable stores a signed integer, so a colour with its top bit set goes in as the same
    // bit pattern.
    g_varFogColor.Set(static_cast<int32_t>(0xFF336699u));
    g_varSkybox.Set("Clouds");
    const TOK::RendererSceneValues changed = SceneDefaultsFromVariables();
    const TOK::SceneParams scene(&changed);
    EXPECT_EQ(TransitionColor(scene.m_fogColor, 0), 0xFF336699u);
    EXPECT_EQ(scene.m_strSkybox, "Clouds");
    // The scene keeps distances in hundredths, so the default of 1000 becomes 100000.
    EXPECT_EQ(TOK::TransitionValue(scene.m_farPlane, 0), 100000);
    g_varFogColor.Set(static_cast<int32_t>(0xFF000000u));
    g_varSkybox.Set("terrain/sky/mountain/morning");
}

// Holds a scene with known values, along with the context and camera it is applied to. Distances
// and shadow darkness are in hundredths, angles and shader debug values in thousandths, so 5000 is
// a distance of 50 and 90000 an angle of 90 degrees.
class SceneFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scene.m_fogStart = TOK::Transition::At(5000);
        // The one moving value: halfway, at t = 500, it is 15000, which reaches the context as
        // 150.
        m_scene.m_fogEnd = {10000, 20000, 0, 1000};
        m_scene.m_farPlane = TOK::Transition::At(100000);
        m_scene.m_shadowDarkness = TOK::Transition::At(40);
        m_scene.m_heightFogStart = TOK::Transition::At(250);
        m_scene.m_heightFogEnd = TOK::Transition::At(50);
        m_scene.m_heightFogDensity = TOK::Transition::At(10);
        m_scene.m_sunWidthAngle = TOK::Transition::At(0);
        m_scene.m_sunHeightAngle = TOK::Transition::At(90000);
        m_scene.m_fogColor = TOK::ColourTransition::At(0xFF804020u);
        m_scene.m_sunColor = TOK::ColourTransition::At(0xFF808080u);
        m_scene.m_sunBackColor = TOK::ColourTransition::At(0xFF404040u);
        m_scene.m_skyColor = TOK::ColourTransition::At(0xFF202020u);
        m_scene.m_shaderDebug[2] = TOK::Transition::At(1500);
    }

    // Returns whether the height fog changed. The targets are built anew for each call, but
    // context and camera persist, and the tests of change detection and of the kept aspect rely on
    // that.
    bool Apply(int32_t t, int32_t iWidth = 800, int32_t iHeight = 400, int32_t iAnimTime = 0)
    {
        SceneFrameTargets targets{m_context};
        targets.pCamera = &m_camera;
        targets.iWidth = iWidth;
        targets.iHeight = iHeight;
        targets.iAnimTime = iAnimTime;
        return ApplySceneParameters(m_scene, t, targets);
    }

    TOK::SceneParams m_scene;
    RenderContext m_context;
    CameraParams m_camera;
};

TEST_F(SceneFrame, DistancesTimeColoursAndTheSun)
{
    Apply(500);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScFogStart), 50.0f);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScFogEnd), 150.0f);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScFarZ), 1000.0f);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScShadowDarkness), 0.4f);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScHeightFogStart), 2.5f);
    // Element 2 of the debug array lands in the z component.
    EXPECT_FLOAT_EQ(m_context.GetVector(kVecDebugConst).z, 1.5f);
    EXPECT_NEAR(m_context.GetVector(kVecFogColor).x, 128.0f / 255.0f, 1e-5f);
    // SunRealColor = 2 sun - sky, SunRealBackColor = back - sky, alpha too.
    EXPECT_NEAR(m_context.GetVector(kVecSunRealColor).x, (2 * 128.0f - 32.0f) / 255.0f, 1e-5f);
    // Alpha goes through the same formula: 2 * 255 - 255 is 255, so it stays at 1.
    EXPECT_NEAR(m_context.GetVector(kVecSunRealColor).w, 1.0f, 1e-5f);
    EXPECT_NEAR(m_context.GetVector(kVecSunRealBackColor).y, 32.0f / 255.0f, 1e-5f);
    // A sun straight above shines straight down.
    EXPECT_NEAR(m_context.GetVector(kVecSunDirWorld).z, -1.0f, 1e-6f);

    // The modifier is a percentage and scales the far plane as well as the fog.
    g_varDistanceModifier.Set(50.0f);
    Apply(500);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScFogStart), 25.0f);
    EXPECT_FLOAT_EQ(m_context.GetScalar(kScFarZ), 500.0f);
    g_varDistanceModifier.Set(100.0f);

    // The remainder keeps the sign of the dividend: 10240 gives 0.25, but -2048 gives -0.25 and is
    // not wrapped to a positive phase.
    for (int32_t iAnim : {0, 4096, 8192 + 2048, -2048}) {
        Apply(0, 800, 400, iAnim);
        EXPECT_FLOAT_EQ(m_context.GetScalar(kScTime), static_cast<float>(iAnim % 8192) / 8192.0f) << iAnim;
    }
}

TEST_F(SceneFrame, DisabledSkyColourIsBlackAndTheSunDoublesAlone)
{
    g_varDisableSkyColor.Set(1);
    Apply(0);
    // Set back before the checks, so a failing one cannot leave the sky disabled for later tests.
    g_varDisableSkyColor.Set(0);
    EXPECT_EQ(m_context.GetVector(kVecSkyColor).w, 0.0f);
    // With a black sky nothing is subtracted, and the result, 256 / 255, is slightly above 1: the
    // colour is not clamped.
    EXPECT_NEAR(m_context.GetVector(kVecSunRealColor).x, 2 * 128.0f / 255.0f, 1e-5f);
    // The default sun colour, opaque black.
    m_scene.m_sunColor = TOK::ColourTransition::At(0xFF000000u);
    Apply(0);
    EXPECT_EQ(m_context.GetVector(kVecSunColor).x, 0.0f);
    EXPECT_NEAR(m_context.GetVector(kVecSunColor).w, 1.0f, 1e-6f);
}

TEST_F(SceneFrame, TheHeightFogChangeIsSeenOnceAndTheCameraTakesTheProjection)
{
    // The first call on a fresh context counts as a change; the second finds the same values and
    // reports none.
    EXPECT_TRUE(Apply(0));
    EXPECT_FALSE(Apply(0));
    m_scene.m_heightFogDensity = TOK::Transition::At(20);
    EXPECT_TRUE(Apply(0));

    g_varFovAngle.Set(60.0f);
    g_varNearZ.Set(0.5f);
    Apply(0, 800, 400);
    g_varFovAngle.Set(90.0f);
    g_varNearZ.Set(1.0f);
    const float fFovX = 60.0f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_FLOAT_EQ(m_camera.fFar, 1000.0f);
    EXPECT_FLOAT_EQ(m_camera.fNear, 0.5f);
    EXPECT_FLOAT_EQ(m_camera.fAspect, 2.0f);
    // The variable holds the horizontal angle, and the vertical one follows through the tangent,
    // not by dividing the angle: 60 degrees at aspect 2 gives about 32.2 degrees, not 30.
    EXPECT_FLOAT_EQ(m_camera.fFovY, 2.0f * std::atan(std::tan(fFovX / 2) / 2.0f));
    EXPECT_FLOAT_EQ(m_camera.projection.m[1][1], 1.0f / std::tan(m_camera.fFovY / 2));
    // A window of no size keeps the last aspect rather than dividing by zero.
    Apply(0, 0, 400);
    // Zero height would divide by zero in the aspect, and zero width would give an aspect of 0
    // that breaks the projection, so both are tried.
    Apply(0, 800, 0);
    EXPECT_FLOAT_EQ(m_camera.fAspect, 2.0f);
    EXPECT_FALSE(std::isnan(m_camera.projection.m[0][0]));
}

TEST_F(SceneFrame, TheSkyChangeWaitsForASkyAndTheCubemapForItsTime)
{
    m_scene.SetSkybox("Dusk", 500);
    m_scene.SetCubemap("Env/dusk.dds", 1000, 2000);
    // One tick before the cubemap's end time its switch is still pending. The skybox time of 500
    // has long passed, yet its flag stays set because these targets name no sky to take it.
    Apply(1999);
    EXPECT_TRUE(m_scene.m_bSkyboxChanged);
    EXPECT_NE(m_scene.m_tCubemapSwitch, 0);
    Apply(2000);
    // Without the texture registry the file has no id, but the switch is done.
    EXPECT_EQ(m_scene.m_tCubemapSwitch, 0);
    EXPECT_EQ(m_context.GetEnvTextureId(), -1);
}

} // namespace
