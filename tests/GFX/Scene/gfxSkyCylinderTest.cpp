// The sky on the recording device: the quarter cylinder's data, name
// changes and fades, the band's slices by panorama size, and the arcs, blend
// factors and colours of the sprites on the sky-sprite list.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Engine/reSceneParameters.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxSkyCylinder.h"
#include "TOK/World/geSkySprites.h"
#include "tests/GFX/SceneDeviceFixture.h"

namespace {

using GFX::SkyVertex;

// Ten columns need eleven vertex pairs, so the quarter has 22 vertices and 60 indices. Even
// vertices lie on the top rim with v = 0 and odd ones on the bottom rim with v = 1. Vertex 10 is
// the top of column edge 5, so it stands at 45 + 5 x 9 = 90 degrees: x = 0, y = 20, u = 0.5.
TEST(SkyCylinderData, AQuarterFrom45To135DegreesInTenColumns)
{
    SkyVertex v[GFX::kSkyCylinderVertices];
    uint16_t indices[GFX::kSkyCylinderIndices];
    GFX::BuildSkyCylinderData(v, indices);
    // The rims are given by elevation angles seen from the centre at radius 20: 30 degrees up
    // gives about 11.55, 10 degrees down about -3.53.
    const float fTop = 20.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    const float fBottom = 20.0f * std::tan(-10.0f * 3.14159265f / 180.0f);
    const struct {
        int i;
        float x, y, z, u, v;
    } cases[] = {
        {0, 14.142136f, 14.142136f, fTop, 0.0f, 0.0f},  {1, 14.142136f, 14.142136f, fBottom, 0.0f, 1.0f},
        {10, 0.0f, 20.0f, fTop, 0.5f, 0.0f},            {21, -14.142136f, 14.142136f, fBottom, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(v[c.i].x, c.x, 1e-4f) << c.i;
        EXPECT_NEAR(v[c.i].y, c.y, 1e-4f) << c.i;
        EXPECT_NEAR(v[c.i].z, c.z, 1e-4f) << c.i;
        EXPECT_FLOAT_EQ(v[c.i].u, c.u) << c.i;
        EXPECT_FLOAT_EQ(v[c.i].v, c.v) << c.i;
    }
    // Column i uses the vertices 2i to 2i + 3 as two triangles sharing the edge 2i + 1, 2i + 2.
    // The tenth column therefore begins at index 9 x 6 = 54 with vertex 18.
    const uint16_t first[6] = {0, 1, 2, 2, 1, 3}, last[6] = {18, 19, 20, 20, 19, 21};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indices[i], first[i]);
        EXPECT_EQ(indices[54 + i], last[i]);
    }
}

TEST(SkyFade, TheNewSkysShareInEachColourByte)
{
    // The share is (now - start) x 255 / (end - start), cut to an integer and copied into three
    // bytes by the factor 0x010101: 250 x 255 / 1000 = 63.75 gives 63. At 2000 of 1000 the share
    // is 510 = 0x1FE, of which 0xFE = 254 is left. An empty span gives 0 instead of a division by
    // zero.
    const struct {
        int32_t tNow, tStart, tEnd;
        uint32_t uFactor;
    } cases[] = {
        {250, 0, 1000, 63 * 0x010101u},
        {0, 0, 1000, 0},
        {1000, 0, 1000, 255 * 0x010101u},
        // The product needs more than 32 bits.
        {INT32_MAX, INT32_MAX - 100000000, INT32_MAX, 255 * 0x010101u},
        {INT32_MIN + 50, INT32_MIN, INT32_MIN + 100, 127 * 0x010101u},
        // Past the end only the low 8 bits stay.
        {2000, 0, 1000, 254 * 0x010101u},
        {5, 5, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GFX::SkyFadeFactor(c.tNow, c.tStart, c.tEnd), c.uFactor) << c.tNow << " " << c.tStart;
}

TEST(SkySpriteRect, CornersMoveInIntegersWithoutOverflow)
{
    // Each coordinate is from + (to - from) x n / d, rounded toward zero: -7 / 2 gives -3 and 10 /
    // 4 gives 2. The differences reach 4000000000, beyond int32_t, and in the fourth row the
    // product 1.6e19 would not even fit a signed 64-bit integer, yet the corner must land exactly
    // on its target.
    const int32_t kNoZ = BAS::Point::kNoZ;
    const struct {
        BAS::Point from, to;
        int64_t n, d;
        BAS::Point expected;
    } cases[] = {
        {{0, 0, 0}, {100, 50, 10}, 1, 4, {25, 12, 2}},
        {{0, 0, 0}, {-7, 7, 0}, 1, 2, {-3, 3, 0}},
        {{-2000000000, 2000000000, 0}, {2000000000, -2000000000, 0}, 1, 2, {0, 0, 0}},
        {{-2000000000, 0, 0}, {2000000000, 0, 0}, 4000000000, 4000000000, {2000000000, 0, 0}},
        {{10, 20, kNoZ}, {30, 40, 5}, 1, 2, {20, 30, kNoZ}},
        {{10, 20, 3}, {30, 40, 5}, 0, 0, {10, 20, kNoZ}},
        {{10, 20, -1}, {30, 40, kNoZ - 1}, 1, 1, {30, 40, kNoZ}},
    };
    // Three rows end without a height: a start that has none, a zero divisor, which keeps the
    // start's x and y but drops its z, and a height difference of (kNoZ - 1) - (-1), which is kNoZ
    // itself.
    for (const auto& c : cases) {
        const BAS::Point p = GFX::ScaleSkySpriteRect(c.from, c.to, c.n, c.d);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.z, c.expected.z);
    }
}

TEST(SkySpriteArc, SegmentsOfAtMostNineDegreesOverAtMostOneTurn)
{
    // A full turn is 4096 units, so nine degrees are 102.4 units and a quarter of 1024 needs
    // exactly 10 segments. One unit more rounds up to 11. An empty or reversed span gives 0, and
    // anything beyond a turn stops at 360 / 9 = 40.
    const struct {
        int32_t iFrom, iTo;
        uint32_t uSegments;
    } cases[] = {
        {0, 1024, 10}, {0, 1025, 11}, {100, 50, 0}, {0, 0, 0}, {0, 1, 1},
        {-2000000000, 2000000000, 40}, {0, 8192, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GFX::SkySpriteArcSegments({c.iFrom, 0}, {c.iTo, 0}), c.uSegments) << c.iFrom << " " << c.iTo;

    // Sprites are drawn without indices, so each segment takes six vertices of its own: 10 x 6 =
    // 60.
    SkyVertex v[60];
    // The same rims as the band's, -10 and 30 degrees, here in radians. Unlike the band's data, an
    // arc starts with its bottom vertex, so v[0] has v = 1 and v[1] has v = 0.
    const float fBottom = -0.1745329f, fTop = 0.5235988f;
    GFX::BuildSkySpriteArc({0, 0}, {1024, 512}, 10, fBottom, fTop, v);
    EXPECT_NEAR(v[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(v[0].z, 20.0f * std::tan(fBottom), 1e-4f);
    EXPECT_NEAR(v[1].z, 20.0f * std::tan(fTop), 1e-4f);
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[1].v, 0.0f);
    // The last segment ends a quarter turn on, with u = 1.
    EXPECT_NEAR(v[59].x, 0.0f, 1e-4f);
    EXPECT_NEAR(v[59].y, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v[59].u, 1.0f);
    // Vertex 54 = 9 x 6 opens the tenth segment, nine tenths of the way along the arc.
    EXPECT_FLOAT_EQ(v[54].u, 0.9f);
}

TEST(SkySpriteState, ColourAndCornersFollowTheClampedTime)
{
    // The sprite moves and changes colour over one span of 1000 ms. At 1500, half way, the first
    // corner's x is 0 + 200 / 2 = 100 and the second corner's y is 100 + 100 / 2 = 150.
    TOK::SkySprite sprite;
    sprite.from = BAS::Box(BAS::Point(0, 0), BAS::Point(100, 100));
    sprite.to = BAS::Box(BAS::Point(200, 0), BAS::Point(300, 200));
    sprite.uColourFrom = 0x00000000;
    sprite.uColourTo = 0xFFFF0000;
    sprite.tStart = 1000;
    sprite.tEnd = 2000;
    // The times 0 and 9000 lie outside the span and must give exactly the start and the end, not a
    // position extrapolated beyond them.
    const struct {
        int32_t tNow;
        int32_t iAx, iBy;
        float fRed, fAlpha;
    } cases[] = {{0, 0, 100, 0.0f, 0.0f}, {1500, 100, 150, 0.5f, 0.5f}, {9000, 200, 200, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        const GFX::SkySpriteState s = GFX::SkySpriteStateAt(sprite, c.tNow);
        EXPECT_EQ(s.a.x, c.iAx) << c.tNow;
        EXPECT_EQ(s.b.y, c.iBy) << c.tNow;
        // The packed colour has alpha in its top byte, while the float array runs red, green,
        // blue, alpha. 0xFFFF0000 is thus 1 in the entries 0 and 3 and 0 in entry 1.
        EXPECT_FLOAT_EQ(s.afColour[0], c.fRed) << c.tNow;
        EXPECT_FLOAT_EQ(s.afColour[1], 0.0f) << c.tNow;
        EXPECT_FLOAT_EQ(s.afColour[3], c.fAlpha) << c.tNow;
    }
    // Without a span the sprite is at its end at every time.
    sprite.tEnd = sprite.tStart;
    // The time 0 lies before the start and still gives the end state, so the empty span has to be
    // handled before the clamping and the division.
    for (int32_t t : {0, 1000, 5000}) {
        const GFX::SkySpriteState s = GFX::SkySpriteStateAt(sprite, t);
        EXPECT_EQ(s.a.x, 200) << t;
        EXPECT_FLOAT_EQ(s.afColour[0], 1.0f) << t;
    }
}

// Fixture for the tests that draw: it creates the one global sky on a recording device and sorts
// the recorded draws into those of the band and those of the sprites.
class Sky : public SceneDeviceFixture {
protected:
    void SetUp() override
    {
        StartScene("recording");
        // A skip or fatal failure inside StartScene leaves only that function, so SetUp has to
        // check for it before it touches the device.
        if (IsSkipped() || HasFatalFailure()) return;
        // The sprite list is shared by the whole process. It is emptied here and again in
        // TearDown, so that no test draws the sprites of another.
        TOK::ResetSkySprites();
        GFX::SkyCylinder::InitShader();
        GFX::CreateSky();
        // With identity view and projection, the view matrix recorded for a draw is just the turn
        // the sky applied to that quarter.
        D3DXMatrixIdentity(&m_camera.view);
        D3DXMatrixIdentity(&m_camera.projection);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skipped or failed SetUp, so this also runs when
        // CreateSky was never reached. The sky goes before the base fixture takes the scene down.
        GFX::DestroySky();
        TOK::ResetSkySprites();
        // These variables are global and outlive the fixture. Tests here change them, so they are
        // set to 1 and 0 again for whatever runs next.
        GFX::g_varSkyboxZRange.Set(1);
        GFX::g_varDisableSkySprites.Set(0);
        SceneDeviceFixture::TearDown();
    }

    GFX::SkyCylinder& TheSky() { return *GFX::GetSky(); }

    void Render()
    {
        // Some tests render several times. Clearing first means that m_draws describes the latest
        // frame only, which the draw counts rely on.
        m_draws.clear();
        RecordDraws("GFX/Skybox.fx");
        TheSky().Render(m_camera);
        // The observer is taken off again so that draws made outside Render are not added to the
        // list.
        m_pD3D->Config().drawObserver = {};
    }

    // The draws of the band: indexed, 20 triangles each.
    std::vector<SceneDraw> BandDraws() const
    {
        std::vector<SceneDraw> band;
        for (const SceneDraw& d : m_draws)
            if (d.bIndexed) band.push_back(d);
        return band;
    }
    // Sprites are told from the rest by how they are drawn: without indices, and not from vertices
    // handed over in user memory.
    std::vector<SceneDraw> SpriteDraws() const
    {
        std::vector<SceneDraw> sprites;
        for (const SceneDraw& d : m_draws)
            if (!d.bIndexed && d.userVertices.empty()) sprites.push_back(d);
        return sprites;
    }

    GFX::CameraParams m_camera;
};

TEST_F(Sky, SetNameReportsChangesAndStartsFades)
{
    // The steps run in order on one sky, so each depends on the state the one before left. Names
    // compare without regard to case. The same name counts as a change when a fade is asked for
    // (300 + 500 = 800) or still runs, and a change without fade sets both times to 0. The end
    // time wraps: INT32_MAX - 10 + 1000 becomes INT32_MIN + 989.
    const struct {
        const char* szName;
        int32_t iFadeMs;
        int32_t tNow;
        bool bChanged;
        int32_t tFadeStart, tFadeEnd;
    } steps[] = {
        {"Sky/Dawn", 0, 100, true, 0, 0},
        {"sky/dawn", 0, 200, false, 0, 0},
        {"sky/dawn", 500, 300, true, 300, 800},
        // With a fade running the same name is a change.
        {"sky/dawn", 0, 400, true, 0, 0},
        {"Sky/Noon", 1000, INT32_MAX - 10, true, INT32_MAX - 10, INT32_MIN + 989},
        {"Sky/Night", 0, 0, true, 0, 0},
    };
    for (const auto& s : steps) {
        // SetName takes no time of its own. A fade starts at the session's game time, so that is
        // set before each step.
        m_session.m_iGame = s.tNow;
        EXPECT_EQ(TheSky().SetName(s.szName, s.iFadeMs), s.bChanged) << s.szName << " " << s.tNow;
        EXPECT_EQ(TheSky().GetFadeStart(), s.tFadeStart) << s.szName << " " << s.tNow;
        EXPECT_EQ(TheSky().GetFadeEnd(), s.tFadeEnd) << s.szName << " " << s.tNow;
    }
}

TEST_F(Sky, TheScenesSkyboxChangeReachesTheSkyOnce)
{
    TOK::SceneParams scene;
    scene.SetSkybox("sky/dusk", 500);
    GFX::RenderContext context;
    GFX::SceneFrameTargets targets{context};
    m_session.m_iGame = 100;
    // Applying the parameters hands the name and the 500 ms fade to the sky at game time 100,
    // hence the fade end of 600.
    GFX::ApplySceneParameters(scene, 100, targets);
    EXPECT_EQ(TheSky().GetName(), "sky/dusk");
    EXPECT_EQ(TheSky().GetFadeEnd(), 600);
    // The flag has to be cleared by the application. Left set, the next frame would pass the same
    // change on again and restart the fade.
    EXPECT_FALSE(scene.m_bSkyboxChanged);
}

TEST_F(Sky, TexturesStayMoveToTheOldLayerOrGo)
{
    // A sky name stands for two files: the panorama under name.tga and the cap under name.top.tga.
    // Only sky/a has both.
    WriteTga("sky/a.tga", 8, 2, {0xFFFF0000});
    WriteTga("sky/a.top.tga", 2, 2, {0xFF00FF00});
    WriteTga("sky/b.tga", 8, 2, {0xFF0000FF});
    ASSERT_TRUE(TheSky().SetSky("sky/a", 0));
    const int32_t iSideA = TheSky().GetSideTexture(), iTopA = TheSky().GetTopTexture();
    EXPECT_NE(iSideA, -1);
    EXPECT_NE(iTopA, -1);
    // The same name without a fade is no change, so the texture must not be registered anew and
    // keeps its index.
    EXPECT_FALSE(TheSky().SetSky("sky/a", 0));
    EXPECT_EQ(TheSky().GetSideTexture(), iSideA);

    // With a fade the current pair moves to the old layer under the same indices, since it is
    // still drawn until the fade ends.
    ASSERT_TRUE(TheSky().SetSky("sky/b", 1000));
    EXPECT_EQ(TheSky().GetOldSideTexture(), iSideA);
    EXPECT_EQ(TheSky().GetOldTopTexture(), iTopA);
    EXPECT_NE(TheSky().GetSideTexture(), -1);
    // No cap file: registered as a plain file all the same, which draws the error texture.
    EXPECT_NE(TheSky().GetTopTexture(), -1);

    // Without a fade there is nothing to blend from, so the old layer is emptied at once, even
    // though the fade to sky/b had not finished.
    ASSERT_TRUE(TheSky().SetSky("sky/a", 0));
    EXPECT_EQ(TheSky().GetOldSideTexture(), -1);
    EXPECT_EQ(TheSky().GetOldTopTexture(), -1);
}

TEST_F(Sky, AnEmptyNameDrawsNothingNotEvenSprites)
{
    TOK::SkySprite sprite;
    // A quarter turn wide and 512 high, the sprite would give an arc if a sky were named. No draws
    // at all therefore shows that the empty name ends the rendering before the sprites.
    sprite.to = sprite.from = BAS::Box(BAS::Point(0, 0), BAS::Point(1024, 512));
    TOK::AddSkySprite(sprite);
    Render();
    EXPECT_TRUE(m_draws.empty());
}

TEST_F(Sky, TheBandsQuartersTakeSlicesByThePanoramasSize)
{
    // A quarter's share of the panorama is 2 x height / width: 16 / 64 = 0.25 shows the picture
    // once around the horizon, 16 / 32 = 0.5 twice, and 32 / 16 = 2 eight times.
    const struct {
        uint32_t uWidth, uHeight;
        float fScale;
    } cases[] = {{64, 8, 0.25f}, {32, 8, 0.5f}, {16, 16, 2.0f}};
    for (const auto& c : cases) {
        const std::string strName = "sky/p" + std::to_string(c.uWidth) + "x" + std::to_string(c.uHeight);
        WriteTga(strName + ".tga", c.uWidth, c.uHeight, {0xFF808080});
        TheSky().SetSky(strName, 0);
        StepTextures();
        Render();
        const std::vector<SceneDraw> band = BandDraws();
        // The check must be fatal, because the loop below indexes four draws.
        ASSERT_EQ(band.size(), 4u) << strName;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(band[i].uElements, GFX::kSkyCylinderIndices) << strName;
            // remap[0] is the offset and remap[1] the scale of u. For the 64 x 8 panorama the
            // quarters start at 0, 0.25, 0.5 and 0.75, so each continues where its neighbour ends.
            EXPECT_FLOAT_EQ(band[i].remap[0], c.fScale * float(i)) << strName << " quarter " << i;
            EXPECT_FLOAT_EQ(band[i].remap[1], c.fScale) << strName;
            EXPECT_EQ(band[i].uZWrite, 0u);
        }
        // Quarters turned by -90, 0, 90 and 180 degrees: the first maps x onto -y.
        EXPECT_NEAR(band[0].view.m[0][1], -1.0f, 1e-6f);
        // The first matrix row is (cos, sin) of the turn: (1, 0) at 0 degrees, (0, 1) at 90 and
        // (-1, 0) at 180.
        EXPECT_NEAR(band[1].view.m[0][0], 1.0f, 1e-6f);
        EXPECT_NEAR(band[2].view.m[0][1], 1.0f, 1e-6f);
        EXPECT_NEAR(band[3].view.m[0][0], -1.0f, 1e-6f);
    }
}

TEST_F(Sky, AFadeBlendsTheOldLayerOverTheNewUntilItEnds)
{
    WriteTga("sky/a.tga", 8, 2, {0xFFFF0000});
    WriteTga("sky/b.tga", 8, 2, {0xFF0000FF});
    m_session.m_iGame = 0;
    TheSky().SetSky("sky/a", 0);
    TheSky().SetSky("sky/b", 1000);
    // At 250 the factor is 63 = 0x3F in each byte. The end time itself still belongs to the fade,
    // so 1000 draws both layers with a full factor, and only 1001 is down to the four quarters of
    // the new sky.
    const struct {
        int32_t tNow;
        size_t uBandDraws;
        uint32_t uFactor;
    } steps[] = {{250, 8, 0x3F3F3F}, {1000, 8, 0xFFFFFF}, {1001, 4, 0}};
    for (const auto& s : steps) {
        m_session.m_iGame = s.tNow;
        Render();
        const std::vector<SceneDraw> band = BandDraws();
        ASSERT_EQ(band.size(), s.uBandDraws) << s.tNow;
        // The new sky's four quarters come first and opaque, then the old ones over them. The
        // blend gives old x (1 - factor) + new x factor, so a rising factor uncovers the new sky.
        EXPECT_EQ(band[0].uAlphaBlend, 0u);
        if (s.uBandDraws == 8) {
            EXPECT_EQ(band[4].uAlphaBlend, 1u);
            EXPECT_EQ(band[4].uSrcBlend, uint32_t(D3DBLEND_INVBLENDFACTOR));
            EXPECT_EQ(band[4].uDestBlend, uint32_t(D3DBLEND_BLENDFACTOR));
            // Only the three colour bytes carry the share; the top byte is masked off and left
            // open.
            EXPECT_EQ(band[4].uBlendFactor & 0xFFFFFF, s.uFactor) << s.tNow;
        }
    }
    // The frame after the end also tidies up: the old texture is let go and the fade times are
    // made equal, which marks that no fade runs.
    EXPECT_EQ(TheSky().GetOldSideTexture(), -1);
    EXPECT_EQ(TheSky().GetFadeStart(), TheSky().GetFadeEnd());
}

TEST_F(Sky, TheDepthRangeIsPinnedToTheFarPlaneOnlyWhileTheSkyDraws)
{
    WriteTga("sky/a.tga", 8, 2, {0xFFFF0000});
    TheSky().SetSky("sky/a", 0);
    // Pinned, both ends of the depth range are 1, so every sky pixel lands on the far plane
    // whatever its own depth. Unpinned, the range stays 0 to 1.
    for (int32_t iPinned : {1, 0}) {
        GFX::g_varSkyboxZRange.Set(iPinned);
        Render();
        // Without a draw the loop below would check nothing and the test would pass.
        ASSERT_FALSE(m_draws.empty());
        for (const SceneDraw& d : m_draws) {
            EXPECT_FLOAT_EQ(d.viewport[0], iPinned ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(d.viewport[1], 1.0f);
        }
        // The viewport is device state that outlasts the sky. A minimum depth left at 1 would push
        // everything drawn afterwards onto the far plane.
        D3DVIEWPORT9 after{};
        GFX::g_pD3DDevice->GetViewport(&after);
        EXPECT_FLOAT_EQ(after.MinZ, 0.0f);
    }
}

TEST_F(Sky, SpritesDrawTheirArcsWithTheirBlendAndColour)
{
    WriteTga("sky/a.tga", 8, 2, {0xFF000000});
    TheSky().SetSky("sky/a", 0);
    // An arc has two triangles a segment: a quarter turn gives 10 x 2 = 20, a span beyond a turn
    // 40 x 2 = 80, and 100 units a single segment with 2. The order matters, because the last
    // sprite takes over the factors of the premultiplied one before it.
    const struct {
        BAS::Box from, to;
        int32_t iBlend;
        uint32_t uTriangles;
        uint32_t uSrc, uDest;
    } sprites[] = {
        {BAS::Box({0, 0}, {1024, 512}), BAS::Box({0, 0}, {1024, 512}), TOK::kSkySpriteBlendMul, 20,
         D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        // Moving from a quarter to half a turn: at the half time 15 segments.
        {BAS::Box({0, 0}, {1024, 100}), BAS::Box({0, 0}, {2048, 100}), TOK::kSkySpriteBlendAdd, 30,
         D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        // Right to left: nothing to draw.
        {BAS::Box({500, 0}, {400, 512}), BAS::Box({500, 0}, {400, 512}), TOK::kSkySpriteBlendAdd, 0, 0, 0},
        {BAS::Box({-2000000000, 0}, {2000000000, 512}), BAS::Box({-2000000000, 0}, {2000000000, 512}),
         TOK::kSkySpriteBlendPremul, 80, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
        // An unknown mode keeps the factors of the sprite before.
        {BAS::Box({0, 0}, {100, 512}), BAS::Box({0, 0}, {100, 512}), 7, 2, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
    };
    for (const auto& s : sprites) {
        TOK::SkySprite sprite;
        sprite.from = s.from;
        sprite.to = s.to;
        sprite.uColourFrom = 0x00000000;
        sprite.uColourTo = 0xFF00FF00;
        sprite.tStart = 0;
        sprite.tEnd = 1000;
        sprite.iBlend = s.iBlend;
        TOK::AddSkySprite(sprite);
    }
    // Half of every sprite's span. The second sprite's right edge is then at 1024 + 1024 / 2 =
    // 1536, which is 15 segments, and green and alpha are at 0.5.
    m_session.m_iGame = 500;
    Render();
    std::vector<SceneDraw> drawn = SpriteDraws();
    size_t uAt = 0;
    for (const auto& s : sprites) {
        // A reversed box makes no draw, so the recorded draws are matched in list order with that
        // sprite left out. The comparison of uAt with the size afterwards catches draws too many.
        if (s.uTriangles == 0) continue;
        ASSERT_LT(uAt, drawn.size());
        const SceneDraw& d = drawn[uAt++];
        EXPECT_EQ(d.uElements, s.uTriangles * 3);
        EXPECT_EQ(d.uSrcBlend, s.uSrc);
        EXPECT_EQ(d.uDestBlend, s.uDest);
        EXPECT_EQ(d.uAlphaBlend, 1u);
        EXPECT_EQ(d.uZWrite, 0u);
        EXPECT_FLOAT_EQ(d.remap[2], 1.0f);
        EXPECT_NEAR(d.modulation[1], 0.5f, 1e-6f);
        EXPECT_NEAR(d.modulation[3], 0.5f, 1e-6f);
        EXPECT_FLOAT_EQ(d.modulation[0], 0.0f);
    }
    EXPECT_EQ(uAt, drawn.size());

    GFX::g_varDisableSkySprites.Set(1);
    Render();
    EXPECT_TRUE(SpriteDraws().empty());
}

} // namespace
