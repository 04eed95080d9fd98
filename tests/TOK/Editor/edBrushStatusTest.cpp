// The status line over every brush type as the EditorState variables show
// it after a reload, and what an inactive editor or a stroke leaves alone.
#include <gtest/gtest.h>

#include "tests/TOK/Editor/EditorFixture.h"
#include "tests/TOK/World/ScriptTerrainTypes.h"
#include "TOK/World/geTerrainTypes.h"

namespace {

// The status line shows the diffuse names, not the name or texture fields: type 0 expects
// grass.tga and rock.tga as both caption and icon file.
constexpr const char* kTypes = R"(
TerrainTextures = { terrains = {
  [0] = { name = "Grass", texture = "t/grass.dds", diffuse = "grass.tga" },
  [1] = { name = "Rock", texture = "t/rock.dds", diffuse = "rock.tga" },
} }
)";

// One brush type and the five status variables expected after it is activated. The height change
// matters to type 3 alone: it is printed in the third text and picks the icon, where 0 still
// counts as up and -4 as down.
struct StatusCase {
    int32_t iType;
    int32_t iHeightChange;
    const char* szText1;
    const char* szIcon1;
    const char* szText2;
    const char* szIcon2;
    const char* szText3;
};

// Adjacent string literals join at compile time, so S followed by a file name gives the icon's
// full path.
#define S "Common/ui/editor/status/"
// The icon "kept" is the one the previous case (type 7) left.
const StatusCase kCases[] = {
    {0, 0, "Terrain: grass.tga", S "grass.tga", "Terrain: rock.tga", S "rock.tga", "Brush Size 12"},
    {2, 0, "", "", "Height", S "set height.tga", "Brush Size 12; Strength 3"},
    {3, 0, "", "", "Height change", S "change height up.tga", "Brush Size 12; Height change 0; Strength 3"},
    {3, -4, "", "", "Height change", S "change height down.tga", "Brush Size 12; Height change -4; Strength 3"},
    {4, 0, "", "", "Smooth", S "smooth terrain.tga", "Brush Size 12; Strength 3"},
    {5, 0, "", "", "Add water", S "add water.tga", ""},
    {6, 0, "", "", "Remove water", S "remove water.tga", ""},
    {8, 0, "", "", "Delete [Tree, Rock]", S "delete objects.tga", "Brush Size 12"},
    {9, 0, "", "", "Place [Tree, Rock]", S "place objects.tga", "Brush Size 12; Density 5"},
    {10, 0, "", "", "Place Single Object", S "place single object.tga", ""},
    {11, 0, "", "", "Move Gizmo", S "place single object.tga", ""},
    {12, 0, "", "", "Scale Gizmo", S "place single object.tga", ""},
    {13, 0, "", "", "Rotate Gizmo", S "place single object.tga", ""},
    {15, 0, "", "", "Enrich Terrain", S "place objects.tga", "Brush Size 12; Density 5"},
    {14, 0, "", "", "Select prefab", S "select objects.tga", ""},
    {1, 0, "", "", "", S "select objects.tga", ""},
    {-3, 0, "", "", "", S "select objects.tga", ""},
    {16, 0, "", "", "", S "select objects.tga", ""},
};
#undef S

class BrushStatusTest : public EditorFixture {
protected:
    // The terrain textures are global state, so they are loaded once for the suite and reset after
    // its last test to keep them out of other suites.
    static void SetUpTestSuite()
    {
        ScriptTerrainTypes script(kTypes);
        TOK::LoadTerrainTextures(script);
    }
    static void TearDownTestSuite() { TOK::ResetTerrainTypes(); }

    void SetUp() override
    {
        // The base fixture comes first, then the values the table's texts are built from.
        // Horizontal type 0 and vertical type 1 select grass for the first caption and rock for
        // the second.
        EditorFixture::SetUp();
        SetEditorVar("EditorState.BrushSize", 12);
        SetEditorVar("EditorState.BrushStrength", 3);
        SetEditorVar("EditorState.BrushObjectsDensity", 5);
        SetEditorVar("EditorState.BrushHorizontalTerrainType", 0);
        SetEditorVar("EditorState.BrushVerticalTerrainType", 1);
        SetEditorVar("EditorState.ObjClassList", "Tree, Rock");
    }
};

TEST_F(BrushStatusTest, EveryTypeWritesItsLine)
{
    // The order of the table matters, since the second icon carries over from case to case: types
    // 1, -3 and 16 set none and expect the one type 14 showed.
    for (const StatusCase& c : kCases) {
        // Type 14 follows type 15 in the table, so without this step the icon left over would be
        // the one for placing objects.
        if (c.iType == 14) Activate(7);
        SetEditorVar("EditorState.BrushHeightChange", c.iHeightChange);
        // Type 10 keeps a caption that is already there, so without this reset it would show the
        // text of type 9. It comes after the activation of type 7 so that this type's caption is
        // wiped too.
        SetEditorVar("EditorState.StatusText2", "");
        Activate(c.iType);
        SCOPED_TRACE(c.iType);
        EXPECT_EQ(EditorVarText("EditorState.StatusText1"), c.szText1);
        EXPECT_EQ(EditorVarText("EditorState.StatusIcon1"), c.szIcon1);
        EXPECT_EQ(EditorVarText("EditorState.StatusText2"), c.szText2);
        EXPECT_EQ(EditorVarText("EditorState.StatusIcon2"), c.szIcon2);
        // The loop does not reset this text, so an empty expectation means the editor blanked it,
        // as for type 5 straight after type 4.
        EXPECT_EQ(EditorVarText("EditorState.StatusText3"), c.szText3);
        // The radius is half the brush size of 12.
        EXPECT_EQ(m_pEditor->GetState().BrushRadius(), 6);
    }
}

TEST_F(BrushStatusTest, TheSingleObjectBrushKeepsItsOwnCaption)
{
    // A caption set beforehand survives type 10, whose own "Place Single Object" is only a
    // fallback for an empty one.
    SetEditorVar("EditorState.StatusText2", "Tree (3 of 9)");
    Activate(10);
    EXPECT_EQ(EditorVarText("EditorState.StatusText2"), "Tree (3 of 9)");
}

TEST_F(BrushStatusTest, AnInactiveEditorWritesNothingAndMakesNoBrushes)
{
    // Type 2 would fill the second and third texts if the editor were active, so the untouched
    // values show that the reload stopped short of the status line.
    SetEditorVar("EditorState.BrushType", 2);
    SetEditorVar("EditorState.StatusText3", "left alone");
    m_pEditor->Reload(false);
    EXPECT_FALSE(m_pEditor->AreBrushesCreated());
    EXPECT_EQ(EditorVarText("EditorState.StatusText3"), "left alone");
    EXPECT_EQ(EditorVarText("EditorState.StatusText2"), "");
    EXPECT_FALSE(IsEditorActive());
}

TEST_F(BrushStatusTest, ActiveChangesNothingUntilReload)
{
    // The variable is only a request: the editor reads it on reload, and the first active reload
    // also makes the brushes.
    SetEditorVar("EditorState.Active", 1);
    EXPECT_FALSE(IsEditorActive());
    m_pEditor->Reload(false);
    EXPECT_TRUE(IsEditorActive());
    EXPECT_TRUE(m_pEditor->AreBrushesCreated());
    EXPECT_EQ(EditorVarInt("EditorState.Active"), 1);
}

} // namespace
