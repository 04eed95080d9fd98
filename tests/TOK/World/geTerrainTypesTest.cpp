// The terrain type list as scripts fill it, its look-ups, remaps and transitions.
#include <string>

#include "BAS/Core/crSystem.h"
#include "tests/TOK/World/ScriptTerrainTypes.h"
#include "TOK/World/geSurfacesTerrainRemap.h"
#include "TOK/World/geTerrainTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace TOK;

// The sample mixes the forms a script may use: flags as booleans or numbers, numbers as strings,
// missing fields and the name Grass twice. In TransitionTerrains the key names the terrain that
// joins the two named in its value. Bad has one name and Numbered has no string, so neither gives
// a transition.
const char* const kSampleTypes = R"(
TerrainTextures = {
  terrains = {
    [0] = { name = "Grass", texture = "terrain/grass.dds", diffuse = "d0", bump = "b0", tiles = 8, angle = 45 },
    [1] = { name = "Sand", texture = "terrain/sand.dds", vertical = true },
    [2] = { name = "Rock", vertical = 0, selfillum = 1, transparent = true, tiles = "2.5" },
    [3] = { name = "Water" },
    [4] = { name = "Shore" },
    [5] = { name = "Grass" },
  },
  cloudsshadow = { texture = "sky/clouds.dds", tiles = 3, speedX = 2, speedY = "-1.5" },
}
TransitionTerrains = { Shore = "Sand:Water", Rock = "::Grass::Sand:", Bad = "Sand", Numbered = 7 }
)";

// The type list, the surface remaps and the message presenter are global and outlive a test, so
// TearDown puts them back for the next one.
class TerrainTypesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetTerrainTypes();
        ResetSurfacesTerrainRemaps();
        BAS::SetMessagePresenter(nullptr);
    }

    void Load(const char* szSetup)
    {
        ResetTerrainTypes();
        // The script object is gone when Load returns, so what the tests read afterwards has to be
        // held by the type list itself.
        ScriptTerrainTypes script(szSetup);
        LoadTerrainTextures(script);
    }
};

TEST_F(TerrainTypesTest, RecordsTakeTheirFieldsOrDefaults)
{
    Load(kSampleTypes);
    ASSERT_EQ(GetTerrainTypeCount(), 6);
    EXPECT_EQ(GetTerrainTypeName(0), "Grass");
    EXPECT_EQ(GetTerrainTypeTexture(0), "terrain/grass.dds");
    EXPECT_EQ(GetTerrainTypeDiffuse(0), "d0");
    EXPECT_EQ(GetTerrainTypeBump(0), "b0");
    EXPECT_EQ(GetTerrainTypeTiles(0), 8.0f);
    EXPECT_EQ(GetTerrainTypeAngle(0), 45);
    EXPECT_FALSE(IsTerrainTypeVertical(0));

    EXPECT_TRUE(IsTerrainTypeVertical(1)) << "a boolean true reads as true";
    EXPECT_EQ(GetTerrainTypeTiles(1), 4.0f) << "missing tiles";
    EXPECT_FALSE(IsTerrainTypeVertical(2)) << "0 reads as false";
    EXPECT_TRUE(IsTerrainTypeSelfIllum(2));
    EXPECT_TRUE(IsTerrainTypeTransparent(2));
    // The script gives "2.5" as a string, and it is converted to a number.
    EXPECT_EQ(GetTerrainTypeTiles(2), 2.5f);
    EXPECT_EQ(GetTerrainTypeTexture(3), "");

    EXPECT_EQ(GetCloudsShadowTexture(), "sky/clouds.dds");
    EXPECT_EQ(GetCloudsShadowTiles(), 3.0f);
    EXPECT_EQ(GetCloudsShadowSpeedX(), 2.0f);
    EXPECT_EQ(GetCloudsShadowSpeedY(), -1.5f);
}

TEST_F(TerrainTypesTest, ThumbnailPrefixesTheTexture)
{
    Load(kSampleTypes);
    EXPECT_EQ(MakeTerrainThumbnailPath("terrain/grass.dds"), "UI/editor/terrain/grass.dds");
    // The prefix is put in front unchecked, so an empty texture gives the bare folder.
    EXPECT_EQ(MakeTerrainThumbnailPath(""), "UI/editor/");
}

TEST_F(TerrainTypesTest, GapsAndNamelessEntriesKeepIndices)
{
    Load(R"(TerrainTextures = { terrains = {
        [1] = { name = "A", tiles = 2 }, [2] = { name = "", texture = "x" }, [3] = { name = "C" } } })");
    // The count is the highest index plus one, not the number of entries: three entries ending at
    // index 3 make four types. Index 0 is a gap and holds the defaults.
    ASSERT_EQ(GetTerrainTypeCount(), 4);
    EXPECT_EQ(GetTerrainTypeName(0), "");
    EXPECT_EQ(GetTerrainTypeTiles(0), 4.0f);
    EXPECT_EQ(GetTerrainTypeName(1), "A");
    EXPECT_EQ(GetTerrainTypeName(2), "");
    EXPECT_EQ(GetTerrainTypeTexture(2), "") << "a nameless entry writes nothing";
    EXPECT_EQ(GetTerrainTypeName(3), "C");
    // 0 is also the answer for a name that is not found.
    EXPECT_EQ(ReportInvalidTerrainName("", nullptr), 0);
}

TEST_F(TerrainTypesTest, MissingTablesGiveAnEmptyList)
{
    // An empty script defines neither table; loading it still works and leaves the defaults in
    // place.
    Load("");
    EXPECT_EQ(GetTerrainTypeCount(), 0);
    EXPECT_EQ(GetCloudsShadowTiles(), 4.0f);
    EXPECT_EQ(GetCloudsShadowSpeedX(), 0.0f);
    EXPECT_EQ(GetCloudsShadowTexture(), "");
    int32_t t = 99;
    EXPECT_FALSE(GetTerrainTransition(0, 1, t));
}

TEST_F(TerrainTypesTest, QueriesPastTheListAnswerDefaults)
{
    Load(kSampleTypes);
    // The list has indices 0 to 5, so these are one below it, the first one past it and the
    // largest value of a byte.
    for (int32_t iType : {-1, 6, 255}) {
        EXPECT_EQ(GetTerrainTypeName(iType), "") << iType;
        EXPECT_EQ(GetTerrainTypeTiles(iType), 4.0f) << iType;
        EXPECT_FALSE(IsTerrainTypeVertical(iType)) << iType;
        EXPECT_FALSE(TakeTerrainTypeChanged(iType)) << iType;
        int32_t t = 0;
        EXPECT_FALSE(GetTerrainTransition(iType, 1, t)) << iType;
    }
}

TEST_F(TerrainTypesTest, NameLookUpIsExact)
{
    Load(kSampleTypes);
    // Grass is the name of both 0 and 5, and the lower index wins. Since 0 also stands for an
    // unknown name, the result alone cannot tell a caller whether "grass" was found.
    struct {
        const char* szName;
        int32_t iType;
    } cases[] = {{"Grass", 0}, {"Sand", 1}, {"Shore", 4}, {"grass", 0}, {"Gras", 0}, {"Grass ", 0}, {"Water", 3}};
    for (auto& c : cases)
        EXPECT_EQ(ReportInvalidTerrainName(c.szName, nullptr), c.iType) << c.szName;
    // The view covers four characters of "Sandy", so the name compared is "Sand".
    EXPECT_EQ(ReportInvalidTerrainName(std::string_view("Sandy", 4), nullptr), 1) << "by length, not terminator";
}

std::string s_strShownCaption, s_strShownText;
int s_iShown = 0;
// The presenter is a plain function with no object of its own, so it leaves what it saw in the
// variables above. The texts are copied, so the test can read them after the call has ended.
void RecordBox(const char* szCaption, const char* szText)
{
    s_strShownCaption = szCaption;
    s_strShownText = szText;
    ++s_iShown;
}

TEST_F(TerrainTypesTest, UnknownNameInAnEntityShowsABox)
{
    Load(kSampleTypes);
    // The counter is not part of the fixture's clean-up, so it is cleared before the presenter is
    // installed.
    s_iShown = 0;
    BAS::SetMessagePresenter(RecordBox);
    EXPECT_EQ(ReportInvalidTerrainName("grass", "house.ent.xml"), 0);
    EXPECT_EQ(s_iShown, 1);
    EXPECT_EQ(s_strShownCaption, "Error");
    EXPECT_EQ(s_strShownText, "Invalid terrain name \"grass\" in entity \"house.ent.xml\"");
    EXPECT_EQ(ReportInvalidTerrainName("nothing", nullptr), 0);
    EXPECT_EQ(ReportInvalidTerrainName("Rock", "house"), 2);
    EXPECT_EQ(s_iShown, 1) << "silent without an entity, and for a known name";
}

TEST_F(TerrainTypesTest, TransitionsAreSymmetricAndSkipBadEntries)
{
    Load(kSampleTypes);
    // Neither -7 nor a type index may remain in t after a failed query: the last check finds -1,
    // written by the query that returned false.
    int32_t t = -7;
    EXPECT_TRUE(GetTerrainTransition(1, 3, t));
    EXPECT_EQ(t, 4);
    EXPECT_TRUE(GetTerrainTransition(3, 1, t));
    EXPECT_EQ(t, 4);
    EXPECT_TRUE(GetTerrainTransition(0, 1, t)) << "empty tokens between ':' do not count";
    EXPECT_EQ(t, 2);
    EXPECT_FALSE(GetTerrainTransition(1, 1, t)) << "a type with itself";
    EXPECT_FALSE(GetTerrainTransition(2, 3, t));
    EXPECT_EQ(t, -1);
}

TEST_F(TerrainTypesTest, UnknownTransitionNamesStandForTypeZero)
{
    Load(R"(TerrainTextures = { terrains = { [0] = { name = "A" }, [1] = { name = "B" }, [2] = { name = "C" } } }
            TransitionTerrains = { C = "Nope:B" })");
    // Nope is unknown and resolves to 0, so the entry reads as a transition from A (0) to B (1)
    // through C (2).
    int32_t t = 0;
    EXPECT_TRUE(GetTerrainTransition(0, 1, t));
    EXPECT_EQ(t, 2);
}

TEST_F(TerrainTypesTest, DisplayRemapShowsAnotherRecord)
{
    Load(kSampleTypes);
    // Taking a flag also clears it, so this loop leaves the six flags down and the later checks
    // see only what the remaps raise.
    for (int32_t p = 0; p < 6; ++p)
        EXPECT_TRUE(TakeTerrainTypeChanged(p)) << "loading flags every type";
    EXPECT_FALSE(TakeTerrainTypeChanged(0)) << "taking clears";

    // Index 2 now shows record 5. Only the flag of index 2 goes up, and the name look-up searches
    // the records as shown, so Rock disappears from it until some index shows record 2 again.
    SetTerrainTypeRemap(2, 5);
    EXPECT_EQ(GetTerrainTypeName(2), "Grass");
    EXPECT_TRUE(IsTerrainTypeVertical(1));
    EXPECT_TRUE(TakeTerrainTypeChanged(2));
    EXPECT_FALSE(TakeTerrainTypeChanged(3));
    EXPECT_EQ(ReportInvalidTerrainName("Rock", nullptr), 0) << "no index shows record 2 any more";
    int32_t t = 0;
    EXPECT_FALSE(GetTerrainTransition(2, 0, t)) << "2 now shows record 5, not record 0, and 5 has none with 0";

    SetTerrainTypeRemap(4, 2);
    EXPECT_EQ(ReportInvalidTerrainName("Rock", nullptr), 4);
    // Either argument may be out of range, as the shown index or as the record. Such a call
    // changes no mapping and raises no flag.
    SetTerrainTypeRemap(6, 0);
    SetTerrainTypeRemap(0, 6);
    SetTerrainTypeRemap(-1, 0);
    EXPECT_EQ(GetTerrainTypeName(0), "Grass") << "indices outside the list are ignored";
    EXPECT_FALSE(TakeTerrainTypeChanged(0));

    ResetTerrainTypeRemap();
    EXPECT_EQ(GetTerrainTypeName(2), "Rock");
    // The reset flags index 0 as well, although its mapping had not changed.
    EXPECT_TRUE(TakeTerrainTypeChanged(0));
}

TEST_F(TerrainTypesTest, SurfaceRemapsAreStoredAndSelectedByName)
{
    EXPECT_EQ(RemapSurfaceTerrainType(3), 3) << "none in force";
    // With no remap the type is cut to a byte: -2 becomes 256 - 2 = 254.
    EXPECT_EQ(RemapSurfaceTerrainType(-2), 254);
    StoreSurfacesTerrainRemap("winter", {{3, 9}, {-2, 1}});
    EXPECT_EQ(RemapSurfaceTerrainType(3), 3) << "stored is not selected";
    SelectSurfacesTerrainRemap("winter");
    EXPECT_EQ(RemapSurfaceTerrainType(3), 9);
    // The key is looked up before that cut, so an entry for -2 is found under -2 and not under
    // 254.
    EXPECT_EQ(RemapSurfaceTerrainType(-2), 1) << "keys are signed";
    EXPECT_EQ(RemapSurfaceTerrainType(4), 4);
    StoreSurfacesTerrainRemap("summer", {{4, 0}});
    // Storing under the name in force acts at once and replaces the whole table, so the entry for
    // 3 is gone and not merged with the new one.
    StoreSurfacesTerrainRemap("winter", {{4, 7}});
    EXPECT_EQ(RemapSurfaceTerrainType(3), 3) << "storing replaces the content of the one in force";
    EXPECT_EQ(RemapSurfaceTerrainType(4), 7);
    // Selecting a name that was not stored puts no remap in force, and 4 maps to itself again.
    SelectSurfacesTerrainRemap("never");
    EXPECT_EQ(RemapSurfaceTerrainType(4), 4);
}

} // namespace
