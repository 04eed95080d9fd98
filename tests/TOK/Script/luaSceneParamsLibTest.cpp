// The sky, fog, sun and post-processing functions of "game" on a running
// realm, its game time set by hand, and without a realm.
#include <gtest/gtest.h>

#include "tests/TOK/Script/ViewFixture.h"
#include "TOK/App/appHeadlessRenderEngine.h"
#include "TOK/World/geRealm.h"

namespace {

class SceneFunctions : public ViewFixture {
protected:
    // The realm exists only once StartRunning has been called, and the expected transition times
    // below count from game time 10000.
    void SetUp() override
    {
        ViewFixture::SetUp();
        StartRunning();
        ASSERT_NE(Scene(), nullptr);
        SetGameTime(10000);
    }

    // The pointer belongs to the realm and needs a running session.
    TOK::SceneParams* Scene() { return TOK::g_pGameSession->GetRealm()->m_pSceneParams.get(); }
};

TEST_F(SceneFunctions, EveryGetterReadsItsSetterAtOnce)
{
    // The last argument is the fade time, and 0 makes the value readable in the same chunk.
    Run("game.SetFogRange(100, 2000, 0) game.SetFarZ(50000, 0) game.SetShadowDarkness(70, 0)\n"
        "game.SetSunPos(90, 45, 0) game.SetHeightFogRange(-5, 300, 0) game.SetHeightFogDensity(33, 0)\n"
        "game.SetFogColor(0x11223344, 0) game.SetSunColor(0x80FF0000, 0) game.SetSunBackColor(0x01020304, 0)\n"
        "game.SetSkyColor(-1, 0) game.SetHeightFogColor(0, 0)");
    // Colours come back as signed 32-bit numbers. 0x80FF0000 has its top bit set, so the answer is
    // negative and still equals the literal, which Lua reads as the same number.
    EXPECT_CASES({"game.GetFogStart(), game.GetFogEnd()", "100, 2000"}, {"game.GetFarZ()", "50000"},
                 {"game.GetShadowDarkness()", "70"}, {"game.GetSunWidth(), game.GetSunHeight()", "90, 45"},
                 {"game.GetHeightFogStart(), game.GetHeightFogEnd()", "-5, 300"}, {"game.GetHeightFogDensity()", "33"},
                 {"game.GetFogColor() == 0x11223344", "true"}, {"game.GetSunColor() == 0x80FF0000", "true"},
                 {"game.GetSunColor() < 0", "true"}, {"game.GetSunBackColor() == 0x01020304", "true"},
                 {"game.GetSkyColor()", "-1"}, {"game.GetHeightFogColor()", "0"});
    // Sun angles are kept in thousandths, so 90 becomes 90000. The four values are from, to, start
    // and end; without a fade both pairs are equal.
    EXPECT_EQ(Scene()->m_sunWidthAngle, (TOK::Transition{90000, 90000, 10000, 10000}));
    Run("game.SetSunPos(-1, 0, 0)");
    EXPECT_EQ(Eval("game.GetSunWidth()"), "-1");
}

TEST_F(SceneFunctions, FadesRunOverGameTimeAndRestartFromTheValueShown)
{
    // Half way through the 2000 the distance is 10000 + 40000 / 2 = 30000.
    Run("game.SetFarZ(10000, 0) game.SetFarZ(50000, 2000)");
    EXPECT_EQ(Eval("game.GetFarZ()"), "10000");
    SetGameTime(11000);
    EXPECT_EQ(Eval("game.GetFarZ()"), "30000");
    SetGameTime(12000);
    EXPECT_EQ(Eval("game.GetFarZ()"), "50000");

    Run("game.SetFogRange(0, 1000, 0) game.SetFogRange(1000, 2000, 1000)");
    SetGameTime(12500);
    // At 12500 the first fade has reached 500 and 1500. The new one starts from there, not from
    // the old target, so half way to zero it shows 250 and 750.
    Run("game.SetFogRange(0, 0, 1000)");
    EXPECT_EQ(Eval("game.GetFogStart(), game.GetFogEnd()"), "500, 1500");
    SetGameTime(13000);
    EXPECT_EQ(Eval("game.GetFogStart(), game.GetFogEnd()"), "250, 750");

    // Channels fade separately: red and blue go from 0 to 255 and reach 127, or 7F, half way,
    // while alpha stays at FF.
    Run("game.SetSkyColor(0xFF000000, 0) game.SetSkyColor(0xFFFF00FF, 1000)");
    SetGameTime(13500);
    EXPECT_EQ(Eval("game.GetSkyColor() == 0xFF7F007F"), "true");
}

TEST_F(SceneFunctions, IndexedParametersCheckTheirIndex)
{
    Run("game.SetPostProcessingParam(3, 700) game.SetShaderDebugConst(0, 5, 1000)");
    EXPECT_EQ(Eval("game.GetPostProcessingParam(3)"), "700");
    EXPECT_EQ(Scene()->m_shaderDebug[0], (TOK::Transition{0, 5, 10000, 11000}));
    for (const char* szCall : {"game.SetPostProcessingParam(4, 10)", "game.SetPostProcessingParam(-1, 10)",
                               "game.SetShaderDebugConst(4, 1, 0)"}) {
        // An index outside 0 to 3 is reported as a failed condition, and the script carries on.
        Run(szCall);
        EXPECT_NE(Reported().find("nParam>=0 && nParam<=3"), std::string::npos) << szCall;
    }
    EXPECT_EQ(Eval("select('#', game.GetPostProcessingParam(4))"), "0");
    EXPECT_NE(Reported().find("nParam>=0 && nParam<=3"), std::string::npos);
    Run("game.SetPostProcessingParam(1)");
    EXPECT_NE(Reported().find("3 expected, got 1"), std::string::npos);
    // A call with too few arguments is reported and leaves the parameter at its default.
    EXPECT_EQ(Scene()->m_postProcessing[1], TOK::Transition{});
}

TEST_F(SceneFunctions, SkyboxGoesToTheRendererAndTheSkyAnswersItsName)
{
    m_engine.m_strSky = "Sky/old";
    Run("game.SetSkybox('Sky/new', 3000)");
    // The getter asks the sky itself, so it keeps the old name while the change waits in the scene
    // parameters to be taken.
    EXPECT_EQ(Eval("game.GetSkybox()"), "Sky/old");
    std::string strName;
    int32_t tFade = 0;
    ASSERT_TRUE(Scene()->TakeSkyboxChange(strName, tFade));
    EXPECT_EQ(strName, "Sky/new");
    EXPECT_EQ(tFade, 3000);
    // Leaving out the time means no fade.
    Run("game.SetSkybox('Sky/at once')");
    ASSERT_TRUE(Scene()->TakeSkyboxChange(strName, tFade));
    EXPECT_EQ(tFade, 0);
}

// The renderer's defaults must be set before the realm starts, and SceneFunctions starts it in its
// SetUp, so these tests need a fixture of their own.
class RealmSky : public ViewFixture {};

TEST_F(RealmSky, TheRealmsSkyboxReachesTheSkyAndTheWaterBeforeItsFirstFrameWithoutAFade)
{
    m_engine.m_sceneDefaults = TOK::RendererSceneValues{10, 30, 900, 40, 5, 60, 0xFF112233u, 0, 0, 0, "sky/first"};
    StartRunning();
    EXPECT_EQ(m_engine.m_skyCalls, std::vector<std::string>{"sky/first 0"});
    EXPECT_EQ(m_engine.m_waterCalls, std::vector<std::string>{"sky/first 0"});
    TOK::SceneParams* pScene = TOK::g_pGameSession->GetRealm()->m_pSceneParams.get();
    ASSERT_NE(pScene, nullptr);
    std::string strName;
    int32_t tFade = 0;
    // Starting has already used up the change; a second one would apply the same sky twice.
    EXPECT_FALSE(pScene->TakeSkyboxChange(strName, tFade)) << "the first frame has nothing more to apply";
}

TEST_F(SceneFunctions, CubeMapsSwitchAtTheNextFrameOrHalfTheDelayOn)
{
    // Half of 1001 is 500 in whole numbers, so the switch is due at 10000 + 500. The getter
    // answers the new name before that.
    Run("game.SetCubemap('cube/a', 1001)");
    EXPECT_EQ(Eval("game.GetCubemap()"), "cube/a");
    EXPECT_EQ(Scene()->m_tCubemapSwitch, 10500);
    Run("game.SetCubemap('cube/b')");
    // Time 1 already lies in the past, so the next frame takes the switch.
    EXPECT_EQ(Scene()->m_tCubemapSwitch, 1);
    std::string strName;
    EXPECT_TRUE(Scene()->TakeCubemapSwitch(10000, strName));
    EXPECT_EQ(strName, "cube/b");
    EXPECT_EQ(Eval("game.GetCubemap()"), "cube/b");
}

// The recording engine finishes no prefetch; the headless one does at its
// next frame.
TEST_F(SceneFunctions, APrefetchRunsOneAtATime)
{
    EXPECT_EQ(Eval("game.IsSkyboxFetched()"), "true");
    // A request made while another is running is dropped, not queued, so the first name stays.
    Run("game.PrefetchSkybox('Sky/first') game.PrefetchSkybox('Sky/second')");
    EXPECT_EQ(Eval("game.IsSkyboxFetched()"), "false");
    EXPECT_EQ(TOK::GetSkyboxPrefetchName(), "Sky/first");
    // The prefetch state is shared between engines, so a frame of this second one finishes it and
    // a new request is accepted.
    TOK::CHeadlessRenderEngine headless;
    headless.RenderFrameWithoutRealm();
    EXPECT_EQ(Eval("game.IsSkyboxFetched()"), "true");
    Run("game.PrefetchSkybox('Sky/second')");
    EXPECT_EQ(TOK::GetSkyboxPrefetchName(), "Sky/second");
}

// StartRunning is not called here, so there is no realm: the setters change nothing, the getters
// answer fixed defaults, and neither reports an error.
TEST_F(ViewFixture, WithoutARealmTheGettersAnswerANewRealmsScene)
{
    Run("game.SetFarZ(1, 0) game.SetFogColor(0, 0) game.SetSunPos(1, 1, 0) game.SetCubemap('x')"
        " game.SetSkybox('y') game.SetPostProcessingParam(0, 9)");
    EXPECT_CASES({"game.GetFarZ(), game.GetFogStart(), game.GetFogEnd()", "500, 50, 200"},
                 {"game.GetSunHeight(), game.GetShadowDarkness()", "70, 50"}, {"game.GetFogColor()", "-1"},
                 {"game.GetCubemap()", ""}, {"game.GetPostProcessingParam(0)", "0"});
    EXPECT_EQ(Reported(), "");
}

} // namespace
