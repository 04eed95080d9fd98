// The terrain undo steps: the rectangles a stroke box becomes, Do and Undo
// in any order, and a terrain of another size left alone.
#include "TOK/Editor/edTerrainEditOps.h"

#include <gtest/gtest.h>

#include <numeric>

#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"
#include "tests/TOK/LogCapture.h"

namespace {

using namespace EDIT;

// A bare realm of 5 x 4 vertices (800 x 600 units, 4 x 3 tiles).
class TerrainEditOps : public ::testing::Test {
protected:
    // Each grid is filled with a rising count, so neighbouring cells differ and a row or column
    // written to the wrong place shows up in the comparisons.
    void SetUp() override
    {
        m_realm.m_pTerrain = std::make_unique<TOK::Terrain>();
        T().Resize(5, 4);
        std::iota(T().m_pHeight.begin(), T().m_pHeight.end(), uint16_t{100});
        std::iota(T().m_pVisibleHeight.begin(), T().m_pVisibleHeight.end(), uint16_t{200});
        std::iota(T().m_pType.begin(), T().m_pType.end(), uint8_t{1});
        T().m_pTypeShown = T().m_pType;
    }

    // Dereferences the realm's terrain, so it is valid only after SetUp has created it.
    TOK::Terrain& T() { return *m_realm.m_pTerrain; }

    TOK::Realm m_realm;
};

// Rectangles are half-open. A stroke from 200 to 600 touches vertices 1, 2 and 3, giving 1 to 4,
// but covers only tiles 1 and 2, giving 1 to 3. A stroke without width still takes one tile,
// except at the far edge, where the clamp to 4 x 3 leaves an empty tile rectangle.
TEST(TerrainEditRects, StrokeBoxesBecomeVertexAndTileRectangles)
{
    struct Case {
        const char* szWhat;
        BAS::Box stroke;
        bool bEmpty;
        GridRect vertices, tiles;
    };
    // Map of 800 x 600: 5 x 4 vertices, 4 x 3 tiles.
    for (const Case& c : {
             Case{"outside", BAS::Box({900, 0}, {1200, 100}), true, {}, {}},
             Case{"covering", BAS::Box({-500, -500}, {5000, 5000}), false, {0, 0, 5, 4}, {0, 0, 4, 3}},
             Case{"on tile edges", BAS::Box({200, 200}, {600, 400}), false, {1, 1, 4, 3}, {1, 1, 3, 2}},
             Case{"inside tiles", BAS::Box({250, 210}, {590, 390}), false, {1, 1, 3, 2}, {1, 1, 3, 2}},
             Case{"no width", BAS::Box({400, 200}, {400, 400}), false, {2, 1, 3, 3}, {2, 1, 3, 2}},
             Case{"no width at the far edge", BAS::Box({800, 600}, {800, 600}), false, {4, 3, 5, 4}, {4, 3, 4, 3}},
         }) {
        BAS::Box clipped;
        ASSERT_EQ(!ClipStrokeBox(c.stroke, 800, 600, clipped), c.bEmpty) << c.szWhat;
        // A stroke wholly outside has no rectangles to compare.
        if (c.bEmpty)
            continue;
        EXPECT_EQ(VertexRectOf(clipped), c.vertices) << c.szWhat;
        EXPECT_EQ(TileRectOf(clipped, 4, 3), c.tiles) << c.szWhat;
    }
}

TEST_F(TerrainEditOps, DoAndUndoWriteTheStoredRowsInAnyOrder)
{
    // A full copy, serving both as the old rows for the operations and as the expected state after
    // Undo.
    const TOK::Terrain before = T();
    const BAS::Box stroke({150, 150}, {450, 450});
    // The vertex rectangle is (0, 0)..(2, 2), the tile one the same.
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 3; ++x) {
            T().m_pHeight[y * 5 + x] = uint16_t(9000 + x);
            T().m_pWater[y * 5 + x] = uint16_t(7000 + y);
        }
    // Index 5 is tile (1, 1) in rows of 4, inside the stroke's tile rectangle. Both type grids get
    // the value, as the operation is given only the shown types yet has to restore both.
    T().m_pTypeShown[5] = T().m_pType[5] = 77;
    const TOK::Terrain after = T();
    // The new rows come from the live grids, which the first Undo overwrites. Do can bring them
    // back only because the operation stored its own copy when it was made.
    const EditOpPtr pHeights = CreateHeightEditOp({before.m_pHeight.data(), before.m_pVisibleHeight.data(),
                                                   before.m_pWater.data()},
                                                  LiveHeightGrids(T()), stroke, 800, 600);
    const EditOpPtr pTypes =
        CreateTypeEditOp(before.m_pTypeShown.data(), T().m_pTypeShown.data(), stroke, 800, 600);
    // Clears the boxes so that what they hold at the end comes from the operations alone.
    T().ResetHeightsDirtyBox().ResetTypesDirtyBox();
    for (int i = 0; i < 3; ++i) {
        pHeights->Undo(&m_realm);
        pTypes->Undo(&m_realm);
        // A second Undo in a row must change nothing: the stored rows are written, not swapped
        // with the terrain's.
        pTypes->Undo(&m_realm);
        EXPECT_EQ(T().m_pHeight, before.m_pHeight);
        EXPECT_EQ(T().m_pWater, before.m_pWater);
        EXPECT_EQ(T().m_pType, before.m_pType);
        EXPECT_EQ(T().m_pTypeShown, before.m_pTypeShown);
        pHeights->Do(&m_realm);
        pTypes->Do(&m_realm);
        EXPECT_EQ(T().m_pHeight, after.m_pHeight);
        EXPECT_EQ(T().m_pVisibleHeight, after.m_pVisibleHeight);
        EXPECT_EQ(T().m_pWater, after.m_pWater);
        EXPECT_EQ(T().m_pType, after.m_pType);
    }
    // Repeated steps leave the box at the stroke itself, not widened to whole tiles.
    EXPECT_EQ(T().GetHeightsDirtyBox(), BAS::Box({150, 150}, {450, 450}));
    EXPECT_EQ(T().GetTypesDirtyBox(), BAS::Box({150, 150}, {450, 450}));
    EXPECT_EQ(T().m_nWaterLevel, TOK::kWaterLevelUnknown);
}

TEST_F(TerrainEditOps, NothingHappensWithoutATerrainOrOutsideTheMap)
{
    const TOK::Terrain before = T();
    // A stroke left of the map still yields an operation that can be called. It must also accept a
    // null realm and a realm without a terrain.
    const EditOpPtr pOutside =
        CreateHeightEditOp(LiveHeightGrids(T()), LiveHeightGrids(T()), BAS::Box({-900, 0}, {-10, 90}), 800, 600);
    pOutside->Do(&m_realm);
    pOutside->Undo(nullptr);
    TOK::Realm bare;
    pOutside->Undo(&bare);
    EXPECT_EQ(T().m_pHeight, before.m_pHeight);
    EXPECT_TRUE(T().GetHeightsDirtyBox().IsEmpty());
}

TEST_F(TerrainEditOps, ATerrainOfAnotherSizeIsLeftAloneAndSaidSoOnce)
{
    std::vector<uint16_t> raised(T().m_pHeight.size(), 5000);
    const EditOpPtr pHeights = CreateHeightEditOp(LiveHeightGrids(T()), {raised.data(), raised.data(), raised.data()},
                                                  T().MapBox(), 800, 600);
    const std::vector<uint8_t> painted(T().m_pType.size(), 9);
    const EditOpPtr pTypes = CreateTypeEditOp(T().m_pType.data(), painted.data(), T().MapBox(), 800, 600);
    // The operations were made for 5 x 4 vertices and 4 x 3 tiles; writing their rows into this
    // smaller terrain would run past its grids.
    T().Resize(3, 3);
    const TOK::Terrain resized = T();
    LogCapture log;
    // The height operation is refused four times and the type operation twice, yet each may log
    // only one line.
    for (int i = 0; i < 2; ++i) {
        pHeights->Do(&m_realm);
        pHeights->Undo(&m_realm);
        pTypes->Do(&m_realm);
    }
    EXPECT_EQ(T().m_pHeight, resized.m_pHeight);
    EXPECT_EQ(T().m_pType, resized.m_pType);
    // Once for each operation: the vertex grid and the tile grid.
    const std::vector<std::string> lines = log.Take("is not applied");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("5 x 4 grid"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("4 x 3 grid"), std::string::npos) << lines[1];
}

} // namespace
