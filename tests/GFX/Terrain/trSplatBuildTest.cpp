// Splat layers of a patch: weights, spreading, layer lists and the DXT1
// texels, against a brute-force build and a reference block encoder written
// here from the splat map format.
#include "tests/GFX/Terrain/TerrainFixture.h"

#include <algorithm>
#include <map>

#include "GFX/Device/reDXError.h"
#include "GFX/Terrain/trLayerRanges.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSplatBuild.h"
#include "GFX/Terrain/trSplatTable.h"
#include "Platform/D3D9/DXTDecode.h"
#include "TOK/World/geTerrainTypeTables.h"

using namespace GFX;

namespace {

// Checks how a patch's tile types become splat layers: a weight for each tile, an index list for
// the quads a layer touches and a DXT1 texture of the weights. RefWeight works out the weight of
// one tile as one patch sees it, RefList and ReferenceBlock turn such weights into the expected
// list and texel blocks, and BlockAt and GreenAt read the real texture back. MakeMap must come
// before a build, since it sets up the terrain, m_ranges, the patch buffers and the splat table
// together. Index lists live in the patch buffers, so they are freed before those are released or
// made again.
constexpr int kLayers = 4;
constexpr int kVertical = 3; // the vertical layer; layer 0 is the base

// The 8 bytes of a splat block by the format: green extremes as 5:6:5
// colours, then 2 bits a texel from its place between them in ten-thousandths.
std::array<uint8_t, 8> ReferenceBlock(const std::array<int, 16>& v)
{
    const int hi = std::min(*std::max_element(v.begin(), v.end()), 255), lo = *std::min_element(v.begin(), v.end());
    // Green has six bits, so 255 becomes 63 and the colour 0x07E0; red and blue stay 0.
    const int c0 = (hi >> 2) << 5, c1 = (lo >> 2) << 5;
    std::array<uint8_t, 8> out{uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0, 0, 0, 0};
    if (hi == lo) return out;
    for (int k = 0; k < 16; ++k) {
        // The factor is a whole number, which matters at the limits. With 0 and 255 as extremes it
        // is 39: 128 gives 4992, just short of 5000, and so gets code 3, a third of the way up,
        // not code 2. Likewise 212 gives 8268, code 2, and 213 gives 8307, code 0.
        const int f = (v[k] - lo) * (10000 / (hi - lo));
        const int code = f >= 8300 ? 0 : f >= 5000 ? 2 : f >= 1700 ? 3 : 1;
        out[4 + k / 4] |= uint8_t(code << (2 * (k % 4)));
    }
    return out;
}

class SplatBuild : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        // The tables are global: four types are set up, with only the last one vertical, and
        // TearDown resets them.
        TOK::TerrainTypeTables& tables = TOK::GetTerrainTypeTables();
        tables.types.assign(kLayers, TOK::TerrainType{});
        tables.types[kVertical].vertical = true;
        tables.remap.assign(kLayers, 0);
        tables.changed.assign(kLayers, 0);
        TOK::ResetTerrainTypeRemap();
    }
    void TearDown() override
    {
        for (IndexRange& r : m_ranges.ranges) FreeLayerIndices(r);
        FreeSplatTable();
        ReleasePatchVertexBuffers();
        TOK::ResetTerrainTypes();
        g_varSplatOptimize.Set(1);
        TerrainFixture::TearDown();
    }

    void MakeMap(int32_t w, int32_t h)
    {
        MakeTerrain(w, h);
        // Whole patches only: 49 vertices make 3, and 40 make 2, leaving the tiles from 32 on to
        // no patch.
        m_ranges = TerrainLayerRanges(w / 16, h / 16, kLayers);
        CreatePatchVertexBuffers(w / 16, h / 16);
        AllocSplatTable(kLayers);
    }
    uint8_t& Type(int tx, int ty) { return m_terrain.m_pTypeShown[size_t(ty) * size_t(m_terrain.m_nTilesX) + size_t(tx)]; }
    void BuildAll()
    {
        for (int py = 0; py < m_ranges.nPatchesY; ++py)
            for (int px = 0; px < m_ranges.nPatchesX; ++px) BuildPatchSplat(m_terrain, m_ranges, px, py, true, true);
    }

    // The weight of a map tile as the patch (px, py) sees it.
    int RefWeight(int layer, int px, int py, int tx, int ty)
    {
        // The patch, a tile around it and one more on the far side, within the map's tiles.
        const auto inside = [&](int t, int p, int n, int tiles) {
            // Patch 1 of 3 sees tiles 15 to 33. For the first patch the window starts at 0, and
            // for the last it ends with the patch's own last tile, even where the map has more
            // tiles beyond.
            const int lo = p == 0 ? 0 : 16 * p - 1, hi = p == n - 1 ? 16 * p + 15 : 16 * p + 17;
            return t >= lo && t <= hi && t < tiles;
        };
        const int nx = m_ranges.nPatchesX, ny = m_ranges.nPatchesY, tx1 = m_terrain.m_nTilesX, ty1 = m_terrain.m_nTilesY;
        if (!inside(tx, px, nx, tx1) || !inside(ty, py, ny, ty1)) return 0;
        if (Type(tx, ty) == layer) return 255;
        // A tile is given half weight only when its four neighbours are all in the window, so
        // those on its rim stay at 0. Vertical layers do not spread at all.
        if (layer == kVertical || !inside(tx - 1, px, nx, tx1) || !inside(tx + 1, px, nx, tx1) ||
            !inside(ty - 1, py, ny, ty1) || !inside(ty + 1, py, ny, ty1))
            return 0;
        int full = 0;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            full += Type(tx + dx, ty + dy) == layer;
        // Two full sides are enough, opposite or adjacent; one is not, so the outline of a
        // straight edge does not move.
        return full > 1 ? 128 : 0;
    }
    std::vector<uint16_t> RefList(int layer, int px, int py)
    {
        std::vector<uint16_t> out;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) {
                const int tx = px * 16 + c, ty = py * 16 + r;
                // A quad blends the tiles of its four corners: its own, the next in x, the next in
                // y and the one diagonal to it. It is listed if one of them has weight, so a lone
                // tile brings in four quads, 24 indices.
                if (RefWeight(layer, px, py, tx, ty) + RefWeight(layer, px, py, tx + 1, ty) +
                        RefWeight(layer, px, py, tx, ty + 1) + RefWeight(layer, px, py, tx + 1, ty + 1) ==
                    0)
                    continue;
                const int tl = r * 17 + c;
                for (const int i : {tl + 17, tl, tl + 18, tl + 18, tl, tl + 1}) out.push_back(uint16_t(i));
            }
        return out;
    }
    std::vector<uint16_t> ListOf(const IndexRange& r)
    {
        const std::vector<uint16_t>& cpu = GetPatchBuffers().layerIndices.CpuCopy();
        return {cpu.begin() + r.uStart, cpu.begin() + r.uStart + r.uCount};
    }
    // The 8 bytes of a level's block at texel (x, y).
    std::array<uint8_t, 8> BlockAt(int layer, uint32_t level, int x, int y)
    {
        std::array<uint8_t, 8> out{};
        IDirect3DTexture9* p = GetSplatTexture(layer);
        D3DLOCKED_RECT locked;
        EXPECT_TRUE(SUCCEEDED(p->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)));
        // In a DXT1 surface the pitch is the bytes of a row of blocks, so y / 4 picks the row, and
        // each block takes 8 bytes.
        std::memcpy(out.data(), static_cast<uint8_t*>(locked.pBits) + size_t(y / 4) * locked.Pitch + size_t(x / 4) * 8, 8);
        p->UnlockRect(level);
        return out;
    }
    int GreenAt(int layer, uint32_t level, int x, int y)
    {
        const std::array<uint8_t, 8> block = BlockAt(layer, level, x, y);
        uint8_t rgba[64];
        Platform::D3D9::DecodeDXT(D3DFMT_DXT1, block.data(), 4, 4, rgba);
        return rgba[((y % 4) * 4 + x % 4) * 4 + 1];
    }

    TerrainLayerRanges m_ranges;
};

TEST_F(SplatBuild, BlockEncodingPlacesWeightsBetweenTheExtremes)
{
    struct Case {
        const char* name;
        std::array<int, 16> v;
    } cases[] = {
        {"all full", {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"full and empty", {255, 0, 255, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"one value", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {"thresholds", {0, 43, 44, 127, 128, 130, 211, 212, 213, 255, 50, 60, 170, 200, 220, 1}},
        {"spread cells", {0, 128, 128, 255, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint16_t w[16];
        std::copy(c.v.begin(), c.v.end(), w);
        const uint64_t u = EncodeSplatBlock(w);
        std::array<uint8_t, 8> bytes;
        // The encoder packs the block into one 64-bit value whose lowest byte is the block's
        // first.
        for (int b = 0; b < 8; ++b) bytes[b] = uint8_t(u >> (8 * b));
        EXPECT_EQ(bytes, ReferenceBlock(c.v)) << c.name;
    }
    uint16_t full[16];
    std::fill(full, full + 16, uint16_t(255));
    EXPECT_EQ(EncodeSplatBlock(full), 0x07E007E0u) << "colours 0x07E0, codes 0";
}

TEST_F(SplatBuild, RecordsFollowWhatEachLayerHasOnThePatch)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int>> tiles; // layer at patch tile (x, y) of patch (1, 1)
        int layer;
        uint32_t start, count;
        int optimize = 1;
    } cases[] = {
        {"absent", {}, 2, kLayerNothing, 0},
        {"base layer", {}, 0, kLayerWholePatch, 0},
        {"lone tile: its quad, left, above, above-left", {{2, 5, 5}}, 2, 0, 24},
        {"whole patch, almost full", {{-1, 0, 0}}, 1, kLayerAlmostFull, 0},
        {"whole patch kept", {{-1, 0, 0}}, 1, 0, 1536, 0},
        {"two full sides spread", {{2, 3, 4}, {2, 5, 4}}, 2, 0, 48},
        {"vertical: no spreading", {{3, 3, 4}, {3, 5, 4}}, 3, 0, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMap(49, 49);
        g_varSplatOptimize.Set(c.optimize);
        for (const auto& [layer, x, y] : c.tiles) {
            // Layer -1 is a mark for filling the whole of patch (1, 1), tiles 16 to 31 each way,
            // with type 1.
            if (layer < 0) {
                for (int ty = 16; ty < 32; ++ty)
                    for (int tx = 16; tx < 32; ++tx) Type(tx, ty) = 1;
                continue;
            }
            Type(16 + x, 16 + y) = uint8_t(layer);
        }
        BuildPatchSplat(m_terrain, m_ranges, 1, 1, true, true);
        const IndexRange r = m_ranges.At(1, 1, c.layer);
        EXPECT_EQ(r.uCount, c.count);
        // With a count of zero uStart holds a state such as kLayerNothing and not a position; with
        // indices its place in the shared list is left unchecked.
        if (c.count == 0) {
            EXPECT_EQ(r.uStart, c.start);
        }
        EXPECT_EQ(r.iSlot, -1);
        EXPECT_EQ(ListOf(r), r.uCount ? RefList(c.layer, 1, 1) : std::vector<uint16_t>{});
        // The next case's MakeMap makes the buffers anew, so this case's lists and textures go
        // back first.
        for (IndexRange& range : m_ranges.ranges) FreeLayerIndices(range);
        FreeSplatTable();
    }
}

TEST_F(SplatBuild, SpreadingShowsInTheTexelsButNotForVerticalLayers)
{
    MakeMap(33, 33);
    for (const int layer : {2, kVertical}) {
        // Row 6 for layer 2 and row 7 for the vertical one: full tiles at x 3 and 5, with a gap at
        // 4 that has two full sides.
        Type(3, 4 + layer) = uint8_t(layer);
        Type(5, 4 + layer) = uint8_t(layer);
    }
    BuildAll();
    EXPECT_EQ(GreenAt(2, 0, 4, 6), 85) << "half weight beside a full tile: the block's one-third step";
    EXPECT_EQ(GreenAt(kVertical, 0, 4, 7), 0);
    EXPECT_EQ(GreenAt(kVertical, 0, 3, 7), 255);
}

TEST_F(SplatBuild, RandomMapsMatchBruteForce)
{
    // Whole patches of 16 tiles each; a map 16k wide lacks its last tile
    // column, and one of 40 has tiles no patch covers.
    for (const auto& [w, h] : {std::pair{65, 49}, {48, 32}, {40, 17}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        MakeMap(w, h);
        std::mt19937 rng(17);
        for (int ty = 0; ty < m_terrain.m_nTilesY; ++ty)
            for (int tx = 0; tx < m_terrain.m_nTilesX; ++tx)
                Type(tx, ty) = uint8_t((tx / 3 + ty / 5 + rng() % 2) % 6); // types 4 and 5 are no layer
        BuildAll();
        for (int py = 0; py < m_ranges.nPatchesY; ++py)
            for (int px = 0; px < m_ranges.nPatchesX; ++px)
                for (int layer = 1; layer < kLayers; ++layer) {
                    SCOPED_TRACE(testing::Message() << "patch " << px << "," << py << " layer " << layer);
                    const IndexRange r = m_ranges.At(px, py, layer);
                    const std::vector<uint16_t> expected = RefList(layer, px, py);
                    // A layer on more than 204 of the 256 quads keeps no list of its own, but its
                    // texels are still compared; only one marked kLayerNothing is skipped below,
                    // as its texture may not exist.
                    ASSERT_EQ(ListOf(r), expected.size() / 6 > 204 ? std::vector<uint16_t>{} : expected);
                    if (r.uCount == 0 && r.uStart == kLayerNothing) continue;
                    for (int by = 0; by < 4; ++by)
                        for (int bx = 0; bx < 4; ++bx) {
                            std::array<int, 16> v;
                            for (int k = 0; k < 16; ++k)
                                v[k] = RefWeight(layer, px, py, px * 16 + bx * 4 + k % 4, py * 16 + by * 4 + k / 4);
                            ASSERT_EQ(BlockAt(layer, 0, px * 16 + bx * 4, py * 16 + by * 4), ReferenceBlock(v))
                                << "block " << bx << "," << by;
                        }
                }
        for (IndexRange& range : m_ranges.ranges) FreeLayerIndices(range);
        FreeSplatTable();
    }
}

TEST_F(SplatBuild, ANewBaseLayerGivesItsListBack)
{
    MakeMap(17, 17);
    Type(3, 3) = 1;
    BuildAll();
    ASSERT_EQ(m_ranges.At(0, 0, 1).uCount, 24u);
    // Moving the base to layer 1 must free the 24 indices, not just overwrite the range, or the
    // free count below falls short of the capacity.
    m_terrain.m_nBaseLayer = 1;
    BuildAll();
    EXPECT_EQ(std::make_pair(m_ranges.At(0, 0, 1).uStart, m_ranges.At(0, 0, 1).uCount), std::make_pair(kLayerWholePatch, 0u));
    EXPECT_EQ(GetPatchBuffers().layerIndices.FreeIndices(), GetPatchBuffers().layerIndices.Capacity());
}

TEST_F(SplatBuild, TexturesComeWithTheFirstPatchThatNeedsThem)
{
    MakeMap(33, 33);
    const SplatStatistics before = GetSplatStatistics();
    Type(20, 20) = 2;
    BuildAll();
    EXPECT_EQ(GetSplatTexture(0), nullptr) << "the base layer draws without one";
    EXPECT_EQ(GetSplatTexture(1), nullptr);
    ASSERT_NE(GetSplatTexture(2), nullptr);
    D3DSURFACE_DESC desc;
    GetSplatTexture(2)->GetLevelDesc(0, &desc);
    EXPECT_EQ(std::make_tuple(desc.Width, desc.Height, desc.Format), std::make_tuple(32u, 32u, D3DFMT_DXT1));
    EXPECT_EQ(GetSplatTexture(2)->GetLevelCount(), 6u);
    EXPECT_EQ(GetSplatStatistics().nTextures, before.nTextures + 1);
    // 32 x 32 texels at half a byte each are 512, so the figure covers the top level without the
    // five smaller ones.
    EXPECT_EQ(GetSplatStatistics().iTextureBytes, before.iTextureBytes + 512);
    FreeSplatTable();
    EXPECT_EQ(GetSplatStatistics().nTextures, before.nTextures);
    EXPECT_EQ(GetSplatStatistics().iTextureBytes, before.iTextureBytes);
}

TEST_F(SplatBuild, AlmostFullLayersAreCounted)
{
    MakeMap(33, 17);
    std::fill(m_terrain.m_pTypeShown.begin(), m_terrain.m_pTypeShown.end(), uint8_t(1));
    BuildAll();
    EXPECT_EQ(GetSplatStatistics().nAlmostFull, 2);
    // Each of the two patches saves 256 quads x 6 indices x 2 bytes = 3072.
    EXPECT_EQ(GetSplatStatistics().iSavedBytes, 2 * 1536 * 2);
    AllocSplatTable(kLayers);
    EXPECT_EQ(GetSplatStatistics().nAlmostFull, 0);
    EXPECT_EQ(GetSplatStatistics().iSavedBytes, 0);
}

TEST_F(SplatBuild, AFailedTextureIsReportedAndItsTexelsSkipped)
{
    MakeMap(17, 17);
    Type(4, 4) = 2;
    // Set after MakeMap, so that the creation refused is the splat texture's.
    Adapter().uFailCreationAt = 1;
    BuildAll();
    EXPECT_EQ(GetSplatTexture(2), nullptr);
    EXPECT_STREQ(GetDXErrorText(), "Creation of splatmap 2 failed 'D3DERR_OUTOFVIDEOMEMORY'.\n");
    EXPECT_EQ(m_ranges.At(0, 0, 2).uCount, 24u) << "the list stands";
}

TEST_F(SplatBuild, LowerLevelsAverageTheLevelAbove)
{
    MakeMap(33, 33);
    for (int ty = 0; ty < 16; ++ty)
        for (int tx = 0; tx < 16; ++tx) Type(tx, ty) = 1;
    g_varSplatOptimize.Set(0);
    BuildAll();
    struct Case {
        uint32_t level;
        int x, y, green;
    } cases[] = {
        {1, 0, 0, 255}, {1, 7, 7, 255}, {1, 8, 8, 0}, {1, 15, 0, 0}, {2, 3, 3, 255}, {2, 4, 0, 0},
        {3, 1, 1, 255}, {3, 2, 2, 0},   {4, 0, 0, 255}, {5, 0, 0, 65},
    };
    // A texel of level n averages 2^n x 2^n tiles. At level 5 the single texel has a quarter of
    // the map full, about 64, which six-bit green gives back as 65; the tolerance of 4 takes up
    // such rounding.
    for (const Case& c : cases) EXPECT_NEAR(GreenAt(1, c.level, c.x, c.y), c.green, 4) << "level " << c.level << " " << c.x << "," << c.y;
}

} // namespace
