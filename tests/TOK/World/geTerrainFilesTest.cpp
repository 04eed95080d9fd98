// Grid files raw and LZIS, the visible-height delta, terrain.ini and the RAW
// import, through the global file system over a test folder.
#include <string>
#include <vector>

#include "tests/BAS/DiskFolderFS.h"
#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/fsGlobal.h"
#include "tests/TOK/World/ScriptTerrainTypes.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"
#include "TOK/World/geTerrainFiles.h"
#include "TOK/World/geTerrainTypes.h"

#include <gtest/gtest.h>

namespace {

using TOK::Terrain;

// Copies the grid's memory as it stands, two bytes per value for uint16_t, which is the form of a
// raw grid file. Suitable for plain integer elements.
template <class T>
std::string Bytes(const std::vector<T>& grid)
{
    return std::string(reinterpret_cast<const char*>(grid.data()), grid.size() * sizeof(T));
}

// A grid of distinct values, so that misplaced bytes show.
template <class T>
std::vector<T> Pattern(size_t uCount, uint32_t uSeed)
{
    std::vector<T> grid(uCount);
    // The multiplier is odd, so the low bits kept by the cast go through all their values before
    // repeating: 256 entries for uint8_t, 65536 for uint16_t. A different seed shifts each entry,
    // so two grids of one type differ at each index.
    for (size_t k = 0; k < uCount; ++k)
        grid[k] = static_cast<T>(k * 2654435761u + uSeed);
    return grid;
}

// Catches terrain errors alone; any other exception leaves the function and fails the test. The
// fallback text contains none of the wanted parts, so a missing exception fails the caller's
// checks too.
std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TOK::ExTerrain& ex) {
        return ex.GetMessage();
    }
    return "(nothing thrown)";
}

class TerrainFilesTest : public DiskFolderFS {
protected:
    // Terrain types are global and one test loads its own. The base class must be called
    // explicitly, as this override hides its clean-up.
    void TearDown() override
    {
        TOK::ResetTerrainTypes();
        DiskFolderFS::TearDown();
    }

    // The settings are looked up in the folder of the grid file whose path is given, so
    // terrain.ini belongs beside the grids.
    static void WriteIni(const std::string& strText) { MakeFile("realm/terrain.ini", strText); }

    // Writes the five grids of a terrain as raw files under realm/.
    static void WriteRawRealm(const Terrain& terrain, bool bVisible)
    {
        MakeFile("realm/map.terrain", Bytes(terrain.m_pHeight));
        if (bVisible)
            MakeFile("realm/map.visible.terrain", Bytes(terrain.m_pVisibleHeight));
        MakeFile("realm/map.water", Bytes(terrain.m_pWater));
        MakeFile("realm/map.type", Bytes(terrain.m_pType));
        // The file named road holds the passability grid.
        MakeFile("realm/map.road", Bytes(terrain.m_pPass));
    }

    // Naming the height file twice is how a realm without visible heights is loaded.
    static void LoadRealm(Terrain& terrain, bool bVisible)
    {
        terrain.Load("realm/map.terrain", bVisible ? "realm/map.visible.terrain" : "realm/map.terrain",
                     "realm/map.water", "realm/map.type", "realm/map.road");
    }

    // Seeds differ from grid to grid, so a file loaded into the wrong grid cannot pass unnoticed.
    // The shown types equal the stored ones because loading leaves them that way.
    static Terrain PatternTerrain(int32_t nVertsX, int32_t nVertsY)
    {
        Terrain terrain = MakeTerrain(nVertsX, nVertsY);
        terrain.m_pHeight = Pattern<uint16_t>(terrain.VertexCount(), 1);
        terrain.m_pVisibleHeight = Pattern<uint16_t>(terrain.VertexCount(), 2);
        terrain.m_pWater = Pattern<uint16_t>(terrain.VertexCount(), 3);
        terrain.m_pType = Pattern<uint8_t>(terrain.TileCount(), 4);
        terrain.m_pTypeShown = terrain.m_pType;
        terrain.m_pPass = Pattern<uint8_t>(terrain.PassBytes(), 5);
        return terrain;
    }
};

// Without terrain.ini the size is 513 x 513 vertices: 513 * 513 * 2 = 526338 bytes of heights, 512
// * 512 = 262144 of types, and 2048 * 2048 cells at two per byte = 2097152 of passability.
TEST_F(TerrainFilesTest, DefaultRealmReadsRawFilesOfTheirExactSizes)
{
    Terrain written = PatternTerrain(513, 513);
    WriteRawRealm(written, true);
    EXPECT_EQ(ReadHostFile("realm/map.terrain").size(), 526338u);
    EXPECT_EQ(ReadHostFile("realm/map.type").size(), 262144u);
    EXPECT_EQ(ReadHostFile("realm/map.road").size(), 2097152u);

    Terrain terrain;
    LoadRealm(terrain, true);
    EXPECT_EQ(terrain.m_nVertsX, 513);
    EXPECT_EQ(terrain.m_pHeight, written.m_pHeight);
    EXPECT_EQ(terrain.m_pVisibleHeight, written.m_pVisibleHeight);
    EXPECT_EQ(terrain.m_pWater, written.m_pWater);
    EXPECT_EQ(terrain.m_pType, written.m_pType);
    EXPECT_EQ(terrain.m_pTypeShown, written.m_pType);
    EXPECT_EQ(terrain.GetHeightsDirtyBox(), terrain.MapBox());
    EXPECT_EQ(terrain.GetTypesDirtyBox(), terrain.MapBox());
    EXPECT_EQ(terrain.GetPassabilityDirtyBox(), terrain.MapBox());
    // Loading works passability out again, so this grid is not compared with the written one as
    // the others are.
    EXPECT_EQ(terrain.PassBits(0, 0) & TOK::kPassBlocked, TOK::kPassBlocked) << "passability recomputed";
}

TEST_F(TerrainFilesTest, WritersStoreLZISAndReadersTakeItBack)
{
    WriteIni("[Size]\nWidth=9\nHeight=5\n");
    Terrain written = PatternTerrain(9, 5);
    MakeFile("realm/map.terrain", Bytes(written.m_pHeight));
    // Writes the visible-height file as well as terrain.ini. With false that file receives
    // m_pHeight, not the differently seeded m_pVisibleHeight, as the check after loading shows.
    written.WriteTerrainIni("realm/map.visible.terrain", false);
    written.SaveWater("realm/map.water");
    written.SaveTypes("realm/map.type");
    written.SaveRoads("realm/map.road");
    for (const char* szFile : {"realm/map.visible.terrain", "realm/map.water", "realm/map.type", "realm/map.road"})
        EXPECT_EQ(ReadHostFile(szFile).substr(0, 4), "LZIS") << szFile;

    Terrain terrain;
    LoadRealm(terrain, true);
    EXPECT_EQ(terrain.m_pVisibleHeight, written.m_pHeight) << "not XORed: the heights themselves";
    EXPECT_EQ(terrain.m_pWater, written.m_pWater);
    EXPECT_EQ(terrain.m_pType, written.m_pType);
    std::vector<uint8_t> pass(terrain.PassBytes());
    // Reads the file directly, because Load would replace its contents with recomputed
    // passability.
    TOK::LoadRawGridFile(terrain.PassBytes(), "realm/map.road", pass.data());
    EXPECT_EQ(pass, written.m_pPass);

    // True picks the visible heights and false the heights. The file is the bare grid, with no tag
    // or header.
    written.SaveHeightsUncompressed("realm/plain.terrain", true);
    EXPECT_EQ(ReadHostFile("realm/plain.terrain"), Bytes(written.m_pVisibleHeight));
    written.SaveHeightsUncompressed("realm/plain.terrain", false);
    EXPECT_EQ(ReadHostFile("realm/plain.terrain"), Bytes(written.m_pHeight));
}

// The file stores height XOR visible height, and applying the height again on loading gives the
// visible height back. This works only with the same height file that was used for writing.
TEST_F(TerrainFilesTest, XorDeltaRoundTrips)
{
    Terrain written = PatternTerrain(5, 4);
    MakeFile("realm/map.terrain", Bytes(written.m_pHeight));
    written.SaveWater("realm/map.water");
    written.SaveTypes("realm/map.type");
    written.SaveRoads("realm/map.road");
    written.WriteTerrainIni("realm/map.visible.terrain", true);
    EXPECT_NE(ReadHostFile("realm/terrain.ini").find("XORed=1"), std::string::npos);

    Terrain terrain;
    LoadRealm(terrain, true);
    EXPECT_EQ(terrain.m_pVisibleHeight, written.m_pVisibleHeight);

    // An all-zero delta: the visible heights are the heights.
    std::vector<uint16_t> zeros(written.VertexCount(), 0);
    // Replaces the grid alone; terrain.ini still says XORed=1 for this load and the next.
    MakeFile("realm/map.visible.terrain", Bytes(zeros));
    LoadRealm(terrain, true);
    EXPECT_EQ(terrain.m_pVisibleHeight, written.m_pHeight);

    // Without a visible-height file the height file serves and XORed is ignored.
    LoadRealm(terrain, false);
    // Applying the XOR here would combine the heights with themselves and flatten the whole map to
    // 0.
    EXPECT_EQ(terrain.m_pVisibleHeight, written.m_pHeight);
}

// Width and height count only as a pair: if one is missing, zero, negative or not a number, both
// fall back to 513. XORed is read independently of them, any non-zero number means true, and
// hexadecimal is accepted (0x41 is 65).
TEST_F(TerrainFilesTest, TerrainIniCases)
{
    struct {
        const char* szIni;
        int32_t w, h;
        bool bXored;
    } cases[] = {
        {nullptr, 513, 513, false},
        {"[Size]\nWidth=65\nHeight=33\n[VisibleHeight]\nXORed=1\n", 65, 33, true},
        {"[Size]\nWidth=65\n", 513, 513, false},
        {"[Size]\nWidth=0\nHeight=33\n", 513, 513, false},
        {"[Size]\nWidth=-3\nHeight=-3\n[VisibleHeight]\nXORed=7\n", 513, 513, true},
        {"[Size]\nWidth=0x41\nHeight=2049\n", 65, 2049, false},
        {"[Size]\nWidth=wide\nHeight=33\n", 513, 513, false},
    };
    for (auto& c : cases) {
        // Removes the previous case's settings, so that a case without a file really has none.
        std::filesystem::remove("realm/terrain.ini");
        if (c.szIni)
            WriteIni(c.szIni);
        Terrain terrain;
        terrain.m_nBaseLayer = 4;
        int32_t w = 0, h = 0;
        bool bXored = false;
        TOK::ReadTerrainIni("realm/map.visible.terrain", terrain, &w, &h, &bXored);
        const char* szName = c.szIni ? c.szIni : "(none)";
        EXPECT_EQ(w, c.w) << szName;
        EXPECT_EQ(h, c.h) << szName;
        EXPECT_EQ(bXored, c.bXored) << szName;
        // A missing file leaves the base layer alone, while a file that names no texture resets it
        // to 0.
        EXPECT_EQ(terrain.m_nBaseLayer, c.szIni ? 0 : 4) << szName;
    }
}

// One vertex makes no tile, and 2050 is one more than the 2049 accepted above. Such sizes are
// errors naming the settings file, whereas zero and negative ones quietly become the default.
TEST_F(TerrainFilesTest, TerrainIniRefusesSizesTheGridsCannotHold)
{
    for (const char* szIni : {"[Size]\nWidth=1\nHeight=33\n", "[Size]\nWidth=65\nHeight=2050\n"}) {
        WriteIni(szIni);
        Terrain terrain;
        int32_t w, h;
        bool bXored;
        std::string strError = ErrorText([&] { TOK::ReadTerrainIni("realm/map.terrain", terrain, &w, &h, &bXored); });
        EXPECT_NE(strError.find("realm/terrain.ini"), std::string::npos) << strError;
        EXPECT_NE(strError.find("is not supported"), std::string::npos) << strError;
    }
}

// Names are compared with their case, so "sand" finds nothing and gives layer 0. "Sand" occurs at
// 1 and 2, and the later one wins.
TEST_F(TerrainFilesTest, BaseLayerByExactNameLastMatchCounts)
{
    ScriptTerrainTypes script(R"(TerrainTextures = { terrains = {
        [0] = { name = "Grass" }, [1] = { name = "Sand" }, [2] = { name = "Sand" }, [3] = { name = "Rock" } } })");
    // Has to come before the settings are read, because names are turned into layer numbers
    // through this table.
    TOK::LoadTerrainTextures(script);
    struct {
        const char* szName;
        int32_t iLayer;
    } cases[] = {{"Rock", 3}, {"Sand", 2}, {"sand", 0}, {"Nowhere", 0}};
    for (auto& c : cases) {
        WriteIni(std::string("[Textures]\nBaseLayer=") + c.szName + "\n");
        Terrain terrain;
        int32_t w, h;
        bool bXored;
        TOK::ReadTerrainIni("realm/x", terrain, &w, &h, &bXored);
        EXPECT_EQ(terrain.m_nBaseLayer, c.iLayer) << c.szName;
    }

    // The writer names the type at the base layer, the first type when the
    // name was not found.
    Terrain terrain = MakeTerrain(3, 3);
    // Layer 3 is written back by name. A layer number that came from an unknown name is 0 and so
    // is saved as "Grass", which loses the original name.
    terrain.m_nBaseLayer = 3;
    terrain.WriteTerrainIni("realm/map.visible.terrain", false);
    std::string strIni = ReadHostFile("realm/terrain.ini");
    EXPECT_NE(strIni.find("BaseLayer=Rock"), std::string::npos) << strIni;
    EXPECT_NE(strIni.find("Width=3"), std::string::npos) << strIni;
    EXPECT_NE(strIni.find("XORed=0"), std::string::npos) << strIni;
    terrain.m_nBaseLayer = 0;
    terrain.WriteTerrainIni("realm/map.visible.terrain", false);
    EXPECT_NE(ReadHostFile("realm/terrain.ini").find("BaseLayer=Grass"), std::string::npos);
}

TEST_F(TerrainFilesTest, DamagedGridFilesAreRefusedNamingFileAndSizes)
{
    Terrain terrain = MakeTerrain(3, 3);
    // Nine values of two bytes, the 18 bytes requested below.
    std::vector<uint16_t> grid(9);

    // One byte short of the grid and without a codec tag, so it fits neither form. The message
    // must give both the size found and the size wanted.
    MakeFile("realm/short.terrain", std::string(17, 'x'));
    std::string strError = ErrorText([&] { TOK::LoadRawGridFile(18, "realm/short.terrain", grid.data()); });
    EXPECT_NE(strError.find("realm/short.terrain"), std::string::npos) << strError;
    EXPECT_NE(strError.find("17 bytes"), std::string::npos) << strError;
    EXPECT_NE(strError.find("18 bytes"), std::string::npos) << strError;

    // A valid LZIS file of the wrong content size.
    TOK::SaveRawGridFile("realm/other.terrain", 16, grid.data());
    strError = ErrorText([&] { TOK::LoadRawGridFile(18, "realm/other.terrain", grid.data()); });
    EXPECT_NE(strError.find("realm/other.terrain"), std::string::npos) << strError;

    // LZIS cut short, and LZIS with a damaged page.
    std::vector<uint16_t> big = Pattern<uint16_t>(40000, 9);
    // The damaged variants below each start from this intact file, so each one carries a single
    // fault.
    TOK::SaveRawGridFile("realm/big.terrain", 80000, big.data());
    std::string strStored = ReadHostFile("realm/big.terrain");
    MakeFile("realm/cut.terrain", strStored.substr(0, strStored.size() / 2));
    EXPECT_THROW(TOK::LoadRawGridFile(80000, "realm/cut.terrain", big.data()), TOK::ExTerrain);
    std::string strBadSize = strStored;
    // Flips one bit, leaving the rest of the header and the pages intact; the content size then no
    // longer matches the 80000 bytes wanted.
    strBadSize[5] = char(strBadSize[5] ^ 1); // the content size
    MakeFile("realm/badsize.terrain", strBadSize);
    EXPECT_THROW(TOK::LoadRawGridFile(80000, "realm/badsize.terrain", big.data()), TOK::ExTerrain);
    std::string strBadTable = strStored;
    strBadTable[17] = char(0x7F); // the first page's offset
    MakeFile("realm/badtable.terrain", strBadTable);
    EXPECT_THROW(TOK::LoadRawGridFile(80000, "realm/badtable.terrain", big.data()), TOK::ExTerrain);

    // A header asking for a page far larger than any grid needs.
    std::string strHugePage = strStored;
    // The length of 4 is given because the text begins with zero bytes. Read as little-endian they
    // make 0x40000000, a page of 1 GiB for a grid of 80000 bytes.
    strHugePage.replace(8, 4, std::string("\0\0\0\x40", 4));
    MakeFile("realm/hugepage.terrain", strHugePage);
    EXPECT_THROW(TOK::LoadRawGridFile(80000, "realm/hugepage.terrain", big.data()), TOK::ExTerrain);

    // A raw file of the exact size is raw even when it begins with a codec tag.
    std::string strTagged = "LZIS" + std::string(14, '\1');
    MakeFile("realm/tagged.terrain", strTagged);
    TOK::LoadRawGridFile(18, "realm/tagged.terrain", grid.data());
    EXPECT_EQ(Bytes(grid), strTagged);

    // A missing file is reported by the file system with its own exception type, not as a terrain
    // error.
    EXPECT_THROW(TOK::LoadRawGridFile(18, "realm/missing.terrain", grid.data()), BAS::FS::Exception);
}

TEST_F(TerrainFilesTest, RawImportFillsHeightsAndRepeatsTheEdges)
{
    // 4 x 3 vertices have 3 x 2 tiles. The 77 marks the last corner vertex, which the import
    // leaves as it was.
    Terrain terrain = MakeTerrain(4, 3, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 77});
    // A known level set beforehand shows that the import resets it.
    terrain.m_nWaterLevel = 1;
    // 3 x 2 pixels, one per tile.
    MakeFile("img8.raw", std::string("\x00\x10\xFF\x05\x06\x07", 6));
    terrain.ImportRawHeightMap("img8.raw", 0, 255);
    // The last column repeats the pixel to its left and the last row the one above, since the
    // image has one pixel fewer each way.
    std::vector<uint16_t> expected = {0, 16, 255, 255, 5, 6, 7, 7, 5, 6, 7, 77};
    EXPECT_EQ(terrain.m_pHeight, expected);
    EXPECT_EQ(terrain.m_pVisibleHeight, expected);
    EXPECT_EQ(terrain.m_nWaterLevel, TOK::kWaterLevelUnknown);
    EXPECT_EQ(terrain.GetHeightsDirtyBox(), terrain.MapBox());

    // The range 510 over 255 steps gives the scale 2, so pixel 16 becomes 100 + 32 = 132 and pixel
    // 255 reaches 610.
    terrain.ImportRawHeightMap("img8.raw", 100, 610); // scale 2
    EXPECT_EQ(terrain.m_pHeight[1], 132);
    EXPECT_EQ(terrain.m_pHeight[2], 610);

    // 16-bit little-endian: 0xFFFF reaches the maximum.
    MakeFile("img16.raw", std::string("\xFF\xFF\x00\x80\x00\x00\x01\x00\x00\x00\x00\x00", 12));
    // Twelve bytes for six pixels, so the file size alone selects 16 bits. Pixel 0x8000 becomes 10
    // + 500 after the fraction is cut, and the pixel of value 1 at vertex 4 adds too little to
    // leave the minimum.
    terrain.ImportRawHeightMap("img16.raw", 10, 1010);
    EXPECT_EQ(terrain.m_pHeight[0], 1010);
    EXPECT_EQ(terrain.m_pHeight[1], 10 + uint16_t(32768.0f * (1000.0f / 65535.0f)));
    EXPECT_EQ(terrain.m_pHeight[4], 10);
}

TEST_F(TerrainFilesTest, RawImportFailures)
{
    Terrain terrain;
    // 513 vertices mean 512 pixels a side: 262144 bytes at 8 bits or 524288 at 16. The 100 bytes
    // match neither.
    terrain.Resize(513, 513);
    MakeFile("small.raw", std::string(100, '\0'));
    EXPECT_EQ(ErrorText([&] { terrain.ImportRawHeightMap("small.raw", 0, 255); }),
              "Error importing small.raw: incorrect file size, must be 512 x 512 pixels - this is 262144 bytes "
              "(8-bit, single channel RAW) or 524288 bytes (16-bit, single channel RAW)");
    // Unlike the grid loader, the import turns a missing file into a terrain error, which is why
    // ErrorText can catch it.
    EXPECT_EQ(ErrorText([&] { terrain.ImportRawHeightMap("none.raw", 0, 255); }), "Failed to open file none.raw");
}

} // namespace
