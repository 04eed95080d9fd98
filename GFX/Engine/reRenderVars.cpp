/*
 * Defines the engine variables with their script names and start values, and turns changed render
 * settings into work. ApplyRenderSettingChanges rebuilds the switch states from the current values
 * on each call, while costlier work, such as rebuilding LOD blocks or grass cells, waits for a
 * touched mark or a pending full reload. Taking a mark consumes it, so a second reader of the same
 * mark in that pass would see no change.
 */
#include "GFX/Engine/reRenderVars.h"

#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "TOK/World/geTerrainGrass.h"

namespace GFX {

namespace {

// The literal doesn't fit a signed 32-bit value, hence the cast; SceneDefaultsFromVariables casts
// back to unsigned and gets the same bits.
constexpr int32_t kOpaqueBlack = static_cast<int32_t>(0xFF000000u);

// A touched mark, read and cleared; a full reload counts as touched.
bool TakeTouched(TOK::LuaVar& var, bool bFullReload)
{
    // The mark is cleared on a full reload too, so the next pass doesn't repeat the work.
    const bool bTouched = var.IsTouched();
    var.ClearTouched();
    return bTouched || bFullReload;
}


} // namespace

TOK::LuaInt g_varResumeFailedRender("gfx.ResumeFailedRender", nullptr, 1);
TOK::LuaInt g_varEnableShadowTweak("gfx.EnableShadowTweak", nullptr, 0);
TOK::LuaInt g_varGRShowFrameTime("gfx.GR_ShowFrameTime", nullptr, 0);
TOK::LuaInt g_varDisableDiffuseMaps("gfx.DisableDiffuseMaps", nullptr, 0);
TOK::LuaInt g_varDisableNormalMaps("gfx.DisableNormalMaps", nullptr, 0);
TOK::LuaInt g_varDisableGlossMaps("gfx.DisableGlossMaps", nullptr, 0);
TOK::LuaInt g_varDisableAOMaps("gfx.DisableAOMaps", nullptr, 0);
TOK::LuaInt g_varDisableSIMaps("gfx.DisableSIMaps", nullptr, 0);
TOK::LuaInt g_varDisableSunColor("gfx.DisableSunColor", nullptr, 0);
TOK::LuaInt g_varDisableBackColor("gfx.DisableBackColor", nullptr, 0);
TOK::LuaInt g_varDisableSkyColor("gfx.DisableSkyColor", nullptr, 0);
TOK::LuaInt g_varMipmapLodBias("gfx.MipmapLodBias", nullptr, 0);
TOK::LuaInt g_varPostprocessBeforeTransparents("gfx.PostprocessBeforeTransparents", nullptr, 0);
TOK::LuaInt g_varInterfaceInScreenshot("gfx.InterfaceInScreenshot", nullptr, 0);
TOK::LuaInt g_varSaveShaderState("gfx.SaveShaderState", nullptr, 0);
TOK::LuaInt g_varMaxTimers("gfx.MaxTimers", nullptr, 0);
TOK::LuaInt g_varDetailReport("gfx.DetailReport", nullptr, 0);
TOK::LuaInt g_varRenderMT("gfx.RenderMT", nullptr, 0);
TOK::LuaInt g_varPauseRQ("gfx.PauseRQ", nullptr, 0);

TOK::LuaFloat g_varNearZ("gfx.NearZ", nullptr, 1.0f);
TOK::LuaInt g_varFarZ("gfx.FarZ", nullptr, 1000);
TOK::LuaFloat g_varFovAngle("gfx.FovAngle", nullptr, 90.0f);
TOK::LuaInt g_varFogStart("gfx.FogStart", nullptr, 100);
TOK::LuaInt g_varFogEnd("gfx.FogEnd", nullptr, 200);
TOK::LuaInt g_varFogColor("gfx.FogColor", nullptr, kOpaqueBlack);
TOK::LuaInt g_varSunColor("gfx.SunColor", nullptr, kOpaqueBlack);
TOK::LuaInt g_varSunBackColor("gfx.SunBackColor", nullptr, kOpaqueBlack);
TOK::LuaInt g_varSkyColor("gfx.SkyColor", nullptr, kOpaqueBlack);
TOK::LuaInt g_varSunHeightAngle("gfx.SunHeightAngle", nullptr, 90);
TOK::LuaInt g_varSunWidthAngle("gfx.SunWidthAngle", nullptr, 0);
TOK::LuaInt g_varShadowDarkness("gfx.ShadowDarkness", nullptr, 40);
TOK::LuaStr g_varSkybox("gfx.Skybox", nullptr, "terrain/sky/mountain/morning");
TOK::LuaInt g_varShadowmap("gfx.Shadowmap", nullptr, 0);
TOK::LuaInt g_varWaterReflection("gfx.WaterReflection", nullptr, 0);
TOK::LuaInt g_varWaterRefraction("gfx.WaterRefraction", nullptr, 0);

void ApplyRenderSettingChanges(RenderDevice* pDevice)
{
    RenderSettingsState& state = GetRenderSettingsState();
    const bool bFull = state.bFullReload;
    state.switches = {g_varWaterReflection.Get() != 0, g_varWaterRefraction.Get() != 0, g_varShadowmap.Get() != 0};
    // This has to follow the assignment above, which would otherwise switch the shadow map on
    // again; the script variable keeps its own value.
    if (IsGpuClassDX81()) {
        state.switches.bShadowmap = false;
        LimitInstancesForGpuClass();
    }
    MapRenderData* pMap = GetFrameSubsystems().pMapData;
    // TakeTouched stands first in the condition so that the mark is cleared even when there is no
    // map to act on.
    if (TakeTouched(g_varUseBakedTerrain, bFull) && pMap) pMap->uBakeRequest = 1;
    if (TakeTouched(g_varRenderPath, bFull)) {
        ++state.uRenderPathGeneration;
        // A changed render path is passed on to whatever reads the postprocess mark.
        g_varPostprocess.Touch();
    }
    if (TakeTouched(g_varUseTerrainLOD, bFull) && pMap && pMap->pTerrainRenderer)
        pMap->pTerrainRenderer->RebuildLODBlocks();
    // Taken into a local first: to the right of the || it would be skipped whenever the density
    // was touched, and its leftover mark would update the grass again next pass. It passes false
    // because a full reload already makes the density test true.
    const bool bGrass = TakeTouched(g_varSinglePassGrass, false);
    if ((TakeTouched(g_varGrassDensity, bFull) || bGrass) && pMap && pMap->pTerrain) {
        TOK::Terrain& terrain = *pMap->pTerrain;
        TOK::UpdateGrassCellsInBox(BAS::Box({0, 0}, {terrain.m_nSizeX, terrain.m_nSizeY}), terrain);
    }
    if (TakeTouched(g_varWireframe, bFull) && pDevice)
        pDevice->SetFillMode(g_varWireframe.Get() != 0 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    state.bFullReload = false;
}

} // namespace GFX
