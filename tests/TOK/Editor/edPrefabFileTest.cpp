// Prefab files: the Base64 of their grids, the text written for hand-worked
// grids and objects, reading them back, the edge blend, and files that must
// not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/BAS/ScopedDiskFolderFS.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "TOK/Editor/edBase64.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Editor/edPrefabFile.h"
#include "TOK/Editor/edSelectPrefabBrush.h"

namespace {

// Takes a `std::string` so that the byte count comes from its size and the bytes are passed as
// unsigned values.
std::string Base64Of(const std::string& bytes)
{
    std::string out;
    EDIT::AppendBrokenBase64(out, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return out;
}

TEST(PrefabBase64, EncodesTheStandardVectorsWithPadding)
{
    // One leftover byte gives two characters and two pads, two leftover bytes give three and one.
    // The last case has bytes above 0x7F: FF FE splits into the six-bit values 63, 63 and 56,
    // written "//4=", which a signed shift would spoil.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="},
    };
    for (const auto& [szBytes, szText] : cases) EXPECT_EQ(Base64Of(szBytes), szText) << szBytes;
}

TEST(PrefabBase64, BreaksAfter76ThenEvery74CountingTheBreaks)
{
    // The 160 characters split into 76, 74 and 10. A break adds two characters, the backslash and
    // the newline, and these count towards the next 76, which leaves 74 for text. `getline` drops
    // the newline but keeps the backslash, hence 77 and 75.
    const std::string text = Base64Of(std::string(120, 'x'));  // 160 characters
    std::vector<size_t> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line.size());
    EXPECT_EQ(lines, (std::vector<size_t>{77, 75, 10})) << "76 and 74 characters, each line ending in a backslash";
    EXPECT_EQ(text[76], '\\');
    // 57 bytes encode to exactly 76 characters, so the break is written although no text follows
    // it.
    EXPECT_EQ(Base64Of(std::string(57, 'x')).substr(76), "\\\n") << "a break right after the last character";
}

TEST(PrefabBase64, DecodesSkippingNewlinesAndNeverPastTheBuffer)
{
    // These 74 bytes encode to 100 characters, enough for one break inside the text.
    const std::string bytes = "prefab bytes across a broken line, long enough to be broken at seventy-six";
    std::string text = Base64Of(bytes);
    // A quoted script string reads each backslash-newline as a newline.
    for (size_t i; (i = text.find("\\\n")) != std::string::npos;) text.erase(i, 1);
    std::vector<uint8_t> out(bytes.size());
    bool bComplete = false;
    EXPECT_EQ(EDIT::DecodeBase64(text, out.data(), out.size(), bComplete), bytes.size());
    EXPECT_TRUE(bComplete);
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);

    // The buffer has four bytes but the decoder is told of three; the fourth keeps its 0xAA only
    // if the limit is respected.
    std::vector<uint8_t> small(4, 0xAA);
    EXPECT_EQ(EDIT::DecodeBase64(text, small.data(), 3, bComplete), 3u);
    EXPECT_EQ(small[3], 0xAA);
    // Decoding stops at the first character outside the alphabet: "Zm9v" has given three bytes by
    // then, and the flag reports that the text was not used up.
    EXPECT_EQ(EDIT::DecodeBase64("Zm9v*Zm9v", out.data(), out.size(), bComplete), 3u);
    EXPECT_FALSE(bComplete);
}

TEST(PrefabText, HandWorkedGridsWithoutObjects)
{
    EDIT::Prefab prefab;
    prefab.m_iWidth = 2;
    prefab.m_iHeight = 1;
    // Heights are written low byte first: 0x0201 and 0x0004 become 01 02 04 00, which encodes to
    // "AQIEAA==". In the visible grid the third byte is 05, which changes the E to an F.
    prefab.m_heights = {0x0201, 0x0004};
    prefab.m_visibleHeights = {0x0201, 0x0005};
    prefab.m_iTypeWidth = 1;
    // A grid with no rows is still written, with empty data. The null terrain below is allowed
    // here because there are no objects whose ground height would be needed.
    prefab.m_iTypeHeight = 0;
    EXPECT_EQ(EDIT::BuildPrefabText(prefab, nullptr),
              "function Prefab(t)\n"
              "    t.HeightGrid = {\n        width = 2,\n        height = 1,\n        data = \"AQIEAA==\"\n    }\n"
              "    t.HeightGridVisible = {\n        width = 2,\n        height = 1,\n        data = \"AQIFAA==\"\n    }\n"
              "    t.TextureGrid = {\n        width = 1,\n        height = 0,\n        data = \"\"\n    }\n"
              "    t.Objects = {\n\n    }\nend\n");
}

// The tests share a terrain whose every vertex height tells its own index, so a captured value
// shows which vertex it was read from.
class PrefabRealm : public EditorRealmFixture {
protected:
    std::string MoreClasses() const override { return "DefineClass('Wall', { 'CObject' }, {})"; }

    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        // The terrain has 33 x 33 vertices around 32 x 32 tiles. Heights climb by 1 per column and
        // 33 per row, and the visible grid runs 10 lower so that the two cannot be mistaken for
        // each other.
        for (int32_t i = 0; i < 33 * 33; ++i) {
            Terrain().m_pHeight[i] = static_cast<uint16_t>(1000 + i);
            Terrain().m_pVisibleHeight[i] = static_cast<uint16_t>(990 + i);
        }
        // The pattern of seven does not divide the 32 tiles of a row, so neighbouring rows are
        // shifted against each other and a wrong row stride shows.
        for (size_t i = 0; i < Terrain().m_pType.size(); ++i) Terrain().m_pType[i] = static_cast<uint8_t>(i % 7);
    }

    // The brush's snapped box for a drag from a to b.
    BAS::Box Snapped(const BAS::Point& a, const BAS::Point& b)
    {
        // The brush is a local one, so a drag here leaves the editor's own brush untouched. It
        // needs the terrain from Activate before it can snap.
        EDIT::SelectPrefabBrush brush;
        brush.Activate(&Terrain());
        brush.Press(a);
        brush.Drag(b);
        return brush.GetSnappedBox();
    }

    EDIT::PrefabReadResult Import(const std::string& text)
    {
        return EDIT::ImportPrefabText(L, m_prefab, text, "test.lua");
    }

    // Import reads into this prefab and it lasts for the whole test, so a test that imports
    // several times must clear it in between.
    EDIT::Prefab m_prefab;
};

TEST_F(PrefabRealm, TheMarkedBoxSnapsOutwardToWholeTilesAndCapturesItsVertices)
{
    // The drag runs right and down in x and y by mixed signs, so the corners have to be sorted
    // first: 150 to 450 and 150 to 430 both widen to 0 to 600, three tiles of 200. Three tiles
    // have four vertices a side, and the origin is the centre of the box.
    const BAS::Box box = Snapped(BAS::Point(150, 430), BAS::Point(450, 150));
    EXPECT_EQ(box, BAS::Box(BAS::Point(0, 0), BAS::Point(600, 600)));
    m_prefab.Capture(box, *m_pRealm);
    EXPECT_EQ(m_prefab.m_origin, BAS::Point(300, 300));
    EXPECT_EQ(m_prefab.m_iWidth, 4);
    EXPECT_EQ(m_prefab.m_iHeight, 4);
    EXPECT_EQ(m_prefab.m_iTypeWidth, 3);
    EXPECT_EQ(m_prefab.m_iTypeHeight, 3);
    // Row 1, column 2 of the capture is terrain vertex 1 * 33 + 2 = 35, height 1035. The types use
    // the tile stride instead: row 2, column 1 is tile 2 * 32 + 1 = 65, type 65 % 7 = 2.
    EXPECT_EQ(m_prefab.m_heights[1 * 4 + 2], 1000 + 1 * 33 + 2);
    EXPECT_EQ(m_prefab.m_visibleHeights[3 * 4 + 3], 990 + 3 * 33 + 3);
    EXPECT_EQ(m_prefab.m_types[2 * 3 + 1], (2 * 32 + 1) % 7);
    EXPECT_FALSE(m_prefab.m_bEmpty);

    EDIT::SelectPrefabBrush brush;
    brush.Activate(&Terrain());
    brush.Press(BAS::Point(300, 300));
    EXPECT_TRUE(brush.IsMarkedBoxEmpty()) << "a click without a drag marks nothing";
    brush.Drag(BAS::Point(300, 700));
    EXPECT_FALSE(brush.IsMarkedBoxEmpty()) << "flat in one direction only";
    // The box has no width, yet x = 300 lies inside a tile and widens to 200 to 400, while y from
    // 300 to 700 widens to 200 to 800.
    EXPECT_EQ(brush.GetSnappedBox(), BAS::Box(BAS::Point(200, 200), BAS::Point(400, 800)));
}

TEST_F(PrefabRealm, ObjectLinesAreRelativeToTheOriginAndTheGround)
{
    TOK::GameObject& flat = Add("Wall", 1, BAS::Point(500, 400));
    TOK::GameObject& turned = Add("Wall", 2, BAS::Point(250, 700, 2500));
    turned.SetAxis(BAS::Point(0, 4096, 0), 0, 0);
    // The angle is 59 sixtieths past 90 degrees and is written as 90: the fraction is cut off, not
    // rounded up.
    turned.SetAngle(90 * 60 + 59, 0, 0);
    turned.SetScale(150);
    m_prefab.m_origin = BAS::Point(300, 300);
    m_prefab.m_objects = List({&flat, &turned});
    // An empty handle produces no line, and the last real entry must still end without a comma.
    m_prefab.m_objects.Append(TOK::Handle{});
    const std::string text = EDIT::BuildPrefabText(m_prefab, &Terrain());
    // The written height is relative to the ground under the object itself, sampled from the
    // height grid and not the visible one. The object without a height of its own is written with
    // 0.
    const int32_t iGround = TOK::SampleHeightGrid(BAS::Point(250, 700), Terrain(), Terrain().m_pHeight);
    const std::string strObjects = text.substr(text.find("    t.Objects"));
    const BAS::Point axis = turned.GetAxis();
    EXPECT_EQ(strObjects,
              "    t.Objects = {\n"
              "        { class = \"Wall\", position = point(200, 100, 0), orientation = { point(0, 0, 4000), 0 }, scale = 100 },\n"
              "        { class = \"Wall\", position = point(-50, 400, " + std::to_string(2500 - iGround) +
                  "), orientation = { point(" + std::to_string(axis.x) + ", " + std::to_string(axis.y) + ", " +
                  std::to_string(axis.z) + "), 90 }, scale = 150 }\n"
              "    }\nend\n");
}

TEST_F(PrefabRealm, AnExportedFileReadsBackLevelledAndBlended)
{
    ScopedDiskFolderFS folder;
    Add("Wall", 1, BAS::Point(3300, 3100));
    Add("Pebble", 2, BAS::Point(3500, 3500));
    EDIT::Prefab captured;
    // The corners already lie on tile borders, so 4000 units make 20 tiles and 21 vertices a side,
    // with the origin at (3000, 3000).
    captured.Capture(Snapped(BAS::Point(1000, 1000), BAS::Point(5000, 5000)), *m_pRealm);
    EDIT::ExportPrefab(captured, "wall.prefab.lua", &Terrain());

    ASSERT_EQ(EDIT::ImportPrefab(L, m_prefab, "wall.prefab.lua"), EDIT::PrefabReadResult::Read);
    ASSERT_EQ(m_prefab.m_iWidth, 21);
    ASSERT_EQ(m_prefab.m_heights.size(), 21u * 21u);
    // On the rising ramp the first vertex is the lowest and the last the highest, 20 * 33 + 20 =
    // 680 apart. Reading levels the grid so that its lowest vertex is 0, and the edges are blended
    // to the middle, 340.
    const uint16_t uRange = captured.m_heights.back() - captured.m_heights.front();
    EXPECT_EQ(m_prefab.m_iMidHeight, uRange / 2);
    for (int32_t i = 0; i < 21; ++i) {
        EXPECT_EQ(m_prefab.m_heights[i], m_prefab.m_iMidHeight) << "first row";
        EXPECT_EQ(m_prefab.m_heights[static_cast<size_t>(i) * 21], m_prefab.m_iMidHeight) << "first column";
    }
    const size_t uInner = 10 * 21 + 10;
    EXPECT_EQ(m_prefab.m_heights[uInner], captured.m_heights[uInner] - captured.m_heights.front());
    EXPECT_EQ(m_prefab.m_types, captured.m_types);
    ASSERT_EQ(m_prefab.m_objectRecords.size(), 2u);
    // The wall is looked up by class, so the order of the records does not matter. Its position
    // stays relative to the origin: (3300, 3100) less (3000, 3000).
    const auto wall = std::find_if(m_prefab.m_objectRecords.begin(), m_prefab.m_objectRecords.end(),
                                   [](const EDIT::PrefabObject& o) { return o.cls == BAS::StringKey("Wall"); });
    ASSERT_NE(wall, m_prefab.m_objectRecords.end());
    EXPECT_EQ(BAS::Point(wall->pos.x, wall->pos.y), BAS::Point(300, 100));
    EXPECT_EQ(wall->axis, BAS::Point(0, 0, 4000));
}

TEST_F(PrefabRealm, NarrowAndOblongGridsBlendInsideThemselves)
{
    struct Case {
        int32_t iWidth, iHeight;
    };
    // The shapes cover a single vertex, a grid too thin for a band on each side, and long grids in
    // both directions, where a band sized from one dimension could outrun the other.
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{40, 4}, Case{4, 40}, Case{12, 100}}) {
        m_prefab.m_iWidth = c.iWidth;
        m_prefab.m_iHeight = c.iHeight;
        m_prefab.m_heights.assign(static_cast<size_t>(c.iWidth * c.iHeight), 1000);
        m_prefab.m_visibleHeights = m_prefab.m_heights;
        m_prefab.m_iMidHeight = 500;
        EDIT::BlendPrefabEdges(m_prefab);
        const std::string where = std::to_string(c.iWidth) + " x " + std::to_string(c.iHeight);
        // With a single row the first vertex is not required to reach the middle height, so only
        // grids of two or more rows are checked for it.
        if (c.iHeight >= 2) {
            EXPECT_EQ(m_prefab.m_heights.front(), 500) << where;
        }
        EXPECT_EQ(m_prefab.m_heights.size(), static_cast<size_t>(c.iWidth * c.iHeight)) << where;
    }
    // 40 wide gives 6 band rows, the rows walked allow only 2.
    m_prefab.m_iWidth = 40;
    m_prefab.m_iHeight = 4;
    m_prefab.m_heights.assign(160, 1000);
    EDIT::BlendPrefabEdges(m_prefab);
    // The checked vertex is in the middle of row 2, far from the side edges. It has come sin(45°)
    // of the way from 500 to 1000: 500 + 353 = 853 after the fraction is cut.
    EXPECT_EQ(m_prefab.m_heights[2 * 40 + 20], 500 + static_cast<int32_t>(500 * std::sin(3.14159265f / 4)))
        << "row 2 ramps from the row it reads";
}

TEST_F(PrefabRealm, FilesThatGiveNoPrefabAreReportedAndHoldNothing)
{
    // "AQA=" decodes to the two bytes 01 00, exactly one height, which is what a 1 x 1 grid needs.
    const std::string kGrid = "{ width = 1, height = 1, data = 'AQA=' }";
    // An argument left empty stands for a valid grid, so each case below spoils a single grid and
    // the others cannot be the cause of the result.
    const auto prefab = [&](const std::string& strHeights, const std::string& strVisible = "",
                            const std::string& strTypes = "") {
        return "function Prefab(t) t.HeightGrid = " + strHeights + " t.HeightGridVisible = " +
               (strVisible.empty() ? kGrid : strVisible) + " t.TextureGrid = " +
               (strTypes.empty() ? "{ width = 0, height = 0, data = '' }" : strTypes) + " end";
    };
    // The result and the grids are judged apart, because a file with a bad grid still answers Read
    // but leaves the heights empty.
    struct Case {
        std::string text;
        EDIT::PrefabReadResult result;
        bool bGrids;
    };
    using R = EDIT::PrefabReadResult;
    // NotRun means the file's own code failed or did not finish; Refused means it ran, but
    // `Prefab` is no function, raised an error or did not finish. One bad grid drops the heights
    // even if their own grid is good: a visible grid of 2 x 1 needs four bytes and gets two.
    // Dimensions must be real numbers, so '1' is not taken.
    const Case cases[] = {
        {prefab(kGrid), R::Read, true},
        {"this is not a script", R::NotRun, false},
        {"\x1bLua compiled", R::NotRun, false},
        {"os.execute('touch hacked')", R::NotRun, false},
        {"io.open('hacked', 'w')", R::NotRun, false},
        {"while true do end", R::NotRun, false},
        {"Prefab = 1", R::Refused, false},
        {"function Prefab(t) error('no') end", R::Refused, false},
        {"function Prefab(t) while true do end end", R::Refused, false},
        {prefab("{ width = 1, height = 1 }"), R::Read, false},
        {prefab("{ width = -1, height = 1, data = '' }"), R::Read, false},
        {prefab("{ width = 2050, height = 1, data = '' }"), R::Read, false},
        {prefab("{ width = 1, height = '1', data = 'AQA=' }"), R::Read, false},
        {prefab(kGrid, "{ width = 2, height = 1, data = 'AQA=' }"), R::Read, false},
        {prefab(kGrid, "", "{ width = 1, height = 1, data = '#' }"), R::Read, false},
        {prefab("'a grid'"), R::Read, false},
        {"function Prefab(t) t.Objects = { { class = 'Wall', position = 1, orientation = { point(0,0,1), 0 } } } end",
         R::NotAPoint, false},
        {"function Prefab(t) t.Objects = { { class = 'Wall', position = point(1,2,3), orientation = 5 } } end",
         R::NotAPoint, false},
    };
    // Each outcome, errors included, must leave the script stack at this height, or repeated
    // imports would pile up values.
    const int iTop = lua_gettop(L);
    for (const Case& c : cases) {
        // Without this a grid read by an earlier case could still be there and hide that the
        // current one read nothing.
        m_prefab.Clear();
        m_prefab.Reset();
        EXPECT_EQ(Import(c.text), c.result) << c.text;
        EXPECT_EQ(!m_prefab.m_heights.empty(), c.bGrids) << c.text;
        // The empty flag follows the result and not the grids: a Read that dropped its grids still
        // counts as a prefab.
        EXPECT_EQ(m_prefab.m_bEmpty, c.result != R::Read) << c.text;
        EXPECT_EQ(lua_gettop(L), iTop) << c.text;
    }
    EXPECT_FALSE(std::ifstream("hacked").good());
    Run("assert(Prefab == nil and HeightGrid == nil, 'the file ran in its own table')");
}

TEST_F(PrefabRealm, ObjectEntriesKeepKnownClassesAndReadNumbersLeniently)
{
    // An angle given as the string '45' is converted, while a table as angle and a missing scale
    // both read as 0. An unknown class skips its entry only, but a value that is not a table ends
    // the list, so the last Wall, which has no position, adds no record.
    ASSERT_EQ(Import("function Prefab(t) t.Objects = {"
                     " { class = 'Wall', position = point(1, 2, 3), orientation = { point(0, 0, 4096), '45' }, scale = 120 },"
                     " { class = 'Nobody', position = point(1, 2, 3), orientation = { point(0, 0, 4096), 0 } },"
                     " { class = 'Wall', position = point(4, 5, 6), orientation = { point(1, 0, 0), {} } },"
                     " 'the end', { class = 'Wall' } } end"),
              EDIT::PrefabReadResult::Read);
    ASSERT_EQ(m_prefab.m_objectRecords.size(), 2u);
    EXPECT_EQ(m_prefab.m_objectRecords[0].iAngle, 45);
    EXPECT_EQ(m_prefab.m_objectRecords[0].iScale, 120);
    EXPECT_EQ(m_prefab.m_objectRecords[1].pos, BAS::Point(4, 5, 6));
    EXPECT_EQ(m_prefab.m_objectRecords[1].iAngle, 0);
    EXPECT_EQ(m_prefab.m_objectRecords[1].iScale, 0);
}

TEST_F(PrefabRealm, ScriptFunctionsStoreLoadAndClear)
{
    ScopedDiskFolderFS folder;
    Run("assert(editor.IsPrefabSelectionEmpty() and not editor.IsPrefabActive())\n"
        "editor.StorePrefab('nothing.lua')");
    EXPECT_FALSE(std::ifstream("nothing.lua").good()) << "an empty marked box stores nothing";
    // The script functions work on the brush in the editor's own slot, so the drag has to go
    // through that one and not a local brush.
    auto* pBrush = static_cast<EDIT::SelectPrefabBrush*>(m_pEditor->GetBrush(EDIT::BrushSlot::SelectPrefab).Get());
    ASSERT_NE(pBrush, nullptr);
    pBrush->Press(BAS::Point(150, 150));
    pBrush->Drag(BAS::Point(450, 430));
    Run("assert(not editor.IsPrefabSelectionEmpty())\n"
        "editor.StorePrefab('piece.lua')\n"
        "editor.SetPrefab('piece.lua')\n"
        "assert(editor.IsPrefabActive())\n"
        "editor.ScalePrefabObjects(true)");
    EXPECT_TRUE(m_pEditor->GetPrefab().m_bScaleObjects);
    EXPECT_EQ(m_pEditor->GetPrefab().m_iWidth, 4);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // script opens the file.
    std::ofstream("bad.lua") << "function Prefab(t) t.Objects = { { class = 'Wall', position = 7 } } end";
    // The error is expected here, so the script is run directly and its message is read from the
    // top of the stack, then dropped.
    EXPECT_NE(luaL_dostring(L, "editor.SetPrefab('bad.lua')"), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("'point' expected"), std::string::npos);
    lua_settop(L, 0);
    Run("editor.SetPrefab('piece.lua') editor.ClearPrefab() assert(not editor.IsPrefabActive())");
}

} // namespace
