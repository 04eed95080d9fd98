// The per-pass settings routine: each variable it watches alone, the GPU
// class's limits, and a full reload.
#include <gtest/gtest.h>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "tests/GFX/RenderDeviceFixture.h"

using namespace GFX;

namespace {

class RenderVars : public RenderDeviceFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        for (TOK::LuaVar* pVar : std::initializer_list<TOK::LuaVar*>{
                 &g_varWireframe, &g_varRenderPath, &g_varPostprocess, &g_varUseBakedTerrain, &g_varUseTerrainLOD,
                 &g_varSinglePassGrass, &g_varGrassDensity})
            pVar->ClearTouched();
    }
    void TearDown() override
    {
        g_varShadowmap.Set(0);
        g_varWaterReflection.Set(0);
        g_varWireframe.Set(0);
        RenderDeviceFixture::TearDown();
        ResetAdapterProbe();
    }
};

TEST_F(RenderVars, TheSwitchesFollowTheirVariablesEachPass)
{
    g_varShadowmap.Set(1);
    g_varWaterReflection.Set(1);
    ApplyRenderSettingChanges(m_pDevice.get());
    const FrameSwitches& switches = GetRenderSettingsState().switches;
    EXPECT_TRUE(switches.bShadowmap);
    EXPECT_TRUE(switches.bWaterReflection);
    EXPECT_FALSE(switches.bWaterRefraction);
    g_varShadowmap.Set(0);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_FALSE(GetRenderSettingsState().switches.bShadowmap);
}

TEST_F(RenderVars, WireframeChangesTheFillModeOnlyWhenTouched)
{
    g_varWireframe.Set(1);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(m_pDevice->GetFillMode(), uint32_t(D3DFILL_WIREFRAME));
    EXPECT_FALSE(g_varWireframe.IsTouched());
    m_pDevice->SetFillMode(D3DFILL_POINT);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(m_pDevice->GetFillMode(), uint32_t(D3DFILL_POINT));
    g_varWireframe.Set(0);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(m_pDevice->GetFillMode(), uint32_t(D3DFILL_SOLID));
}

TEST_F(RenderVars, ARenderPathChangeAdvancesTheGenerationAndTouchesThePostprocessing)
{
    const uint32_t uGeneration = GetRenderSettingsState().uRenderPathGeneration;
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration);
    g_varRenderPath.Set("GPU_DX81");
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
    EXPECT_TRUE(g_varPostprocess.IsTouched());
    EXPECT_FALSE(g_varRenderPath.IsTouched());
    // Shader model 3 asked for the lower class: no shadow map from now on.
    g_varShadowmap.Set(1);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_FALSE(GetRenderSettingsState().switches.bShadowmap);
    g_varRenderPath.Set("");
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_TRUE(GetRenderSettingsState().switches.bShadowmap);
}

TEST_F(RenderVars, TheTerrainAndGrassMarksAreTakenEachAlone)
{
    for (TOK::LuaInt* pVar : {&g_varUseBakedTerrain, &g_varUseTerrainLOD, &g_varSinglePassGrass, &g_varGrassDensity}) {
        pVar->Touch();
        ApplyRenderSettingChanges(m_pDevice.get());
        EXPECT_FALSE(pVar->IsTouched()) << pVar->GetName();
    }
}

TEST_F(RenderVars, AFullReloadReappliesEverythingOnce)
{
    const uint32_t uGeneration = GetRenderSettingsState().uRenderPathGeneration;
    m_pDevice->SetFillMode(D3DFILL_POINT);
    GetRenderSettingsState().bFullReload = true;
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
    EXPECT_EQ(m_pDevice->GetFillMode(), uint32_t(D3DFILL_SOLID));
    EXPECT_TRUE(g_varPostprocess.IsTouched());
    EXPECT_FALSE(GetRenderSettingsState().bFullReload);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
}

} // namespace
