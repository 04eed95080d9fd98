#pragma once
// A terrain renderer over a 2 x 2 patch map of three layers on the scene
// test device: the base layer everywhere, a plain layer in a corner of
// patch (0, 0) and a bump layer of the vertical kind over most of patch
// (1, 0). The terrain effect is replaced by one whose passes carry their
// number as the alpha reference, so each recorded draw tells its pass; so
// is the water effect.
// The plain layer's texture is white; "ground.tga" has four bands of colour.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Terrain/trMapFrame.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Terrain/trTerrainRenderer.h"
#include "GFX/Terrain/trWaterLevels.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypeTables.h"
#include "tests/GFX/SceneDeviceFixture.h"

struct TerrainDraw {
    uint32_t uPass;
    D3DPRIMITIVETYPE type;
    uint32_t uStart, uElements;
    // Stream 1's byte offset and whether the strip indices were bound.
    uint32_t uPatchOffset;
    bool bStrip;
    uint32_t uCullMode;
    float patchInfo[4];
    uint32_t uAlphaBlend = 0;

    bool operator==(const TerrainDraw& o) const
    {
        return uPass == o.uPass && type == o.type && uStart == o.uStart && uElements == o.uElements &&
               uPatchOffset == o.uPatchOffset && bStrip == o.bStrip;
    }
};

inline std::ostream& operator<<(std::ostream& os, const TerrainDraw& d)
{
    return os << "{pass " << d.uPass << ", type " << d.type << ", start " << d.uStart << ", elements " << d.uElements
              << ", offset " << d.uPatchOffset << (d.bStrip ? ", strip" : ", list") << "}";
}

// The parameter declarations, one program pair and a technique of that
// many passes, each with its number as the alpha reference.
inline std::string PassNumberedEffect(const std::string& strParameters, int nPasses)
{
    std::string strText =
        strParameters +
        "glsl V { layout(location = VL_POSITION) in vec4 p; void main() { vl_Position(p * WorldViewProjection); } }\n"
        "glsl P { void main() { vl_Output(vec4(1.0)); } }\n"
        "technique T {\n";
    for (int i = 0; i < nPasses; ++i)
        strText += "pass P" + std::to_string(i) + " { VertexShader = V; PixelShader = P; AlphaRef = " +
                   std::to_string(i) + "; }\n";
    return strText + "}\n";
}

inline std::string PassNumberedTerrainEffect()
{
    return PassNumberedEffect(
        "float4x4 WorldViewProjection; float4x4 World; float4 PatchInfo; float4 AngleInfo; float4 SplatCoef;\n"
        "float4 BakedData; float InvWorldSize; float4 DebugInfo; float4 THeightFogCoef;\n"
        "#if POINTLIGHTS > 0\nfloat4 LightPos[POINTLIGHTS]; float4 LightParams[POINTLIGHTS];\n#endif\n"
        "texture DiffuseMap; texture SplatMap; texture NormalMap; texture IsoMap; texture BakedTerrain;\n",
        26);
}

// Eight passes: the reflective ones with refraction from 4 to 7.
inline std::string PassNumberedWaterEffect()
{
    return PassNumberedEffect(
        "float4x4 WorldViewProjection; float4x4 World; float WaterBlendFactor; float4 BullOffset;\n"
        "texture WaterBump; texture WaterRefl; texture WaterRefl2; texture WaterRefr; texture WaterSpec;\n"
        "texture WaterEnv; texture WaterEnv2;\n",
        8);
}

class TerrainRendererFixture : public SceneDeviceFixture {
protected:
    static constexpr int kLayers = 3;
    static constexpr int kBumpLayer = 2;

    void SetUp() override { StartTerrain("recording", true); }

    // On the GL back end the bundled terrain effect draws.
    void StartTerrain(const std::string& strBackend, bool bPassNumbered)
    {
        StartScene(strBackend);
        if (!m_pD3D || HasFatalFailure()) return;
        if (bPassNumbered) {
            std::ofstream(m_root / "shaders" / "GFX" / "terrain.fx") << PassNumberedTerrainEffect();
            std::ofstream(m_root / "shaders" / "GFX" / "water.fx") << PassNumberedWaterEffect();
        }
        // The registry resolves a name's file when it first sees the name.
        WriteTga("plain.tga", 4, 4, {0xFFFFFFFF});
        WriteTga("ground.tga", 16, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00});
        TOK::TerrainTypeTables& tables = TOK::GetTerrainTypeTables();
        tables.types.assign(kLayers, TOK::TerrainType{});
        tables.types[1].texture = "plain.tga";
        tables.types[kBumpLayer].bump = "bump.tga";
        tables.types[kBumpLayer].diffuse = "diffuse.tga";
        tables.types[kBumpLayer].vertical = true;
        tables.remap.assign(kLayers, 0);
        tables.changed.assign(kLayers, 0);
        TOK::ResetTerrainTypeRemap();
        m_terrain.Resize(33, 33);
        for (int ty = 2; ty < 6; ++ty)
            for (int tx = 2; tx < 6; ++tx) Type(tx, ty) = 1;
        for (int ty = 0; ty < 16; ++ty)
            for (int tx = 16; tx < 31; ++tx) Type(tx, ty) = kBumpLayer;
        GFX::InitPatchWaterLevels(m_water, m_terrain);
        m_pQuadTree = std::make_unique<GFX::TerrainQuadTree>(m_terrain);
        MakeRenderer();
    }

    void MakeRenderer()
    {
        m_pRenderer.reset();
        m_pRenderer = std::make_unique<GFX::TerrainRenderer>(m_terrain, GFX::g_pD3DDevice, *m_pQuadTree, m_water);
        m_pRenderer->ProcessPendingJobs();
    }

    void TearDown() override
    {
        m_pRenderer.reset();
        m_pQuadTree.reset();
        TOK::ResetTerrainTypes();
        SceneDeviceFixture::TearDown();
    }

    // Water 3 m deep over patch (0, 0) at 12.5 m and over patch (1, 1) at
    // 20 m, dry elsewhere; the renderer is made again.
    void FloodTwoPatches()
    {
        for (int32_t y = 0; y < m_terrain.m_nVertsY; ++y)
            for (int32_t x = 0; x < m_terrain.m_nVertsX; ++x) {
                const size_t i = size_t(y) * size_t(m_terrain.m_nVertsX) + size_t(x);
                const uint16_t w = x < 16 && y < 16 ? 1250 : x >= 17 && y >= 17 ? 2000 : 0;
                m_terrain.m_pWater[i] = w;
                if (w != 0) m_terrain.m_pVisibleHeight[i] = uint16_t(w - 300);
            }
        m_terrain.m_nWaterLevel = TOK::kWaterLevelUnknown;
        GFX::InitPatchWaterLevels(m_water, m_terrain);
        MakeRenderer();
    }

    uint8_t& Type(int tx, int ty) { return m_terrain.m_pTypeShown[size_t(ty) * size_t(m_terrain.m_nTilesX) + size_t(tx)]; }

    // White (type 1) over the world's western half, red (type 0) over the
    // eastern; the map's render data is made and installed, the textures read.
    void MakeTwoTypeMap(GFX::MapRenderData& data)
    {
        WriteTga("red.tga", 4, 4, {0xFFFF0000});
        TOK::GetTerrainTypeTables().types[0].texture = "red.tga";
        for (int ty = 0; ty < m_terrain.m_nTilesY; ++ty)
            for (int tx = 0; tx < m_terrain.m_nTilesX; ++tx) Type(tx, ty) = tx < m_terrain.m_nTilesX / 2 ? 1 : 0;
        GFX::CreateMapRenderData(data, m_terrain, *m_pRenderDevice);
        GFX::InstallMapRenderData(data);
        data.pTerrainRenderer->ProcessPendingJobs();
        StepTextures();
    }

    static GFX::VisiblePatch Patch(int32_t x, int32_t y, float fDistance, uint8_t uFlags = GFX::kPatchDrawn,
                                   int32_t iSize = 1)
    {
        GFX::VisiblePatch patch;
        patch.x = x;
        patch.y = y;
        patch.fDistance = fDistance;
        patch.uFlags = uFlags;
        patch.iSize = iSize;
        return patch;
    }

    void RecordTerrainDraws()
    {
        m_pD3D->Config().drawObserver = [this](const Platform::D3D9::DrawState& state,
                                               const Platform::D3D9::DrawCall& call) {
            const auto* pStrip = static_cast<Platform::D3D9::CIndexBuffer*>(GFX::GetTerrainSharedData().strip.m_pBuffer);
            TerrainDraw draw{state.states.renderStates[D3DRS_ALPHAREF], call.type, call.uStartVertex, call.uElements,
                             state.streams[1].uOffset, state.pIndices == pStrip, state.states.renderStates[D3DRS_CULLMODE],
                             {}, state.states.renderStates[D3DRS_ALPHABLENDENABLE]};
            if (ID3DXEffect* pEffect = m_pCache->GetShader("GFX/terrain.fx|POINTLIGHTS 0")->GetEffect())
                pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "PatchInfo"), draw.patchInfo, 4);
            m_terrainDraws.push_back(draw);
        };
    }

    // Draws the current settings' passes for the view's records.
    std::vector<TerrainDraw> DrawPasses(std::vector<GFX::VisiblePatch> patches, bool bReflection = false)
    {
        m_view.visiblePatches = std::move(patches);
        m_view.Set(GFX::kViewIsReflection, bReflection);
        m_terrainDraws.clear();
        RecordTerrainDraws();
        m_pRenderer->BeginView(m_view);
        m_pRenderer->RenderPatchPasses(false, false);
        m_pRenderer->EndView();
        m_pD3D->Config().drawObserver = {};
        return m_terrainDraws;
    }

    uint32_t PatchOffset(int32_t x, int32_t y) const
    {
        return uint32_t(y * 2 + x) * GFX::kPatchVertices * GFX::kPatchStreamBytes;
    }
    TerrainDraw WholePatch(uint32_t uPass, int32_t x, int32_t y) const
    {
        return {uPass, D3DPT_TRIANGLESTRIP, 0, GFX::kStripIndices, PatchOffset(x, y), true, 0, {}};
    }

    TOK::Terrain m_terrain;
    GFX::PatchWaterLevels m_water;
    std::unique_ptr<GFX::TerrainQuadTree> m_pQuadTree;
    std::unique_ptr<GFX::TerrainRenderer> m_pRenderer;
    GFX::RenderView m_view;
    std::vector<TerrainDraw> m_terrainDraws;
};
