// A whole minimap command on the GL back end offscreen, drawn by the bundled
// minimap effect: a map whose halves have two terrain types, two marks of
// their own colours and the outline of a camera looking down on the middle,
// read back from the back buffer and compared with a golden picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "BAS/Core/crTerminal.h"
#include "GFX/Terrain/trMapFrame.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trMinimap.h"
#include "GFX/Terrain/trTerrainRendererVars.h"
#include "GFX/Terrain/trUpdateScheduler.h"
#include "GFX/UI/gfxMinimap.h"
#include "GFX/UI/uilCommandList.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/Terrain/TerrainRendererFixture.h"
#include "tests/GFX/UI/MinimapFixture.h"

namespace {

GFX::RenderView* g_pView = nullptr;

class MinimapCommandGL : public TerrainRendererFixture {
protected:
    void SetUp() override
    {
        StartTerrain("gl", false);
        if (!m_pRenderer) return;
        // The terrain's minimap begins its own scene.
        GFX::g_pD3DDevice->EndScene();
        const std::filesystem::path mark = "Common/ui/system/minimapbuilding.dds";
        std::filesystem::create_directories((m_root / mark).parent_path());
        std::filesystem::copy_file(std::filesystem::path(std::getenv("VL_TEST_DATA")) / ".." / ".." / "data" / mark,
                                   m_root / mark);
        BAS::Terminal::SetMode(64, 64, false);
    }
    void TearDown() override
    {
        GFX::Minimap::SetMainViewSource(nullptr);
        GFX::Minimap::SetMapTextures(-1, nullptr);
        GFX::Minimap::SetMap(nullptr, nullptr);
        GFX::Minimap::Done();
        GFX::UninstallMapRenderData();
        GFX::ReleaseMapRenderData(m_data);
        GFX::g_varTerrainTexture.Set(0);
        m_objects.clear();
        for (const auto& [strName, pInfo] : m_infos) TOK::StaticClassTable.erase(BAS::StringKey(strName.c_str()));
        if (GFX::g_pD3DDevice) GFX::g_pD3DDevice->BeginScene();
        TerrainRendererFixture::TearDown();
    }

    void AddMark(BAS::Point pt, int32_t iSize, uint32_t uColour)
    {
        auto& pInfo = m_infos["Mark" + std::to_string(m_infos.size())];
        pInfo = std::make_unique<TOK::StaticClassInfo>();
        pInfo->minimap_size = iSize;
        auto* pMembers = new FakeClassInstance(*pInfo, {{"minimap_color", static_cast<int32_t>(uColour)}}, {});
        TOK::GameObject& object = *m_objects.emplace_back(std::make_unique<TOK::GameObject>(pMembers, false));
        object.m_ptPos = pt;
        m_map.m_objects.push_back(&object);
    }

    GFX::MapRenderData m_data;
    MinimapMap m_map;
    std::map<std::string, std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};

// White over the world's western half, red over the eastern (on the right
// and the left of the minimap); a blue mark in the south-west (bottom right),
// a green one in the north-east (top left), and the camera's 16 m square in
// the middle.
TEST_F(MinimapCommandGL, TerrainMarksAndTheCameraView)
{
    ASSERT_NE(m_pRenderer, nullptr);
    MakeTwoTypeMap(m_data);
    GFX::g_varTerrainTexture.Set(1);
    const BAS::Box wholeMap(BAS::Point(0, 0), BAS::Point(m_terrain.m_nSizeX, m_terrain.m_nSizeY));
    GFX::DrawMinimap(m_data, wholeMap);
    GFX::UpdateTerrainNormalTexture(m_data, wholeMap);

    GFX::Minimap::Init();
    StepTextures();
    GFX::Minimap::SetMap(&m_map, &m_terrain);
    GFX::Minimap::SetMapTextures(m_data.iMinimapTarget, m_data.pTerrainNormals);
    GFX::RenderView view;
    view.frustum.planes[2] = {-1, 0, 0, 40};  // left: x <= 40 m
    view.frustum.planes[3] = {1, 0, 0, -24};  // right: x >= 24 m
    view.frustum.planes[4] = {0, 1, 0, -24};  // bottom: y >= 24 m
    view.frustum.planes[5] = {0, -1, 0, 40};  // top: y <= 40 m
    view.pContext->SetScalar(GFX::kScFogEnd, 1000.0f);
    view.pContext->SetVector(GFX::kVecSkyColor, {1.0f, 1.0f, 1.0f, 0.0f});
    view.pContext->SetVector(GFX::kVecSunRealColor, {0.0f, 0.0f, 0.0f, 0.0f});
    g_pView = &view;
    GFX::Minimap::SetMainViewSource([] { return g_pView; });
    GFX::RenderContext* pPrevious = GFX::GetCurrentRenderContext();
    GFX::SetCurrentRenderContext(view.pContext.get());

    AddMark({1200, 1600}, 800, 0xFF0000FF);
    AddMark({5000, 4800}, 600, 0xFF00FF00);
    BAS::Box due;
    ASSERT_TRUE(GFX::Minimap::NeedsUpdate(due));
    GFX::Minimap::CollectMarks(due);

    ASSERT_EQ(GFX::g_pD3DDevice->BeginScene(), D3D_OK);
    m_pRenderDevice->SetRenderTarget(0);
    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    GFX::Minimap::DrawCommand(BAS::Box({0, 0}, {64, 64}), BAS::Box({0, 0}, {64, 64}));
    GFX::g_pD3DDevice->EndScene();
    GFX::SetCurrentRenderContext(pPrevious);
    g_pView = nullptr;

    EXPECT_TRUE(NearColour(BackBufferPixel(Device(), 60, 4), 0xFFFFFFFF)) << std::hex << BackBufferPixel(Device(), 60, 4);
    EXPECT_TRUE(NearColour(BackBufferPixel(Device(), 4, 4), 0xFFFF0000)) << std::hex << BackBufferPixel(Device(), 4, 4);
    ExpectBackBufferMatchesGolden(Device(), "GFX/Scene/minimap-command.argb", 12);
}

} // namespace
