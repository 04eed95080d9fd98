// camera.bin through SaveCamera and LoadCamera inside a save: the bytes of
// each controller, round trips, older files and damaged ones.
#include <cmath>
#include <functional>

#include "BAS/Files/fsFileUtil.h"
#include "GFX/Scene/gfxFlyingCam.h"
#include "GFX/Scene/gfxMaxCam.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "GFX/Scene/gfxThirdPersonCam.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/World/geSaveGameVersion.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/SaveFolder.h"

namespace {

// Saves cameras into an open save pack, changes the bytes or the version where a test needs it,
// and loads them again through a game. The tests pin the layout: the controller's id is at byte
// 52, its lock at byte 56 and its own fields follow. Loading either swaps in a whole new
// controller and transform or fails and changes nothing. The save version comes from this variable
// through a reader callback, so a test can pretend to load an older save; SetUp puts it back to 4.
uint32_t s_uVersion = 4;

class CameraFile : public SaveFolder {
protected:
    // The window and terminal must be up before cameras are made, and the pack must be open before
    // anything is written. All tests then start from the same view.
    void SetUp() override
    {
        SaveFolder::SetUp();
        ASSERT_TRUE(BAS::RenderWindow::Init("Cameras", 0, 800, 600, 0));
        BAS::Terminal::SetActive(true);
        s_uVersion = 4;
        TOK::SetSaveGameVersionReader([] { return s_uVersion; });
        ASSERT_TRUE(OpenSaveGamePack("AppData/cam.sav", true));
        GFX::TransformLookAt(State(m_game), {10, 20, 50}, {10, 60, 20}, {0, 0, 1});
    }
    void TearDown() override
    {
        TOK::SetSaveGameVersionReader(nullptr);
        // Destroyed while the terminal is still up, as a listed camera takes itself off the
        // terminal's input list.
        m_game.m_pCameraController.reset();
        BAS::Terminal::Done();
        SaveFolder::TearDown();
    }

    // Views the game's float array as a transform, so writes through the result change the game's
    // camera state directly.
    static GFX::Transform& State(TOK::Game& game) { return *reinterpret_cast<GFX::Transform*>(game.m_cameraState.data()); }

    bool Save(TOK::Game& game)
    {
        return SaveCamera(kSaveCameraPath, game.m_cameraState, game.m_pCameraController.get());
    }

    std::string Bytes() { return Read(kSaveCameraPath); }
    void Write(const std::string& strBytes) { BAS::WriteStringToFile(kSaveCameraPath, strBytes); }

    FakeWindowSystem m_system;
    TOK::Game m_game;
};

// The first 57 bytes hold the transform part, id and lock. The modelling-tool camera adds nothing
// to them, the flying camera adds 8 bytes, the strategy camera 136 and the third-person camera
// 160.
TEST_F(CameraFile, EachControllerWritesItsIdLockAndFields)
{
    const struct {
        std::function<TOK::ICameraController*()> create;
        size_t uSize;
        const char* szId;
    } cases[] = {
        {[] { return new GFX::MaxCam; }, 57, "xamc"},
        {[] { return new GFX::FlyingCam; }, 65, "ylfc"},
        {[] { return new GFX::RtsCam; }, 193, "strc"},
        {[] { return new GFX::ThirdPersonCam; }, 217, "dr3c"},
    };
    for (const auto& c : cases) {
        m_game.SetCameraController(c.create());
        m_game.LockCamera();
        ASSERT_TRUE(Save(m_game));
        const std::string strBytes = Bytes();
        EXPECT_EQ(strBytes.size(), c.uSize) << c.szId;
        EXPECT_EQ(strBytes.substr(52, 4), c.szId);
        EXPECT_EQ(strBytes[56], 1);
    }
    m_game.m_pCameraController.reset();
    ASSERT_TRUE(Save(m_game));
    // Without a controller the file ends right after the id, with no lock byte.
    EXPECT_EQ(Bytes().substr(52), "avni");
}

TEST_F(CameraFile, AReadControllerBecomesActiveWithTheLockOfTheOneItReplaces)
{
    auto* pFly = new GFX::FlyingCam;
    pFly->m_fFastSpeed = 12;
    pFly->m_fSpeed = 34;
    m_game.SetCameraController(pFly);
    m_game.LockCamera();
    ASSERT_TRUE(Save(m_game));

    TOK::Game loaded;
    loaded.SetCameraController(new GFX::RtsCam);
    ASSERT_TRUE(LoadCamera(kSaveCameraPath, loaded.m_cameraState, &loaded));
    auto* pRead = dynamic_cast<GFX::FlyingCam*>(loaded.m_pCameraController.get());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_fFastSpeed, 12.0f);
    EXPECT_EQ(pRead->m_fSpeed, 34.0f);
    // The file was saved locked, but the lock of the replaced camera counts, and that one was
    // unlocked.
    EXPECT_FALSE(pRead->IsLocked());
    EXPECT_EQ(pRead->GetCameraState(), loaded.m_cameraState.data());
    EXPECT_EQ(loaded.m_cameraState, m_game.m_cameraState);
    // Looking along +y: yaw and pitch derived again.
    EXPECT_NEAR(std::fabs(pRead->m_fYaw), 3.1415927f, 1e-6f);
    EXPECT_NEAR(pRead->m_fPitch, 0.6435011f, 1e-5f);
}

TEST_F(CameraFile, AStrategyCameraReadBackIsListedForInputOnce)
{
    auto* pRts = new GFX::RtsCam;
    m_game.SetCameraController(pRts);
    pRts->m_fZoomScale = 1.25f;
    pRts->m_fMinZoom = 0.5f;
    ASSERT_TRUE(Save(m_game));
    m_game.m_pCameraController.reset();
    ASSERT_TRUE(LoadCamera(kSaveCameraPath, m_game.m_cameraState, &m_game));
    auto* pRead = dynamic_cast<GFX::RtsCam*>(m_game.m_pCameraController.get());
    ASSERT_NE(pRead, nullptr);
    // The camera that was saved came from the plain constructor and was not listed; reading is
    // what lists it.
    EXPECT_TRUE(pRead->IsListedForInput());
    EXPECT_EQ(pRead->m_fZoomScale, 1.25f);
    EXPECT_EQ(pRead->m_fMinZoom, 0.5f);
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(2, 0x21, 0, 0), BAS::Terminal::eConsumed);
}

TEST_F(CameraFile, AVersionThreeSaveHasNoZoomLimits)
{
    auto* pRts = new GFX::RtsCam;
    m_game.SetCameraController(pRts);
    pRts->m_fMinZoom = 0.5f;
    pRts->m_fMaxZoom = 3.0f;
    pRts->m_fZoomScale = 1.25f;
    ASSERT_TRUE(Save(m_game));
    // The two zoom limits are the last 8 bytes. Cutting them off gives the version 3 form, so the
    // limits must come back as the defaults 0.7 and 1.5 while the zoom scale, stored earlier,
    // keeps its value.
    Write(Bytes().substr(0, 193 - 8));
    s_uVersion = 3;
    ASSERT_TRUE(LoadCamera(kSaveCameraPath, m_game.m_cameraState, &m_game));
    auto* pRead = dynamic_cast<GFX::RtsCam*>(m_game.m_pCameraController.get());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_fMinZoom, 0.7f);
    EXPECT_EQ(pRead->m_fMaxZoom, 1.5f);
    EXPECT_EQ(pRead->m_fZoomScale, 1.25f);
}

TEST_F(CameraFile, AnOlderFileRestoresTheTransformForTheActiveController)
{
    TOK::Game saved;
    GFX::TransformLookAt(State(saved), {30, 20, 50}, {30, 60, 20}, {0, 0, 1});
    // The saved game has no controller, so the file carries only a transform. The active camera
    // stays the same object and takes its eye from the loaded view.
    ASSERT_TRUE(Save(saved));
    auto* pRts = new GFX::RtsCam;
    m_game.SetCameraController(pRts);
    ASSERT_TRUE(LoadCamera(kSaveCameraPath, m_game.m_cameraState, &m_game));
    EXPECT_EQ(m_game.m_pCameraController.get(), pRts);
    EXPECT_EQ(pRts->m_eye.x, 30.0f);
}

TEST_F(CameraFile, DamagedControllersFailAndLeaveTheGameAsItWas)
{
    m_game.SetCameraController(new GFX::RtsCam);
    ASSERT_TRUE(Save(m_game));
    const std::string strGood = Bytes();
    // The replaced ids keep the file's length, so only the id can make these loads fail. The two
    // short files end inside the controller's fields and inside the id.
    std::string strUnknown = strGood, strBase = strGood, strOther = strGood;
    strUnknown.replace(52, 4, "zzzz");
    strBase.replace(52, 4, "ltcf");
    strOther.replace(52, 4, "fpls");
    auto* pActive = m_game.m_pCameraController.get();
    const CameraFloats before = m_game.m_cameraState;
    for (const std::string& strBad : {strGood.substr(0, 100), strGood.substr(0, 54), strUnknown, strBase, strOther}) {
        Write(strBad);
        CameraFloats read = m_game.m_cameraState;
        // A marker value: a load that wrote its transform before noticing the damage would
        // overwrite the 7.
        read[0] = 7;
        EXPECT_FALSE(LoadCamera(kSaveCameraPath, read, &m_game));
        EXPECT_EQ(read[0], 7.0f);
        EXPECT_EQ(m_game.m_pCameraController.get(), pActive);
    }
    EXPECT_EQ(m_game.m_cameraState, before);
    m_game.m_pCameraController.reset();
    // No camera from a damaged file listens to the keys.
    EXPECT_EQ(BAS::Terminal::DispatchKeyEvent(2, 0x21, 0, 0), BAS::Terminal::eContinueProcessing);
}

} // namespace
