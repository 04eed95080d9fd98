// The reflection view, the water targets and the scene render on the
// recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "tests/GFX/FrameFixture.h"

using namespace GFX;
using namespace FrameTest;

namespace {

// Places cameras and reads back the reflection view for tests of its matrices, its water targets
// and its passes. The tests change settings between frames and judge each change by the next
// RenderFrame.
class SceneRender : public FrameFixture {
protected:
    // A camera at the eye looking along the forward row, x to the right.
    void PlaceCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& forward)
    {
        // Builds three unit rows at right angles from the forward vector and the world's z axis. A
        // level forward such as (0, 1, 0) gives the up row (0, 0, 1).
        D3DXVECTOR3 f = forward, right, up;
        D3DXVec3Normalize(&f, &f);
        const D3DXVECTOR3 z{0, 0, 1};
        D3DXVec3Cross(&right, &z, &f);
        // Looking straight up or down makes the cross product zero, which cannot be normalised, so
        // a fixed right row takes its place before that step.
        if (D3DXVec3Dot(&right, &right) < 1e-6f) right = {1, 0, 0};
        D3DXVec3Normalize(&right, &right);
        D3DXVec3Cross(&up, &f, &right);
        m_pEngine->UpdateCamera({right.x, right.y, right.z, up.x, up.y, up.z, f.x, f.y, f.z, eye.x, eye.y, eye.z, 1});
    }
    // The second view of the pair last drawn; the first is the main view. The pair pointer is
    // followed unchecked, so a frame must have been rendered before.
    RenderView& Reflection() { return *(*m_pEngine->GetRenderPair())[1]; }
};

// Signed distance of the world point to the reflection's clip plane, as the
// device sees it: the plane against the point in clip space.
float ClipDistance(RenderView& view, const D3DXVECTOR3& p)
{
    D3DXMATRIX toClip;
    D3DXMatrixMultiply(&toClip, &view.camera.view, &view.pContext->GetMatrix(kMatProjection));
    D3DXVECTOR4 c;
    D3DXVec3Transform(&c, &p, &toClip);
    // The dot product of plane and point is the same in clip space as in the world when both were
    // carried over by the same transform, so this gives metres above the plane. The point must not
    // be divided by w first, as that would scale the result.
    const D3DXPLANE& q = view.clipPlane;
    return q.a * c.x + q.b * c.y + q.c * c.z + q.d * c.w;
}

TEST_F(SceneRender, TheReflectionMirrorsTheCameraAndClipsBelowTheWater)
{
    // The last case has a water level of -2 and still expects a reflection: only a level of
    // exactly 0 stands for no water.
    const struct {
        D3DXVECTOR3 eye, forward;
        float h, fOffset;
    } cases[] = {
        {{0, 0, 20}, {0, 0.2f, -1}, 10.0f, 0.25f},
        {{5, -40, 30}, {0, 1, -0.5f}, 10.0f, 0.0f},
        {{-12, 7, 3}, {1, 1, 0}, 1.5f, 0.5f},
        {{0, 0, 8}, {0.3f, -1, -0.2f}, -2.0f, 0.0f},
    };
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    for (const auto& c : cases) {
        Override offset(g_varWaterClipPlaneOffset, c.fOffset);
        g_fWaterLevel = c.h;
        PlaceCamera(c.eye, c.forward);
        engine.RenderFrame(0);
        RenderView& view = Reflection();
        ASSERT_TRUE(view.Is(kViewEnabled));
        const D3DXVECTOR3& eye = view.camera.transform.P;
        EXPECT_NEAR(eye.x, c.eye.x, 1e-3f);
        EXPECT_NEAR(eye.y, c.eye.y, 1e-3f);
        // The mirror plane lies half a metre above the level, at h + 0.5, so a height z becomes 2h
        // + 1 - z. In the first case the eye at 20 goes to 21 - 20 = 1.
        EXPECT_NEAR(eye.z, 2 * c.h + 1 - c.eye.z, 1e-3f) << c.h;
        // A point seen from the mirror is the mirrored point seen from the camera.
        const D3DXVECTOR3 p{c.eye.x + 3 * c.forward.x + 1, c.eye.y + 3 * c.forward.y, c.h - 2};
        // In the first case p lies at height 8 and its mirror image at 13. The extra 1 in p's x
        // moves it off the line of sight, so that the sign of the seen x can be told.
        const D3DXVECTOR3 mirrored{p.x, p.y, 2 * c.h + 1 - p.z};
        D3DXVECTOR3 seen, expected;
        D3DXVec3TransformCoord(&seen, &p, &view.camera.view);
        D3DXVec3TransformCoord(&expected, &mirrored, &engine.GetCamera()->view);
        // The mirrored view flips x on top of the mirroring. The two flips cancel, so triangles
        // keep the winding they have in the main view.
        EXPECT_NEAR(seen.x, -expected.x, 1e-3f) << "x is negated";
        EXPECT_NEAR(seen.y, expected.y, 1e-3f);
        EXPECT_NEAR(seen.z, expected.z, 1e-3f);
        for (float z : {c.h - 3, c.h, c.h + 0.5f, c.h + 4}) {
            // Positive heights are kept. With h = 10 and an offset of 0.25 the plane is at 10.25,
            // so the four heights 7, 10, 10.5 and 14 give -3.25, -0.25, 0.25 and 3.75.
            const float fKept = z - (c.h + 0.5f - c.fOffset);
            EXPECT_NEAR(ClipDistance(view, {p.x, p.y, z}), fKept, 1e-3f) << c.h << " z " << z;
        }
    }
}

TEST_F(SceneRender, TheReflectionIsNeverJittered)
{
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    g_fWaterLevel = 10.0f;
    engine.SetCameraProjectionOffset(0.5f, -0.25f);
    PlaceCamera({0, 0, 20}, {0, 1, -1});
    engine.RenderFrame(0);
    // A copy of the frame's camera with its jitter taken out and its matrices made again gives the
    // projection to expect. A match in all sixteen entries also shows that the water clip is not
    // folded into the projection but kept in the view's own plane.
    CameraParams still = *engine.GetCamera();
    still.fJitterX = still.fJitterY = 0.0f;
    still.UpdateMatrices();
    const D3DXMATRIX& projection = Reflection().pContext->GetMatrix(kMatProjection);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection.Flat()[i], still.projection.Flat()[i], 1e-6f) << i;
}

// No reflection without the setting, gfx.RenderWater, map render data or
// visible water.
TEST_F(SceneRender, TheReflectionNeedsEverySettingAndVisibleWater)
{
    // The first row meets all four conditions, and every other row takes away just one of them.
    const struct {
        bool bSetting;
        int32_t iRenderWater;
        bool bMap;
        float h;
        bool bEnabled;
    } cases[] = {{true, 1, true, 10.0f, true}, {false, 1, true, 10.0f, false}, {true, 0, true, 10.0f, false},
                 {true, 1, false, 10.0f, false}, {true, 1, true, 0.0f, false}};
    Engine& engine = Start();
    for (const auto& c : cases) {
        // Clears the hooks and the map data of the row before, or the row without a map would
        // still find them.
        GetFrameSubsystems() = {};
        if (c.bMap) RecordTerrain(GetFrameSubsystems());
        GetRenderSettingsState().switches.bWaterReflection = c.bSetting;
        Override renderWater(g_varRenderWater, c.iRenderWater);
        g_fWaterLevel = c.h;
        engine.RenderFrame(0);
        EXPECT_EQ(Reflection().Is(kViewEnabled), c.bEnabled) << c.bSetting << c.iRenderWater << c.bMap << c.h;
        EXPECT_EQ((*engine.GetRenderPair())[0]->Is(kViewHasReflection), c.bEnabled);
        // A view that is switched off still passes through both stages and gets their marks, so
        // code waiting on these flags need not ask whether there is a reflection.
        EXPECT_TRUE(Reflection().Is(kViewBuilt) && Reflection().Is(kViewRendered));
    }
}

// The targets follow the settings and the back buffer's size, either side.
TEST_F(SceneRender, TheWaterTargetsFollowTheSettingsAndTheSize)
{
    Engine& engine = Start();
    FrameSwitches& switches = GetRenderSettingsState().switches;
    // Takes the target's index at the time of the call, since a remade target may have another
    // one.
    const auto size = [&](int32_t iTarget) {
        uint32_t w = 0, h = 0;
        engine.GetDevice()->GetRenderTargetSize(iTarget, w, h);
        return std::pair(w, h);
    };
    switches.bWaterRefraction = true;
    engine.RenderFrame(0);
    EXPECT_EQ(engine.GetReflectionTarget(), -1);
    EXPECT_EQ(engine.GetRefractionTarget(), -1) << "refraction needs the reflection too";

    switches.bWaterReflection = true;
    engine.RenderFrame(0);
    const int32_t iReflection = engine.GetReflectionTarget();
    ASSERT_GT(iReflection, 0);
    ASSERT_GT(engine.GetRefractionTarget(), 0);
    // Half of the 64 by 32 back buffer on either side, the size in percent being 50 unless a
    // variable is overridden.
    EXPECT_EQ(size(iReflection), std::pair(32u, 16u));
    EXPECT_NE(engine.GetReflectionTexture(), nullptr);
    EXPECT_NE(engine.GetRefractionTexture(), nullptr);
    engine.RenderFrame(0);
    EXPECT_EQ(engine.GetReflectionTarget(), iReflection) << "kept";

    {
        // A quarter of 64 by 32. The override ends with the block, so the refraction target is
        // back at half size in the checks after the mode change.
        Override percent(g_varRefractionRenderTargetSize, 25);
        engine.RenderFrame(0);
        EXPECT_EQ(size(engine.GetRefractionTarget()), std::pair(16u, 8u));
    }
    // Only the height changes, from 32 to 48, so a check of the width alone would keep the old
    // targets.
    engine.RequestVideoMode(64, 48, 32, 0, 0, false);
    engine.ApplyPendingVideoMode();
    engine.RenderFrame(0);
    EXPECT_EQ(size(engine.GetReflectionTarget()), std::pair(32u, 24u)) << "the width alone is as before";
    EXPECT_EQ(size(engine.GetRefractionTarget()), std::pair(32u, 24u));

    switches.bWaterReflection = false;
    engine.RenderFrame(0);
    EXPECT_EQ(engine.GetReflectionTarget(), -1);
    EXPECT_EQ(engine.GetRefractionTarget(), -1);
    EXPECT_EQ(engine.GetReflectionTexture(), nullptr);
}

// A target that cannot be made skips the pass; a later frame makes it.
TEST_F(SceneRender, ARefusedReflectionTargetSkipsThePassAndIsTriedAgain)
{
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    g_fWaterLevel = 10.0f;
    {
        // A size of 0 percent leaves nothing to create, so the target is refused; the end of the
        // block brings the usual size back for the second try.
        Override percent(g_varReflectionRenderTargetSize, 0);
        engine.RenderFrame(0);
    }
    EXPECT_EQ(engine.GetReflectionTarget(), -1);
    const std::vector<std::string> steps = TakeSteps();
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "point 1"), steps.end()) << "no reflection pass";
    EXPECT_TRUE(Reflection().Is(kViewRendered));
    // While the device counts as failed, most calls draw nothing, so the mark is cleared to make
    // the next call a full frame.
    engine.ClearDeviceFailed();
    engine.RenderFrame(0);
    EXPECT_GT(engine.GetReflectionTarget(), 0);
}

// The depth display: the colour cleared to black, then 256 grey quads from
// near to far, the main view only.
TEST_F(SceneRender, TheDepthDisplayDrawsGreyBandsOverTheMainView)
{
    CopyShaders();
    std::vector<uint32_t> colours;
    m_config.drawObserver = [&](const Platform::D3D9::DrawState&, const Platform::D3D9::DrawCall& call) {
        // Keeps the four-vertex strips, the shape of the display's quads, and passes over other
        // draws.
        if (call.type != D3DPT_TRIANGLESTRIP || call.uElements != 4) return;
        uint32_t uColour = 0;
        // The colour follows the three position floats, 12 bytes into the first vertex; it is
        // copied out because the vertices come as untyped bytes.
        std::memcpy(&uColour, static_cast<const uint8_t*>(call.pUserVertices) + 12, 4);
        colours.push_back(uColour);
    };
    Engine& engine = Start();
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    g_fWaterLevel = 10.0f;
    Override depth(g_varShowDepthBuffer, 1);
    engine.RenderFrame(0);
    // The reflection is on as well, so a display drawn over both views would give 512 quads.
    ASSERT_EQ(colours.size(), 256u);
    // The bands run in order from black to white, both opaque, with the nearest depth first.
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[255], 0xFFFFFFFFu);
}

} // namespace
