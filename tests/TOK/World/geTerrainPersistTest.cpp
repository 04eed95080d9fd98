// The terrain's save-game form: exact bytes, round trips, the grass class
// remap and refusal of damaged counts.
#include <string>

#include "tests/TOK/PersistBytes.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geSaveGameVersion.h"
#include "TOK/World/geTerrainGrass.h"

#include <gtest/gtest.h>

namespace {

using TOK::Terrain;

// Saves terrains to byte strings and loads them back, comparing bytes, grids and grass instances.
// Both directions go through Persisted, which sets the version that ReadVersion reports before it
// calls Persist. The grass class list is global: Classes fills this vector and rebuilds the list,
// which pulls the names in through OfferClasses. A test that needs classes must set them before
// saving, and again before loading if the indices are to shift. The vector holds bare pointers, so
// the strings must live until the rebuild is done.
std::vector<const char*> s_offered;
void OfferClasses(TOK::CGrassInfoBuilder& builder)
{
    for (const char* szClass : s_offered)
        builder.Offer(BAS::StringKey(szClass), true, true);
}

uint32_t s_uVersion = 3;
uint32_t ReadVersion()
{
    return s_uVersion;
}

// The terrain's form in the given save version.
void Persisted(Terrain& terrain, BAS::IPersistStream& stream, uint32_t uVersion)
{
    // Persist takes its version from the reader and not from an argument, so this has to be set
    // before the call.
    s_uVersion = uVersion;
    terrain.Persist(stream);
}

class TerrainPersistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOK::SetGrassClassSource(OfferClasses);
        TOK::SetSaveGameVersionReader(ReadVersion);
    }
    void TearDown() override
    {
        TOK::SetSaveGameVersionReader(nullptr);
        // The order matters: the list is rebuilt while OfferClasses is still the source and offers
        // nothing, which empties it for the next test. Only then is the source removed.
        s_offered.clear();
        TOK::RebuildGrassClasses();
        TOK::SetGrassClassSource(nullptr);
    }
    static void Classes(std::vector<const char*> classes)
    {
        s_offered = std::move(classes);
        TOK::RebuildGrassClasses();
    }
    // A 17 x 17 terrain: 16 x 16 tiles, one grass cell.
    static Terrain Sample()
    {
        // 17 vertices a side give 16 tiles, 64 passability cells and 3200 units.
        Terrain terrain = MakeTerrain(17, 17);
        for (size_t k = 0; k < terrain.m_pHeight.size(); ++k) {
            // The three height grids get different patterns, so a save that swapped two of them
            // would not match the expected bytes.
            terrain.m_pHeight[k] = uint16_t(k * 7);
            terrain.m_pVisibleHeight[k] = uint16_t(k * 7 + 1);
            terrain.m_pWater[k] = uint16_t(k % 5 * 100);
        }
        for (size_t k = 0; k < terrain.m_pType.size(); ++k) {
            terrain.m_pType[k] = uint8_t(k);
            // The byte cast wraps: the last tile, k = 255, gets 0.
            terrain.m_pTypeShown[k] = uint8_t(k + 1);
        }
        for (size_t k = 0; k < terrain.m_pPass.size(); ++k)
            terrain.m_pPass[k] = uint8_t(k * 3);
        return terrain;
    }
    // Packs a grass instance: uX from bit 24, the class index in bits 11 to 15, fixed values in
    // the other fields. Instance(1, 1) is 0x01050BC3. Five class bits hold 0 to 31, which fits the
    // list's limit of 32 classes.
    static uint32_t Instance(uint32_t uX, uint32_t uClass) { return uX << 24 | 5u << 16 | uClass << 11 | 15u << 6 | 3u; }
};

TEST_F(TerrainPersistTest, BytesFollowTheFieldOrder)
{
    Classes({"Fern"});
    Terrain terrain = Sample();
    terrain.m_pGrassCells[0] = {Instance(1, 0), Instance(2, 0)};
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { Persisted(terrain, s, 3); });
    std::string strExpected;
    // The header is ten 32-bit values, 40 bytes: vertices, tiles, passability cells and grass
    // cells as x and y pairs, then the size in units.
    for (int32_t v : {17, 17, 16, 16, 64, 64, 1, 1, 3200, 3200})
        strExpected += U32Bytes(uint32_t(v));
    auto raw = [](const auto& grid) {
        // The grids are compared as they lie in memory, with no count in front, since the header
        // already fixes their sizes.
        return std::string(reinterpret_cast<const char*>(grid.data()), grid.size() * sizeof(grid[0]));
    };
    strExpected += raw(terrain.m_pHeight) + raw(terrain.m_pVisibleHeight) + raw(terrain.m_pWater) +
                   raw(terrain.m_pType) + raw(terrain.m_pTypeShown) + raw(terrain.m_pPass);
    // The class table is a count, then a length and the characters for a name: 4 + 4 + 4 = 12
    // bytes for "Fern", the difference that version 2 shows below.
    strExpected += U32Bytes(1) + U32Bytes(4) + "Fern";
    strExpected += U32Bytes(2) + U32Bytes(Instance(1, 0)) + U32Bytes(Instance(2, 0));
    EXPECT_EQ(strBytes, strExpected);

    std::string strOld = SaveBytes([&](BAS::IPersistStream& s) { Persisted(terrain, s, 2); });
    EXPECT_EQ(strOld.size(), strExpected.size() - 12) << "version 2 has no class table";
}

TEST_F(TerrainPersistTest, SaveLoadSaveGivesEqualBytes)
{
    Classes({"Fern", "Reed"});
    for (uint32_t uVersion : {2u, 3u}) {
        Terrain terrain = Sample();
        terrain.m_pGrassCells[0] = {Instance(1, 1), Instance(9, 0)};
        std::string strFirst = SaveBytes([&](BAS::IPersistStream& s) { Persisted(terrain, s, uVersion); });
        // Starts default-constructed, so its dimensions and grid sizes have to come from the
        // stream.
        Terrain loaded;
        LoadBytes(strFirst, [&](BAS::IPersistStream& s) { Persisted(loaded, s, uVersion); });
        EXPECT_EQ(loaded.m_pHeight, terrain.m_pHeight);
        EXPECT_EQ(loaded.m_pTypeShown, terrain.m_pTypeShown);
        EXPECT_EQ(loaded.m_pPass, terrain.m_pPass);
        EXPECT_EQ(loaded.m_pGrassCells, terrain.m_pGrassCells);
        EXPECT_EQ(loaded.m_nSizeX, 3200);
        // The second save also covers the grids that are not compared one by one above.
        EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { Persisted(loaded, s, uVersion); }), strFirst) << uVersion;
    }
}

TEST_F(TerrainPersistTest, LoadingRemapsGrassClassesAndDropsTheMissing)
{
    Classes({"Fern", "Reed", "Moss"});
    Terrain terrain = Sample();
    // Saved with Fern 0, Reed 1 and Moss 2; index 5 has no entry in that table.
    terrain.m_pGrassCells[0] = {Instance(1, 0), Instance(2, 1), Instance(3, 2), Instance(4, 5)};
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { Persisted(terrain, s, 3); });

    // The list changes between save and load: Moss is now 0 and Fern 1. The instance with uX 1
    // moves from class 0 to 1, the one with uX 3 from class 2 to 0, and the order of the survivors
    // is kept.
    Classes({"Moss", "Fern"});
    Terrain loaded;
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { Persisted(loaded, s, 3); });
    EXPECT_EQ(loaded.m_pGrassCells[0], (TOK::GrassCell{Instance(1, 1), Instance(3, 0)}))
        << "Reed is gone, and index 5 lies past the saved table";

    // Without a class table the indices are taken as they are.
    std::string strOld = SaveBytes([&](BAS::IPersistStream& s) { Persisted(terrain, s, 2); });
    // Loads into a terrain that already holds grass, so the old instances must be replaced and not
    // added to.
    LoadBytes(strOld, [&](BAS::IPersistStream& s) { Persisted(loaded, s, 2); });
    EXPECT_EQ(loaded.m_pGrassCells[0], terrain.m_pGrassCells[0]);
}

TEST_F(TerrainPersistTest, DamagedSavesAreRefused)
{
    Terrain terrain = Sample();
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { Persisted(terrain, s, 3); });
    // Offsets point into the 40-byte header, where the counts must agree with each other: 15 tiles
    // do not fit 17 vertices, 68 cells do not fit 16 tiles, and 3199 units miss 16 * 200 by one.
    struct {
        size_t uOffset;
        uint32_t uValue;
    } damages[] = {
        {0, 1}, {0, 2050}, {4, 0}, {8, 15}, {16, 68}, {24, 2}, {32, 3199}, {36, 0xFFFFFFFF},
    };
    for (auto& d : damages) {
        std::string strDamaged = strBytes;
        strDamaged.replace(d.uOffset, 4, U32Bytes(d.uValue));
        Terrain loaded;
        EXPECT_THROW(LoadBytes(strDamaged, [&](BAS::IPersistStream& s) { Persisted(loaded, s, 3); }),
                     BAS::Persist::Exception)
            << d.uOffset << " = " << d.uValue;
    }
    // The cuts fall inside the header, inside the first height grid just after it, and one byte
    // before the end.
    for (size_t uCut : {size_t(10), size_t(60), strBytes.size() - 1}) {
        Terrain loaded;
        EXPECT_THROW(LoadBytes(strBytes.substr(0, uCut), [&](BAS::IPersistStream& s) { Persisted(loaded, s, 3); }),
                     BAS::Persist::Exception)
            << uCut;
    }
    // A huge grass count or name length runs out of input instead of memory.
    std::string strHuge = strBytes;
    // With no classes and no grass the save ends in two zero counts of 4 bytes, so this overwrites
    // the first of them.
    strHuge.replace(strBytes.size() - 8, 4, U32Bytes(0xFFFFFFF0));
    Terrain loaded;
    EXPECT_THROW(LoadBytes(strHuge, [&](BAS::IPersistStream& s) { Persisted(loaded, s, 3); }), BAS::Persist::Exception);
}

TEST_F(TerrainPersistTest, GrassClassListTakesTheFirst32Qualifying)
{
    std::vector<std::string> names;
    for (int k = 0; k < 40; ++k)
        names.push_back("Grass" + std::to_string(k));
    // The pointers are taken after names has stopped growing, because a reallocation could move
    // the characters of short strings.
    std::vector<const char*> classes;
    for (const std::string& strName : names)
        classes.push_back(strName.c_str());
    Classes(classes);
    std::vector<BAS::StringKey> list = TOK::GetGrassClasses();
    ASSERT_EQ(list.size(), 32u);
    EXPECT_EQ(list[31], BAS::StringKey("Grass31"));
    // Grass32 is the 33rd name offered, one past the limit, so looking it up gives -1.
    EXPECT_EQ(TOK::FindGrassClass(BAS::StringKey("Grass32")), -1);
    EXPECT_EQ(TOK::FindGrassClass(BAS::StringKey("Grass3")), 3);

    std::vector<BAS::StringKey> built;
    TOK::CGrassInfoBuilder builder(built);
    // Both flags must be true for a class to be added; a refused one takes up no index.
    builder.Offer(BAS::StringKey("NoBake"), false, true);
    builder.Offer(BAS::StringKey("NoEntity"), true, false);
    builder.Offer(BAS::StringKey("Fern"), true, true);
    EXPECT_EQ(built, std::vector<BAS::StringKey>{BAS::StringKey("Fern")});
}

TEST_F(TerrainPersistTest, ChangedCellsAreListedOnce)
{
    Terrain terrain = MakeTerrain(65, 49); // 4 x 3 grass cells
    TOK::MarkGrassCellChanged(terrain, 1, 2);
    TOK::MarkGrassCellChanged(terrain, 1, 2);
    // Grass cells are 3200 units wide: 3300 falls in row 1 and 9700 in column 3, while -100 and
    // 99999 are clamped to column 0 and row 2. Cell (1, 2) is already listed, so it keeps its
    // first place and is skipped here.
    TOK::UpdateGrassCellsInBox(BAS::Box({-100, 3300}, {9700, 99999}), terrain);
    std::vector<TOK::GrassCellRef> cells;
    TOK::CopyGrassCell(terrain, cells);
    // Column 3 holds max.x and is marked too.
    std::vector<TOK::GrassCellRef> expected = {{1, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(cells, expected);
    TOK::ClearGrassChangedList(terrain);
    // The vector still holds the eight earlier entries, so the copy has to overwrite them.
    TOK::CopyGrassCell(terrain, cells);
    EXPECT_TRUE(cells.empty());
}

} // namespace
