// The terrain renderer's draws of one view: splat layers, cloud shadow,
// baked patches and blocks, the passability overlay and the shadow map.
// Each walks the view's visible-patch list and issues one draw per patch.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/reShadowBias.h"
#include "GFX/Terrain/trEffectParams.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trSplatTable.h"
#include "GFX/Terrain/trTerrainBaked.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "GFX/Terrain/trWaterLevels.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypes.h"

namespace GFX {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// In a strip each index after the first two adds a triangle, so n indices make n - 2 triangles;
// the LOD blocks are lists and use three indices a triangle.
constexpr uint32_t kStripPrimitives = kStripIndices - 2;
constexpr uint32_t kLODPrimitives = kLODIndices / 3;

TeShaderData* DataOf(Shader& shader)
{
    return static_cast<TeShaderData*>(shader.GetShaderData());
}

uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The main context holds the realm's height fog; a view's copy may be older.
const RenderContext* HeightFogContext(const RenderContext* pView)
{
    return g_pSceneEngine ? &g_pSceneEngine->GetRenderContext() : pView;
}

// Capped so that the arrays in SetPatchLights cannot overflow. The same count chooses the shader,
// so the two must keep using this function. A patch without a light list counts as zero.
int32_t LightCount(const VisiblePatch& patch)
{
    return patch.pLights ? int32_t(std::min(patch.pLights->ids.size(), size_t(kMaxPatchLights))) : 0;
}


// Ends the shader in use, if any, so that another can begin.
void EndShader(Shader*& pInUse, bool& bInPass)
{
    if (!pInUse) return;
    // The pass must end before its shader does. Both variables are then reset, so a second call
    // does nothing.
    if (bInPass) pInUse->EndPass();
    pInUse->EndShader();
    pInUse = nullptr;
    bInPass = false;
}

} // namespace

// Turns the fog's start and end, shifted by the water level, into a line: x * h + y is 1 at h = a
// and 0 at h = b. With start 30, end 285 and water level 0, a is 0 and b is 100, so x is -0.01 and
// y is 1. The density fills both remaining components.
D3DXVECTOR4 ComputeHeightFogCoef(const RenderContext& context, float fWaterLevel)
{
    const float a = (context.GetScalar(kScHeightFogStart) + fWaterLevel - 30.0f) * 0.39215687f;
    float b = (context.GetScalar(kScHeightFogEnd) + fWaterLevel - 30.0f) * 0.39215687f;
    // Equal start and end would divide by zero below; moving b down by one gives a finite, steep
    // line instead.
    if (a == b) b -= 1.0f;
    const float fDensity = context.GetScalar(kScHeightFogDensity);
    return {1.0f / (a - b), b / (b - a), fDensity, fDensity};
}

void TerrainRenderer::SetPatchWorld(Shader& shader, int32_t px, int32_t py)
{
    D3DXMATRIX translation, world;
    D3DXMatrixTranslation(&translation, float(px) * m_fPatchSize, float(py) * m_fPatchSize, 0.0f);
    // The height scale is applied first and the translation second, so the patch offset itself is
    // not scaled.
    D3DXMatrixMultiply(&world, &m_heightScale, &translation);
    shader.SetObjectParameters(world, nullptr, nullptr, 0, 0, kNoShaderSlot);
}

void TerrainRenderer::SetPatchLights(const VisiblePatch& patch, Shader& shader)
{
    TeShaderData* pData = DataOf(shader);
    const int32_t nLights = LightCount(patch);
    // With no lights nothing is uploaded; the caller has already picked a shader for a count of
    // zero. The handles are checked because a shader need not have these parameters.
    if (!pData || !pData->hLightPos || !pData->hLightParams || nLights == 0 || !shader.GetEffect()) return;
    D3DXVECTOR4 positions[kMaxPatchLights], parameters[kMaxPatchLights];
    for (int32_t i = 0; i < nLights; ++i) GetPointLightParams(patch.pLights->ids[size_t(i)], positions[i], parameters[i]);
    shader.GetEffect()->SetVectorArray(pData->hLightPos, &positions[0].x, uint32_t(nLights));
    shader.GetEffect()->SetVectorArray(pData->hLightParams, &parameters[0].x, uint32_t(nLights));
}

void TerrainRenderer::SetHeightFog(Shader& shader, float fWaterLevel)
{
    TeShaderData* pData = DataOf(shader);
    const RenderContext* pContext = HeightFogContext(m_pContext);
    // A level of 0 stands for no water, the same test by which the callers choose the shader, so
    // the coefficients are set only for a patch drawn with the water variant.
    if (fWaterLevel == 0.0f || !pData || !pData->hHeightFogCoef || !pContext) return;
    const D3DXVECTOR4 coef = ComputeHeightFogCoef(*pContext, fWaterLevel);
    SetEffectVector(shader, pData->hHeightFogCoef, coef.x, coef.y, coef.z, coef.w);
}

float TerrainRenderer::PatchWaterLevel(const VisiblePatch& patch) const
{
    // Finds the level k whose blocks are 2^k patches a side: size 1 gives 0 and size 8 gives 3. A
    // size between two powers would round up.
    int32_t k = 0;
    while ((1 << k) < patch.iSize) ++k;
    return GetBlockWaterLevel(m_waterLevels, k, patch.x, patch.y);
}

bool TerrainRenderer::IsDrawnOnMap(const VisiblePatch& patch) const
{
    // The whole block must lie on the map, because x and y go on to index the patch buffers and
    // LOD blocks. On a map 20 patches wide a block of 8 passes at x = 12 and fails at x = 16.
    return (patch.uFlags & kPatchDrawn) != 0 && patch.x >= 0 && patch.y >= 0 && patch.x + patch.iSize <= m_nPatchesX &&
           patch.y + patch.iSize <= m_nPatchesY;
}

bool TerrainRenderer::IsNearerThanBaked(const VisiblePatch& patch) const
{
    // Both sides are squared distances. In a reflection no patch counts as too near, so the baked
    // image covers the terrain right up to the eye there, where RenderPatchPasses leaves out the
    // detailed layers.
    return !m_pView->Is(kViewIsReflection) && patch.fDistance < m_fBakedLimitSq;
}

void TerrainRenderer::BindPatchStream(int32_t px, int32_t py)
{
    // Patches lie row after row in one buffer: on a map 10 patches wide, patch (3, 2) is number 23
    // and starts at vertex 23 * kPatchVertices.
    GetPatchBuffers().unique.Activate(1, uint32_t(py * m_nPatchesX + px) * kPatchVertices, true);
}

// Relies on the caller having bound the shared strip's indices, the vertex declaration and the
// patch's own stream.
void TerrainRenderer::DrawWholePatch()
{
    m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, kPatchVertices, 0, kStripPrimitives);
}

// Draws the view in a fixed order: splat layers, cloud shadow, baked terrain, then the overlay on
// top. With bFull set, or baked terrain switched off, each single patch gets its layers whatever
// its distance and the baked draws are left out.
void TerrainRenderer::RenderPatchPasses(bool bFull, bool bBakeMode)
{
    if (!g_varRenderTerrain.Get() || !m_pView || !m_pDevice) return;
    const uint32_t uGeneration = GetRenderSettingsState().uRenderPathGeneration;
    // A changed render path generation asks UpdateShaders for a refresh; the number is then stored
    // so that the next call does not ask again.
    UpdateShaders(uGeneration != m_uShaderGeneration);
    m_uShaderGeneration = uGeneration;
    const bool bDetailed = bFull || g_varUseBakedTerrain.Get() == 0;
    // Nearest first, by squared distance. The sort is stable, so patches at equal distance keep
    // the order of the cull.
    if (g_varSortPatches.Get())
        std::stable_sort(m_pView->visiblePatches.begin(), m_pView->visiblePatches.end(),
                         [](const VisiblePatch& a, const VisiblePatch& b) { return a.fDistance < b.fDistance; });
    // Reflections do without the layers unless the whole view is detailed, since the baked draws
    // below cover them at every distance.
    if (bDetailed || !m_pView->Is(kViewIsReflection)) RenderLayers(bDetailed);
    RenderCloudShadow(bDetailed, bBakeMode);
    if (!bDetailed) {
        RenderBakedPatches();
        RenderBakedBlocks();
    }
    RenderDebugOverlay();
}

// Begins the shader and the one pass that suits the layer, then binds its textures. It returns
// with the pass still open: the caller sets the values of each patch, draws, and closes both
// through EndShader.
void TerrainRenderer::BeginLayer(Shader& shader, int32_t iLayer, bool bFirst)
{
    const TerrainLayerTextures& textures = m_textures.layers[size_t(iLayer)];
    const bool bBump = textures.uBumpMode != 0;
    TeShaderData* pData = DataOf(shader);
    shader.BeginShader();
    // The iso display overrides the choice by layer type; RenderLayers then stops after this one
    // layer.
    if (g_varTerrainIsoRender.Get()) {
        shader.BeginPass(kPassIso);
        const int32_t iIso = g_pTextureManager ? g_pTextureManager->FindOrAddTexture(kIsoTextureName, TextureKind::Standalone) : -1;
        if (pData) SetEffectTexture(shader, pData->hIsoMap, RegistryTexture(iIso));
    } else if (bFirst) {
        // The first layer has no splat map to bind, and of the type flags only self-illumination
        // changes its pass.
        const bool bSelfIllum = TOK::IsTerrainTypeSelfIllum(iLayer);
        shader.BeginPass(bSelfIllum ? (bBump ? kPassFirstLayerBumpSelfIllum : kPassFirstLayerSelfIllum)
                                    : (bBump ? kPassFirstLayerBump : kPassFirstLayer));
    } else {
        uint32_t uPass;
        // The order decides for types with several flags: vertical wins over self-illuminated,
        // which wins over transparent. A type both vertical and transparent is drawn with the
        // vertical pass.
        if (TOK::IsTerrainTypeVertical(iLayer)) uPass = bBump ? kPassLayerBumpVertical : kPassLayerVertical;
        else if (TOK::IsTerrainTypeSelfIllum(iLayer)) uPass = bBump ? kPassLayerBumpSelfIllum : kPassLayerSelfIllum;
        else if (TOK::IsTerrainTypeTransparent(iLayer)) uPass = bBump ? kPassLayerBumpTransparent : kPassLayerTransparent;
        else uPass = bBump ? kPassLayerBump : kPassLayer;
        shader.BeginPass(uPass);
        if (pData) SetEffectTexture(shader, pData->hSplatMap, GetSplatTexture(iLayer));
    }
    shader.SetFrameParameters();
    if (!pData) return;
    // Bumped layers sample separate diffuse and normal textures, the others one combined texture,
    // so the pass chosen above and the binding here must agree on bBump.
    if (bBump) {
        SetEffectTexture(shader, pData->hDiffuseMap, RegistryTexture(textures.iDiffuse));
        SetEffectTexture(shader, pData->hNormalMap, RegistryTexture(textures.iBump));
    } else {
        SetEffectTexture(shader, pData->hDiffuseMap, RegistryTexture(textures.iCombined));
    }
}

// Draws the splat layers one after another over the visible single patches, the base layer first
// and the others in ascending order. For each layer it walks the whole patch list, switching
// shaders where the light count or the presence of water changes.
void TerrainRenderer::RenderLayers(bool bDetailed)
{
    if (!g_varTerrainTexture.Get() || m_nLayers == 0) return;
    SyncLayerIndexBuffer();
    TerrainSharedData& shared = GetTerrainSharedData();
    PatchBuffers& buffers = GetPatchBuffers();
    m_pDevice->SetVertexDeclaration(shared.pGridDecl);
    shared.grid.Activate(0, 0, true);
    shared.strip.Activate();
    bool bStripBound = true;

    // Held until the function returns, so it covers the reading of the layer ranges and the splat
    // textures for all layers.
    BAS::ScopedLock lock(&GetSplatLock());
    // Keeps the base layer inside the loaded layers, since it indexes the textures and ranges
    // below.
    const int32_t iBase = std::clamp(m_terrain.m_nBaseLayer, 0, m_nLayers - 1);
    // Splat coordinates are fractions of a power-of-two size, not of the map: a map of 300 tiles
    // divides by 512.
    const float fTexturesX = float(PowerOfTwoAtLeast(m_terrain.m_nTilesX));
    const float fTexturesY = float(PowerOfTwoAtLeast(m_terrain.m_nTilesY));
    int32_t iLayer = iBase;
    bool bFirst = true;
    while (iLayer < m_nLayers) {
        const TerrainLayerTextures& textures = m_textures.layers[size_t(iLayer)];
        const float fAngle = float(textures.iAngle) * kDegreesToRadians;
        Shader* pInUse = nullptr;
        bool bInPass = false;
        for (const VisiblePatch& patch : m_pView->visiblePatches) {
            // Blocks larger than one patch have no layers of their own and are left to
            // RenderBakedBlocks.
            if (!IsDrawnOnMap(patch) || patch.iSize > 1 || !(bDetailed || patch.fDistance <= m_fDetailLimitSq)) continue;
            const IndexRange& range = m_layerRanges.At(patch.x, patch.y, iLayer);
            // A zero count has two meanings: with the start kLayerNothing the layer is absent from
            // the patch, with another start the layer covers it through the shared strip. A count
            // above zero is a list of triangles in the layer index buffer.
            if (range.uStart == kLayerNothing && range.uCount == 0) continue;
            const float fWater = PatchWaterLevel(patch);
            Shader* pShader = GetTerrainShader(LightCount(patch), fWater != 0.0f);
            if (!pShader) continue;
            // A shader change closes the old pass and begins the same layer again on the new
            // shader, textures included, since those belong to the shader.
            if (pShader != pInUse) {
                EndShader(pInUse, bInPass);
                BeginLayer(*pShader, iLayer, bFirst);
                pInUse = pShader;
                bInPass = true;
            }
            BindPatchStream(patch.x, patch.y);
            // The index buffer is switched only when the kind of range changes. The flag lives
            // outside the layer loop because the binding carries over from one layer to the next.
            if (range.uCount == 0 && !bStripBound) {
                shared.strip.Activate();
                bStripBound = true;
            } else if (range.uCount != 0 && bStripBound) {
                buffers.layerIndices.Buffer().Activate();
                bStripBound = false;
            }
            SetPatchWorld(*pShader, patch.x, patch.y);
            if (TeShaderData* pData = DataOf(*pShader)) {
                // The half texel places the corner on a texel centre: patch 4 of a map with 300
                // tiles gives (64 + 0.5) / 512, about 0.126.
                SetEffectVector(*pShader, pData->hPatchInfo, (float(patch.x) * 16.0f + 0.5f) / fTexturesX,
                          (float(patch.y) * 16.0f + 0.5f) / fTexturesY, textures.fTiling, 1.0f);
                // The texture angle is in degrees and goes to the shader as cosine and sine, so 90
                // degrees arrives as 0 and 1.
                SetEffectVector(*pShader, pData->hAngleInfo, float(patch.x), float(patch.y), std::cos(fAngle), std::sin(fAngle));
            }
            SetHeightFog(*pShader, fWater);
            SetPatchLights(patch, *pShader);
            // Effect parameters changed inside an open pass take effect only on a commit, so this
            // must follow the last setter and precede the draw.
            pShader->CommitChanges();
            if (!bFirst && range.uCount != 0)
                m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kPatchVertices, range.uStart, range.uCount / 3);
            else
                DrawWholePatch();
        }
        // Each layer needs its own pass and textures, so nothing stays open across the step to the
        // next one.
        EndShader(pInUse, bInPass);
        if (g_varTerrainIsoRender.Get() || !g_varRenderTerrainSplats.Get()) break;
        // After the base layer the count restarts at 0 and steps over the base. With base 2 and
        // four layers the order is 2, 0, 1, 3; with base 0 the restart moves on to 1 at once.
        iLayer = bFirst ? 0 : iLayer + 1;
        if (iLayer == iBase) ++iLayer;
        bFirst = false;
    }
}

// Darkens the detailed single patches with the cloud texture. Nothing is drawn when layer
// shadowing is switched on or the map has no cloud texture. Lights and water play no part, so one
// shader and one pass serve the whole list.
void TerrainRenderer::RenderCloudShadow(bool bDetailed, bool bBakeMode)
{
    if (!g_varTerrainCloudsShadow.Get() || g_varTerrainLayerShadowing.Get() || m_textures.cloud.iCombined == -1) return;
    Shader* pShader = GetTerrainShader(0, false);
    if (!pShader) return;
    TerrainSharedData& shared = GetTerrainSharedData();
    m_pDevice->SetVertexDeclaration(shared.pGridDecl);
    shared.grid.Activate(0, 0, true);
    shared.strip.Activate();
    TeShaderData* pData = DataOf(*pShader);
    pShader->BeginShader();
    pShader->BeginPass(bBakeMode ? kPassCloudShadowBake : kPassCloudShadow);
    if (pData) SetEffectTexture(*pShader, pData->hDiffuseMap, RegistryTexture(m_textures.cloud.iCombined));
    pShader->SetFrameParameters();
    const float fTiling = m_textures.cloud.fTiling;
    for (const VisiblePatch& patch : m_pView->visiblePatches) {
        if (!IsDrawnOnMap(patch) || patch.iSize > 1 || !(bDetailed || patch.fDistance <= m_fDetailLimitSq)) continue;
        BindPatchStream(patch.x, patch.y);
        SetPatchWorld(*pShader, patch.x, patch.y);
        if (pData) SetEffectVector(*pShader, pData->hPatchInfo, fTiling, fTiling, 0.0f, 0.0f);
        pShader->CommitChanges();
        DrawWholePatch();
    }
    pShader->EndPass();
    pShader->EndShader();
}

// Sets what stays the same for all baked draws of the view; BeginBakedShader calls it whenever it
// begins a shader. It needs m_pView.
void TerrainRenderer::SetBakedParameters(Shader& shader)
{
    TeShaderData* pData = DataOf(shader);
    if (pData) {
        float s = 0.0f, o = 1.0f;
        if (!m_pView->Is(kViewIsReflection)) {
            const float fModifier = g_varDistanceModifier.Get();
            // The blend is the line d * s + o, 0 at the start distance and 1 at the end distance.
            // With modifier 1, start 4000 and end 5000, s is 0.1 and o is -4, giving 0 at 40
            // metres and 1 at 50. A reflection keeps s = 0 and o = 1, full strength everywhere.
            s = 100.0f / fModifier / (g_varBakedBlendEnd.Get() - g_varBakedBlendStart.Get());
            o = fModifier * g_varBakedBlendStart.Get() * s * -0.01f;
        }
        SetEffectVector(shader, pData->hBakedData, m_pView->eye.x, m_pView->eye.y, s, o);
        if (pData->hInvWorldSize && shader.GetEffect())
            shader.GetEffect()->SetFloat(pData->hInvWorldSize, 1.0f / (float(m_terrain.m_nSizeX) * 0.01f));
        SetEffectTexture(shader, pData->hBakedTerrain, GetBakedTexture());
    }
    shader.SetFrameParameters();
}

// Begins a shader only when the patch needs another one than the last. On null the shader in use
// stays open, and the caller skips the patch and ends that shader after its loop.
Shader* TerrainRenderer::BeginBakedShader(const VisiblePatch& patch, float fWaterLevel, Shader*& pInUse)
{
    Shader* pShader = GetTerrainShader(LightCount(patch), fWaterLevel != 0.0f);
    if (!pShader || pShader == pInUse) return pShader;
    // No EndPass here: the callers end their pass after each draw, so none is open between
    // patches.
    if (pInUse) pInUse->EndShader();
    pShader->BeginShader();
    SetBakedParameters(*pShader);
    pInUse = pShader;
    return pShader;
}

// Draws the single patches from the baked limit outwards with the baked texture. Each gets a pass
// of its own, because the pass depends on its distance.
void TerrainRenderer::RenderBakedPatches()
{
    if (!g_varRenderTerrainBaked.Get()) return;
    TerrainSharedData& shared = GetTerrainSharedData();
    m_pDevice->SetVertexDeclaration(shared.pFlatDecl);
    shared.flat.Activate(0, 0, true);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Shader* pInUse = nullptr;
    for (const VisiblePatch& patch : m_pView->visiblePatches) {
        if (!IsDrawnOnMap(patch) || patch.iSize > 1 || IsNearerThanBaked(patch)) continue;
        const float fWater = PatchWaterLevel(patch);
        Shader* pShader = BeginBakedShader(patch, fWater, pInUse);
        if (!pShader) continue;
        SetPatchLights(patch, *pShader);
        const uint32_t uPass = patch.fDistance > m_fFogLimitSq ? kPassBakedPatchFogged : kPassBakedPatch;
        SetPatchWorld(*pShader, patch.x, patch.y);
        SetHeightFog(*pShader, fWater);
        // Parameters are set and committed before the pass begins here, the other way round from
        // RenderLayers, which keeps one pass open over many patches.
        pShader->CommitChanges();
        pShader->BeginPass(uPass);
        BindPatchStream(patch.x, patch.y);
        shared.strip.Activate();
        DrawWholePatch();
        ++m_aiCounters[kBaked];
        pShader->EndPass();
    }
    if (pInUse) pInUse->EndShader();
}

// Draws the blocks of 2 patches a side and more from their LOD meshes, each as one triangle list.
void TerrainRenderer::RenderBakedBlocks()
{
    if (!g_varRenderTerrainBaked.Get()) return;
    m_pDevice->SetVertexDeclaration(GetTerrainSharedData().pLODDecl);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Brings the device in line with bAlpha, on which setAlpha relies to leave out calls that
    // change nothing.
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    bool bAlpha = false;
    const auto setAlpha = [this, &bAlpha](bool bOn) {
        if (bAlpha == bOn) return;
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, bOn ? 1 : 0);
        bAlpha = bOn;
    };
    const bool bReflection = m_pView->Is(kViewIsReflection);
    Shader* pInUse = nullptr;
    for (const VisiblePatch& patch : m_pView->visiblePatches) {
        if (!IsDrawnOnMap(patch) || patch.iSize < 2 || IsNearerThanBaked(patch)) continue;
        const int32_t n = patch.iSize;
        const int32_t iBlock = LODBlockIndex(m_nPatchesX, m_nPatchesY, patch.x, patch.y, n);
        // Counted before the validity test, so the LOD counters include blocks that are then
        // skipped, while kBaked counts only draws.
        ++m_aiCounters[n == 2 ? kLOD2 : n == 4 ? kLOD4 : n == 8 ? kLOD8 : kLOD16];
        if (!IsLODBlockValid(iBlock)) continue;
        const float fWater = PatchWaterLevel(patch);
        Shader* pShader = BeginBakedShader(patch, fWater, pInUse);
        if (!pShader) continue;
        SetPatchLights(patch, *pShader);
        uint32_t uPass = kPassBakedBlock;
        // A block that reaches inside the detail limit is blended, so that it can fade over the
        // detailed layers. Outside the limit, and in reflections, it is opaque, and only there can
        // the fogged pass be chosen.
        if (patch.fDistance <= m_fDetailLimitSq && !bReflection) {
            setAlpha(true);
        } else {
            setAlpha(false);
            if (patch.fDistance > m_fFogLimitSq) uPass = kPassBakedBlockFogged;
        }
        SetPatchWorld(*pShader, patch.x, patch.y);
        SetHeightFog(*pShader, fWater);
        pShader->CommitChanges();
        pShader->BeginPass(uPass);
        ActivateLODBlock(iBlock);
        m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kLODVertices, 0, kLODPrimitives);
        pShader->EndPass();
        ++m_aiCounters[kBaked];
    }
    if (pInUse) pInUse->EndShader();
}

void TerrainRenderer::RenderDebugOverlay()
{
    if (!g_varTerrainDebugDraw.Get()) return;
    // Must come before the test of m_pOverlay; without a texture the overlay is left out.
    EnsureOverlayTexture();
    Shader* pShader = m_pOverlay ? GetTerrainShader(0, false) : nullptr;
    if (!pShader) return;
    TerrainSharedData& shared = GetTerrainSharedData();
    m_pDevice->SetVertexDeclaration(shared.pGridDecl);
    shared.grid.Activate(0, 0, true);
    shared.strip.Activate();
    TeShaderData* pData = DataOf(*pShader);
    pShader->BeginShader();
    pShader->BeginPass(kPassOverlay);
    if (pData) SetEffectTexture(*pShader, pData->hDiffuseMap, m_pOverlay);
    pShader->SetFrameParameters();
    for (const VisiblePatch& patch : m_pView->visiblePatches) {
        if (!IsDrawnOnMap(patch) || patch.iSize > 1) continue;
        BindPatchStream(patch.x, patch.y);
        SetPatchWorld(*pShader, patch.x, patch.y);
        if (pData)
            SetEffectVector(*pShader, pData->hDebugInfo, float(patch.x) / float(m_nPatchesX), float(patch.y) / float(m_nPatchesY),
                      float(m_terrain.m_nVertsX) * 200.0f * 0.01f, float(m_terrain.m_nVertsY) * 200.0f * 0.01f);
        pShader->CommitChanges();
        DrawWholePatch();
    }
    pShader->EndPass();
    pShader->EndShader();
}

// Draws the terrain into the shadow map from the list of the view passed in, not from m_pView.
// Only single patches that the cull marked kPatchNear, within the shadow range, are drawn.
void TerrainRenderer::RenderShadowPass(RenderView& view, uint32_t uCullMode)
{
    if (!g_varRenderTerrain.Get() || !g_varTerrainTexture.Get() || !m_pDevice) return;
    // Without a bias record both values stay 0 and the terrain is drawn unbiased.
    float fDepthBias = 0.0f, fSlopeBias = 0.0f;
    if (IShadowBias* pBias = g_pSceneEngine ? g_pSceneEngine->GetShadowBias() : nullptr)
        if (const ShadowBiasRecord* pRecord = pBias->Get(kTerrainShadowBiasRecord)) {
            fDepthBias = pRecord->ssdb;
            fSlopeBias = pRecord->sssb;
        }
    Shader* pShader = GetTerrainShader(0, false);
    if (!pShader) return;
    TerrainSharedData& shared = GetTerrainSharedData();
    m_pDevice->SetVertexDeclaration(shared.pGridDecl);
    shared.grid.Activate(0, 0, true);
    pShader->BeginShader();
    shared.strip.Activate();
    pShader->BeginPass(kPassShadowMap);
    pShader->SetFrameParameters();
    // Set after BeginPass, so that states the pass applies cannot replace them.
    m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, FloatBits(fDepthBias));
    m_pDevice->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(fSlopeBias));
    for (const VisiblePatch& patch : view.visiblePatches) {
        if (!IsDrawnOnMap(patch) || !(patch.uFlags & kPatchNear) || patch.iSize > 1) continue;
        BindPatchStream(patch.x, patch.y);
        SetPatchWorld(*pShader, patch.x, patch.y);
        pShader->CommitChanges();
        // Set after the commit and for each patch, so it is the last word on culling before the
        // draw.
        m_pDevice->SetRenderState(D3DRS_CULLMODE, uCullMode);
        DrawWholePatch();
    }
    // Device states outlast the pass; left in place, the bias would shift the depth of later
    // draws.
    m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, 0);
    m_pDevice->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    pShader->EndPass();
    pShader->EndShader();
}

} // namespace GFX
