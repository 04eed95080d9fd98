/*
 * Saves the terrain's vertex streams into a pack, loads them back and compares the bytes the
 * renderer would draw from. A test makes a map, saves, changes bytes in the pack that the load
 * does not check, and loads: the change shows in the streams if the files were copied and is
 * absent if they were refused. The bad-pack cases spoil something between save and load, and there
 * the computed streams must stay whole, with one log line giving the reason. The last tests cover
 * a pack that does not exist yet and a file that is no pack.
 */
#include "GFX/Terrain/trVertexCaches.h"

#include <gtest/gtest.h>

#include <fstream>

#include "GFX/Terrain/trPatchBuffers.h"
#include "tests/GFX/Terrain/TerrainPackFixture.h"

namespace {

// The three streams as the pack stores them, with the LOD blocks joined in index order into one
// run of bytes.
struct Streams {
    std::vector<uint8_t> lod, unique, water;
    bool operator==(const Streams&) const = default;
};

// The cast holds only on the recording device, whose buffers keep their contents in m_bytes. The
// reference is to the live buffer, so CurrentStreams copies it before anything is rebuilt or
// loaded.
const std::vector<uint8_t>& BufferBytes(IDirect3DVertexBuffer9* p)
{
    return static_cast<Platform::D3D9::CVertexBuffer*>(p)->m_bytes;
}

// What the renderer draws from now, read off the recording device.
Streams CurrentStreams()
{
    Streams s;
    for (int32_t i = 0; i < GFX::GetLODBlockCount(); ++i) {
        const std::vector<uint8_t>& block = BufferBytes(GFX::GetLODBlockVertices(i)->m_pBuffer);
        s.lod.insert(s.lod.end(), block.begin(), block.end());
    }
    s.unique = BufferBytes(GFX::GetPatchBuffers().unique.m_pBuffer);
    s.water = BufferBytes(GFX::GetPatchBuffers().water.m_pBuffer);
    return s;
}

// Turns each 32-bit word around, 01 02 03 04 into 04 03 02 01, in its own copy of the bytes. The
// length must be a multiple of 4, since each turn reads and writes a full word.
std::vector<uint8_t> Reversed32(std::vector<uint8_t> bytes)
{
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t u;
        std::memcpy(&u, &bytes[i], 4);
        u = __builtin_bswap32(u);
        std::memcpy(&bytes[i], &u, 4);
    }
    return bytes;
}

class VertexCachesTest : public TerrainPackFixture {
protected:
    void Save() { GFX::SaveTerrainVertexCaches("R/"); }
    void Load() { GFX::LoadTerrainVertexCaches("R/", m_terrain); }

    // Bytes no check reads (a normal, a mean depth), changed in the pack, so
    // that a copy of a file shows in the streams.
    void MarkUncheckedBytes()
    {
        for (const char* szName : {GFX::kLODCache, GFX::kUniqueCache, GFX::kWaterCache}) {
            std::vector<uint8_t> bytes = ReadPackFile(szName);
            // Without LOD blocks the lod file is empty and has no byte 12 to change.
            if (bytes.empty()) continue;
            // Comparing the pointers is enough, as the list holds the same constant. An XOR with a
            // nonzero value always alters the byte, so the file is sure to differ from the
            // computed stream.
            bytes[szName == GFX::kLODCache ? 12 : 1] ^= 0x5A;
            WritePackFile(szName, bytes);
        }
    }
    size_t RefusalLines() { return m_log.Take("not loaded").size(); }
};

// Map size in vertices, and whether LOD blocks are built. Patches share their border vertices, so
// 65 x 49 gives 4 x 3 patches.
struct MapCase {
    int32_t w, h;
    bool bLOD;
};

class VertexCacheMaps : public VertexCachesTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(VertexCacheMaps, FilesAreTheStreamsAndTheirWordReversedTwins)
{
    MakeMap(GetParam().w, GetParam().h, 7, GetParam().bLOD);
    // Read before the save, so the files are held against what was computed and not against
    // anything the save might leave behind.
    const Streams computed = CurrentStreams();
    Save();
    EXPECT_EQ(ReadPackFile("lod.ltl.vb"), computed.lod);
    EXPECT_EQ(ReadPackFile("unique.ltl.vb"), computed.unique);
    EXPECT_EQ(ReadPackFile("water.ltl.vb"), computed.water);
    EXPECT_EQ(ReadPackFile("lod.big.vb"), Reversed32(computed.lod));
    EXPECT_EQ(ReadPackFile("unique.big.vb"), Reversed32(computed.unique));
    EXPECT_EQ(ReadPackFile("water.big.vb"), Reversed32(computed.water));

    // The layout the file table gives: patch p at p x 1156, its height words
    // in blue and alpha; a block's first vertex at its corner.
    const std::vector<uint8_t> unique = ReadPackFile("unique.ltl.vb");
    const int32_t nPatchesX = GetParam().w / 16;
    // A patch is 17 x 17 vertices of 4 bytes, 1156 in all.
    ASSERT_EQ(unique.size(), size_t(nPatchesX * (GetParam().h / 16)) * 1156);
    const size_t uLastPatch = unique.size() / 1156 - 1;
    // Vertex (3, 2) of the last patch, where a wrong stride or patch order would show. On a 33 x
    // 33 map that is patch 3, map vertex (19, 18), at byte 3 x 1156 + 37 x 4 = 3616.
    const int32_t x = int32_t(uLastPatch) % nPatchesX * 16 + 3, y = int32_t(uLastPatch) / nPatchesX * 16 + 2;
    const uint16_t h = m_terrain.m_pVisibleHeight[size_t(y) * size_t(GetParam().w) + size_t(x)];
    const size_t uAt = uLastPatch * 1156 + (2 * 17 + 3) * 4;
    // Blue comes first in memory and alpha last, so a height of 0x1234 is stored as 0x12 at uAt
    // and 0x34 at uAt + 3.
    EXPECT_EQ(unique[uAt], h >> 8);
    EXPECT_EQ(unique[uAt + 3], h & 0xFF);
    const std::vector<uint8_t> lod = ReadPackFile("lod.ltl.vb");
    ASSERT_EQ(lod.size(), GetParam().bLOD ? size_t(GFX::GetLODBlockCount()) * 5776 : 0u);
}

TEST_P(VertexCacheMaps, LoadCopiesTheSavedBytesOverTheComputedOnes)
{
    MakeMap(GetParam().w, GetParam().h, 11, GetParam().bLOD);
    Save();
    // Must come after the save: the files now differ from the computed streams, so equality after
    // the load can only come from a copy.
    MarkUncheckedBytes();
    Load();
    EXPECT_EQ(RefusalLines(), 0u);
    const Streams loaded = CurrentStreams();
    EXPECT_EQ(loaded.lod, ReadPackFile("lod.ltl.vb"));
    EXPECT_EQ(loaded.unique, ReadPackFile("unique.ltl.vb"));
    EXPECT_EQ(loaded.water, ReadPackFile("water.ltl.vb"));
    Rebuild();
    // Proves that the changed byte mattered: computed afresh, the stream is not the loaded one.
    // The unique stream serves for this because every map here has one, while lod is empty in two
    // of them.
    EXPECT_NE(CurrentStreams().unique, loaded.unique);
}

INSTANTIATE_TEST_SUITE_P(TinyRealms, VertexCacheMaps,
                         ::testing::Values(MapCase{33, 33, true}, MapCase{33, 33, false}, MapCase{65, 49, true},
                                           MapCase{17, 17, false}));

// What goes wrong between the save and the load, done to the pack, the
// grids or the settings; the file the one line must name.
enum class Spoil {
    eTruncated, eLonger, eAnotherMaps, eOtherLOD, eOtherSkirts, eChangedHeight, eChangedWater, eMissingFile,
    eDamagedPool, eForeign
};
// szName becomes the test's name, so it must be unique and made of letters and digits. szFile is
// text the log line must contain.
struct BadPack {
    const char* szName;
    Spoil spoil;
    const char* szFile;
};

class VertexCacheBadPacks : public VertexCachesTest, public ::testing::WithParamInterface<BadPack> {
protected:
    // A negative iDelta cuts the end off; added bytes are zero.
    void Resize(const char* szName, int32_t iDelta)
    {
        std::vector<uint8_t> bytes = ReadPackFile(szName);
        bytes.resize(size_t(int32_t(bytes.size()) + iDelta), 0);
        WritePackFile(szName, bytes);
    }
    // Rebuilding makes the computed streams follow the changed grid, while the pack keeps those of
    // the old one.
    void Change(std::vector<uint16_t>& grid, int32_t x, int32_t y)
    {
        grid[size_t(y) * size_t(m_terrain.m_nVertsX) + size_t(x)] += 1;
        Rebuild();
    }
    void WriteHostPack(const std::string& strBytes) { std::ofstream(PackPath(), std::ios::binary) << strBytes; }

    void SpoilPack()
    {
        switch (GetParam().spoil) {
        case Spoil::eTruncated: return Resize(GFX::kUniqueCache, -1);
        case Spoil::eLonger: return Resize(GFX::kWaterCache, 4);
        // The second save replaces the files with those of a 3 x 3 patch map: 9 x 1156 = 10404
        // bytes of unique stream, against the 4624 of the 2 x 2 patches being loaded for.
        case Spoil::eAnotherMaps:
            MakeMap(49, 49, 3, true);
            Save();
            return MakeMap(33, 33, 5, true);
        case Spoil::eOtherLOD:
            GFX::g_varBuildTerrainLOD.Set(0);
            return Rebuild();
        case Spoil::eOtherSkirts:
            GFX::g_varLODSkirts.Set(2);
            return Rebuild();
        // An odd vertex: no block samples it, so only the stream tells.
        case Spoil::eChangedHeight: return Change(m_terrain.m_pVisibleHeight, 5, 7);
        case Spoil::eChangedWater: return Change(m_terrain.m_pWater, 32, 32);
        case Spoil::eMissingFile: return DeletePackFile(GFX::kWaterCache);
        // Keeps the first 40 bytes, so the file still begins like the pack it was but lacks the
        // rest.
        case Spoil::eDamagedPool: {
            std::string strBytes = ReadHostFile(PackPath());
            strBytes.resize(40);
            return WriteHostPack(strBytes);
        }
        case Spoil::eForeign: return WriteHostPack("ZLIB and no pack");
        }
    }
};

TEST_P(VertexCacheBadPacks, LeaveTheComputedStreamsWithOneLine)
{
    MakeMap(33, 33, 5, true);
    Save();
    MarkUncheckedBytes();
    SpoilPack();
    // Drops what the map, the save and the spoiling logged, so the count below is of the load's
    // own lines.
    m_log.Take("");
    // Taken after SpoilPack, because several cases rebuild the streams there.
    const Streams computed = CurrentStreams();
    const std::string strPackBefore = ReadHostFile(PackPath());
    Load();
    // The files that were not spoiled carry changed bytes too, so this also fails if one of them
    // was copied before the bad one was found. A load takes all the files or none.
    EXPECT_TRUE(CurrentStreams() == computed);
    const std::vector<std::string> lines = m_log.Take("not loaded");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(GetParam().szFile), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("R/terrain.qpk"), std::string::npos) << lines[0];
    // A refused pack is left as it was, neither repaired nor replaced.
    EXPECT_EQ(ReadHostFile(PackPath()), strPackBefore);
}

// The last two cases expect a reason instead of a file name, because a pack that can't be opened
// has no file to blame.
INSTANTIATE_TEST_SUITE_P(Cases, VertexCacheBadPacks,
                         ::testing::Values(BadPack{"Truncated", Spoil::eTruncated, "unique.ltl.vb"},
                                           BadPack{"Longer", Spoil::eLonger, "water.ltl.vb"},
                                           BadPack{"AnotherMaps", Spoil::eAnotherMaps, "unique.ltl.vb"},
                                           BadPack{"OtherLOD", Spoil::eOtherLOD, "lod.ltl.vb"},
                                           BadPack{"OtherSkirts", Spoil::eOtherSkirts, "lod.ltl.vb"},
                                           BadPack{"ChangedHeight", Spoil::eChangedHeight, "unique.ltl.vb"},
                                           BadPack{"ChangedWater", Spoil::eChangedWater, "water.ltl.vb"},
                                           BadPack{"MissingFile", Spoil::eMissingFile, "water.ltl.vb"},
                                           BadPack{"DamagedPool", Spoil::eDamagedPool, "the pack cannot be read"},
                                           BadPack{"Foreign", Spoil::eForeign, "the pack cannot be read"}),
                         [](const ::testing::TestParamInfo<BadPack>& info) { return info.param.szName; });

// Merely reading a file opens the pack, and that creates it. The load then finds a valid pack
// without the files, which is reported differently from one that can't be read.
TEST_F(VertexCachesTest, OpeningAPackWhereThereIsNoneCreatesAnEmptyOne)
{
    ASSERT_FALSE(std::filesystem::exists(PackPath()));
    EXPECT_TRUE(ReadPackFile("unique.ltl.vb").empty());
    EXPECT_GT(std::filesystem::file_size(PackPath()), 0u);
    Load();
    ASSERT_EQ(m_log.Take("it is missing").size(), 1u);
}

TEST_F(VertexCachesTest, ASaveIntoAPackThatIsNoneWritesNothing)
{
    MakeMap(33, 33, 2, true);
    std::ofstream(PackPath(), std::ios::binary) << "BPUL and then nothing a pool needs";
    const std::string strBefore = ReadHostFile(PackPath());
    Save();
    EXPECT_EQ(m_log.Take("Terrain caches not saved to R/terrain.qpk").size(), 1u);
    EXPECT_EQ(ReadHostFile(PackPath()), strBefore);
    // Opening throws where Save only logged, so the save deals with the exception itself. Neither
    // may write over the file, unlike the case where no file exists.
    EXPECT_THROW(GFX::OpenTerrainPack("R/"), BAS::Exception);
    EXPECT_EQ(ReadHostFile(PackPath()), strBefore);
}

} // namespace
