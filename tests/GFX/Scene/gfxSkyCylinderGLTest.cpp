// The sky drawn by the bundled effect on the GL back end offscreen: the
// band's four quarters show the panorama's four slices at four headings,
// and an additive sprite brightens the band where it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Scene/gfxSkyCylinder.h"
#include "TOK/World/geSkySprites.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/SceneDeviceFixture.h"

namespace {

// Draws the sky offscreen and judges it by the pixel at (32, 32), in two of the tests also by
// golden pictures. SetUp creates the global sky and empties the global sprite list, and TearDown
// undoes both. A test writes its textures to files, names them to the sky and calls StepTextures
// before the first Draw. Draw ends the scene, so a test has to begin it again before the next Draw
// and before it returns.
class SkyGL : public SceneDeviceFixture {
protected:
    void SetUp() override
    {
        StartScene("gl");
        // A skip or fatal failure inside StartScene only leaves that function, so SetUp has to
        // stop by itself before it touches the device.
        if (IsSkipped() || HasFatalFailure()) return;
        TOK::ResetSkySprites();
        GFX::SkyCylinder::InitShader();
        GFX::CreateSky();
        // A 90 degree view with aspect 1 spans exactly one quarter of the band, so four headings a
        // quarter turn apart cover it without overlap.
        D3DXMatrixPerspectiveFovLH(&m_camera.projection, 3.14159265f / 2, 1.0f, 0.1f, 100.0f);
    }
    void TearDown() override
    {
        // Also runs after a skipped SetUp, when no sky was created.
        GFX::DestroySky();
        TOK::ResetSkySprites();
        SceneDeviceFixture::TearDown();
    }

    // Eye at the origin looking along the heading (degrees from +x towards +y), z up.
    void Look(float fHeading)
    {
        const float h = fHeading * 3.14159265f / 180.0f;
        const float f[3] = {std::cos(h), std::sin(h), 0}, u[3] = {0, 0, 1}, r[3] = {-std::sin(h), std::cos(h), 0};
        D3DXMatrixIdentity(&m_camera.view);
        for (int i = 0; i < 3; ++i) {
            // The axes go into the columns, as D3DX row vectors need, and the identity's last row
            // keeps the eye at the origin. Heading 0 looks along +x with +y to the right; heading
            // 90 looks along +y with -x to the right.
            m_camera.view.m[i][0] = r[i];
            m_camera.view.m[i][1] = u[i];
            m_camera.view.m[i][2] = f[i];
        }
    }

    void Draw(float fHeading)
    {
        Look(fHeading);
        GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        GFX::GetSky()->Render(m_camera);
        ASSERT_EQ(GFX::g_pD3DDevice->EndScene(), D3D_OK);
    }

    GFX::CameraParams m_camera;
};

TEST_F(SkyGL, FourQuartersShowFourSlicesAtFourHeadings)
{
    WriteTga("sky/quarters.tga", 32, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00});
    GFX::GetSky()->SetSky("sky/quarters", 0);
    StepTextures();
    const struct {
        float fHeading;
        uint32_t uCentre;
        const char* szGolden;
    } views[] = {{0, 0xFFFF0000, "GFX/sky-heading-0.argb"},
                 {90, 0xFF00FF00, "GFX/sky-heading-90.argb"},
                 {180, 0xFF0000FF, "GFX/sky-heading-180.argb"},
                 {270, 0xFFFFFF00, "GFX/sky-heading-270.argb"}};
    for (const auto& v : views) {
        Draw(v.fHeading);
        EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 32, 32), v.uCentre) << v.fHeading;
        ExpectBackBufferMatchesGolden(Device(), v.szGolden, 8);
        ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    }
}

TEST_F(SkyGL, AFadeWeighsTheOldSkyByTheInverseBlendFactor)
{
    WriteTga("sky/red.tga", 32, 4, {0xFFFF0000});
    WriteTga("sky/blue.tga", 32, 4, {0xFF0000FF});
    GFX::GetSky()->SetSky("sky/red", 0);
    // The red sky was set with no fade and is the old one here; blue fades in over 1000, counted
    // from the clock as it stands now.
    GFX::GetSky()->SetSky("sky/blue", 1000);
    StepTextures();
    // Moved only after SetSky, so a quarter of the fade has passed: 0.25 * 255 = 63.75, cut to 63
    // (0x3F) of blue, which leaves 192 (0xC0) of red.
    m_session.m_iGame = 250;
    Draw(0);
    // 63 of 255 new, the rest old.
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 32, 32), 0xFFC0003Fu);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

TEST_F(SkyGL, AnAdditiveSpriteBrightensTheBandWhereItStands)
{
    WriteTga("sky/grey.tga", 32, 4, {0xFF404040});
    WriteTga("sky/glow.tga", 2, 2, {0xFF008000});
    GFX::GetSky()->SetSky("sky/grey", 0);
    TOK::SkySprite sprite;
    // The texture manager is given the file name with its extension, while SetSky takes the name
    // without it.
    sprite.iTexture = GFX::g_pTextureManager->FindOrAddTexture("sky/glow.tga", GFX::TextureKind::Standalone);
    // Equal start and end boxes, like the equal colours below, keep the sprite still whatever the
    // clock says.
    sprite.to = sprite.from = BAS::Box(BAS::Point(-256, 0), BAS::Point(256, 512));
    sprite.uColourFrom = sprite.uColourTo = 0xFFFFFFFF;
    sprite.iBlend = TOK::kSkySpriteBlendAdd;
    TOK::AddSkySprite(sprite);
    StepTextures();
    Draw(0);
    // Only green gains: 0x40 + 0x80 = 0xC0.
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 32, 32), 0xFF40C040u) << "grey plus green";
    ExpectBackBufferMatchesGolden(Device(), "GFX/sky-additive-sprite.argb", 8);
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    // Overwrites the back buffer, so the golden comparison has to come before it.
    Draw(90);
    EXPECT_PRED2(NearColour, BackBufferPixel(Device(), 32, 32), 0xFF404040u) << "no sprite a quarter turn on";
    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
}

} // namespace
