// Billboard atlases on the recording device from a started engine: test
// classes entered by hand, each drawn from a temporary object of its record
// and entity; the cells drawn, the files and the index written.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BAS/Data/dtIni.h"
#include "GFX/Device/reShaderCache.h"
#include "tests/GFX/UI/AtlasFixture.h"

namespace {

using GFX::CBillboardGenerator;

class GenerateBillboardsTest : public AtlasFixture {
protected:
    GenerateBillboardsTest() : AtlasFixture("recording") {}

    static BAS::RCPtr<BAS::IIni> ReadIndex()
    {
        BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
        // A failed load is reported and the empty index is still returned, because a fatal
        // assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(pIni->Load(GFX::kBillboardIndexFile));
        return pIni;
    }

    // The top-left texels of the eight views of a slot.
    static std::vector<AtlasCell> SlotCells(int32_t iSlot)
    {
        std::vector<AtlasCell> cells;
        for (int32_t i = 0; i < 8; ++i) {
            // The expected cells come from the generator's own arithmetic, so they test order and
            // count; BillboardCells checks the positions against fixed numbers.
            const D3DVIEWPORT9 v = CBillboardGenerator::CellViewport(iSlot, i);
            cells.push_back({int32_t(v.X), int32_t(v.Y)});
        }
        return cells;
    }
};

TEST(BillboardCells, SlotsFillRowsOfFourAndViewsStandSideBySide)
{
    struct Case {
        int32_t iSlot, iView, x, y;
    } const cases[] = {{0, 0, 0, 0}, {1, 2, 640, 0}, {3, 7, 2048 - 64, 0}, {4, 0, 0, 64}, {63, 7, 2048 - 64, 960}};
    for (const Case& c : cases) {
        const D3DVIEWPORT9 v = CBillboardGenerator::CellViewport(c.iSlot, c.iView);
        EXPECT_EQ(v.X, uint32_t(c.x)) << c.iSlot << "/" << c.iView;
        EXPECT_EQ(v.Y, uint32_t(c.y)) << c.iSlot << "/" << c.iView;
        EXPECT_EQ(v.Width, 64u);
        EXPECT_EQ(v.Height, 64u);
        EXPECT_EQ(v.MaxZ, 1.0f);
    }
}

// A sphere of radius 200 units around (1, 2, 3) m lands on the unit sphere:
// its centre at the middle of the cell at mid depth, the eye turning 45
// degrees a view.
TEST(BillboardCells, TheViewPutsTheSphereInTheUnitCube)
{
    const D3DXVECTOR3 centre(1.0f, 2.0f, 3.0f);
    const D3DXMATRIX projection = CBillboardGenerator::Projection();
    auto clip = [&](int32_t iView, D3DXVECTOR3 p) {
        // Positions are in metres and the radius in units of a centimetre, so 200 reaches 2 m from
        // the centre: z = 5 is the top of a sphere centred at z = 3.
        const D3DXMATRIX view = CBillboardGenerator::ViewMatrix(centre, 200.0f, iView);
        D3DXMATRIX both;
        // The view comes first and the projection second, as D3DX multiplies row vectors from the
        // left; swapped, the points would land elsewhere.
        D3DXMatrixMultiply(&both, &view, &projection);
        D3DXVECTOR4 out;
        D3DXVec3Transform(&out, &p, &both);
        return out;
    };
    const D3DXVECTOR4 mid = clip(3, centre);
    EXPECT_NEAR(mid.x, 0.0f, 1e-5f);
    EXPECT_NEAR(mid.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mid.z, 0.5f, 1e-5f);
    EXPECT_NEAR(clip(0, {1.0f, 2.0f, 5.0f}).y, 1.0f, 1e-5f) << "the top of the sphere at the cell's top";
    EXPECT_NEAR(clip(0, {3.0f, 2.0f, 3.0f}).x, -1.0f, 1e-5f) << "+x seen mirrored from view 0";
    EXPECT_NEAR(clip(0, {1.0f, 4.0f, 3.0f}).z, 1.0f, 1e-5f) << "+y is far from view 0";
    EXPECT_NEAR(clip(2, {3.0f, 2.0f, 3.0f}).z, 1.0f, 1e-4f) << "a quarter turn later +x is far";
}

TEST_F(GenerateBillboardsTest, WithoutBillboardedClassesBothAtlasesAreClearAndTheIndexEmpty)
{
    AddClass("Rock", Kind::NotBillboarded);
    Generate();
    // The request is cleared even though there was nothing to draw; left set, it would ask for the
    // same work again.
    EXPECT_FALSE(TOK::g_bBillboardRequest);
    EXPECT_TRUE(m_cells.empty());
    EXPECT_TRUE(std::filesystem::exists(GFX::kBillboardAtlasFile));
    EXPECT_TRUE(std::filesystem::exists(GFX::kBillboardNormalAtlasFile));
    BAS::RCPtr<BAS::IIni> pIndex = ReadIndex();
    // The section is written without any keys, so a reader can tell an empty map from an index
    // that was not made.
    EXPECT_TRUE(pIndex->HasSection("BillboardMap"));
    EXPECT_FALSE(pIndex->HasKey("BillboardMap", "Rock"));
    // The generator draws into a target of its own and must hand the device back with target 0
    // current.
    EXPECT_EQ(Engine().GetDevice()->GetCurrentRenderTarget(), 0);
}

TEST_F(GenerateBillboardsTest, SkippedClassesTakeNoSlotAndBothPassesDrawTheSameCells)
{
    // The skipped classes stand between the two drawn ones, so Bush gets slot 1 only if a slot is
    // counted when a class is really drawn. Counted by place in the list, it would be slot 4.
    AddClass("Tree", Kind::Plain);
    AddClass("Rock", Kind::NotBillboarded);
    AddClass("Deer", Kind::Animated);
    AddClass("Ghost", Kind::NoRenderData);
    AddClass("Bush", Kind::Plain);
    Generate();
    BAS::RCPtr<BAS::IIni> pIndex = ReadIndex();
    EXPECT_EQ(pIndex->GetInt("BillboardMap", "Tree"), 0);
    EXPECT_EQ(pIndex->GetInt("BillboardMap", "Bush"), 1);
    for (const char* szSkipped : {"Rock", "Deer", "Ghost"}) EXPECT_FALSE(pIndex->HasKey("BillboardMap", szSkipped));
    const std::vector<std::string> said = m_log.Take("Class ");
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& s) {
                  return s.find("Class Deer has animation; not appropriate for billboarding") != std::string::npos;
              }), 2) << "once a pass";
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& s) {
                  return s.find("Class Ghost is missing render data in it's default state.") != std::string::npos;
              }), 2);
    // Deer and Ghost are each named once in each of the two passes, which makes four. Rock is
    // skipped without a word, as not being billboarded is no mistake.
    EXPECT_EQ(said.size(), 4u);
    std::vector<AtlasCell> expected = SlotCells(0);
    const auto slot1 = SlotCells(1);
    expected.insert(expected.end(), slot1.begin(), slot1.end());
    // Two slots of eight views make 16 cells, drawn once for colour and once for normals. The
    // passes must agree cell by cell, because the single index serves both atlases.
    ASSERT_EQ(m_cells.size(), 32u);
    EXPECT_EQ(std::vector(m_cells.begin(), m_cells.begin() + 16), expected) << "the colour pass";
    EXPECT_EQ(std::vector(m_cells.begin() + 16, m_cells.end()), expected) << "the normal-map pass";
    // Bush's sphere: radius 200 units about the origin, a view each 45 degrees.
    for (size_t i = 8; i < 16; ++i) {
        // Cells 8 to 15 are slot 1 of the colour pass, so i - 8 is the view number.
        const D3DXMATRIX want = CBillboardGenerator::ViewMatrix({0.0f, 0.0f, 0.0f}, 200.0f, int32_t(i - 8));
        for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(m_views[i].Flat()[k], want.Flat()[k]) << "view " << i - 8;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(m_projections[i].Flat()[k], CBillboardGenerator::Projection().Flat()[k]);
    }
    // One element that differs between the two projections is enough to show that the generator's
    // matrix was not left in the render context.
    EXPECT_NE(Engine().GetRenderContext().GetMatrix(GFX::kMatProjection).Flat()[6],
              CBillboardGenerator::Projection().Flat()[6])
        << "the frame's projection is back";
}

TEST_F(GenerateBillboardsTest, TheSixtyFifthClassIsSaidAndLeftOut)
{
    for (int i = 0; i < 65; ++i) AddClass("C" + std::to_string(i), Kind::Plain);
    Generate();
    BAS::RCPtr<BAS::IIni> pIndex = ReadIndex();
    // Slots count from 0, so C0 to C63 fill all 64 and C64 is the first without a place. It is
    // refused in both passes, hence the two messages, and the last cell drawn is still view 7 of
    // slot 63.
    EXPECT_EQ(pIndex->GetInt("BillboardMap", "C63"), 63);
    EXPECT_FALSE(pIndex->HasKey("BillboardMap", "C64"));
    EXPECT_EQ(m_log.Take("Class C64 not billboarded: no more room left in the billboard atlas").size(), 2u);
    EXPECT_EQ(m_cells.back(), std::make_pair(2048 - 64, 960));
}

TEST_F(GenerateBillboardsTest, AFailedTargetWritesNeitherAtlasNorIndexAndSaysSoOnce)
{
    AddClass("Tree", Kind::Plain);
    // The shader is loaded before the failure is set up, so that making it does not use up the
    // failing creation meant for the render target.
    ASSERT_TRUE(GFX::g_pShaderCache->GetShader(GFX::kBillboardShader));
    m_pD3D->Config().uFailCreationAt = 1;
    Generate();
    EXPECT_TRUE(m_cells.empty());
    EXPECT_FALSE(std::filesystem::exists(GFX::kBillboardAtlasFile));
    EXPECT_FALSE(std::filesystem::exists(GFX::kBillboardNormalAtlasFile));
    EXPECT_FALSE(std::filesystem::exists(GFX::kBillboardIndexFile));
    // One message and not one a pass, unlike the complaints about classes: the failure ends the
    // work instead of being met again for the second atlas.
    EXPECT_EQ(m_log.Take("render target could not be made").size(), 1u);
}

TEST_F(GenerateBillboardsTest, AnAtlasThatCannotBeWrittenLeavesTheIndexUnwritten)
{
    AddClass("Tree", Kind::Plain);
    // A plain file with the folder's name keeps the folder from being made, so both atlas writes
    // fail. Two messages show that the second is tried after the first has failed; the index is
    // held back, as it would point into pictures that do not exist.
    MakeFile("textures", "a file where the atlas's folder would be");
    Generate();
    EXPECT_FALSE(std::filesystem::exists(GFX::kBillboardIndexFile));
    EXPECT_EQ(m_log.Take("Billboard atlas textures/billboards").size(), 2u);
}

// The engine makes its objects through the class system, which has no
// script classes here: the class is said and skipped, the files still written.
TEST_F(GenerateBillboardsTest, TheEnginesSlotTakesTheRequestOnce)
{
    AddClass("Tree", Kind::Plain);
    TOK::g_bBillboardRequest = true;
    Engine().GenerateBillboardAtlases();
    EXPECT_FALSE(TOK::g_bBillboardRequest);
    EXPECT_FALSE(ReadIndex()->HasKey("BillboardMap", "Tree"));
    // remove returns true only if the file was there, so this both checks the first call's output
    // and clears the way for the check after the second.
    EXPECT_TRUE(std::filesystem::remove(GFX::kBillboardAtlasFile));
    EXPECT_EQ(m_log.Take("Cannot create an object of class 'Tree'").size(), 2u);
    // The first call cleared the request, so this one must return without drawing; a new atlas
    // file would give it away.
    Engine().GenerateBillboardAtlases();
    EXPECT_FALSE(std::filesystem::exists(GFX::kBillboardAtlasFile)) << "no request, nothing written";
}

} // namespace
