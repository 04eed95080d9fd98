// The water surface of a view: one shader pass chosen by the adapter and by
// what the frame prepared (reflection and refraction targets, or the water
// texture with its cross-fade), then one draw per wet patch from the water
// stream and the patch's water triangles.
#include "GFX/Terrain/trWaterPass.h"

#include <algorithm>

#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trEffectParams.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trWaterVars.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

int32_t GameTime()
{
    return TOK::g_pGameSession ? TOK::g_pGameSession->GetGameTime() : 0;
}

float FadeShare(int64_t iPart, int64_t iSpan)
{
    // A fade of no length would divide by zero. The share is not clamped, so a time outside the
    // fade falls outside 0 to 1; the drawing code tests IsFading before using it.
    return iSpan == 0 ? 0.0f : float(double(iPart) / double(iSpan));
}

} // namespace

uint32_t WaterRefractionPass(int32_t iQuality, uint32_t uPassCount)
{
    // Quality counts passes on from kWaterPassRefraction, and a negative one stays at that pass.
    // The shader's own pass count is applied afterwards and wins, so a shader with fewer passes
    // gets its last one. A count of 0 gives pass 0.
    int64_t iPass = std::max<int64_t>(int64_t(iQuality) + kWaterPassRefraction, kWaterPassRefraction);
    iPass = std::min<int64_t>(iPass, int64_t(uPassCount) - 1);
    return uint32_t(std::max<int64_t>(iPass, 0));
}

void WaShaderData::GetHandles(Shader* pShader)
{
    // Texture parameters are looked up as kParamVector too; only the blend factor below is asked
    // for as a float.
    const auto find = [pShader](const char* szName) { return pShader->GetParameterHandle(BAS::StringKey(szName), kParamVector); };
    hWaterBump = find("WaterBump");
    hWaterRefl = find("WaterRefl");
    hWaterRefl2 = find("WaterRefl2");
    hWaterRefr = find("WaterRefr");
    hWaterSpec = find("WaterSpec");
    hWaterEnv = find("WaterEnv");
    hWaterEnv2 = find("WaterEnv2");
    hWaterBlendFactor = pShader->GetParameterHandle(BAS::StringKey("WaterBlendFactor"), kParamFloat);
    hBullOffset = find("BullOffset");
}

float WaterTextureState::PreviousWeight(int32_t tNow) const
{
    // For a fade from 1000 to 3000, time 1500 gives 1500 / 2000 = 0.75 here and 0.25 as the
    // current weight. Widening before the subtraction avoids overflow.
    return FadeShare(int64_t(tFadeEnd) - tNow, int64_t(tFadeEnd) - tFadeStart);
}

float WaterTextureState::CurrentWeight(int32_t tNow) const
{
    return FadeShare(int64_t(tNow) - tFadeStart, int64_t(tFadeEnd) - tFadeStart);
}

void WaterTextureState::ClearFade()
{
    iPrevious = -1;
    // An end of 0 is what the drawing code takes as no fade.
    tFadeStart = tFadeEnd = 0;
}

void TerrainRenderer::SetWaterTexture(const std::string& strName, int32_t iFadeMs)
{
    // Without a fade the times stay 0, so whatever iPrevious still holds is not shown.
    m_water.tFadeStart = m_water.tFadeEnd = 0;
    if (iFadeMs != 0) {
        m_water.tFadeStart = GameTime();
        // Added as unsigned, since signed overflow would be undefined near the end of the clock's
        // range.
        m_water.tFadeEnd = int32_t(uint32_t(m_water.tFadeStart) + uint32_t(iFadeMs));
        // Must come before iCurrent is replaced below, or the fade would run from the new texture
        // to itself.
        m_water.iPrevious = m_water.iCurrent;
    }
    if (!g_pTextureManager) {
        m_water.iCurrent = -1;
        return;
    }
    const std::string strFile = strName + ".water.tga";
    m_water.iCurrent = g_pTextureManager->FindOrAddExistingTexture(strFile.c_str(), TextureKind::Async);
    // The second kind is tried only when the first lookup yields no id.
    if (m_water.iCurrent == -1)
        m_water.iCurrent = g_pTextureManager->FindOrAddExistingTexture(strFile.c_str(), TextureKind::Standalone);
}

uint32_t TerrainRenderer::SetWaterSurface(Shader& shader, bool bMinimapMode)
{
    // The minimap pass has nothing bound here, and a fade is neither read nor ended by it.
    if (bMinimapMode) return kWaterPassMinimap;
    // Without shader data the binding is skipped, yet the pass is still chosen from the same
    // conditions.
    auto* pData = static_cast<WaShaderData*>(shader.GetShaderData());
    const auto texture = [&](D3DXHANDLE WaShaderData::*pHandle, int32_t iId) {
        if (pData) SetEffectTexture(shader, pData->*pHandle, RegistryTexture(iId));
    };
    const auto blend = [&](float f) {
        if (pData) SetEffectFloat(shader, pData->hWaterBlendFactor, f);
    };
    // Whether the previous texture still shows; a finished fade goes.
    const auto fading = [this](int32_t tNow) {
        // A fade is ended lazily by the first draw that finds it over; from then on this test
        // returns at once.
        if (m_water.tFadeEnd == 0) return false;
        if (m_water.IsFading(tNow)) return true;
        m_water.ClearFade();
        return false;
    };

    // Tested before the frame's switches, so this adapter class uses the water texture even when
    // reflection is switched on.
    if (IsGpuClassDX81()) {
        texture(&WaShaderData::hWaterRefl, m_water.iCurrent);
        const int32_t tNow = GameTime();
        if (!fading(tNow)) return kWaterPassTexture;
        texture(&WaShaderData::hWaterRefl2, m_water.iPrevious);
        blend(m_water.PreviousWeight(tNow));
        return kWaterPassTextureFade;
    }

    const FrameSwitches& switches = GetRenderSettingsState().switches;
    // A map whose main water level is 0 goes to the texture passes below, even with reflection on.
    if (switches.bWaterReflection && m_terrain.GetMainWaterLevel() > 0) {
        if (pData) {
            SetEffectTexture(shader, pData->hWaterRefl, g_pSceneEngine ? g_pSceneEngine->GetReflectionTexture() : nullptr);
            const CameraParams* pCamera = g_pSceneEngine ? g_pSceneEngine->GetCamera() : nullptr;
            SetEffectVector(shader, pData->hBullOffset, pCamera ? pCamera->fJitterX : 0.0f,
                            pCamera ? pCamera->fJitterY : 0.0f, 0.0f, 0.0f);
        }
        // Here the water texture serves as WaterSpec and has no cross-fade: a newly set one shows
        // at once.
        texture(&WaShaderData::hWaterSpec, m_water.iCurrent);
        if (!switches.bWaterRefraction) return kWaterPassReflection;
        if (pData) SetEffectTexture(shader, pData->hWaterRefr, g_pSceneEngine ? g_pSceneEngine->GetRefractionTexture() : nullptr);
        return WaterRefractionPass(g_varWaterQuality.Get(), shader.GetPassCount());
    }

    const int32_t tNow = GameTime();
    float f = 0.0f;
    if (fading(tNow)) {
        f = m_water.PreviousWeight(tNow);
        texture(&WaShaderData::hWaterEnv2, m_water.iPrevious);
    }
    // Written even at 0, so that the weight of an earlier fade does not linger in the shader.
    blend(f);
    texture(&WaShaderData::hWaterEnv, m_water.iCurrent);
    // A weight of exactly 0 would add nothing of the previous texture, so the plain pass is used.
    return f == 0.0f ? kWaterPassTexture : kWaterPassTextureFade;
}

void TerrainRenderer::DrawWaterPatches(Shader& shader)
{
    VertexBuffer& water = GetPatchBuffers().water;
    for (const VisiblePatch& patch : m_pView->visiblePatches) {
        if (!IsDrawnOnMap(patch)) continue;
        // A visible entry may span several patches, but water is drawn patch by patch, as index
        // ranges and vertices are kept per patch. The ranges are indexed unchecked, so the entry
        // must lie on the map.
        for (int32_t y = patch.y; y < patch.y + patch.iSize; ++y)
            for (int32_t x = patch.x; x < patch.x + patch.iSize; ++x) {
                const IndexRange& range = m_waterRanges[size_t(y) * size_t(m_nPatchesX) + size_t(x)];
                if (range.uCount == 0) continue;
                // The stream starts at the patch's own vertices, so the indices count from 0 in
                // every patch: on a map 10 patches wide, patch (3, 2) is number 23 and starts at
                // 23 * kPatchVertices.
                water.Activate(1, uint32_t(y * m_nPatchesX + x) * kPatchVertices, true);
                SetPatchWorld(shader, x, y);
                // The world parameter changes inside an open pass, and a D3DX effect passes such a
                // change on only when it is committed.
                shader.CommitChanges();
                m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kPatchVertices, range.uStart, range.uCount / 3);
            }
    }
}

void TerrainRenderer::RenderWater(bool bMinimapMode)
{
    SharedIndexList& indices = GetPatchBuffers().waterIndices;
    // If all indices are free, no patch has water triangles, and the device is left untouched.
    if (!g_varRenderWater.Get() || indices.Capacity() == indices.FreeIndices()) return;
    if (!m_pView || !m_pDevice || !m_pWaterShader) return;
    Shader& shader = *m_pWaterShader;
    TerrainSharedData& shared = GetTerrainSharedData();
    m_pDevice->SetVertexDeclaration(shared.pGridDecl);
    shared.grid.Activate(0, 0, true);
    indices.Buffer().Activate();
    // Created on the first draw, before the bump frame and SetWaterSurface look for the handles in
    // it.
    if (!shader.GetShaderData()) shader.SetShaderData(new WaShaderData);
    shader.BeginShader();
    const auto* pData = static_cast<const WaShaderData*>(shader.GetShaderData());
    if (!bMinimapMode && pData && m_pBumpFrames)
        SetEffectTexture(shader, pData->hWaterBump, RegistryTexture(GetWaterBumpFrame(*m_pBumpFrames, WaterAnimClock())));
    // The argument is evaluated first, so the textures and weight are set before the pass begins.
    shader.BeginPass(SetWaterSurface(shader, bMinimapMode));
    shader.SetFrameParameters();
    DrawWaterPatches(shader);
    shader.EndPass();
    shader.EndShader();
}

} // namespace GFX
