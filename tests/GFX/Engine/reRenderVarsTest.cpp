// The per-pass settings routine: each variable it watches alone, the GPU
// class's limits, a full reload, and the terrain and grass rebuilds of a
// loaded map.
#include <gtest/gtest.h>

#include <algorithm>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "TOK/World/geTerrainGrass.h"
#include "tests/GFX/RenderDeviceFixture.h"
#include "tests/GFX/Terrain/TerrainFixture.h"

using namespace GFX;

namespace {

// Starts a device and runs ApplyRenderSettingChanges on it, one call standing for one pass. The
// variables and the render settings are globals, so a test sets a variable or a flag, runs a pass
// and reads back the switches, the generation or the device's fill mode.
class RenderVars : public RenderDeviceFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        // Marks left by earlier tests or by the start would make the first pass apply more than
        // the test asked for.
        for (TOK::LuaVar* pVar : std::initializer_list<TOK::LuaVar*>{
                 &g_varWireframe, &g_varRenderPath, &g_varPostprocess, &g_varUseBakedTerrain, &g_varUseTerrainLOD,
                 &g_varSinglePassGrass, &g_varGrassDensity})
            pVar->ClearTouched();
    }
    void TearDown() override
    {
        // Setting a variable back also marks it as touched, which is why SetUp clears the marks
        // again.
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
    // The switch has to fall as well as rise, so a pass copies the variable's present value and
    // does not merely add to the switches.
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
    // Neither wireframe setting yields point fill, so it serves as a sentinel: a pass that wrote
    // the fill mode without a mark would overwrite it.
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
    // A pass with no mark set gives the baseline: the generation must stand still.
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration);
    g_varRenderPath.Set("GPU_DX81");
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
    // The pass takes the render path's mark but leaves one on the postprocessing, for other code
    // to pick up.
    EXPECT_TRUE(g_varPostprocess.IsTouched());
    EXPECT_FALSE(g_varRenderPath.IsTouched());
    // Shader model 3 asked for the lower class: no shadow map from now on.
    g_varShadowmap.Set(1);
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_FALSE(GetRenderSettingsState().switches.bShadowmap);
    g_varRenderPath.Set("");
    ApplyRenderSettingChanges(m_pDevice.get());
    // The shadow map variable stayed at 1 throughout, so the path's limit masks the switch and
    // does not overwrite the variable.
    EXPECT_TRUE(GetRenderSettingsState().switches.bShadowmap);
}

TEST_F(RenderVars, TheTerrainAndGrassMarksAreTakenEachAlone)
{
    // Touching one variable per pass shows that no mark depends on another being set; the name in
    // the message tells which one was left.
    for (TOK::LuaInt* pVar : {&g_varUseBakedTerrain, &g_varUseTerrainLOD, &g_varSinglePassGrass, &g_varGrassDensity}) {
        pVar->Touch();
        ApplyRenderSettingChanges(m_pDevice.get());
        EXPECT_FALSE(pVar->IsTouched()) << pVar->GetName();
    }
}

TEST_F(RenderVars, AFullReloadReappliesEverythingOnce)
{
    const uint32_t uGeneration = GetRenderSettingsState().uRenderPathGeneration;
    // Wireframe is untouched here, so solid fill after the pass can come only from the full
    // reload.
    m_pDevice->SetFillMode(D3DFILL_POINT);
    GetRenderSettingsState().bFullReload = true;
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
    EXPECT_EQ(m_pDevice->GetFillMode(), uint32_t(D3DFILL_SOLID));
    EXPECT_TRUE(g_varPostprocess.IsTouched());
    EXPECT_FALSE(GetRenderSettingsState().bFullReload);
    // The flag was taken by the first pass, so a second one must not advance the generation again.
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(GetRenderSettingsState().uRenderPathGeneration, uGeneration + 1);
}

// A 2 x 2 patch map with its coarse blocks, installed as the frame's map.
class RenderVarsOnAMap : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        // 33 height samples a side span 32 cells, which makes two patches of 16 in each direction.
        MakeTerrain(33, 33);
        FillRandom(3);
        // Set ahead of CreateMapRenderData, because the tests need the coarse blocks made along
        // with the map data.
        g_varBuildTerrainLOD.Set(1);
        CreateMapRenderData(m_data, m_terrain, *m_pDevice);
        GetFrameSubsystems().pMapData = &m_data;
        for (TOK::LuaVar* pVar : std::initializer_list<TOK::LuaVar*>{&g_varUseTerrainLOD, &g_varSinglePassGrass,
                                                                     &g_varGrassDensity, &g_varWireframe})
            pVar->ClearTouched();
        // The tests compare the complete list of changed cells, so entries from building the map
        // must not remain in it.
        TOK::ClearGrassChangedList(m_terrain);
    }
    void TearDown() override
    {
        // The frame holds a bare pointer to m_data; it is cleared first so that it never points at
        // released data.
        GetFrameSubsystems().pMapData = nullptr;
        ReleaseMapRenderData(m_data);
        g_varBuildTerrainLOD.Set(m_iBuildLOD);
        TerrainFixture::TearDown();
    }

    // Dereferences block 0 without a check, so a test must first assert that the block exists.
    static std::vector<uint8_t> BlockBytes() { return BytesOf(GetLODBlockVertices(0)->m_pBuffer); }
    // Copies the list and then empties it, so a call reports just the cells changed since the
    // previous call.
    std::vector<TOK::GrassCellRef> ChangedCells()
    {
        std::vector<TOK::GrassCellRef> cells;
        TOK::CopyGrassCell(m_terrain, cells);
        TOK::ClearGrassChangedList(m_terrain);
        return cells;
    }

    // Read when the fixture is constructed, before SetUp changes the variable, so TearDown can
    // restore the value found.
    const int32_t m_iBuildLOD = g_varBuildTerrainLOD.Get();
    MapRenderData m_data;
};

TEST_F(RenderVarsOnAMap, ATerrainLODChangeRefillsTheBlocksFromTheHeightsOfNow)
{
    ASSERT_NE(GetLODBlockVertices(0), nullptr);
    const std::vector<uint8_t> built = BlockBytes();
    // The heights are written directly, which marks nothing; the next pass must therefore leave
    // the old vertices in place.
    std::fill(m_terrain.m_pVisibleHeight.begin(), m_terrain.m_pVisibleHeight.end(), uint16_t(9000));
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(BlockBytes(), built) << "untouched, the blocks stay";
    g_varUseTerrainLOD.Set(1);
    ApplyRenderSettingChanges(m_pDevice.get());
    const std::vector<uint8_t> rebuilt = BlockBytes();
    EXPECT_NE(rebuilt, built);
    // The same seed as in SetUp brings back the same heights, so a refill must reproduce the first
    // buffer byte for byte.
    FillRandom(3);
    GetRenderSettingsState().bFullReload = true;
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_EQ(BlockBytes(), built) << "a full reload refills them too";
}

TEST_F(RenderVarsOnAMap, AGrassChangeRebuildsEveryCellOfTheMapOnce)
{
    std::vector<TOK::GrassCellRef> every;
    for (int32_t y = 0; y < m_terrain.m_nGrassY; ++y)
        for (int32_t x = 0; x < m_terrain.m_nGrassX; ++x) every.push_back({uint32_t(x), uint32_t(y)});
    ASSERT_FALSE(every.empty());
    // The order in which cells are queued is not part of the test, so both sides are compared by
    // row, then column. Duplicates survive the sort and would make the lists differ.
    const auto sorted = [](std::vector<TOK::GrassCellRef> cells) {
        std::sort(cells.begin(), cells.end(),
                  [](const TOK::GrassCellRef& a, const TOK::GrassCellRef& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
        return cells;
    };
    // With no marks set, a pass must queue nothing; otherwise the cases below could pass for the
    // wrong reason.
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_TRUE(ChangedCells().empty());
    const struct {
        const char* szWhat;
        // Two marks in the same pass must still give one rebuild: a second one that queued the
        // cells again would show up as duplicates.
        bool bDensity, bSinglePass, bFullReload;
    } cases[] = {{"density", true, false, false},
                 {"single pass", false, true, false},
                 {"both at once", true, true, false},
                 {"full reload", false, false, true}};
    for (const auto& c : cases) {
        if (c.bDensity) g_varGrassDensity.Touch();
        if (c.bSinglePass) g_varSinglePassGrass.Touch();
        GetRenderSettingsState().bFullReload = c.bFullReload;
        ApplyRenderSettingChanges(m_pDevice.get());
        EXPECT_EQ(sorted(ChangedCells()), every) << c.szWhat;
        EXPECT_FALSE(g_varGrassDensity.IsTouched() || g_varSinglePassGrass.IsTouched()) << c.szWhat;
    }
}

TEST_F(RenderVarsOnAMap, WithoutAMapTheMarksAreStillTaken)
{
    // Marks are consumed even when there is nothing to rebuild, so they do not linger until a map
    // is installed. m_terrain itself still exists, which lets the test check that its list stayed
    // empty.
    GetFrameSubsystems().pMapData = nullptr;
    g_varUseTerrainLOD.Touch();
    g_varGrassDensity.Touch();
    ApplyRenderSettingChanges(m_pDevice.get());
    EXPECT_FALSE(g_varUseTerrainLOD.IsTouched());
    EXPECT_FALSE(g_varGrassDensity.IsTouched());
    EXPECT_TRUE(ChangedCells().empty());
}

} // namespace
