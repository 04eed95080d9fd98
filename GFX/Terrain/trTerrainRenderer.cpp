/*
 * Builds the GPU-side data of one terrain patch by patch, keeps the shader variants and layer
 * textures for it, and does the per-view work on the list of visible patches. The constructor
 * allocates the shared tables and buffers, then fills splats, vertices, indices and coarse blocks,
 * and the destructor gives the same resources back. For a view, BeginView must come first, because
 * it sets the squared distance limits that PrepareVisiblePatches compares with. EndView adds the
 * view to counters that GetText averages over the frames and then clears.
 */
#include "GFX/Terrain/trTerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "GFX/Scene/reShadowBias.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trSplatBuild.h"
#include "GFX/Terrain/trSplatTable.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSceneParams.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypes.h"

namespace GFX {

namespace {

constexpr float kNearPriority = 10000.0f;
// World units per overlay texel side. A patch of 3200 units therefore spans 64 texels.
constexpr int32_t kOverlayCell = 50;

// Swaps the shader cache's error shader for the terrain's while a terrain or water shader loads.
class TerrainErrorShader {
public:
    // The current name is copied in the initialiser, before the body replaces it, so the
    // destructor can put it back on every way out of the scope.
    TerrainErrorShader() : m_strSaved(ShaderCache::GetErrorShaderName())
    {
        ShaderCache::SetErrorShaderName(kTerrainErrorShaderName);
    }
    ~TerrainErrorShader() { ShaderCache::SetErrorShaderName(m_strSaved); }
    // A copy would restore the saved name a second time, possibly over a name set in between.
    TerrainErrorShader(const TerrainErrorShader&) = delete;
    TerrainErrorShader& operator=(const TerrainErrorShader&) = delete;

private:
    std::string m_strSaved;
};

// Null without a scene engine or without a bias table, so callers must test the result.
const ShadowBiasRecord* TerrainShadowBias()
{
    IShadowBias* pBias = g_pSceneEngine ? g_pSceneEngine->GetShadowBias() : nullptr;
    return pBias ? pBias->Get(kTerrainShadowBiasRecord) : nullptr;
}

bool IsServedByDtm(int32_t iId)
{
    // The order of the tests matters: the entry is looked up only once the id is known to be
    // valid.
    return g_pTextureManager && g_pTextureManager->IsDtmEnabled() && g_pTextureManager->GetLowLevel().IsValid(iId) &&
           g_pTextureManager->GetLowLevel().GetEntry(iId).dtm;
}

// An id of -1 stands for no texture. Textures served by the DTM are queued for release there,
// while the others are unloaded directly.
void ReleaseLayerTexture(int32_t iId)
{
    if (iId == -1 || !g_pTextureManager) return;
    if (IsServedByDtm(iId)) g_pTextureManager->GetDtm().QueueRelease(iId);
    else g_pTextureManager->UnloadTexture(iId);
}

// Without a realm or scene parameters the result is 0, which leaves BeginView with a fog limit of
// just its patch margin. The scene's lock is held while the transition is evaluated, at time 0 if
// there is no scene engine.
float SceneFogEnd()
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    if (!pRealm || !pRealm->m_pSceneParams) return 0.0f;
    TOK::SceneParams& scene = *pRealm->m_pSceneParams;
    BAS::ScopedLock lock(&scene.m_lock);
    return float(TOK::TransitionValue(scene.m_fogEnd, g_pSceneEngine ? g_pSceneEngine->GetSceneTime() : 0));
}

} // namespace

// The strings must match the parameter names in the shader source exactly. The height fog handle
// is the one whose shader name carries an extra T.
void TeShaderData::GetHandles(Shader* pShader)
{
    const auto find = [pShader](const char* szName) { return pShader->GetParameterHandle(BAS::StringKey(szName), kParamVector); };
    hDiffuseMap = find("DiffuseMap");
    hSplatMap = find("SplatMap");
    hNormalMap = find("NormalMap");
    hIsoMap = find("IsoMap");
    hPatchInfo = find("PatchInfo");
    hAngleInfo = find("AngleInfo");
    hSplatCoef = find("SplatCoef");
    hBakedData = find("BakedData");
    hBakedTerrain = find("BakedTerrain");
    hInvWorldSize = find("InvWorldSize");
    hLightPos = find("LightPos");
    hLightParams = find("LightParams");
    hDebugInfo = find("DebugInfo");
    hHeightFogCoef = find("THeightFogCoef");
}

// The water and layer defines count only together with the shadow. Three lights with fog, shadow
// and layer shadowing but no shadow on water append "|SHADOW|LAYER_SHADOWING|HFOG|POINTLIGHTS 3"
// to the base name.
std::string TerrainShaderName(int32_t nLights, bool bHeightFog, bool bShadow, bool bShadowOnWater, bool bLayerShadowing)
{
    std::string strName = kTerrainShaderName;
    if (bShadow) {
        strName += "|SHADOW";
        if (bShadowOnWater) strName += "|SHADOW_ON_WATER";
        if (bLayerShadowing) strName += "|LAYER_SHADOWING";
    }
    if (bHeightFog) strName += "|HFOG";
    return strName + "|POINTLIGHTS " + std::to_string(nLights);
}

// Units change at 1024 and 1048576: 1023 gives "1023", 1536 gives "1.50 Kb" and 1048576 gives
// "1.00 Mb".
std::string FormatByteSize(int64_t iBytes)
{
    char szText[64];
    if (iBytes < 1024) std::snprintf(szText, sizeof szText, "%d", int32_t(iBytes));
    else if (iBytes < 1048576) std::snprintf(szText, sizeof szText, "%0.2f Kb", double(iBytes) / 1024.0);
    else std::snprintf(szText, sizeof szText, "%0.2f Mb", double(iBytes) / 1048576.0);
    return szText;
}

TerrainRenderer::TerrainRenderer(TOK::Terrain& terrain, IDirect3DDevice9* pDevice, TerrainQuadTree& quadTree,
                                 const PatchWaterLevels& waterLevels)
    : BAS::StatsSender(kTerrainStatsOrder), m_terrain(terrain), m_pDevice(pDevice), m_quadTree(quadTree),
      m_waterLevels(waterLevels)
{
    m_nPatchesX = terrain.m_nVertsX / kPatchTiles;
    m_nPatchesY = terrain.m_nVertsY / kPatchTiles;
    m_nLayers = TOK::GetTerrainTypeCount();

    // These allocations have to precede the patch loop below, which writes into them.
    AllocSplatTable(m_nLayers);
    CreateTerrainSharedData(terrain, pDevice);
    CreatePatchVertexBuffers(m_nPatchesX, m_nPatchesY);

    m_textures.layers.resize(size_t(m_nLayers));
    InitCloudTexture();

    // Start index of each block size when the blocks are numbered coarsest first, on a square of
    // the longer side. For n = 64 there are 16 blocks of size 16, 64 of size 8 and 256 of size 4,
    // so the bases are 0, 16, 80 and 336.
    const int32_t n = std::max(m_nPatchesX, m_nPatchesY);
    m_aiLevelBase[0] = 0;
    m_aiLevelBase[1] = (n / 16) * (n / 16);
    m_aiLevelBase[2] = m_aiLevelBase[1] + (n / 8) * (n / 8);
    m_aiLevelBase[3] = m_aiLevelBase[2] + (n / 4) * (n / 4);
    if (g_varBuildTerrainLOD.Get()) m_iBufferMemory += CreateLODBuffers(LODBlockCount(m_nPatchesX, m_nPatchesY));

    m_layerRanges = TerrainLayerRanges(m_nPatchesX, m_nPatchesY, m_nLayers);
    // One range per patch, row by row. A count of 0 means that the patch owns no water indices,
    // and the destructor skips it.
    m_waterRanges.assign(size_t(m_nPatchesX) * size_t(m_nPatchesY), IndexRange{0, 0, 0});

    for (int32_t y = 0; y < m_nPatchesY; ++y)
        for (int32_t x = 0; x < m_nPatchesX; ++x) {
            BuildPatchSplat(terrain, m_layerRanges, x, y, true, true);
            FillUniqueVertices(x, y, terrain);
            FillWaterVertices(x, y, terrain);
            BuildWaterIndices(x, y, terrain, m_waterRanges[size_t(y) * size_t(m_nPatchesX) + size_t(x)]);
            if (g_varBuildTerrainLOD.Get()) FillLODBlocks(x, y);
        }

    TrimLayerIndices();
    // Everything was just built from the current heights and types, so changes recorded before
    // this point need no second update.
    terrain.ResetHeightsDirtyBox().ResetTypesDirtyBox();
    D3DXMatrixIdentity(&m_heightScale);
    m_heightScale.m[2][2] = 2.55f;
    // Forced, because the switches may already equal the members' starting values, and an unforced
    // call would then return before loading the water shader.
    UpdateShaders(true);
}

TerrainRenderer::~TerrainRenderer()
{
    for (IndexRange& range : m_layerRanges.ranges)
        if (range.uCount != 0) FreeLayerIndices(range);
    for (IndexRange& range : m_waterRanges)
        if (range.uCount != 0) FreeWaterIndices(range);
    // The ids must be released while the layer entries still hold them, so this runs before the
    // entries are cleared.
    for (TerrainLayerTextures& layer : m_textures.layers)
        for (int32_t iId : {layer.iCombined, layer.iDiffuse, layer.iBump}) ReleaseLayerTexture(iId);
    if (m_pOverlay) m_pOverlay->Release();
    m_textures.layers.clear();
    m_textures.cloud.Clear();
    FreeSplatTable();
    ReleaseLODBuffers();
    ReleasePatchVertexBuffers();
    ReleaseTerrainSharedData();
}

// Fills the coarse blocks whose lowest corner is this patch, so calling it for every patch fills
// each block once. Stopping at the first size that fails is enough: a patch not aligned to n is
// not aligned to 2n, and a block that overhangs the map at n does so at 2n. Patch (4, 8) well
// inside the map fills sizes 2 and 4 and stops at 8.
void TerrainRenderer::FillLODBlocks(int32_t px, int32_t py)
{
    for (int32_t n = 2; n <= 16; n *= 2) {
        if (px % n != 0 || py % n != 0 || px + n > m_nPatchesX || py + n > m_nPatchesY) return;
        FillLODBlock(LODBlockIndex(m_nPatchesX, m_nPatchesY, px, py, n), px, py, n, m_terrain);
    }
}

void TerrainRenderer::RebuildLODBlocks()
{
    if (!g_varBuildTerrainLOD.Get()) return;
    for (int32_t y = 0; y < m_nPatchesY; ++y)
        for (int32_t x = 0; x < m_nPatchesX; ++x) FillLODBlocks(x, y);
}

// Construction grows the layer list in large steps; the free space at its
// end beyond the trim size goes, never a used range.
void TerrainRenderer::TrimLayerIndices()
{
    GetPatchBuffers().layerIndices.TrimFreeTail(kLayerIndexTrim);
}

void TerrainRenderer::UpdateShaders(bool bForce)
{
    // The bias is passed on in every call, even when no switch has changed and the function
    // returns below.
    if (const ShadowBiasRecord* pBias = TerrainShadowBias(); pBias && g_pSceneEngine)
        g_pSceneEngine->GetRenderContext().SetScalar(kScShadowBias, pBias->ssrb);
    const bool bShadowInUse = GetRenderSettingsState().switches.bShadowmap;
    const bool bOnWater = g_varShadowOnWater.Get() != 0, bLayer = g_varTerrainLayerShadowing.Get() != 0;
    const bool bOnTerrain = g_varShadowOnTerrain.Get() != 0;
    if (!bForce && bShadowInUse == m_bShadowInUse && bOnWater == m_bShadowOnWater && bLayer == m_bLayerShadowing &&
        bOnTerrain == m_bShadowOnTerrain)
        return;
    m_bShadowInUse = bShadowInUse;
    m_bShadowOnWater = bOnWater;
    m_bLayerShadowing = bLayer;
    m_bShadowOnTerrain = bOnTerrain;
    // The shader names depend on these switches, so all cached variants are stale.
    // GetTerrainShader loads them again when they are next asked for, while the water shader is
    // loaded at once.
    for (BAS::RCPtr<Shader>& pVariant : m_apVariants) pVariant = nullptr;
    if (!g_pShaderCache) return;
    TerrainErrorShader errorShader;
    m_pWaterShader = g_pShaderCache->GetShader(std::string(kWaterShaderName) + (bShadowInUse ? "|INSHADOWRANGE" : ""));
}

// Loads a variant on first use and keeps it until UpdateShaders drops it. A load that yields null
// is not remembered, so the next call tries again.
Shader* TerrainRenderer::GetTerrainShader(int32_t nLights, bool bHeightFog)
{
    nLights = std::clamp(nLights, 0, kMaxPatchLights);
    // Slots without fog start at 0 and those with fog at 8, so three lights with fog use slot 11.
    // The light maximum must stay below 8 or the two groups would overlap.
    BAS::RCPtr<Shader>& pVariant = m_apVariants[nLights + (bHeightFog ? 8 : 0)];
    if (pVariant || !g_pShaderCache) return pVariant.Get();
    // The shadow-map kind is not told apart here: every shadow map takes the water and layer defines.
    const bool bShadow = m_bShadowOnTerrain && m_bShadowInUse;
    TerrainErrorShader errorShader;
    pVariant = g_pShaderCache->GetShader(TerrainShaderName(nLights, bHeightFog, bShadow, m_bShadowOnWater, m_bLayerShadowing));
    // Data already attached to the shader is kept, as its handles belong to that same shader.
    if (pVariant && !pVariant->GetShaderData()) pVariant->SetShaderData(new TeShaderData);
    return pVariant.Get();
}

// The distance modifier is a percentage. All limits are stored squared so that they compare with
// the squared patch distances without a root.
void TerrainRenderer::BeginView(RenderView& view)
{
    m_pView = &view;
    const float fScale = g_varDistanceModifier.Get() * 0.01f;
    const float fDetail = g_varBakedBlendEnd.Get() * fScale;
    const float fBaked = g_varBakedBlendStart.Get() * fScale - 32.0f * 1.4142f;
    // The margin is the diagonal of a patch 32 metres wide, so a patch partly inside the fog end
    // still counts. With a modifier of 100 and a fog end of 200 the limit is about 245.2, stored
    // as about 60147.
    const float fFog = SceneFogEnd() * fScale + 32.0f * 1.414f;
    m_fDetailLimitSq = fDetail * fDetail;
    m_fBakedLimitSq = fBaked * fBaked;
    m_fFogLimitSq = fFog * fFog;
    m_pContext = view.pContext.get();
    SetCurrentRenderContext(m_pContext);
}

// Clearing the view pointer at the end makes a second call without a new BeginView add nothing to
// the counters.
void TerrainRenderer::EndView()
{
    if (!m_pView) return;
    m_aiCounters[kVisible] += int32_t(m_pView->visiblePatches.size());
    m_aiCounters[kShadow] += int32_t(std::count_if(m_pView->visiblePatches.begin(), m_pView->visiblePatches.end(),
                                                   [](const VisiblePatch& p) { return (p.uFlags & kPatchNear) != 0; }));
    m_pView = nullptr;
}

void TerrainRenderer::ProcessPendingJobs()
{
    for (int32_t i = 0; i < m_nLayers; ++i) {
        TOK::TakeTerrainTypeChanged(i);
        m_textures.layers[size_t(i)].SetTextures(TOK::GetTerrainTypeTexture(i), TOK::GetTerrainTypeBump(i),
                                                 TOK::GetTerrainTypeDiffuse(i), TOK::GetTerrainTypeTiles(i),
                                                 TOK::GetTerrainTypeAngle(i));
    }
}

void TerrainRenderer::InitCloudTexture()
{
    m_textures.cloud.Clear();
    m_textures.cloud.SetTextures(TOK::GetCloudsShadowTexture(), "", "", TOK::GetCloudsShadowTiles(), 0);
    // The speeds are multiplied by the entry's tiling, so they are worked out after SetTextures
    // has been given the tile count.
    m_textures.fCloudSpeedX = TOK::GetCloudsShadowSpeedX() * m_textures.cloud.fTiling;
    m_textures.fCloudSpeedY = TOK::GetCloudsShadowSpeedY() * m_textures.cloud.fTiling;
}

// Creates the overlay on first demand. If there is no device or the creation fails, the pointer
// stays null and a later call tries again.
void TerrainRenderer::EnsureOverlayTexture()
{
    if (m_pOverlay || !m_pDevice) return;
    const uint32_t uWidth = uint32_t(std::max(m_terrain.m_nSizeX / kOverlayCell, 1));
    const uint32_t uHeight = uint32_t(std::max(m_terrain.m_nSizeY / kOverlayCell, 1));
    if (FAILED(m_pDevice->CreateTexture(uWidth, uHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pOverlay, nullptr))) {
        m_pOverlay = nullptr;
        return;
    }
    // A new texture has undefined contents, so the whole map is written once here. Later updates
    // can then be limited to a box.
    UpdatePassabilityTexture(BAS::Box(BAS::Point(0, 0), BAS::Point(m_terrain.m_nSizeX, m_terrain.m_nSizeY)));
}

void TerrainRenderer::UpdatePassabilityTexture(const BAS::Box& box)
{
    if (!m_pOverlay) return;
    D3DLOCKED_RECT locked{};
    // A null rectangle locks the whole surface, which is why the rows below are addressed by
    // absolute cell numbers.
    if (FAILED(m_pOverlay->LockRect(0, &locked, nullptr, 0))) return;
    const int32_t nCellsX = std::max(m_terrain.m_nSizeX / kOverlayCell, 1);
    const int32_t nCellsY = std::max(m_terrain.m_nSizeY / kOverlayCell, 1);
    const auto cell = [](int64_t v, int32_t nCells) {
        return int32_t(std::clamp<int64_t>(v / kOverlayCell, 0, nCells - 1));
    };
    // The box grows by one cell on each side and is clamped to the map, in 64 bits so that the
    // widening cannot overflow. The first column is also rounded down to an even one: x from 120
    // to 260 gives cells 0 to 6.
    const int32_t x0 = cell(int64_t(box.min.x) - kOverlayCell, nCellsX) & ~1;
    const int32_t x1 = cell(int64_t(box.max.x) + kOverlayCell, nCellsX);
    const int32_t y0 = cell(int64_t(box.min.y) - kOverlayCell, nCellsY);
    const int32_t y1 = cell(int64_t(box.max.y) + kOverlayCell, nCellsY);
    for (int32_t cy = y0; cy <= y1; ++cy) {
        // The pitch is in bytes and may exceed the width of a row, so the row is found through a
        // byte pointer.
        auto* pRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(cy) * size_t(locked.Pitch));
        for (int32_t cx = x0; cx <= x1; ++cx) {
            // Passability is sampled at the centre of the cell, so cell 3 is read at 175.
            const uint8_t v = TOK::GetPassability(
                m_terrain, BAS::Point(cx * kOverlayCell + kOverlayCell / 2, cy * kOverlayCell + kOverlayCell / 2));
            // Colours are ARGB. Open ground is transparent, but yellow in deep water or at a gate.
            // Blocked ground is red, or blue in deep water. A bridge is magenta whatever the other
            // flags say, so it is tested last.
            uint32_t uColour;
            if (!(v & TOK::kPassBlocked))
                uColour = !(v & TOK::kPassNotDeepWater) || (v & TOK::kPassGate) ? 0xFFFFFF00u : 0x00000000u;
            else
                uColour = !(v & TOK::kPassNotDeepWater) ? 0xFF0000FFu : 0xFFFF0000u;
            if (v & TOK::kPassBridge) uColour = 0xFFFF00FFu;
            pRow[cx] = uColour;
        }
    }
    m_pOverlay->UnlockRect(0);
}

void TerrainRenderer::PrepareVisiblePatches(RenderView& view)
{
    if (!g_pTextureManager) return;
    const int32_t iBase = m_terrain.m_nBaseLayer;
    // Raises the priority of whichever of a layer's three textures exist. Layer numbers out of
    // range are ignored, so the base layer can be passed in unchecked.
    const auto raise = [this](int32_t iLayer) {
        if (iLayer < 0 || iLayer >= m_nLayers) return;
        const TerrainLayerTextures& layer = m_textures.layers[size_t(iLayer)];
        for (int32_t iId : {layer.iCombined, layer.iDiffuse, layer.iBump})
            if (iId != -1) g_pTextureManager->SetTexturePriority(iId, kNearPriority);
    };
    for (const VisiblePatch& patch : view.visiblePatches) {
        // Both sides are squared distances, and the limit is the one set by the last BeginView.
        if (patch.fDistance > m_fDetailLimitSq) continue;
        // The quadtree covers a padded square, while the layer ranges exist only for patches on
        // the map, so the index must be checked before the lookup.
        if (patch.x < 0 || patch.y < 0 || patch.x >= m_nPatchesX || patch.y >= m_nPatchesY) continue;
        for (int32_t i = 0; i < m_nLayers; ++i)
            if (m_layerRanges.At(patch.x, patch.y, i).uCount != 0) raise(i);
        // The base layer is raised even when the patch has no index range for it.
        raise(iBase);
    }
}

void TerrainRenderer::CollectPatchLights(RenderView& view)
{
    BAS::ScopedLock lock(&GameLock);
    std::vector<PatchLightList>& lists = m_patchLights[&view];
    // The lists must have their full size before the loop, since each patch keeps a pointer into
    // them and a later resize could move them. Those pointers therefore hold only until the next
    // call for the same view.
    lists.resize(view.visiblePatches.size());
    for (size_t i = 0; i < view.visiblePatches.size(); ++i) {
        VisiblePatch& patch = view.visiblePatches[i];
        PatchLightList& list = lists[i];
        list.ids.clear();
        const int32_t n = patch.iSize;
        // Patches are 3200 units wide and heights go from metres to centimetres. A block of size 2
        // at patch (2, 1) spans x 6400 to 12800 and y 3200 to 9600.
        const BAS::Box box(BAS::Point(patch.x * 3200, patch.y * 3200, int32_t(patch.fLowest * 100.0f)),
                           BAS::Point((patch.x + n) * 3200, (patch.y + n) * 3200, int32_t(patch.fHighest * 100.0f)));
        CollectPointLightsForBox(box, kMaxPatchLights, list.ids);
        if (list.ids.size() > size_t(kMaxPatchLights)) list.ids.resize(size_t(kMaxPatchLights));
        patch.pLights = &list;
    }
}

// Reports averages per frame since the last call and then starts the counters afresh. With zero
// frames the averages read 0, but the counters are cleared all the same.
std::string& TerrainRenderer::GetText(std::string& strText, float, uint32_t uFrames)
{
    int32_t c[kCounterCount] = {};
    if (uFrames != 0)
        for (int i = 0; i < kCounterCount; ++i) c[i] = int32_t(int64_t(m_aiCounters[i]) / int64_t(uFrames));
    // With no visible patches the share reads 100, which also avoids dividing by zero.
    const int32_t iBakedPercent = c[kVisible] == 0 ? 100 : int32_t(int64_t(c[kBaked]) * 100 / c[kVisible]);
    // A coarse block of n by n patches is one draw in place of n * n, so it saves n * n - 1. Two
    // blocks of size 4 and one of size 8 save 30 + 63 = 93.
    const int32_t iSaved = 3 * c[kLOD2] + 15 * c[kLOD4] + 63 * c[kLOD8] + 255 * c[kLOD16];
    PatchBuffers& buffers = GetPatchBuffers();
    const SplatStatistics& splat = GetSplatStatistics();
    // Indices take two bytes each.
    const int64_t iLayerBytes = 2 * int64_t(buffers.layerIndices.Capacity());
    const int64_t iMemory = m_iBufferMemory + iLayerBytes + kSharedGeometryBytes + splat.iTextureBytes;
    const uint32_t uCapacity = buffers.layerIndices.Capacity();
    // The product is formed in 64 bits, as a large capacity times 100 would overflow 32. A
    // capacity of 1000 with 250 free gives 75.
    const int32_t iLayerUse =
        uCapacity == 0 ? 0 : int32_t(uint64_t(uCapacity - buffers.layerIndices.FreeIndices()) * 100 / uCapacity);
    const int64_t iWaterVertexBytes = int64_t(buffers.water.m_uCount) * buffers.water.m_uStride;
    const int64_t iWaterIndexBytes = int64_t(buffers.waterIndices.Capacity()) * 2;
    char szText[1024];
    // Text beyond the buffer is cut off, not written past its end. The temporary strings behind
    // the c_str() pointers live until the whole call is done.
    std::snprintf(szText, sizeof szText,
                  "Terrain: %d patches visible, %d shadow patches, %d(%d%%) baked patches, %s memory\n"
                  "    LOD patches 2:%d 4:%d 8:%d 16:%d, %d saved, %d vb+ib allocated, %.2fMB memory used\n"
                  "    Type tex: %d(%s)  Splat tex: %d(%s)  Splat ib: %s (%d%% used)\n"
                  "    Almost full tiles: %d, Saved bytes: %d\n"
                  "    Water vb: %d Kb, Water ib: %d Kb\n",
                  c[kVisible], c[kShadow], c[kBaked], iBakedPercent, FormatByteSize(iMemory).c_str(), c[kLOD2],
                  c[kLOD4], c[kLOD8], c[kLOD16], iSaved, GetLODBlockCount(), double(m_iBufferMemory) / 1048576.0,
                  GetLoadedTypeTextureCount(), "", splat.nTextures, FormatByteSize(splat.iTextureBytes).c_str(),
                  FormatByteSize(iLayerBytes).c_str(), iLayerUse, splat.nAlmostFull, int32_t(splat.iSavedBytes),
                  int32_t(iWaterVertexBytes >> 10), int32_t(iWaterIndexBytes >> 10));
    strText = szText;
    std::fill(std::begin(m_aiCounters), std::end(m_aiCounters), 0);
    return strText;
}

} // namespace GFX
