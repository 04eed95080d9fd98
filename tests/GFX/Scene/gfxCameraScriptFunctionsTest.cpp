// The five camera tables on a scripted window, against a real game object.
#include "GFX/Scene/gfxCameraScriptFunctions.h"

#include "GFX/Scene/gfxFlyingCam.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "GFX/Scene/gfxThirdPersonCam.h"
#include "TOK/App/appGame.h"
#include "TOK/Script/luaPointLib.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/ConsoleCapture.h"

namespace {

// Runs Lua snippets against the camera tables and checks the globals they set, the console lines
// they cause and the resulting controller or transform. The tables act on the game that g_pGame
// points to, so SetUp attaches this fixture's game before any script runs. Lua sees positions in
// game units and zoom in thousandths, while the C++ fields hold metres and plain factors.
class CameraScripts : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        ASSERT_TRUE(BAS::RenderWindow::Init("Cameras", 0, 800, 600, 0));
        BAS::Terminal::SetActive(true);
        // Strategy cameras share state that outlives any one camera, so it is reset to keep one
        // test's settings out of the next.
        GFX::ResetRtsCamSharedState();
        g_pGame = &m_game;
        // The scripts build their arguments with point(...), so that library must be in the same
        // Lua state.
        OpenPointLib(L);
        GFX::RegisterCameraScriptFunctions(L);
    }
    void TearDown() override
    {
        // The camera has to go before the terminal whose input list may still hold it.
        m_game.m_pCameraController.reset();
        BAS::Terminal::Done();
        ConsoleCapture::TearDown();
    }

    GFX::Transform& State() { return *reinterpret_cast<GFX::Transform*>(m_game.m_cameraState.data()); }
    // Only the direction of v matters; the eye stays at a fixed point away from the origin.
    void LookAlong(D3DXVECTOR3 v) { GFX::TransformLookAt(State(), {10, 20, 30}, {10 + v.x, 20 + v.y, 30 + v.z}, {0, 0, 1}); }

    // The console lines of a run, joined.
    std::string Errors(const char* szScript)
    {
        Run(szScript);
        std::string strAll;
        for (const std::string& str : TakeLines()) strAll += str + "\n";
        return strAll;
    }

    FakeWindowSystem m_system;
    TOK::Game m_game;
};

// The counts come in the order of the name list, so adding or removing a script function changes
// exactly one number here.
TEST_F(CameraScripts, TheTablesHoldTheirFunctionsInCount)
{
    Run("counts = {} for _, name in ipairs({'camera', 'cameraRTS', 'cameraFly', 'camera3p', 'cameraMax'}) do "
        "local n = 0 for _ in pairs(_G[name]) do n = n + 1 end counts[#counts + 1] = n end "
        "counts = table.concat(counts, ' ')");
    EXPECT_EQ(Global("counts"), "8 22 3 16 3");
}

// Directions are scaled to 1024 and truncated: (3, 0, -4) gives 0.6 * 1024 = 614 and -0.8 * 1024 =
// -819. Angles are truncated before 360 is added: (-3, -4, 0) is -126.87 degrees, so -126 + 360 =
// 234. Looking down is a positive pitch, so 30 degrees up reads 330. No controller is set, so the
// values come from the transform alone.
TEST_F(CameraScripts, TheViewAnglesAndDirectionReadTheTransformEvenUnattached)
{
    const struct {
        D3DXVECTOR3 along;
        const char* szDirection;
        int iYaw, iPitch;
    } cases[] = {
        {{3, 0, -4}, "614 0 -819", 0, 53},
        {{-3, -4, 0}, "-614 -819 0", 234, 0},
        {{0, -1, 0}, "0 -1024 0", 270, 0},
        {{1, 0, 0}, "1024 0 0", 0, 0},
        {{1.7320508f, 0, 1}, "886 0 512", 0, 330},
    };
    for (const auto& c : cases) {
        LookAlong(c.along);
        Run("local d = camera.GetDirection() dir = d:x() .. ' ' .. d:y() .. ' ' .. d:z() "
            "yaw = camera.GetYaw() pitch = camera.GetPitch()");
        EXPECT_EQ(Global("dir"), c.szDirection);
        EXPECT_EQ(Global("yaw"), std::to_string(c.iYaw));
        EXPECT_EQ(Global("pitch"), std::to_string(c.iPitch));
    }
}

// Queries need a harmless answer when no camera exists: 1000 is a zoom of 1 and -1 stands in for a
// height. GetRoll returns no value at all, which select('#') tells apart from a returned nil.
TEST_F(CameraScripts, WithoutACameraTheNeutralAnswersComeBack)
{
    Run("pos = tostring(camera.GetPos():z() == nil) locked = tostring(camera.IsLocked()) camera.Lock() "
        "limits = table.concat({cameraRTS.GetZoomLimits()}, ' ') heights = table.concat({cameraRTS.GetHeightInterval()}, ' ') "
        "roll = select('#', camera3p.GetRoll())");
    EXPECT_EQ(Global("locked"), "false");
    EXPECT_EQ(Global("limits"), "1000 1000");
    EXPECT_EQ(Global("heights"), "-1 -1");
    EXPECT_EQ(Global("roll"), "0");
}

// Well-formed calls for a kind that is not active do nothing and print nothing, and the flying
// camera must still be the active one afterwards. Getters give neutral numbers or no values.
TEST_F(CameraScripts, AFunctionOfAnotherKindIsSilent)
{
    EXPECT_EQ(Errors("cameraFly.Activate() cameraRTS.SetCamera(point(1, 2, 3), point(4, 5, 6)) "
                     "cameraRTS.SetProperties({MinHeight = 1, MaxHeight = 2}) camera3p.SetEye(point(1, 2, 3), 0) "
                     "cameraMax.SetCamera(point(1, 2, 3), point(4, 5, 6)) "
                     "limits = table.concat({cameraRTS.GetZoomLimits()}, ' ') yaw = cameraRTS.GetYaw() "
                     "radius = select('#', cameraRTS.GetRotationRadius()) eye = select('#', camera3p.GetEye()) "
                     "moving = tostring(cameraRTS.IsMoving())"),
              "");
    EXPECT_EQ(Global("limits"), "1000 1000");
    EXPECT_EQ(Global("yaw"), "0");
    EXPECT_EQ(Global("radius"), "0");
    EXPECT_EQ(Global("eye"), "0");
    EXPECT_EQ(Global("moving"), "false");
    EXPECT_NE(dynamic_cast<GFX::FlyingCam*>(m_game.m_pCameraController.get()), nullptr);
}

TEST_F(CameraScripts, AStrategyCameraTakesItsPropertiesAndReports)
{
    GFX::TransformLookAt(State(), {10, 20, 50}, {10, 60, 20}, {0, 0, 1});
    Run("gfx = {RTSCamera = {MinHeight = 10, MaxHeight = 90, RotateSpeed = 5, MinZoom = 500}}\n"
        "cameraRTS.Activate()\n"
        "heights = table.concat({cameraRTS.GetHeightInterval()}, ' ')\n"
        "zoom = table.concat({cameraRTS.GetZoomLimits()}, ' ')\n"
        "local e, l = cameraRTS.GetPosLookAt() pos = e:y() .. ' ' .. l:y() .. ' ' .. tostring(l:z())\n"
        "rc = cameraRTS.GetRotateCenter():y()\n"
        "cameraRTS.SetProperties({MinHeight = 30}) cameraRTS.SetZoomLimits(500, 2000)\n"
        "after = table.concat({cameraRTS.GetHeightInterval()}, ' ') .. ' ' .. table.concat({cameraRTS.GetZoomLimits()}, ' ')");
    // The table's heights are in metres and are reported in game units.
    EXPECT_EQ(Global("heights"), "1000 9000");
    // MinZoom was given without MaxZoom, and the limits stay at their defaults.
    EXPECT_EQ(Global("zoom"), "700 1500");
    EXPECT_EQ(Global("pos"), "2000 5993 0");
    // MinHeight alone changes nothing either, while SetZoomLimits passes both ends and takes
    // effect.
    EXPECT_EQ(Global("after"), "1000 9000 500 2000");
    auto* pRts = dynamic_cast<GFX::RtsCam*>(m_game.m_pCameraController.get());
    ASSERT_NE(pRts, nullptr);
    EXPECT_EQ(pRts->m_fRotateSpeed, 5.0f);
    EXPECT_TRUE(pRts->IsListedForInput());
}

TEST_F(CameraScripts, SetPropertiesReportsACountOrAKindAndChangesNothing)
{
    // No camera is active yet, so the arguments are checked even when there is nothing to apply
    // them to.
    EXPECT_NE(Errors("cameraRTS.SetProperties()").find("Invalid number of arguments for function 'CameraRTS.SetProperties'"),
              std::string::npos);
    EXPECT_NE(Errors("cameraRTS.SetProperties(1)").find("'CameraRTS.SetProperties' - table expected as parameter"),
              std::string::npos);
    GFX::TransformLookAt(State(), {10, 20, 50}, {10, 60, 20}, {0, 0, 1});
    // A setting of the wrong kind is reported, but the camera is still activated, with its default
    // look-at distance of 40.
    EXPECT_NE(Errors("gfx = {RTSCamera = 5} cameraRTS.Activate()").find("table expected"), std::string::npos);
    Run("active = tostring(cameraRTS.IsActive()) dist = cameraRTS.GetLookatDist()");
    EXPECT_EQ(Global("active"), "true");
    EXPECT_EQ(Global("dist"), "40");
}

// The flying, third-person and modelling-tool calls are reported although a strategy camera is
// active, so the argument check comes before the silent check of the camera's kind. The distance
// afterwards is still the default, which shows that no rejected call moved the look-at.
TEST_F(CameraScripts, WrongArgumentsAreReportedPerFunction)
{
    Run("cameraRTS.Activate()");
    const char* const scripts[] = {
        "cameraRTS.SetCamera(point(1, 2))",
        "cameraRTS.SetCamera(point(1, 2), 5)",
        "cameraRTS.SetYawRestore(1)",
        "cameraRTS.InvertMouse(true)",
        "cameraRTS.SetZoomLimits('a', 2)",
        "cameraFly.SetCamera(point(1, 2, 3))",
        "camera3p.SetEye(point(1, 2, 3))",
        "camera3p.SetRoll('x', 0)",
        "cameraMax.SetCamera(1, 2)",
    };
    for (const char* szScript : scripts) EXPECT_FALSE(Errors(szScript).empty()) << szScript;
    Run("dist = cameraRTS.GetLookatDist()");
    EXPECT_EQ(Global("dist"), "40");
}

TEST_F(CameraScripts, TheOtherKindsActivateAndPlaceTheirCameras)
{
    Run("cameraFly.Activate() fly = tostring(cameraFly.IsActive()) cameraFly.SetCamera(point(0, 0, 1000), point(1000, 0, 1000))");
    EXPECT_EQ(Global("fly"), "true");
    // The view runs from the first point to the second, here along +x, so R2 is the unit x axis.
    EXPECT_NEAR(State().R2.x, 1.0f, 1e-6f);
    Run("cameraMax.Activate() max = tostring(cameraMax.IsActive()) .. tostring(cameraFly.IsActive()) "
        "cameraMax.SetCamera(point(0, 0, 1000), point(0, 1000, 1000))");
    EXPECT_EQ(Global("max"), "truefalse");
    EXPECT_NEAR(State().R2.y, 1.0f, 1e-6f);
    Run("camera3p.Activate() local e = camera3p.GetEye() eye = e:x() .. ' ' .. e:y() .. ' ' .. e:z() "
        "local l = camera3p.GetLookAt() look = l:x() .. ' ' .. l:y() .. ' ' .. l:z() "
        "yaw = camera3p.GetYaw() pitch = camera3p.GetPitch()");
    // Taken over from the view the modelling-tool camera left: the same eye, with the look-at 1 m,
    // or 100 units, ahead along +y. That direction is a yaw of 90.
    EXPECT_EQ(Global("eye"), "0 0 1000");
    EXPECT_EQ(Global("look"), "0 100 1000");
    EXPECT_EQ(Global("yaw"), "90");
    EXPECT_EQ(Global("pitch"), "0");
    // With no camera to take over from, the third-person camera starts at its own default eye,
    // although the transform still holds the last view.
    m_game.m_pCameraController.reset();
    Run("camera3p.Activate() local e = camera3p.GetEye() eye = e:x() .. ' ' .. e:y() .. ' ' .. e:z()");
    EXPECT_EQ(Global("eye"), "-2000 0 0");
}

} // namespace
