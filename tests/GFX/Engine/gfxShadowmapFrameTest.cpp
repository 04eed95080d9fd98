// The engine's one shadow map in the frame on the recording device: made at
// start with the frame's shadow entries, drawn between its render points
// while shadows are on, gone with the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "tests/GFX/FrameFixture.h"

using namespace GFX;
using namespace FrameTest;

namespace {

using ShadowmapFrame = FrameFixture;

TEST_F(ShadowmapFrame, TheEnginesMapDrawsBetweenItsRenderPointsWhileShadowsAreOn)
{
    Override size(g_varShadowmapSize, 32);
    Engine& engine = Start();
    ASSERT_NE(engine.GetShadowmap(), nullptr);
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    EXPECT_TRUE(subsystems.pfnShadowInit && subsystems.pfnShadowPrepare && subsystems.pfnShadowBuildProjection &&
                subsystems.pfnShadowRender);

    TakeSteps();
    engine.RenderFrame(0);
    std::vector<std::string> steps = TakeSteps();
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "point 3"), steps.end()) << "shadows off";

    GetRenderSettingsState().switches.bShadowmap = true;
    engine.RenderFrame(0);
    steps = TakeSteps();
    const auto it = std::find(steps.begin(), steps.end(), "point 3");
    ASSERT_NE(it, steps.end());
    ASSERT_NE(it + 1, steps.end());
    EXPECT_EQ(*(it + 1), "point 4");
    const int32_t iTarget = engine.GetShadowmap()->GetTarget();
    ASSERT_NE(iTarget, -1);
    EXPECT_EQ(engine.GetRenderViews(0)[0]->pContext->GetShadowTexture(),
              engine.GetDevice()->GetRenderTargetColourTexture(iTarget));

    m_pEngine.reset();
    EXPECT_EQ(subsystems.pfnShadowRender, nullptr);
    EXPECT_EQ(subsystems.pfnShadowInit, nullptr);
}

// The terrain cull, the caster test and the grass take the range from the
// engine's context at the frame's start, not from the fit's later copy.
TEST_F(ShadowmapFrame, ASetRangeReachesTheFrameStartAsWellAsTheFit)
{
    Override size(g_varShadowmapSize, 32);
    Engine& engine = Start();
    GetRenderSettingsState().switches.bShadowmap = true;
    Override range(g_varShadowRange, 400.0f);
    engine.RenderFrame(0);
    EXPECT_FLOAT_EQ(engine.GetRenderContext().GetScalar(kScShadowmapRange), 400.0f);
    EXPECT_FLOAT_EQ(engine.GetRenderViews(0)[0]->pContext->GetScalar(kScShadowmapRange), 400.0f);
    EXPECT_FLOAT_EQ(engine.GetObjectPass().fShadowRange, 400.0f);
}

} // namespace
