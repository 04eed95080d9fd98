// Game points and pixels through a recording engine's camera, the camera's
// length and height worked by hand, the projection offset and the frame
// number.
#include <gtest/gtest.h>

#include <random>

#include "tests/TOK/Script/ViewFixture.h"
#include "TOK/App/appHeadlessRenderEngine.h"

namespace {

// Checks the view functions that scripts call against an engine whose last camera is filled in by
// hand. A test puts a camera into m_engine, evaluates Lua text and compares the printed result, so
// the expected numbers follow from the matrices and not from a render. Script coordinates run at
// 100 to the metre. SetCamera has to come before a projecting call, since without a camera those
// calls give false or no values at all.
class CameraGlobals : public ViewFixture {
protected:
    // The eye 10 m before the origin looking along +z, a right angle each
    // way, near 1 m and far 101 m; the screen is 640 x 480.
    void SetCamera()
    {
        TOK::FrameCamera camera;
        D3DXMatrixTranslation(&camera.mView, 0, 0, 10);
        // This is far / (far - near), so the depth after the divide is 1.01 - 1.01 / z: 0 at z = 1
        // and 1 at z = 101.
        const float q = 101.0f / 100.0f;
        camera.mProjection.m[0][0] = camera.mProjection.m[1][1] = 1.0f;
        camera.mProjection.m[2][2] = q;
        camera.mProjection.m[2][3] = 1.0f;
        camera.mProjection.m[3][2] = -q;
        camera.fNear = 1.0f;
        camera.fFar = 101.0f;
        // The view matrix puts the eye at x = 0, so the 50 expected from
        // CameraPosLastRenderedFrame can come from this field alone.
        camera.vEye = {0.5f, 0, -10};
        m_engine.m_camera = camera;
    }
};

TEST_F(CameraGlobals, WithoutARenderedFrameThereIsNoCamera)
{
    EXPECT_CASES({"GameToScreen(point(0, 0, 0))", "false"}, {"select('#', ScreenToGame(point(1, 2)))", "0"},
                 {"select('#', CameraPosLastRenderedFrame())", "0"});
}

TEST_F(CameraGlobals, PointsInFrontProjectAndPointsBehindDoNot)
{
    SetCamera();
    EXPECT_CASES({"GameToScreen(point(0, 0, 0))", "(320, 240)"}, {"GameToScreen(point(500, 500, 0))", "(480, 120)"},
                 {"GameToScreen(point(-500, 0, 0))", "(160, 240)"},
                 // Behind the eye, and between the eye and the near plane.
                 {"GameToScreen(point(0, 0, -2000))", "false"}, {"GameToScreen(point(500, 500, -2000))", "false"},
                 {"GameToScreen(point(0, 0, -950))", "false"},
                 {"CameraPosLastRenderedFrame()", "(50, 0, -999)"});
}

TEST_F(CameraGlobals, ScreenToGameGivesAPointOnTheLineOfSight)
{
    SetCamera();
    // Half way through the depth range: 1.98 m before the eye.
    EXPECT_EQ(Eval("ScreenToGame(point(480, 120))"), "(99, 99, -801)");
    // The game point was cut to whole units, so the way back is not exact: 0.99 m aside at a depth
    // of 1.99 m gives 479.2 and 120.6, cut to 479 and 120.
    EXPECT_EQ(Eval("GameToScreen(ScreenToGame(point(480, 120)))"), "(479, 120)");
    EXPECT_EQ(Eval("ScreenToGame(point(320, 240, 77))"), "(0, 0, -801)");
}

// With angle a, distance d and third argument h, the results fit a length r where r * r + 2 * r *
// h * sin(a) + h * h = d * d, split into r * cos(a) and r * sin(a). For 30, 100, 50 that is r =
// 90.1 - 25 = 65.1, giving 56.4 and 32.6, cut to 56 and 32. With d below h the answer is 0, 0.
TEST_F(ViewFixture, GetCameraLHByHand)
{
    EXPECT_CASES({"GetCameraLH(0, 500, 300)", "400, 0"}, {"GetCameraLH(0, 300, 500)", "0, 0"},
                 {"GetCameraLH(0, 100000, 60000)", "80000, 0"}, {"GetCameraLH(0, 100001, 0)", "100001, 0"}, {"GetCameraLH(45, 1000, 0)", "707, 707"},
                 {"GetCameraLH(30, 100, 50)", "56, 32"}, {"GetCameraLH(90, 100, 40)", "0, 60"},
                 {"GetCameraLH(30, 10, 500)", "0, 0"}, {"select('#', GetCameraLH('a', 1, 2))", "0"});
}

// Run under the sanitizers: no input may overflow or convert out of range.
TEST_F(ViewFixture, GetCameraLHTakesAnyIntegers)
{
    std::mt19937 random(50);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    const int32_t aiEdges[] = {INT32_MIN, -1, 0, 1, 180, 360, INT32_MAX};
    for (int i = 0; i < 300; ++i) {
        // The first 49 rounds pair each edge angle with each edge distance, i % 7 against i / 7;
        // later rounds draw both at random.
        const int32_t iAngle = i < 49 ? aiEdges[i % 7] : any(random);
        const int32_t iDistance = i < 49 ? aiEdges[i / 7] : any(random);
        lua_getglobal(L, "GetCameraLH");
        lua_pushinteger(L, iAngle);
        lua_pushinteger(L, iDistance);
        lua_pushinteger(L, any(random));
        ASSERT_EQ(lua_pcall(L, 3, 2, 0), 0);
        EXPECT_TRUE(lua_isnumber(L, -1) && lua_isnumber(L, -2));
        lua_pop(L, 2);
    }
}

TEST_F(ViewFixture, TheProjectionOffsetIsPerPixelInFiveHundredTwelfths)
{
    Run("game.SetCameraOffset(512, -1024)");
    ASSERT_EQ(m_engine.m_offsets.size(), 1u);
    EXPECT_FLOAT_EQ(m_engine.m_offsets[0].first, 1.0f / 640);
    EXPECT_FLOAT_EQ(m_engine.m_offsets[0].second, -1.0f / 240);
    // Neither a call without its second argument nor a screen width of 0, which would be the
    // divisor, may reach the engine, so the count stays at 1.
    Run("game.SetCameraOffset(1)");
    BAS::Terminal::SetMode(0, 480, false);
    Run("game.SetCameraOffset(512, 512)");
    EXPECT_EQ(m_engine.m_offsets.size(), 1u);
}

TEST(HeadlessView, TheEngineCountsItsFramesAndKeepsTheOffset)
{
    TOK::CHeadlessRenderEngine engine;
    engine.RenderFrame(0);
    engine.RenderFrameWithoutRealm();
    EXPECT_EQ(engine.GetFrameNumber(), 2u);
    engine.SetCameraProjectionOffset(0.25f, -0.5f);
    EXPECT_EQ(engine.GetProjectionOffsetX(), 0.25f);
    EXPECT_EQ(engine.GetProjectionOffsetY(), -0.5f);
    TOK::FrameCamera camera;
    EXPECT_FALSE(engine.GetLastFrameCamera(camera));
    EXPECT_EQ(engine.PickAtScreenPos(1, 2, TOK::PickFilter::eNone).pNearest, nullptr);
    EXPECT_EQ(engine.FindOrAddTexture("sky"), -1);
    EXPECT_EQ(engine.GetSkyName(), "");
}

TEST_F(ViewFixture, TheFrameNumberIsTheEngines)
{
    EXPECT_EQ(Eval("GetFrameNo()"), "0");
    m_engine.RenderFrame(0);
    m_engine.RenderFrameWithoutRealm();
    EXPECT_EQ(Eval("GetFrameNo()"), "2");
    // m_engine still stands at frame 2, so the 0 that follows comes from there being no engine.
    g_pRenderEngine = nullptr;
    EXPECT_EQ(Eval("GetFrameNo()"), "0");
}

} // namespace
