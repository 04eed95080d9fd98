// The terrain renderer on the recording device: variant names, texture-set
// clamps, the distance limits of a view, the statistics text, the layer
// list's trim, and which passes, index ranges and patches each setting draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GFX/Device/reBWList.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trSplatTable.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "GFX/Terrain/trTerrainTextures.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"

using namespace GFX;

namespace {

// The name is compared as one whole string, so moving a define fails the test as surely as
// dropping one. The flags are passed with fog ahead of shadow, while the name puts HFOG after the
// shadow defines and the light count last, even when it is 0.
TEST(TerrainShaderNames, DefinesInTheirOrderAndAlwaysTheLightCount)
{
    const struct {
        int32_t nLights;
        bool bFog, bShadow, bOnWater, bLayer;
        const char* szName;
    } cases[] = {
        {0, false, false, false, false, "GFX/terrain.fx|POINTLIGHTS 0"},
        {2, true, true, true, false, "GFX/terrain.fx|SHADOW|SHADOW_ON_WATER|HFOG|POINTLIGHTS 2"},
        {7, true, true, true, true, "GFX/terrain.fx|SHADOW|SHADOW_ON_WATER|LAYER_SHADOWING|HFOG|POINTLIGHTS 7"},
        // Without shadows the water and layer defines never appear.
        {3, false, false, true, true, "GFX/terrain.fx|POINTLIGHTS 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerrainShaderName(c.nLights, c.bFog, c.bShadow, c.bOnWater, c.bLayer), c.szName);
}

// Tiling is held to 0..40 and the angle to 0..360. An angle of 360 stays 360 and does not wrap to
// 0, and a NaN tiling is stored as 0.
TEST(TerrainLayerTexturesSet, ClampsTilingAndAngleAndCountsIds)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float fTiling;
        int32_t iAngle;
        float fStoredTiling;
        int32_t iStoredAngle;
    } cases[] = {{55.0f, 400, 40.0f, 360}, {-3.0f, -5, 0.0f, 0}, {kNaN, 90, 0.0f, 90}, {12.5f, 360, 12.5f, 360}};
    for (const auto& c : cases) {
        TerrainLayerTextures layer;
        // With three empty texture names the layer still counts as loaded, yet it holds no texture
        // id.
        layer.SetTextures("", "", "", c.fTiling, c.iAngle);
        EXPECT_EQ(layer.fTiling, c.fStoredTiling) << c.fTiling;
        EXPECT_EQ(layer.iAngle, c.iStoredAngle) << c.iAngle;
        EXPECT_EQ(layer.uLoaded, 1);
        EXPECT_EQ(layer.HeldIds(), 0);
    }
}

TEST(HeightFogCoefficients, FromTheContextsHeightFogAndTheWaterLevel)
{
    RenderContext context;
    context.SetScalar(kScHeightFogStart, 10.0f);
    context.SetScalar(kScHeightFogEnd, 20.0f);
    context.SetScalar(kScHeightFogDensity, 0.5f);
    // Here a = 20 * 0.39215687 = 7.843 and b = 30 * 0.39215687 = 11.765, so x is about -0.255 and
    // y about 3. The line x * h + y is 1 at h = a and 0 at h = b.
    const float a = (10.0f + 40.0f - 30.0f) * 0.39215687f, b = (20.0f + 40.0f - 30.0f) * 0.39215687f;
    const D3DXVECTOR4 coef = ComputeHeightFogCoef(context, 40.0f);
    EXPECT_FLOAT_EQ(coef.x, 1.0f / (a - b));
    EXPECT_FLOAT_EQ(coef.y, b / (b - a));
    EXPECT_FLOAT_EQ(coef.z, 0.5f);
    EXPECT_FLOAT_EQ(coef.w, 0.5f);
    // Start and end alike: b moves down by one, no division by zero.
    context.SetScalar(kScHeightFogEnd, 10.0f);
    // With b = a - 1 the divisor a - b is 1, which gives x = 1 and leaves y finite.
    const D3DXVECTOR4 flat = ComputeHeightFogCoef(context, 40.0f);
    EXPECT_FLOAT_EQ(flat.x, 1.0f);
    EXPECT_TRUE(std::isfinite(flat.y));
}

TEST(ByteSizes, BytesKilobytesMegabytes)
{
    // Each unit begins exactly at its power of 1024: 1023 is still a bare number without a unit,
    // 1024 already reads 1.00 Kb. Only the scaled values carry two decimals.
    const struct {
        int64_t iBytes;
        const char* szText;
    } cases[] = {{0, "0"}, {1023, "1023"}, {1024, "1.00 Kb"}, {1536, "1.50 Kb"}, {1048576, "1.00 Mb"}, {3 << 20, "3.00 Mb"}};
    for (const auto& c : cases) EXPECT_EQ(FormatByteSize(c.iBytes), c.szText);
}

// The free space at the end goes down to the size asked, never into a used range.
TEST(LayerListTrim, CutsOnlyFreeSpaceAtTheEnd)
{
    // The new total is the larger of the used end and the trim size, but never more than the old
    // total. So 30000 used of 40960 trims to 30000, not 10240, and a list of 8000 is not grown to
    // 10240.
    const struct {
        uint32_t uTotal;
        uint32_t uUsedEnd; // the used ranges fill [0, end)
        uint32_t uTrimTo, uTotalAfter;
    } cases[] = {
        {40960, 100, 10240, 10240},
        {40960, 30000, 10240, 30000},
        {40960, 40960, 10240, 40960},
        {8000, 100, 10240, 8000},
        {20480, 0, 10240, 10240},
    };
    for (const auto& c : cases) {
        BWList list;
        list.Grow(c.uTotal);
        uint32_t uStart = 0;
        // A used end of 0 stands for an empty list: nothing is allocated, and so nothing is
        // released at the end of the row.
        if (c.uUsedEnd) { ASSERT_TRUE(list.Allocate(uStart, c.uUsedEnd, false)); }
        list.ShrinkFreeTail(c.uTrimTo);
        EXPECT_EQ(list.GetTotalSize(), c.uTotalAfter) << c.uTotal << " " << c.uUsedEnd;
        EXPECT_EQ(list.GetFreeSize(), c.uTotalAfter - c.uUsedEnd);
        // What is left still serves: the free tail can be had in one piece.
        uint32_t uTail = 0;
        // In the row where the used range fills the whole list no tail is left, so there is
        // nothing to ask for.
        if (c.uTotalAfter > c.uUsedEnd) {
            EXPECT_TRUE(list.Allocate(uTail, c.uTotalAfter - c.uUsedEnd, false));
            EXPECT_EQ(uTail, c.uUsedEnd);
            list.Release(uTail);
        }
        if (c.uUsedEnd) list.Release(uStart);
    }
}

// The settings are globals that outlive a test, so each test may change them freely only because
// TearDown puts them back. The LOD build setting and the distance modifier are not in its list;
// the tests that change those restore them themselves.
class TerrainRenderer : public TerrainRendererFixture {
protected:
    void TearDown() override
    {
        for (TOK::LuaInt* pVar : {&g_varTerrainTexture, &g_varTerrainIsoRender, &g_varTerrainCloudsShadow,
                                  &g_varTerrainDebugDraw, &g_varSortPatches, &g_varUseBakedTerrain,
                                  &g_varTerrainLayerShadowing})
            pVar->Set(0);
        // Splats rest at 1, unlike the settings above, so this one cannot join the loop that
        // writes 0.
        g_varRenderTerrainSplats.Set(1);
        TerrainRendererFixture::TearDown();
    }

    // The layer draws the records should give: the base layer whole over
    // every drawn patch, then each other layer by its record.
    std::vector<TerrainDraw> ExpectedLayerDraws(const std::vector<VisiblePatch>& patches)
    {
        // Layers form the outer loop and patches the inner one, so the expected order is all
        // patches of one layer before the next layer begins. The vectors are compared element by
        // element, which makes this order part of the test.
        std::vector<TerrainDraw> draws;
        for (int layer : {0, 1, kBumpLayer}) {
            for (const VisiblePatch& p : patches) {
                if (!(p.uFlags & kPatchDrawn)) continue;
                const IndexRange& r = m_pRenderer->LayerRanges().At(p.x, p.y, layer);
                // A count of 0 has two meanings, told apart by the start: start 0 draws nothing,
                // any other start means the whole patch.
                if (r.uStart == 0 && r.uCount == 0) continue;
                const uint32_t uPass = layer == 0 ? kPassFirstLayer : layer == 1 ? kPassLayer : kPassLayerBumpVertical;
                // Only a layer above the base with a real count draws its own range as a triangle
                // list. The base layer goes out as a whole patch whatever its count.
                if (layer != 0 && r.uCount != 0)
                    draws.push_back({uPass, D3DPT_TRIANGLELIST, r.uStart, r.uCount, PatchOffset(p.x, p.y), false, 0, {}});
                else
                    draws.push_back(WholePatch(uPass, p.x, p.y));
            }
        }
        return draws;
    }

    // The distances are out of order so that sorting visibly changes the sequence, and the third
    // patch has no flags, so it must never be drawn.
    const std::vector<VisiblePatch> m_patches{Patch(0, 0, 100.0f), Patch(1, 0, 400.0f), Patch(0, 1, 900.0f, 0),
                                              Patch(1, 1, 50.0f)};
};

TEST_F(TerrainRenderer, BuildsLayerRecordsForTheSplats)
{
    // The corner of layer 1 is a list on patch (0, 0) and nothing elsewhere.
    EXPECT_GT(m_pRenderer->LayerRanges().At(0, 0, 1).uCount, 0u);
    EXPECT_EQ(m_pRenderer->LayerRanges().At(1, 1, 1).uCount, 0u);
    // The count is 0 here as it is for a whole patch, so the start has to be checked too.
    EXPECT_EQ(m_pRenderer->LayerRanges().At(1, 1, 1).uStart, kLayerNothing);
    EXPECT_EQ(m_pRenderer->LayerRanges().At(1, 1, 0).uStart, kLayerWholePatch);
    // The sum is non-zero if the bump layer has either a range or the whole-patch mark here; the
    // test accepts both.
    EXPECT_NE(m_pRenderer->LayerRanges().At(1, 0, kBumpLayer).uCount + m_pRenderer->LayerRanges().At(1, 0, kBumpLayer).uStart, 0u);
    // Layer textures from the type table, the bump layer with its pair.
    const TerrainTextureSet& set = m_pRenderer->TextureSet();
    EXPECT_NE(set.layers[1].iCombined, -1);
    EXPECT_EQ(set.layers[kBumpLayer].uBumpMode, 1);
    EXPECT_NE(set.layers[kBumpLayer].iBump, -1);
    EXPECT_NE(set.layers[kBumpLayer].iDiffuse, -1);
    EXPECT_EQ(set.layers[0].HeldIds(), 0);
    // Level bases with two patches a side: no block of 16, 8 or 4.
    const int32_t bases[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_pRenderer->LevelBases()[i], bases[i]);
}

TEST_F(TerrainRenderer, SettingsChooseThePassesAndTheirDraws)
{
    // Layers off by default: nothing is drawn.
    EXPECT_TRUE(DrawPasses(m_patches).empty());

    // The settings are changed between calls on one renderer, so each DrawPasses has to act on
    // their present values.
    g_varTerrainTexture.Set(1);
    EXPECT_EQ(DrawPasses(m_patches), ExpectedLayerDraws(m_patches));

    g_varRenderTerrainSplats.Set(0);
    const std::vector<TerrainDraw> baseOnly = {WholePatch(kPassFirstLayer, 0, 0), WholePatch(kPassFirstLayer, 1, 0),
                                               WholePatch(kPassFirstLayer, 1, 1)};
    EXPECT_EQ(DrawPasses(m_patches), baseOnly);
    g_varRenderTerrainSplats.Set(1);

    // The layer setting is still 1 here, so the iso pass must replace the layers and not add to
    // them.
    g_varTerrainIsoRender.Set(1);
    const std::vector<TerrainDraw> iso = {WholePatch(kPassIso, 0, 0), WholePatch(kPassIso, 1, 0),
                                          WholePatch(kPassIso, 1, 1)};
    EXPECT_EQ(DrawPasses(m_patches), iso);
    g_varTerrainIsoRender.Set(0);

    g_varSortPatches.Set(1);
    // Nearest first: 50, 100, 400, 900. The last one is undrawn and falls out again in
    // ExpectedLayerDraws.
    const std::vector<VisiblePatch> sorted = {m_patches[3], m_patches[0], m_patches[1], m_patches[2]};
    EXPECT_EQ(DrawPasses(m_patches), ExpectedLayerDraws(sorted));
}

TEST_F(TerrainRenderer, LayerParametersFollowThePatch)
{
    g_varTerrainTexture.Set(1);
    // Without splats only the base layer is left, so the single patch gives exactly one draw to
    // inspect.
    g_varRenderTerrainSplats.Set(0);
    const std::vector<TerrainDraw> draws = DrawPasses({Patch(1, 1, 10.0f)});
    ASSERT_EQ(draws.size(), 1u);
    // Splat coordinates of the patch's first texel centre over 32 tiles.
    EXPECT_FLOAT_EQ(draws[0].patchInfo[0], 16.5f / 32.0f);
    EXPECT_FLOAT_EQ(draws[0].patchInfo[1], 16.5f / 32.0f);
    EXPECT_FLOAT_EQ(draws[0].patchInfo[2], 4.0f);
    EXPECT_FLOAT_EQ(draws[0].patchInfo[3], 1.0f);
}

// The layer setting stays 0 throughout, so these two passes must draw without any layer pass. The
// second patch lacks the drawn flag and is left out of both.
TEST_F(TerrainRenderer, CloudShadowAndOverlayFollowTheLayers)
{
    TOK::GetTerrainTypeTables().cloudsShadow.texture = "clouds.tga";
    // The renderer already exists when the table gets its cloud texture name, so the texture has
    // to be set up again by hand.
    m_pRenderer->InitCloudTexture();
    g_varTerrainCloudsShadow.Set(1);
    g_varTerrainDebugDraw.Set(1);
    const std::vector<VisiblePatch> patches = {Patch(0, 0, 10.0f), Patch(1, 1, 10.0f, 0)};
    const std::vector<TerrainDraw> expected = {WholePatch(kPassCloudShadow, 0, 0), WholePatch(kPassOverlay, 0, 0)};
    EXPECT_EQ(DrawPasses(patches), expected);
    EXPECT_NE(m_pRenderer->OverlayTexture(), nullptr);
    // Layer shadowing takes the cloud pass away.
    g_varTerrainLayerShadowing.Set(1);
    const std::vector<TerrainDraw> overlayOnly = {WholePatch(kPassOverlay, 0, 0)};
    EXPECT_EQ(DrawPasses(patches), overlayOnly);
}

TEST_F(TerrainRenderer, OverlayTexelsShowThePassability)
{
    // The bridge bit wins over everything else. Without it, blocked cells are red when
    // kPassNotDeepWater is set and blue when it is not, and unblocked cells are yellow unless
    // kPassNotDeepWater stands alone, which leaves the texel fully transparent.
    const struct {
        uint8_t uBits;
        uint32_t uColour;
    } cases[] = {
        {0, 0xFFFFFF00u},
        {TOK::kPassNotDeepWater, 0x00000000u},
        {TOK::kPassNotDeepWater | TOK::kPassGate, 0xFFFFFF00u},
        {TOK::kPassBlocked, 0xFF0000FFu},
        {TOK::kPassBlocked | TOK::kPassNotDeepWater, 0xFFFF0000u},
        {TOK::kPassBridge, 0xFFFF00FFu},
        {TOK::kPassBlocked | TOK::kPassNotDeepWater | TOK::kPassBridge, 0xFFFF00FFu},
    };
    // Every second cell of row 5 is used, so each case has a texel of its own with an untouched
    // one between.
    for (int i = 0; i < int(std::size(cases)); ++i) m_terrain.SetPassBits(2 * i, 5, cases[i].uBits);
    g_varTerrainDebugDraw.Set(1);
    DrawPasses({Patch(0, 0, 10.0f)});
    IDirect3DTexture9* pOverlay = m_pRenderer->OverlayTexture();
    ASSERT_NE(pOverlay, nullptr);
    const auto texel = [pOverlay](int x, int y) {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(pOverlay->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Pitch counts bytes and may exceed the width times four, so the row is found on a byte
        // pointer before the cast to texels.
        const uint32_t u = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch)[x];
        pOverlay->UnlockRect(0);
        return u;
    };
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(texel(2 * i, 5), cases[i].uColour) << int(cases[i].uBits);
    // An update refreshes the cells around the box, and only those.
    m_terrain.SetPassBits(0, 5, TOK::kPassBlocked);
    m_terrain.SetPassBits(100, 100, TOK::kPassBlocked);
    // No draw comes between the changed bits and the checks, so this call alone must bring cell
    // (0, 5) from yellow to blue. Cell (100, 100) has new bits as well but lies far from the box
    // and keeps its old yellow.
    m_pRenderer->UpdatePassabilityTexture(BAS::Box(BAS::Point(10, 260), BAS::Point(20, 270)));
    EXPECT_EQ(texel(0, 5), 0xFF0000FFu);
    EXPECT_EQ(texel(100, 100), 0xFFFFFF00u);
}

TEST_F(TerrainRenderer, BakedTerrainInAReflectionViewDrawsNoLayers)
{
    // Layers are switched on as well, so their absence from the draws comes from the reflection
    // view and not from the setting.
    g_varTerrainTexture.Set(1);
    g_varUseBakedTerrain.Set(1);
    // Beyond the fog limit the fogged pass; blocks are skipped without coarse buffers.
    const std::vector<VisiblePatch> patches = {Patch(0, 0, 10.0f), Patch(1, 0, 1.0e8f), Patch(0, 0, 10.0f, kPatchDrawn, 2)};
    const std::vector<TerrainDraw> expected = {WholePatch(kPassBakedPatch, 0, 0), WholePatch(kPassBakedPatchFogged, 1, 0)};
    EXPECT_EQ(DrawPasses(patches, true), expected);
}

// In the main view a patch between the two limits draws both its base
// layer and the baked texture; blocks nearer than the baked limit are left
// to the layers, those inside the detail limit blend, and beyond the fog
// limit (45 m without a realm's fog) the fogged passes draw opaque.
TEST_F(TerrainRenderer, BakedTerrainTakesOverFromTheLayersWithDistance)
{
    // The setting matters only while the renderer is being made, so a new one is made under it and
    // the setting goes straight back to 0, before any check can end the test.
    g_varBuildTerrainLOD.Set(1);
    MakeRenderer();
    g_varBuildTerrainLOD.Set(0);
    g_varTerrainTexture.Set(1);
    g_varRenderTerrainSplats.Set(0);
    g_varUseBakedTerrain.Set(1);
    // The patch at 100 gives only a base layer, the one at 30000 a base layer and a baked draw. Of
    // the three blocks of two patches a side, the one at 10 draws nothing, the one at 30000 blends
    // and the one at 1.0e8 is opaque.
    const std::vector<TerrainDraw> draws =
        DrawPasses({Patch(0, 0, 100.0f), Patch(1, 1, 30000.0f), Patch(0, 0, 10.0f, kPatchDrawn, 2),
                    Patch(0, 0, 30000.0f, kPatchDrawn, 2), Patch(0, 0, 1.0e8f, kPatchDrawn, 2)});
    const struct {
        uint32_t uPass;
        D3DPRIMITIVETYPE type;
        uint32_t uElements, uAlphaBlend;
    } expected[] = {
        {kPassFirstLayer, D3DPT_TRIANGLESTRIP, kStripIndices, 0},
        {kPassFirstLayer, D3DPT_TRIANGLESTRIP, kStripIndices, 0},
        {kPassBakedPatchFogged, D3DPT_TRIANGLESTRIP, kStripIndices, 0},
        {kPassBakedBlock, D3DPT_TRIANGLELIST, 1944, 1},
        {kPassBakedBlockFogged, D3DPT_TRIANGLELIST, 1944, 0},
    };
    // The loop below indexes the expected rows by draw, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(draws.size(), std::size(expected)) << ::testing::PrintToString(draws);
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].uPass, expected[i].uPass) << i;
        EXPECT_EQ(draws[i].type, expected[i].type) << i;
        EXPECT_EQ(draws[i].uElements, expected[i].uElements) << i;
        EXPECT_EQ(draws[i].uAlphaBlend, expected[i].uAlphaBlend) << i;
    }
    std::string strText;
    // One baked patch and two baked blocks make 3 of the 5 records, hence 60%. GetText also leaves
    // its result in strText, which the next check reads.
    EXPECT_NE(m_pRenderer->GetText(strText, 1.0f, 1).find("3(60%) baked patches"), std::string::npos) << strText;
    // Each drawn block stands for 2 * 2 patches in one draw and so saves 3; two blocks save 6.
    EXPECT_NE(strText.find("LOD patches 2:2 4:0 8:0 16:0, 6 saved, 1 vb+ib allocated"), std::string::npos) << strText;
}

TEST_F(TerrainRenderer, ShadowPassDrawsTheNearDrawnPatchesWithTheCullMode)
{
    g_varTerrainTexture.Set(1);
    // One record has both flags and the other two have one each, so the single draw shows that the
    // shadow pass needs both.
    m_view.visiblePatches = {Patch(0, 0, 10.0f, kPatchDrawn | kPatchNear), Patch(1, 0, 10.0f, kPatchDrawn),
                             Patch(1, 1, 10.0f, kPatchNear)};
    RecordTerrainDraws();
    m_pRenderer->BeginView(m_view);
    m_pRenderer->RenderShadowPass(m_view, D3DCULL_CW);
    m_pRenderer->EndView();
    ASSERT_EQ(m_terrainDraws.size(), 1u);
    EXPECT_EQ(m_terrainDraws[0], WholePatch(kPassShadowMap, 0, 0));
    EXPECT_EQ(m_terrainDraws[0].uCullMode, uint32_t(D3DCULL_CW));
}

TEST_F(TerrainRenderer, ViewLimitsFromTheDistanceSettings)
{
    // The limits are worked out in BeginView and kept. The modifier is back at 100 before they are
    // read, yet they must still show the values for 50.
    g_varDistanceModifier.Set(50.0f);
    m_pRenderer->BeginView(m_view);
    m_pRenderer->EndView();
    g_varDistanceModifier.Set(100.0f);
    EXPECT_FLOAT_EQ(m_pRenderer->DetailLimitSq(), 125.0f * 125.0f);
    // 32 * 1.4142 is the diagonal of a 32 m patch, about 45.25, so the limit is about 54.75
    // squared, or 2997. The fog limit below uses 1.414 instead; EXPECT_FLOAT_EQ is tight enough
    // that the two factors cannot be swapped.
    EXPECT_FLOAT_EQ(m_pRenderer->BakedLimitSq(), (100.0f - 32.0f * 1.4142f) * (100.0f - 32.0f * 1.4142f));
    // No realm: a fog end of 0.
    EXPECT_FLOAT_EQ(m_pRenderer->FogLimitSq(), (32.0f * 1.414f) * (32.0f * 1.414f));
}

TEST_F(TerrainRenderer, StatisticsTextWordForWord)
{
    std::string strText;
    const SplatStatistics& splat = GetSplatStatistics();
    PatchBuffers& buffers = GetPatchBuffers();
    const uint32_t uCapacity = buffers.layerIndices.Capacity();
    // The product is taken in 64 bits so that a large capacity times 100 cannot overflow, and a
    // capacity of 0 gives 0% instead of a division by zero.
    const int32_t iUse = uCapacity ? int32_t(uint64_t(uCapacity - buffers.layerIndices.FreeIndices()) * 100 / uCapacity) : 0;
    // Only the four patch numbers vary between calls. The rest comes from the live counters, so
    // the test does not depend on how large the shared buffers happen to be.
    const auto expected = [&](int visible, int shadow, int baked, int percent) {
        char sz[1024];
        std::snprintf(sz, sizeof sz,
                      "Terrain: %d patches visible, %d shadow patches, %d(%d%%) baked patches, %s memory\n"
                      "    LOD patches 2:0 4:0 8:0 16:0, 0 saved, 0 vb+ib allocated, 0.00MB memory used\n"
                      "    Type tex: %d()  Splat tex: %d(%s)  Splat ib: %s (%d%% used)\n"
                      "    Almost full tiles: %d, Saved bytes: %d\n"
                      "    Water vb: %d Kb, Water ib: %d Kb\n",
                      visible, shadow, baked, percent,
                      FormatByteSize(2 * int64_t(uCapacity) + 10396 + splat.iTextureBytes).c_str(),
                      GetLoadedTypeTextureCount(), splat.nTextures, FormatByteSize(splat.iTextureBytes).c_str(),
                      FormatByteSize(2 * int64_t(uCapacity)).c_str(), iUse, splat.nAlmostFull, int32_t(splat.iSavedBytes),
                      int32_t(4 * 289 * 4 >> 10), int32_t(buffers.waterIndices.Capacity() * 2 >> 10));
        return std::string(sz);
    };
    // No view has begun yet and the frame count is 0: the counts are 0 and the baked share reads
    // 100%.
    EXPECT_EQ(m_pRenderer->GetText(strText, 1.0f, 0), expected(0, 0, 0, 100));
    // The three are the combined texture of layer 1 and the diffuse and bump textures of the bump
    // layer; the base layer holds none.
    EXPECT_EQ(GetLoadedTypeTextureCount(), 3);

    // Two frames of four records, one near: halves of the sums; the text zeroes them.
    for (int i = 0; i < 2; ++i) {
        m_view.visiblePatches = {Patch(0, 0, 1.0f, kPatchDrawn | kPatchNear), Patch(1, 0, 1.0f), Patch(0, 1, 1.0f),
                                 Patch(1, 1, 1.0f)};
        // Beginning and ending the view is enough to count patches; no pass is drawn, so the baked
        // share is 0% of 4. The sums are 8 visible and 2 near, which over two frames give 4 and 1.
        m_pRenderer->BeginView(m_view);
        m_pRenderer->EndView();
    }
    EXPECT_EQ(m_pRenderer->GetText(strText, 1.0f, 2), expected(4, 1, 0, 0));
    EXPECT_EQ(m_pRenderer->GetText(strText, 1.0f, 2), expected(0, 0, 0, 100));
}

TEST_F(TerrainRenderer, ReleasesEveryRangeAndTextureCount)
{
    // Destroying the renderer must give back everything it took from the shared state: the three
    // type textures, the layer index buffer down to no capacity at all, and its place among the
    // users of the shared data.
    m_pRenderer.reset();
    EXPECT_EQ(GetLoadedTypeTextureCount(), 0);
    EXPECT_EQ(GetPatchBuffers().layerIndices.Capacity(), 0u);
    EXPECT_EQ(GetTerrainSharedData().nUsers, 0);
}

} // namespace
