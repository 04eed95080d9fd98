// The controllers' switching, defaults, input and updates on a scripted window.
#include <cmath>
#include <memory>

#include "GFX/Scene/gfxFlyingCam.h"
#include "GFX/Scene/gfxThirdPersonCam.h"
#include "TOK/App/appGameSession.h"
#include "tests/GFX/Scene/CameraFixture.h"

namespace {

using GFX::FlyingCam;
using GFX::MaxCam;
using GFX::RtsCam;
using GFX::ThirdPersonCam;

// Drives the strategy, flying, modelling-tool and third-person cameras through activation, fake
// mouse and key input and Update, then checks the shared camera transform. Each test places a view
// with LookAt, hands a controller to the game with Activate and steps it with fixed times.
// Positions are compared in game units, 100 to the metre, after the conversion in this helper;
// directions are compared as floats. The cursor runs from -1 to 1 across the 800 x 600 window, so
// pixel 400, 300 is its neutral middle.
BAS::Point Game(const D3DXVECTOR3& v)
{
    return GFX::MetresToGamePoint(v);
}

// Adds nothing to the fixture; it only gives these tests their own suite name.
class CameraControllers : public CameraFixture {};

// A tenth of a unit is added before truncating towards zero: 0.999 m is 99.9 + 0.1 = 100, while -1
// m is -100 + 0.1 = -99.9, which becomes -99. The upper limit is the largest float below 2^31, and
// NaN gives 0.
TEST(MetresToGameUnits, TruncatesAfterATenthAndSaturates)
{
    const float nan = std::nanf("");
    const struct {
        float fMetres;
        int32_t iUnits;
    } cases[] = {{1.0f, 100}, {0.999f, 100}, {-1.0f, -99}, {1e30f, 2147483520}, {-1e30f, INT32_MIN}, {nan, 0}};
    for (const auto& c : cases) EXPECT_EQ(GFX::MetresToGameUnits(c.fMetres), c.iUnits) << c.fMetres;
}

TEST_F(CameraControllers, SwitchingCarriesTheLockOverAndReactivatesTheSameController)
{
    const struct {
        bool bHadOne;
        bool bLocked;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        // Dropping the controller also drops its lock, so each case starts from none.
        m_game.m_pCameraController.reset();
        if (c.bHadOne) {
            Activate(new RtsCam);
            if (c.bLocked) m_game.LockCamera();
        }
        FlyingCam& fly = Activate(new FlyingCam);
        EXPECT_EQ(fly.IsLocked(), c.bLocked);
        EXPECT_EQ(fly.GetCameraState(), m_game.m_cameraState.data());
    }
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    m_game.LockCamera();
    LookAt({0, 0, 50}, {0, 40, 20});
    // The game already owns this pointer, so setting it again must neither delete it nor lose its
    // lock. It is activated afresh, which is why the eye follows the view placed just before.
    m_game.SetCameraController(&rts);
    EXPECT_EQ(m_game.m_pCameraController.get(), &rts);
    EXPECT_TRUE(rts.IsLocked());
    EXPECT_EQ(Game(rts.m_eye), BAS::Point(0, 0, 5000));
}

TEST_F(CameraControllers, BeforeAnyCameraTheStateIsUnset)
{
    EXPECT_TRUE(std::isnan(State().P.x));
    // With no controller there is nothing to lock, and the call must not create one.
    m_game.LockCamera();
    EXPECT_EQ(m_game.m_pCameraController, nullptr);
}

TEST_F(CameraControllers, StrategyActivationTakesEyeAndLookAtFromTheTransform)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    EXPECT_EQ(Game(rts.m_eye), BAS::Point(1000, 2000, 5000));
    // The look-at lies on z 0 about 39.93 m ahead of the eye. That is short of where the view line
    // meets the ground, at y = 20 + 50 * 40 / 30 = 86.7 m.
    EXPECT_EQ(Game(rts.m_lookAt), BAS::Point(1000, 5993, 0));
    // The centre lies on the line from eye to look-at, here about 0.386 of the way: 2000 + 0.386 *
    // 3993 is near 3543.
    EXPECT_EQ(Game(rts.GetRotateCenter()), BAS::Point(1000, 3543, 3067));
    // Equal limits leave no height range to measure against. The centre is then a quarter of the
    // way along: 2000 + 0.25 * 3993 = 2998.
    rts.m_fMinHeight = rts.m_fMaxHeight = 30;
    EXPECT_EQ(Game(rts.GetRotateCenter()).y, 2998);
}

TEST_F(CameraControllers, AScriptedMoveRunsOnlyWhileLockedAndArrivesExactly)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    rts.SetCamera(BAS::Point(2000, 2000, 6000), BAS::Point(2000, 6000, 0), 2.0f, false);
    // Still unlocked, so this step must not use up any of the 2 s. If it did, the move time would
    // already be 0 at the top of the last pass below.
    rts.Update(0.5f);
    m_game.LockCamera();
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(rts.m_fMoveTime, 0.0f);
        rts.Update(0.5f);
    }
    EXPECT_EQ(rts.m_fMoveTime, 0.0f);
    // One step past the end shows that a finished move stays on its exact target.
    rts.Update(0.5f);
    EXPECT_EQ(Game(rts.m_eye), BAS::Point(2000, 2000, 6000));
    EXPECT_EQ(Game(rts.m_lookAt), BAS::Point(2000, 6000, 0));
    EXPECT_EQ(Game(State().P), BAS::Point(2000, 2000, 6000));
    // A move of zero length takes effect at once, without an Update.
    rts.SetCamera(BAS::Point(100, 100, 4000), BAS::Point(100, 300, 0), 0.0f, false);
    EXPECT_EQ(Game(rts.m_eye), BAS::Point(100, 100, 4000));
}

TEST_F(CameraControllers, AnInactiveWindowStopsTheUnlockedStrategyCamera)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    const GFX::Transform before = State();
    BAS::Terminal::SetActive(false);
    // The right edge would scroll an active window, so an unchanged position shows that the
    // activity check comes first.
    PlaceCursor(799, 300);
    rts.Update(0.5f);
    EXPECT_EQ(Game(State().P), Game(before.P));
}

TEST_F(CameraControllers, APanStraightDownNudgesTheLookAtOffTheEye)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    rts.m_bYawRestore = false;
    // With the look-at directly below the eye there is no horizontal view direction. Update moves
    // it 3 mm along y so that a direction exists again, even in a step of zero time.
    rts.m_lookAt = {rts.m_eye.x, rts.m_eye.y, 0};
    PlaceCursor(400, 300);
    rts.Update(0.0f);
    EXPECT_NEAR(rts.m_lookAt.y - rts.m_eye.y, 0.003f, 1e-5f);
    EXPECT_EQ(rts.m_lookAt.x, rts.m_eye.x);
}

TEST_F(CameraControllers, TheRightScreenEdgeScrollsAndTheWheelLowersTheCamera)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(RtsCam::CreateForScript());
    PlaceCursor(799, 300);
    rts.Update(0.5f);
    // 40 m/s for 0.5 s, times (2 x 20 + 50) / 60. Looking along +y the right
    // axis is -x; the approximate root normalises it.
    EXPECT_NEAR(rts.m_lookAt.x - 10.0f, -30.0f, 0.1f);
    // Back in the middle, so that edge scrolling does not mix with the wheel.
    PlaceCursor(400, 300);
    BAS::Terminal::DispatchMouseEvent(2, 400, 300, 120);
    BAS::Terminal::DispatchMouseEvent(2, 400, 300, 120);
    // Read after the events, as the wheel acts on the height in Update. Two notches lower it by
    // 7.2 m, unless the minimum height stops it first.
    const float fHeight = rts.m_fHeight;
    rts.Update(10.0f);
    EXPECT_NEAR(rts.m_fHeight, std::max(fHeight - 7.2f, rts.m_fMinHeight), 0.01f);
}

TEST_F(CameraControllers, AZeroHeightFloorScrollsAtTheBaseSpeed)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    // The height factor, 1.5 in the scrolling test, must fall back to 1 instead of being scaled by
    // a zero floor: 40 m/s * 0.5 s = 20 m. The last check makes sure no NaN reached the transform.
    rts.m_fMinHeight = 0;
    PlaceCursor(799, 300);
    rts.Update(0.5f);
    EXPECT_NEAR(rts.m_lookAt.x - 10.0f, -20.0f, 0.1f);
    EXPECT_FALSE(std::isnan(State().P.x));
}

TEST_F(CameraControllers, MouseLookFromACornerRestoresTheCursorInsideTheEdge)
{
    LookAt({10, 20, 50}, {10, 60, 20});
    RtsCam& rts = Activate(new RtsCam);
    PlaceCursor(0, 0);
    // Turning mouse look on hides the cursor and moves it to the middle; turning it off puts it
    // back.
    rts.SetMouseLook(true);
    EXPECT_TRUE(BAS::Terminal::IsCursorHidden());
    int32_t iX = 0, iY = 0;
    BAS::Terminal::GetCursorClientPos(iX, iY);
    EXPECT_EQ(iX, 400);
    EXPECT_EQ(iY, 300);
    rts.SetMouseLook(false);
    float fX = 0.0f, fY = 0.0f;
    BAS::Terminal::GetCursorPosRel(fX, fY);
    // The corner itself is -1. The cursor comes back slightly inside it, about 6 pixels from the
    // left edge.
    EXPECT_NEAR(fX, -0.985f, 0.005f);
    EXPECT_NEAR(fY, -0.985f, 0.005f);
    EXPECT_FALSE(BAS::Terminal::IsCursorHidden());
}

TEST_F(CameraControllers, OnlyTheScriptConstructorAndAReadListAStrategyCameraForInput)
{
    // A plainly constructed camera takes no key events; CreateForScript lists it.
    EXPECT_FALSE(RtsCam().IsListedForInput());
    RtsCam& rts = Activate(RtsCam::CreateForScript());
    EXPECT_TRUE(rts.IsListedForInput());
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(2, 0x21, 0, 0), BAS::Terminal::eConsumed);
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(2, 0x41, 0, 0), BAS::Terminal::eContinueProcessing);
    m_game.m_pCameraController.reset();
    // Destroying the camera must take it off the input list, or the terminal would call a deleted
    // object.
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(2, 0x21, 0, 0), BAS::Terminal::eContinueProcessing);
}

TEST_F(CameraControllers, TheModellingToolWheelAndDragMoveAlongTheView)
{
    LookAt({0, 0, 0}, {0, 10, 0});
    MaxCam& max = Activate(MaxCam::CreateForScript());
    BAS::Terminal::DispatchMouseEvent(2, 0, 0, 120);
    max.Update(0.1f);
    // One wheel notch moves 3.6 m along the view. With key 0x11 down the same notch moves five
    // times as far: 3.6 + 18 = 21.6.
    EXPECT_NEAR(State().P.y, 3.6f, 1e-4f);
    m_system.m_keysDown.insert(0x11);
    BAS::Terminal::DispatchMouseEvent(2, 0, 0, 120);
    max.Update(0.1f);
    EXPECT_NEAR(State().P.y, 21.6f, 1e-4f);
    m_system.m_keysDown.clear();

    PlaceCursor(0, 300);
    // This step, with the button still up, takes the cursor's starting point. The drag then spans
    // the full width, 2 in relative terms, for 64 m.
    max.Update(0.1f);
    MiddleButton(true);
    PlaceCursor(800, 300);
    const float fX = State().P.x;
    max.Update(0.1f);
    // Looking along +y the right axis R0 is -x; the pan goes against it.
    EXPECT_NEAR(State().P.x - fX, 64.0f, 1e-3f);
    MiddleButton(false);
}

TEST_F(CameraControllers, TheModellingToolOrbitStopsAtTheTiltLimitButStillTurns)
{
    LookAt({0, 0, 10}, {0, 10, 0});
    PlaceCursor(400, 300);
    MaxCam& max = Activate(MaxCam::CreateForScript());
    m_system.m_keysDown = {0x12};
    MiddleButton(true);
    const float fPitch = State().R2.z;
    // Moves the cursor right and far down at once. The tilt would pass its limit and is refused as
    // a whole, yet the turn from the same movement still applies.
    PlaceCursor(500, 600);
    max.Update(0.1f);
    EXPECT_NEAR(State().R2.z, fPitch, 1e-5f);
    EXPECT_GT(std::fabs(State().R2.x), 0.1f);
    // The cursor goes back to where it was.
    int32_t iX = 0, iY = 0;
    BAS::Terminal::GetCursorClientPos(iX, iY);
    EXPECT_EQ(iX, 400);
    EXPECT_EQ(iY, 300);
}

TEST_F(CameraControllers, TheModellingToolRecentresOnZAndTracksTheCursor)
{
    LookAt({0, 0, 10}, {0, 10, 10});
    MaxCam& max = Activate(MaxCam::CreateForScript());
    EXPECT_TRUE(max.TracksTerrainCursor());
    m_system.m_keysDown.insert(0x11);
    // With 0x11 held the key is left for other listeners; without it the camera consumes the key.
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(1, 0x5A, 0, 0), BAS::Terminal::eContinueProcessing);
    m_system.m_keysDown.clear();
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(1, 0x5A, 0, 0), BAS::Terminal::eConsumed);
    EXPECT_NEAR(State().P.y, 0.0f, 1e-4f);
}

TEST_F(CameraControllers, TheFlyingCameraTurnsWithTheMouseAndStopsAtStraightDown)
{
    LookAt({0, 0, 10}, {0, -10, 10});
    FlyingCam& fly = Activate(new FlyingCam);
    // Yaw 0 looks along -y, and a yaw of 1 gives the direction (sin 1, -cos 1).
    EXPECT_NEAR(fly.m_fYaw, 0.0f, 1e-6f);
    EXPECT_TRUE(BAS::Terminal::IsCursorHidden());
    PlaceCursor(800, 300);
    fly.Update(0.1f);
    // From the middle to the right edge is 1 in relative terms, which turns the camera by 1
    // radian.
    EXPECT_NEAR(fly.m_fYaw, 1.0f, 1e-6f);
    EXPECT_NEAR(State().R2.x, std::sin(1.0f), 1e-5f);
    EXPECT_NEAR(State().R2.y, -std::cos(1.0f), 1e-5f);
    const double fDegrees = std::atan2(State().R2.y, State().R2.x) * 57.29577951308232;
    // The angle is about -32.7 degrees. The cast truncates towards zero to -32, so the sum is 328,
    // where rounding down would give 327.
    EXPECT_EQ(int(fDegrees) + 360, 328);

    for (int i = 0; i < 3; ++i) {
        // Update moves the cursor back to the middle, so it has to be placed again for each step.
        // The pitch would go 1, 2, 3 but is held at half pi.
        PlaceCursor(400, 600);
        fly.Update(0.1f);
    }
    EXPECT_EQ(fly.m_fPitch, 1.5707964f);
    fly.m_fYaw = 3.1f;
    PlaceCursor(480, 300);
    fly.Update(0.1f);
    // 80 pixels are 0.2, so the yaw reaches 3.3, passes pi and wraps by a full turn to about
    // -2.98.
    EXPECT_NEAR(fly.m_fYaw, 3.3f - 6.2831853f, 1e-5f);

    m_game.LockCamera();
    PlaceCursor(800, 300);
    fly.Update(0.1f);
    int32_t iX = 0, iY = 0;
    BAS::Terminal::GetCursorClientPos(iX, iY);
    // A locked camera neither turns nor recentres the cursor.
    EXPECT_EQ(iX, 800);
}

TEST_F(CameraControllers, TheFlyingCameraFliesWithTheKeysUnlessShiftIsHeld)
{
    LookAt({0, 0, 10}, {0, 10, 10});
    FlyingCam& fly = Activate(new FlyingCam);
    fly.ReadSpeeds();
    m_system.m_keysDown = {0x57, 0x26};
    PlaceCursor(400, 300);
    fly.Update(0.5f);
    // 4 m in half a second, which is 8 m/s.
    EXPECT_NEAR(State().P.y, 4.0f, 1e-4f);
    m_system.m_keysDown.insert(0x10);
    fly.Update(0.5f);
    // The movement keys are still down, but with 0x10 held the camera stays where it is.
    EXPECT_NEAR(State().P.y, 4.0f, 1e-4f);
}

TEST(ThirdPersonGlides, PointsDivideInIntegersAndLongGlidesDoNotWrap)
{
    GFX::GlidePoint glide;
    glide.Set(BAS::Point(1000, 0, 0), 1000, 0);
    EXPECT_EQ(glide.ValueAt(500).x, 500);
    // 1000 * 333 / 1000 is exactly 333, and times after the end give the target.
    EXPECT_EQ(glide.ValueAt(333).x, 333);
    EXPECT_EQ(glide.ValueAt(2000).x, 1000);
    glide = {};
    glide.Set(BAS::Point(100000, 0, 0), 30000, 0);
    EXPECT_EQ(glide.ValueAt(15000).x, 50000);
    glide = {};
    glide.Set(BAS::Point(10, 0, 0), 1000, INT32_MAX - 10);
    // The end time saturates: INT32_MAX - 10 + 1000 would overflow, and a wrapped end would lie in
    // the past.
    EXPECT_EQ(glide.iEnd, INT32_MAX);
    GFX::GlideFloat roll;
    // A duration of zero must give the target at once and not divide by zero.
    roll.Set(90.0f, 0, 7);
    EXPECT_EQ(roll.ValueAt(7), 90.0f);
}

// The view runs along +x. Without roll the up axis R1 is +z and R0 is +y; a roll of 90 degrees
// turns R1 to +y and R0 to -z. The glides have no duration, so a single Update shows their
// targets.
TEST_F(CameraControllers, TheThirdPersonRollTiltsTheUpAxis)
{
    const struct {
        float fRoll;
        D3DXVECTOR3 r0, r1;
    } cases[] = {{0, {0, 1, 0}, {0, 0, 1}}, {90, {0, 0, -1}, {0, 1, 0}}};
    for (const auto& c : cases) {
        ThirdPersonCam& cam = Activate(new ThirdPersonCam);
        cam.m_eye.Set(BAS::Point(0, 0, 100), 0, 0);
        cam.m_lookAt.Set(BAS::Point(1000, 0, 100), 0, 0);
        cam.m_roll.Set(c.fRoll, 0, 0);
        m_game.LockCamera();
        cam.Update(0.1f);
        EXPECT_NEAR(State().R0.x, c.r0.x, 1e-5f);
        EXPECT_NEAR(State().R0.y, c.r0.y, 1e-5f);
        EXPECT_NEAR(State().R0.z, c.r0.z, 1e-5f);
        EXPECT_NEAR(State().R1.y, c.r1.y, 1e-5f);
        EXPECT_NEAR(State().R1.z, c.r1.z, 1e-5f);
        EXPECT_NEAR(State().P.x, 0.0f, 1e-6f);
        // A new controller takes over the lock of the one it replaces, so it is released before
        // the next case.
        m_game.UnlockCamera();
    }
}

// A session whose two clocks the test sets.
class ClockSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return m_iGame; }
    uint32_t GetRealTime() const override { return m_uReal; }
    int32_t m_iGame = 0;
    uint32_t m_uReal = 0;
};

// The eye follows game time and its offset real time, each going 10 m in 1000 ticks. At game 500
// and real 800 the sum is 5 + 8 = 13 m, so a paused game still lets the offset run. In the last
// step both are past their end and stay at 10 + 10.
TEST_F(CameraControllers, AThirdPersonGlideStopsWithTheGameClockWhileItsOffsetGoesOn)
{
    ClockSession session;
    TOK::g_pGameSession = &session;
    ThirdPersonCam& cam = Activate(new ThirdPersonCam);
    cam.m_lookAt.Set(BAS::Point(0, 10000, 0), 0, 0);
    cam.m_eye.Set(BAS::Point(1000, 0, 0), 1000, 0);
    cam.m_eyeOffset.Set(BAS::Point(1000, 0, 0), 1000, 0);
    const struct {
        int32_t iGame;
        uint32_t uReal;
        float fX;
    } steps[] = {{500, 500, 10.0f}, {500, 800, 13.0f}, {700, 900, 16.0f}, {2000, 2000, 20.0f}};
    for (const auto& step : steps) {
        session.m_iGame = step.iGame;
        session.m_uReal = step.uReal;
        cam.Update(0.016f);
        EXPECT_NEAR(State().P.x, step.fX, 1e-4f) << step.iGame << " " << step.uReal;
    }
    // The session lives on this test's stack, so the global pointer must be cleared before it
    // goes.
    TOK::g_pGameSession = nullptr;
}

TEST_F(CameraControllers, AThirdPersonEyeOnItsLookAtKeepsTheTransform)
{
    ThirdPersonCam& cam = Activate(new ThirdPersonCam);
    // Placed after activation, so the controller has not taken this view over. An eye on its own
    // look-at gives no direction, and Update must leave the transform whole instead of writing NaN
    // axes.
    LookAt({1, 2, 3}, {1, 12, 3});
    const GFX::Transform before = State();
    cam.Update(0.1f);
    EXPECT_EQ(State().R0.x, before.R0.x);
    EXPECT_EQ(State().P.y, before.P.y);
    // The factory returns an owning raw pointer, so the temporary unique_ptr frees the camera.
    EXPECT_EQ(std::unique_ptr<ThirdPersonCam>(ThirdPersonCam::CreateForRead())->m_eye.from.z, BAS::Point::kNoZ);
}

} // namespace
