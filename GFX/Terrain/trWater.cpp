/*
 * Supplies the water shaders with a bump frame picked from a clock and with two water textures and
 * the weight between them, and picks the height the reflection mirrors. Frames are registered once
 * into an array of texture ids, and lookups then turn a time into an index of that array. The fade
 * state belongs to the terrain renderer and is only read here, while the chosen reflection height
 * is written back into the map's render data.
 */
#include "GFX/Terrain/trWater.h"

#include <algorithm>
#include <cstdio>

#include "BAS/Core/crStringKey.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Terrain/trEffectParams.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trWaterVars.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/App/appGameSession.h"

namespace GFX {

namespace {

int32_t GameTime()
{
    return TOK::g_pGameSession ? TOK::g_pGameSession->GetGameTime() : 0;
}

} // namespace

int32_t WaterBumpFrameCount()
{
    return std::clamp(g_varWaterAnimFrames.Get(), 1, kMaxWaterBumpFrames);
}

int32_t WaterBumpFrameIndex(int32_t t, int32_t iDurationMs, int32_t nFrames)
{
    if (iDurationMs <= 0) return 0;
    // The remainder of a negative time is negative in C++, hence the added duration and second
    // remainder: t = -100 in a cycle of 1000 gives 900, frame 9 of 10. The 64-bit phase also keeps
    // the product with nFrames from overflowing.
    const int64_t iPhase = ((int64_t(t) % iDurationMs) + iDurationMs) % iDurationMs;
    return int32_t(iPhase * nFrames / iDurationMs);
}

int32_t GetWaterBumpFrame(const WaterBumpFrames& frames, int32_t t)
{
    // The phase stays below the duration, so the index stays below the frame count, which is
    // itself held to the array's size.
    return frames[size_t(WaterBumpFrameIndex(t, g_varWaterAnimDuration.Get(), WaterBumpFrameCount()))];
}

void LoadWaterAnimFrames(WaterBumpFrames& frames)
{
    // Cleared before the manager is tested, so that a load without one leaves no stale ids.
    frames.fill(-1);
    if (!g_pTextureManager) return;
    const std::string strPrefix = g_varWaterFilename.Get();
    const int32_t nFrames = WaterBumpFrameCount();
    for (int32_t i = 0; i < nFrames; ++i) {
        char szIndex[16];
        std::snprintf(szIndex, sizeof szIndex, "%02i.dds", int(i));
        const std::string strName = strPrefix + szIndex;
        frames[size_t(i)] = g_pTextureManager->FindOrAddTexture(strName.c_str(), TextureKind::Standalone);
        g_pTextureManager->GetD3DTexture(frames[size_t(i)]);
    }
}

int32_t WaterAnimClock()
{
    if (!TOK::g_pGameSession) return 0;
    return g_varWindGameTime.Get() ? TOK::g_pGameSession->GetGameTime() : TOK::g_pGameSession->GetAnimTime();
}

void GetWaterTextures(const MapRenderData& data, IDirect3DBaseTexture9*& pCurrent, IDirect3DBaseTexture9*& pPrevious,
                      float& fFactor)
{
    pCurrent = pPrevious = nullptr;
    fFactor = 0.0f;
    if (!data.pTerrainRenderer) return;
    const WaterTextureState& water = data.pTerrainRenderer->WaterTexture();
    // Both start as the current texture, so without a fade the blend shows the same picture
    // whatever the weight.
    pCurrent = pPrevious = RegistryTexture(water.iCurrent);
    const int32_t tNow = GameTime();
    if (!water.IsFading(tNow)) return;
    pPrevious = RegistryTexture(water.iPrevious);
    // The previous texture's weight falls as the fade runs, so its complement is the current
    // one's: 0.75 left of the old gives 0.25.
    fFactor = 1.0f - water.PreviousWeight(tNow);
}

void SetObjectWaterMaps(Shader& shader, int32_t iWaterClock)
{
    const MapRenderData* pData = GetFrameSubsystems().pMapData;
    if (!pData) return;
    static const BAS::StringKey kRefl("WaterRefl"), kRefl2("WaterRefl2"), kBlend("WaterBlendFactor"), kBump("WaterBump");
    IDirect3DBaseTexture9 *pCurrent = nullptr, *pPrevious = nullptr;
    float fFactor = 0.0f;
    GetWaterTextures(*pData, pCurrent, pPrevious, fFactor);
    SetEffectTexture(shader, shader.GetParameterHandle(kRefl, kParamVector), pCurrent);
    SetEffectTexture(shader, shader.GetParameterHandle(kRefl2, kParamVector), pPrevious);
    SetEffectFloat(shader, shader.GetParameterHandle(kBlend, kParamFloat), fFactor);
    SetEffectTexture(shader, shader.GetParameterHandle(kBump, kParamVector),
                     RegistryTexture(GetWaterBumpFrame(pData->waterBumpFrames, iWaterClock)));
}

float PickReflectionWaterLevel(MapRenderData& data, const RenderView& view)
{
    const PatchWaterLevels& levels = data.waterLevels;
    const VisiblePatch* pNearest = nullptr;
    uint16_t uLevel = 0;
    for (const VisiblePatch& patch : view.visiblePatches) {
        // A level belongs to one patch, so blocks of several patches are passed over.
        if (!(patch.uFlags & kPatchDrawn) || patch.iSize != 1) continue;
        if (patch.x < 0 || patch.y < 0 || patch.x >= levels.nPatchesX || patch.y >= levels.nPatchesY) continue;
        const uint16_t v = levels.levels[size_t(patch.y) * size_t(levels.nPatchesX) + size_t(patch.x)];
        // At equal distances the patch met first stays.
        if (v == 0 || (pNearest && !(patch.fDistance < pNearest->fDistance))) continue;
        pNearest = &patch;
        uLevel = v;
    }
    // Levels are in hundredths of a metre: 1250 becomes 12.5. With no match the 0 is stored too,
    // replacing the last view's height.
    data.fReflectionWaterHeight = float(uLevel) * 0.01f;
    return data.fReflectionWaterHeight;
}

} // namespace GFX
