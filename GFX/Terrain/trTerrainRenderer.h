#pragma once
// The object that draws a realm's terrain: it builds the patch geometry and
// splat layers of the map, keeps the layer and water index ranges, the
// layer and cloud texture sets, the passability overlay and the sixteen
// terrain shader variants (0 to 7 point lights, with or without height
// fog), and draws the surface passes and the water of a view between
// BeginView and EndView; it keeps the water texture with its cross-fade.
// One exists per loaded map. Statistics go out as sender 500.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStatsSender.h"
#include "GFX/Device/reShader.h"
#include "GFX/Terrain/trIndexRange.h"
#include "GFX/Terrain/trLayerRanges.h"
#include "GFX/Terrain/trTerrainTextures.h"
#include "GFX/Terrain/trWater.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class RenderContext;
class TerrainQuadTree;
struct MapRenderData;
struct PatchWaterLevels;
struct RenderView;
struct VisiblePatch;

// The ids of the point lights that reach one visible patch.
struct PatchLightList {
    std::vector<int32_t> ids;
};

inline constexpr int32_t kTerrainStatsOrder = 500;
// The terrain's record of the shadow-bias table.
inline constexpr int32_t kTerrainShadowBiasRecord = 1;
inline constexpr int32_t kTerrainShaderVariants = 16;
inline constexpr int32_t kMaxPatchLights = 7;
// The layer list keeps no more free space than this after construction.
inline constexpr uint32_t kLayerIndexTrim = 10240;

// Effect passes of the terrain shader.
enum TerrainPass : uint32_t {
    kPassFirstLayer = 0,
    kPassLayer = 1,
    kPassCloudShadow = 4,
    kPassOverlay = 5,
    kPassShadowMap = 7,
    kPassBakedPatch = 8,
    kPassFirstLayerBump = 9,
    kPassLayerBump = 10,
    kPassLayerVertical = 12,
    kPassCloudShadowBake = 14,
    kPassBakedPatchFogged = 15,
    kPassLayerBumpVertical = 16,
    kPassLayerSelfIllum = 17,
    kPassLayerBumpSelfIllum = 18,
    kPassFirstLayerSelfIllum = 19,
    kPassFirstLayerBumpSelfIllum = 20,
    kPassLayerTransparent = 21,
    kPassLayerBumpTransparent = 22,
    kPassBakedBlock = 23,
    kPassBakedBlockFogged = 24,
    kPassIso = 25,
};

inline constexpr const char* kTerrainShaderName = "GFX/terrain.fx";
inline constexpr const char* kTerrainErrorShaderName = "GFX/TerrainError.fx";
inline constexpr const char* kWaterShaderName = "GFX/water.fx";
inline constexpr const char* kIsoTextureName = "common/UI/system/iso.tga";

// The effect handles of a terrain variant, null where the effect lacks one.
class TeShaderData final : public IShaderData {
public:
    void GetHandles(Shader* pShader) override;
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE hDiffuseMap = nullptr, hSplatMap = nullptr, hNormalMap = nullptr, hIsoMap = nullptr;
    D3DXHANDLE hPatchInfo = nullptr, hAngleInfo = nullptr, hSplatCoef = nullptr, hBakedData = nullptr;
    D3DXHANDLE hBakedTerrain = nullptr, hInvWorldSize = nullptr, hLightPos = nullptr, hLightParams = nullptr;
    D3DXHANDLE hDebugInfo = nullptr, hHeightFogCoef = nullptr;
};

// The terrain variant's name: shadow defines, height fog, the light count.
std::string TerrainShaderName(int32_t nLights, bool bHeightFog, bool bShadow, bool bShadowOnWater,
                              bool bLayerShadowing);

// The water surface's texture and the cross-fade from the one before it, in
// game milliseconds; a fade end of 0 is no fade.
struct WaterTextureState {
    int32_t iCurrent = -1, iPrevious = -1;
    int32_t tFadeStart = 0, tFadeEnd = 0;

    bool IsFading(int32_t tNow) const { return tFadeEnd != 0 && tNow < tFadeEnd; }
    // (end - now) / (end - start) and (now - start) / (end - start); 0 over an empty span.
    float PreviousWeight(int32_t tNow) const;
    float CurrentWeight(int32_t tNow) const;
    void ClearFade();
};

// Height-fog coefficients for a water level in metres from the context's
// height fog: {1 / (a - b), b / (b - a), density, density}.
D3DXVECTOR4 ComputeHeightFogCoef(const RenderContext& context, float fWaterLevel);

// Memory as the statistics show it: bytes, Kb or Mb.
std::string FormatByteSize(int64_t iBytes);

class TerrainRenderer final : public BAS::StatsSender {
public:
    // Builds the map's patch geometry and splat layers; the terrain's types
    // must be loaded.
    TerrainRenderer(TOK::Terrain& terrain, IDirect3DDevice9* pDevice, TerrainQuadTree& quadTree,
                    const PatchWaterLevels& waterLevels);
    ~TerrainRenderer() override;

    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

    void UpdateShaders(bool bForce);
    // The variant, loaded on first use.
    Shader* GetTerrainShader(int32_t nLights, bool bHeightFog);

    void BeginView(RenderView& view);
    void EndView();
    // Texture sets of every layer from the terrain type table.
    void ProcessPendingJobs();
    void InitCloudTexture();
    void RebuildLODBlocks();
    void ResetLayerSlot(int32_t px, int32_t py, int32_t iLayer) { m_layerRanges.ResetLayerSlot(px, py, iLayer); }
    // The overlay texels inside the world box; nothing without an overlay.
    void UpdatePassabilityTexture(const BAS::Box& box);
    // The frame's turn of the dirty boxes and refresh requests into updates
    // (see trUpdateScheduler.h).
    void ScheduleUpdates(MapRenderData& data);
    // Texture priorities of the layers near patches use.
    void PrepareVisiblePatches(RenderView& view);
    void CollectPatchLights(RenderView& view);

    // Every surface pass of the current view.
    void RenderPatchPasses(bool bFull, bool bBakeMode);
    // The near drawn patches into the current shadow-map target.
    void RenderShadowPass(RenderView& view, uint32_t uCullMode);
    // The water of the current view's drawn patches; the minimap's takes pass 0 and no bump.
    void RenderWater(bool bMinimapMode);
    // The texture named name + ".water.tga" (read in the background where it
    // can be), cross-faded from the current one over fade ms of game time.
    void SetWaterTexture(const std::string& strName, int32_t iFadeMs);
    const WaterTextureState& WaterTexture() const { return m_water; }
    // The map's bump frames, which outlive the renderer; none binds no bump.
    void SetWaterBumpFrames(const WaterBumpFrames* pFrames) { m_pBumpFrames = pFrames; }

    TerrainLayerRanges& LayerRanges() { return m_layerRanges; }
    const std::vector<IndexRange>& WaterRanges() const { return m_waterRanges; }
    std::vector<IndexRange>& WaterRanges() { return m_waterRanges; }
    const TerrainTextureSet& TextureSet() const { return m_textures; }
    TerrainTextureSet& TextureSet() { return m_textures; }
    const int32_t (&LevelBases() const)[4] { return m_aiLevelBase; }
    int32_t PatchesX() const { return m_nPatchesX; }
    int32_t PatchesY() const { return m_nPatchesY; }
    float DetailLimitSq() const { return m_fDetailLimitSq; }
    float BakedLimitSq() const { return m_fBakedLimitSq; }
    float FogLimitSq() const { return m_fFogLimitSq; }
    IDirect3DTexture9* OverlayTexture() const { return m_pOverlay; }

private:
    enum Counter { kVisible, kBaked, kShadow, kLOD2, kLOD4, kLOD8, kLOD16, kCounterCount };

    void FillLODBlocks(int32_t px, int32_t py);
    void TrimLayerIndices();
    void EnsureOverlayTexture();

    void RenderLayers(bool bDetailed);
    void RenderCloudShadow(bool bDetailed, bool bBakeMode);
    void RenderBakedPatches();
    void RenderBakedBlocks();
    void RenderDebugOverlay();
    void BeginLayer(Shader& shader, int32_t iLayer, bool bFirst);
    void SetPatchWorld(Shader& shader, int32_t px, int32_t py);
    void SetPatchLights(const VisiblePatch& patch, Shader& shader);
    void SetHeightFog(Shader& shader, float fWaterLevel);
    void SetBakedParameters(Shader& shader);
    // The patch's variant, begun with the baked parameters when it is not the one in use.
    Shader* BeginBakedShader(const VisiblePatch& patch, float fWaterLevel, Shader*& pInUse);
    void BindPatchStream(int32_t px, int32_t py);
    void DrawWholePatch();
    // Records off the map are never drawn.
    bool IsDrawnOnMap(const VisiblePatch& patch) const;
    bool IsNearerThanBaked(const VisiblePatch& patch) const;
    float PatchWaterLevel(const VisiblePatch& patch) const;
    // The pass of the water surface, its textures and fade set.
    uint32_t SetWaterSurface(Shader& shader, bool bMinimapMode);
    void DrawWaterPatches(Shader& shader);

    TOK::Terrain& m_terrain;
    IDirect3DDevice9* m_pDevice;
    TerrainQuadTree& m_quadTree;
    const PatchWaterLevels& m_waterLevels;
    RenderView* m_pView = nullptr;
    RenderContext* m_pContext = nullptr;
    int32_t m_nPatchesX = 0, m_nPatchesY = 0;
    int32_t m_nLayers = 0;
    TerrainTextureSet m_textures;
    TerrainLayerRanges m_layerRanges;
    std::vector<IndexRange> m_waterRanges;
    IDirect3DTexture9* m_pOverlay = nullptr;
    WaterTextureState m_water;
    const WaterBumpFrames* m_pBumpFrames = nullptr;
    int32_t m_aiLevelBase[4] = {0, 0, 0, 0};
    int32_t m_aiCounters[kCounterCount] = {};
    int64_t m_iBufferMemory = 0;
    float m_fPatchSize = 32.0f;
    float m_fDetailLimitSq = 0.0f, m_fBakedLimitSq = 0.0f, m_fFogLimitSq = 0.0f;
    D3DXMATRIX m_heightScale;
    uint32_t m_uShaderGeneration = 0;
    BAS::RCPtr<Shader> m_apVariants[kTerrainShaderVariants];
    BAS::RCPtr<Shader> m_pWaterShader;
    // The settings the variants were built with.
    bool m_bShadowInUse = false, m_bShadowOnWater = false, m_bLayerShadowing = false, m_bShadowOnTerrain = false;
    // Per view, one list per visible-patch record; a view of one pair is
    // drawn while the other pair's is filled.
    std::map<const RenderView*, std::vector<PatchLightList>> m_patchLights;
};

} // namespace GFX
