// The terrain type brush (slope, transitions, modifiers, patterns) and the
// two water brushes on the editor's 33 x 33 realm, and the script functions
// that cycle the painted types.
#include "TOK/Editor/edTerrainTypeBrush.h"

#include "TOK/Editor/edWaterBrushes.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Script/luaTerrainTypeScript.h"
#include "TOK/World/geTerrainTypes.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "tests/TOK/Editor/PatternFolder.h"

namespace {

using namespace EDIT;

// Drives the terrain type brush and the two water brushes the way a user would: settings go into
// the EditorState variables, a reload hands them to the editor, and a press and release at one
// point paints and yields the undo operation. Tests then read the terrain grids and often run that
// operation both ways. The terrain names, the slope threshold and the brush makers are global, so
// they have to be put back after use. A reload with true makes the brushes anew, while one with
// false keeps them and only passes on changed settings.
constexpr int32_t kTypeBrush = 0, kAddWater = 5, kRemoveWater = 6;
constexpr uint8_t kGrass = 0, kSand = 1, kRock = 2, kShore = 3;

class TerrainTypeBrushes : public EditorRealmFixture {
protected:
    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        // The indices must agree with kGrass to kShore, and the transition entry makes Shore the
        // type placed where Grass and Sand meet.
        Run(R"(TerrainTextures = { terrains = {
                 [0] = { name = "Grass" }, [1] = { name = "Sand" }, [2] = { name = "Rock" }, [3] = { name = "Shore" } } }
               TransitionTerrains = { Shore = "Grass:Sand" })");
        TOK::LoadTerrainTextures();
        m_pEditor->Reload(true);
    }

    // Clears the globals that SetUp and the slope test change, so that later tests start without
    // these terrains or a threshold.
    void TearDown() override
    {
        TOK::ResetTerrainTypes();
        TOK::g_varVerticalTextureZThreshold.Set(0.0f);
        EditorRealmFixture::TearDown();
    }

    // Variables are written before the reload because the reload is what reads them. The assertion
    // returns only from this helper, so a caller carries on after a failure.
    void Use(int32_t iType, int32_t iSize, int32_t iHorizontal = kSand, int32_t iSecondary = 0)
    {
        SetEditorVar("EditorState.BrushType", iType);
        SetEditorVar("EditorState.BrushSize", iSize);
        SetEditorVar("EditorState.BrushHorizontalTerrainType", iHorizontal);
        SetEditorVar("EditorState.BrushVerticalTerrainType", kRock);
        SetEditorVar("EditorState.BrushSecHorizontalTerrainType", iSecondary);
        m_pEditor->Reload(false);
        ASSERT_TRUE(m_pEditor->GetCurrentBrush());
    }

    IEditBrush& Brush() { return *m_pEditor->GetCurrentBrush(); }
    // Types are stored per tile, 32 to a row, whereas heights and water are stored per vertex, 33
    // to a row.
    uint8_t& Type(int32_t x, int32_t y) { return Terrain().m_pType[size_t(y) * 32 + size_t(x)]; }
    uint8_t Shown(int32_t x, int32_t y) { return Terrain().m_pTypeShown[size_t(y) * 32 + size_t(x)]; }
    uint16_t& H(int32_t x, int32_t y) { return Terrain().m_pHeight[size_t(y) * 33 + size_t(x)]; }
    uint16_t& W(int32_t x, int32_t y) { return Terrain().m_pWater[size_t(y) * 33 + size_t(x)]; }

    EditOpPtr Paint(const BAS::Point& point)
    {
        Brush().Press(point);
        return Brush().Release(point);
    }

    // Passes the result through a Lua global. Nil becomes -99, which no terrain index uses, and
    // the global is cleared so that one answer cannot pass for the next.
    int32_t Script(const char* szCall)
    {
        Run((std::string("answer = ") + szCall).c_str());
        lua_getglobal(L, "answer");
        const int32_t i = lua_isnil(L, -1) ? -99 : static_cast<int32_t>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        Run("answer = nil");
        return i;
    }

    FakeWindowSystem m_window;
};

TEST_F(TerrainTypeBrushes, PaintsWithTransitionsAtTheEdgeAndUndoes)
{
    Use(kTypeBrush, 400);
    const TOK::Terrain before = Terrain();
    const EditOpPtr pOp = Paint({3200, 3200});
    EXPECT_EQ(Type(16, 16), kSand);
    EXPECT_EQ(Shown(16, 16), kSand);
    // Distance runs to the tile's low corner: tile 18 starts at 3600, exactly 400 from the press,
    // and is painted; tile 19 is 600 away.
    EXPECT_EQ(Type(18, 16), kShore) << "next to unpainted grass";
    EXPECT_EQ(Type(19, 16), kGrass) << "outside the radius";
    ASSERT_TRUE(pOp);
    pOp->Undo(m_pRealm);
    EXPECT_EQ(Terrain().m_pType, before.m_pType);
    EXPECT_EQ(Terrain().m_pTypeShown, before.m_pTypeShown);
    pOp->Do(m_pRealm);
    EXPECT_EQ(Type(18, 16), kShore);
}

TEST_F(TerrainTypeBrushes, AltPlacesNoTransitionsAndCtrlPaintsOnlyThePressType)
{
    Use(kTypeBrush, 400);
    m_window.m_keysDown.insert(0x12);
    Paint({3200, 3200});
    // Released before the second half, which must run with Ctrl alone.
    m_window.m_keysDown.clear();
    EXPECT_EQ(Type(18, 16), kSand);

    Terrain().m_pType = Terrain().m_pTypeShown = m_base.m_pType;
    Type(10, 10) = kRock;
    Type(11, 10) = kRock;
    m_window.m_keysDown.insert(0x11);
    Paint({2000, 2000});
    m_window.m_keysDown.clear();
    // Both tiles are expected as plain Sand here, although Grass lies right beside them.
    EXPECT_EQ(Type(10, 10), kSand);
    EXPECT_EQ(Type(11, 10), kSand) << "a rock tile inside the circle";
    EXPECT_EQ(Type(10, 11), kGrass) << "not the press type";
}

TEST_F(TerrainTypeBrushes, TheSlopeThresholdPicksTheVerticalType)
{
    // Set before the full reload, because the threshold is taken when the brush is made.
    TOK::g_varVerticalTextureZThreshold.Set(1.0f);
    m_pEditor->Reload(true);
    Use(kTypeBrush, 0);
    Paint({3200, 3200});
    EXPECT_EQ(Type(16, 16), kRock) << "every normal's z is at most 1";

    TOK::g_varVerticalTextureZThreshold.Set(0.0f);
    Use(kTypeBrush, 0);
    Paint({3200, 3200});
    EXPECT_EQ(Type(16, 16), kRock) << "the brush keeps the threshold it was made with";
    m_pEditor->Reload(true);
    Use(kTypeBrush, 0);
    Paint({3200, 3200});
    EXPECT_EQ(Type(16, 16), kShore) << "horizontal: a lone sand tile meets the grass";
}

TEST_F(TerrainTypeBrushes, APatternAt128PaintsTheSecondaryOrNothing)
{
    PatternFolder folder;
    const std::string strDir = std::string(kPatternFolder) + "/";
    PatternFolder::Write(strDir + "a.tga", PatternFolder::GreyTga(2, 2, [](int, int) { return uint8_t(128); }));
    PatternFolder::Write(strDir + "b.tga", PatternFolder::GreyTga(2, 2, [](int, int) { return uint8_t(129); }));
    // The pattern files must exist before the new editor loads them. The old editor is destroyed
    // only after the new one is constructed, so MakeCurrent comes after the assignment.
    m_pEditor = std::make_unique<EDIT::Editor>();
    m_pEditor->MakeCurrent();
    m_pEditor->Reload(false);
    ASSERT_EQ(m_pEditor->GetPatterns().size(), 2u);
    struct Case {
        int32_t iPattern, iSecondary;
        uint8_t uExpected;
    };
    // Patterns count from 1, so 1 is the grey of 128 and 2 the grey of 129. At 128 the secondary
    // type is painted, or nothing if it is -1; from 129 the main type is.
    for (const Case& c : {
             Case{1, kRock, kRock},
             Case{1, -1, kGrass},
             // A lone sand tile takes the transition to the grass round it.
             Case{2, kRock, kShore},
             Case{3, kRock, kShore},  // past the list: no pattern, painted as white
         }) {
        // Starts each case from the base types, since the tile painted by the previous case would
        // otherwise remain.
        Terrain().m_pType = Terrain().m_pTypeShown = m_base.m_pType;
        SetEditorVar("EditorState.BrushPattern", c.iPattern);
        Use(kTypeBrush, 0, kSand, c.iSecondary);
        Paint({3200, 3200});
        EXPECT_EQ(Type(16, 16), c.uExpected) << c.iPattern << " " << c.iSecondary;
    }
}

TEST_F(TerrainTypeBrushes, NextAndPreviousTypesWrapAtTheEnds)
{
    struct Case {
        int32_t iHorizontal, iVertical;
        const char* szCall;
        int32_t iExpected;
    };
    // With four types, 3 steps forward to 0 and 0 steps back to 3. The flag selects the vertical
    // type, an index of -5 steps to 0, and an argument that is not a boolean gives no number.
    for (const Case& c : {
             Case{1, 0, "editor.GetNextTerrainType(false)", 2},
             Case{3, 0, "editor.GetNextTerrainType(false)", 0},
             Case{0, 0, "editor.GetPrevTerrainType(false)", 3},
             Case{0, 2, "editor.GetPrevTerrainType(true)", 1},
             Case{0, -5, "editor.GetNextTerrainType(true)", 0},
             Case{0, 0, "editor.GetNextTerrainType('x')", -99},
         }) {
        SetEditorVar("EditorState.BrushHorizontalTerrainType", c.iHorizontal);
        SetEditorVar("EditorState.BrushVerticalTerrainType", c.iVertical);
        m_pEditor->Reload(false);
        EXPECT_EQ(Script(c.szCall), c.iExpected) << c.szCall << " " << c.iHorizontal << " " << c.iVertical;
    }
    // The full reload builds the editor without this brush. The makers are restored at once,
    // before the check, as they outlive the test; the editor already built still lacks the brush.
    EDIT::SetBrushMaker(BrushSlot::TerrainType, nullptr);
    m_pEditor->Reload(true);
    EDIT::ResetBrushMakers();
    EXPECT_EQ(Script("editor.GetPrevTerrainType(false)"), 0) << "no terrain type brush";
}

TEST_F(TerrainTypeBrushes, AddingWaterFloodsToTheGroundHeightAndUndoes)
{
    // Digs vertices 14 to 18. The press at x = 2700 lies midway between vertex 13 at 2600 and
    // vertex 14 at 2800.
    for (int32_t y = 14; y <= 18; ++y)
        for (int32_t x = 14; x <= 18; ++x) H(x, y) = 100;
    const TOK::Terrain before = Terrain();
    Use(kAddWater, 0);
    // Half-way down the slope from 300 to 100: a level of 200.
    const EditOpPtr pOp = Paint({2700, 3200});
    EXPECT_EQ(W(16, 16), 200);
    EXPECT_EQ(W(13, 16), 200) << "the shore";
    EXPECT_EQ(W(12, 16), 0);
    ASSERT_TRUE(pOp);
    pOp->Undo(m_pRealm);
    EXPECT_EQ(Terrain().m_pWater, before.m_pWater);
    pOp->Do(m_pRealm);
    EXPECT_EQ(W(16, 16), 200);

    // On flat ground nothing lies below: nothing is written.
    const std::vector<uint16_t> water = Terrain().m_pWater;
    Paint({600, 600});
    EXPECT_EQ(Terrain().m_pWater, water);
}

TEST_F(TerrainTypeBrushes, RemovingWaterClearsTheBodyUnderThePress)
{
    for (int32_t y = 14; y <= 18; ++y)
        for (int32_t x = 14; x <= 18; ++x) H(x, y) = 100;
    Use(kAddWater, 0);
    Paint({2700, 3200});
    const std::vector<uint16_t> flooded = Terrain().m_pWater;
    Use(kRemoveWater, 0);
    // Vertex (16, 16) is in the middle of the lake, and one press removes the whole body with its
    // shore, whatever the brush size of 0.
    const EditOpPtr pOp = Paint({3200, 3200});
    EXPECT_TRUE(std::all_of(Terrain().m_pWater.begin(), Terrain().m_pWater.end(), [](uint16_t w) { return w == 0; }));
    pOp->Undo(m_pRealm);
    EXPECT_EQ(Terrain().m_pWater, flooded);

    // A dry point: nothing changes, the change box is the vertex's.
    Paint({600, 600});
    // The cast to a reference throws if the current brush is not a water brush, so the test cannot
    // pass on the wrong one.
    EXPECT_EQ(dynamic_cast<const WaterBrush&>(Brush()).GetChangeBox(), BAS::Box({600, 600}, {800, 800}));
    EXPECT_EQ(Terrain().m_pWater, flooded);
}

} // namespace
