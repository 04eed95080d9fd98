// The map render data on the recording device: what creation makes and
// release gives back, a terrain the quadtree refuses, the minimap's view
// and patch records, and the objects filed under patches.
#include "GFX/Terrain/trMapRenderData.h"

#include <vector>

#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Terrain/trMinimap.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "TOK/World/geTerrainException.h"
#include "tests/GFX/Terrain/StandingObject.h"
#include "tests/GFX/Terrain/TerrainFixture.h"

using Platform::D3D9::ResourceKind;

namespace {

// Checks how map render data is made, drawn as a minimap and given back. CreateMapRenderData fills
// m_data from the terrain, and a creation that succeeds is matched by ReleaseMapRenderData, after
// which LiveResources has to be back at its earlier count. For the minimap, RecordMinimapPasses
// takes the place of the real passes and copies the patches and the view matrix into two
// file-level variables that the test then reads.
class MapRenderDataTest : public TerrainFixture {
protected:
    // Counts surfaces and textures only; vertex and index buffers left behind would not show here.
    uint32_t LiveResources()
    {
        return Device().CountLive(ResourceKind::Surface) + Device().CountLive(ResourceKind::Texture);
    }

    GFX::MapRenderData m_data;
};

TEST_F(MapRenderDataTest, ReleaseGivesBackEverythingCreationMade)
{
    struct Case {
        int32_t w, h;
        uint32_t uNormalsW, uNormalsH;
    };
    for (const Case& c : {Case{17, 17, 16, 16}, Case{65, 33, 64, 32}, Case{513, 513, 512, 512}}) {
        MakeTerrain(c.w, c.h);
        const uint32_t uBefore = LiveResources();
        GFX::CreateMapRenderData(m_data, m_terrain, *m_pDevice);
        ASSERT_NE(m_data.pTerrainRenderer, nullptr);
        ASSERT_GE(m_data.iMinimapTarget, 1);
        uint32_t w = 0, h = 0;
        m_pDevice->GetRenderTargetSize(m_data.iMinimapTarget, w, h);
        EXPECT_EQ(w, 256u);
        EXPECT_EQ(m_pDevice->GetRenderTargetColourFormat(m_data.iMinimapTarget), D3DFMT_R5G6B5);
        ASSERT_NE(m_data.pTerrainNormals, nullptr);
        D3DSURFACE_DESC desc;
        m_data.pTerrainNormals->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.uNormalsW);
        EXPECT_EQ(desc.Height, c.uNormalsH);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(m_data.waterLevels.levels.size(), size_t(c.w / 16) * size_t(c.h / 16));
        EXPECT_EQ(m_data.uPendingJobs, 0);
        GFX::ReleaseMapRenderData(m_data);
        EXPECT_EQ(LiveResources(), uBefore) << c.w << " x " << c.h;
        EXPECT_EQ(m_data.pQuadTree, nullptr);
        EXPECT_EQ(m_data.pTerrainRenderer, nullptr);
        EXPECT_EQ(m_data.iMinimapTarget, -1);
    }
}

TEST_F(MapRenderDataTest, ATerrainTheQuadTreeRefusesLeavesNothingMade)
{
    TOK::Terrain wide;
    wide.m_nVertsX = 16 * 257 + 1;
    wide.m_nVertsY = 17;
    const uint32_t uBefore = LiveResources();
    // First a map 257 patches across, then the fixture's terrain with no MakeTerrain called on it
    // here. Both go through the same m_data, so the first refusal must not leave a target in it.
    for (TOK::Terrain* pTerrain : {&wide, &m_terrain}) {
        EXPECT_THROW(GFX::CreateMapRenderData(m_data, *pTerrain, *m_pDevice), TOK::ExTerrain);
        EXPECT_EQ(LiveResources(), uBefore);
        EXPECT_EQ(m_data.iMinimapTarget, -1);
    }
}

// What the renderer's minimap entry was handed.
std::vector<std::pair<int32_t, int32_t>> s_minimapPatches;
D3DXMATRIX s_minimapView;

void RecordMinimapPasses(GFX::MapRenderData&, GFX::RenderView& view)
{
    s_minimapPatches.clear();
    for (const GFX::VisiblePatch& record : view.visiblePatches) s_minimapPatches.emplace_back(record.x, record.y);
    s_minimapView = view.pContext->GetMatrix(GFX::kMatView);
}

TEST_F(MapRenderDataTest, TheMinimapDrawsThePatchesMeetingTheBoxFromAbove)
{
    MakeTerrain(65, 65);
    GFX::CreateMapRenderData(m_data, m_terrain, *m_pDevice);
    // The subsystem table is shared beyond this test, hence the reset to null at the end.
    GFX::GetFrameSubsystems().pfnRenderMinimapPasses = RecordMinimapPasses;
    struct Case {
        BAS::Box box;
        std::vector<std::pair<int32_t, int32_t>> patches;
    };
    std::vector<std::pair<int32_t, int32_t>> whole;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) whole.emplace_back(x, y);
    // Box units are hundredths of a metre and a patch is 3200 wide. Far edges are exclusive: x
    // 3200 to 3201 meets column 1 alone, and y 0 to 3200 row 0 alone. In the third case x 3000 to
    // 6500 spans columns 0 to 2 and y 6300 to 6500 rows 1 and 2.
    const Case kCases[] = {
        {{BAS::Point(0, 0), BAS::Point(12800, 12800)}, whole},
        {{BAS::Point(3200, 0), BAS::Point(3201, 3200)}, {{1, 0}}},
        {{BAS::Point(3000, 6300), BAS::Point(6500, 6500)}, {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {{BAS::Point(-5000, -5000), BAS::Point(1, 1)}, {{0, 0}}},
        {{BAS::Point(12000, 12000), BAS::Point(90000, 90000)}, {{3, 3}}},
        {{BAS::Point(500, 500), BAS::Point(500, 500)}, {}},
    };
    for (const Case& c : kCases) {
        GFX::DrawMinimap(m_data, c.box);
        EXPECT_EQ(s_minimapPatches, c.patches) << c.box.min.x << ", " << c.box.min.y;
        // Without this a draw that never reached the recorder would be compared with the patches
        // of the case before.
        s_minimapPatches.clear();
    }
    EXPECT_TRUE(m_data.bMinimapDrawn);
    EXPECT_EQ(m_pDevice->GetCurrentRenderTarget(), 0) << "the back buffer is bound again";
    // World x runs from the right edge to the left, y upwards, 0..650 m to depths 1..0.
    D3DXVECTOR4 corner;
    const D3DXVECTOR4 origin{0.0f, 0.0f, 0.0f, 1.0f}, top{128.0f, 128.0f, 650.0f, 1.0f};
    D3DXVec4Transform(&corner, &origin, &s_minimapView);
    // Clip space is 2 wide over 256 pixels, so 1/256 is half a pixel. Both corners are off by it
    // to the left and upwards, the half-pixel shift with which Direct3D 9 lines texels up with
    // pixels.
    EXPECT_NEAR(corner.x, 1.0f - 1.0f / 256, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f + 1.0f / 256, 1e-6f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-6f);
    D3DXVec4Transform(&corner, &top, &s_minimapView);
    EXPECT_NEAR(corner.x, -1.0f - 1.0f / 256, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f + 1.0f / 256, 1e-5f);
    EXPECT_NEAR(corner.z, 0.0f, 1e-6f);
    GFX::GetFrameSubsystems().pfnRenderMinimapPasses = nullptr;
    GFX::ReleaseMapRenderData(m_data);
}

TEST_F(MapRenderDataTest, PlacedObjectsAreFiledUnderThePatchOfTheirWorldCentre)
{
    MakeTerrain(65, 65);
    GFX::CreateMapRenderData(m_data, m_terrain, *m_pDevice);
    StandingObject object;
    object.GetTransform().P = {70.0f, 40.0f, 3.0f};
    object.UpdateWorldMatrix();
    GFX::PlaceRenderObject(object, m_data);
    EXPECT_EQ(object.GetWorldSphere().x, 70.0f) << "the world sphere is refreshed first";
    // Patches are 32 m wide: 70 / 32 gives column 2 and 40 / 32 row 1. The second place, (10,
    // 100), gives column 0, row 3.
    ASSERT_EQ(m_data.pQuadTree->ObjectsAt(2, 1).size(), 1u);
    object.GetTransform().P = {10.0f, 100.0f, 3.0f};
    object.UpdateWorldMatrix();
    // Nothing takes the object out in between, so placing it again must also remove it from its
    // old patch.
    GFX::PlaceRenderObject(object, m_data);
    EXPECT_TRUE(m_data.pQuadTree->ObjectsAt(2, 1).empty());
    EXPECT_EQ(m_data.pQuadTree->ObjectsAt(0, 3).size(), 1u);
    m_data.pQuadTree->RemoveObject(object);
    GFX::ReleaseMapRenderData(m_data);
}

} // namespace
