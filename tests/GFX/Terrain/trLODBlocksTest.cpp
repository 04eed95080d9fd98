// Coarse blocks: vertices sampled every n-th map vertex with their skirt
// ring, and the shared triangle layout, against evaluations written here.
#include "tests/GFX/Terrain/TerrainFixture.h"

#include <algorithm>
#include <cmath>

#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trPatchSamples.h"

using namespace GFX;

namespace {

// Checks the coarse terrain blocks against values worked out in the tests themselves. A test makes
// a terrain, calls CreateLODBuffers, fills a block with FillLODBlock and then activates it, so
// that the bytes compared are those bound to stream 0. A block is a 17 x 17 grid inside a ring one
// vertex wide, 19 x 19 in all, and the ring repeats the border vertices, lowered when skirts are
// on. The buffers and the skirt variable are global, so TearDown puts both back.
class LODBlocks : public TerrainFixture {
protected:
    void TearDown() override
    {
        ReleaseLODBuffers();
        g_varLODSkirts.Set(0);
        TerrainFixture::TearDown();
    }
    // Stream 0's buffer after the block is activated.
    const std::vector<uint8_t>& BlockVertices(int32_t iBlock)
    {
        ActivateLODBlock(iBlock);
        return static_cast<Platform::D3D9::CVertexBuffer*>(Device().State().streams[0].pBuffer)->m_bytes;
    }
};

TEST_F(LODBlocks, BlockIndicesFollowSizeThenRows)
{
    struct Case {
        int px, py, n, index;
    } cases[] = {
        {0, 0, 16, 0}, {16, 0, 16, 1}, {0, 16, 16, 2}, {16, 16, 16, 3},
        {0, 0, 8, 4},  {8, 8, 8, 9},   {0, 0, 4, 20},  {4, 0, 4, 21},  {0, 0, 2, 84}, {30, 30, 2, 84 + 255},
    };
    // Indices run through the blocks 16 patches a side first, then 8, 4 and 2, each size row by
    // row. On 32 x 32 patches (8, 8) with n 8 skips the 4 largest blocks and lands at row 1,
    // column 1 of 4 a row: 4 + 4 + 1 = 9.
    for (const Case& c : cases) EXPECT_EQ(LODBlockIndex(32, 32, c.px, c.py, c.n), c.index) << c.px << "," << c.py << " n " << c.n;
    EXPECT_EQ(LODBlockCount(32, 32), 4 + 16 + 64 + 256);
    EXPECT_EQ(LODBlockCount(32, 8), 4 + 16 + 64 + 256) << "by the larger side";
}

TEST_F(LODBlocks, VerticesSampleEveryNthVertexWithALoweredRing)
{
    MakeTerrain(65, 65);
    FillRandom(11);
    g_varLODSkirts.Set(3);
    // 361 vertices of 16 bytes are 5776 and 1944 two-byte indices 3888, together 9664 a block.
    EXPECT_EQ(CreateLODBuffers(2), 2u * 9664);
    EXPECT_EQ(GetLODBlockCount(), 2);
    EXPECT_TRUE(IsLODBlockValid(1));
    EXPECT_FALSE(IsLODBlockValid(2));
    EXPECT_EQ(GetLODBlockVertices(2), nullptr);
    const int n = 2, px = 2, py = 0;
    FillLODBlock(1, px, py, n, m_terrain);
    const std::vector<uint8_t>& bytes = BlockVertices(1);
    ASSERT_EQ(bytes.size(), 361u * 16);
    EXPECT_EQ(&BytesOf(GetLODBlockVertices(1)->m_pBuffer), &bytes);
    for (int j = -1; j <= 17; ++j)
        for (int i = -1; i <= 17; ++i) {
            const int c = std::clamp(i, 0, 16), r = std::clamp(j, 0, 16);
            const int x = px * 16 + c * n, y = py * 16 + r * n;
            const bool ring = i < 0 || j < 0 || i > 16 || j > 16;
            const size_t o = size_t((j + 1) * 19 + (i + 1)) * 16;
            // The heights are 16-bit but the subtraction is done in int, so a ring vertex on
            // ground below 300 goes negative instead of wrapping.
            const float h = float(m_terrain.m_pVisibleHeight[Vertex(x, y)] - (ring ? 300 : 0));
            ASSERT_EQ(FloatAt(bytes, o), float(n * 2 * c)) << i << "," << j;
            ASSERT_EQ(FloatAt(bytes, o + 4), float(n * 2 * r));
            ASSERT_EQ(FloatAt(bytes, o + 8), h / 255.0f) << i << "," << j;
            const NormalBytes normal = VertexNormalBytes(m_terrain, x, y);
            ASSERT_EQ(std::make_tuple(bytes[o + 12], bytes[o + 13], bytes[o + 14], bytes[o + 15]),
                      std::make_tuple(normal.z, normal.y, normal.x, uint8_t(0)));
        }
}

TEST_F(LODBlocks, WithoutSkirtsTheRingCoincidesWithTheBorder)
{
    MakeTerrain(33, 33);
    FillRandom(5);
    CreateLODBuffers(1);
    FillLODBlock(0, 0, 0, 2, m_terrain);
    const std::vector<uint8_t>& bytes = BlockVertices(0);
    // Corner pairs in the 19-wide layout: ring vertex 0 at (-1, -1) against 20 = 19 + 1, which is
    // grid vertex (0, 0).
    for (const auto& [ring, border] : {std::pair{0, 20}, {18, 36}, {360, 340}})
        EXPECT_EQ(std::memcmp(&bytes[size_t(ring) * 16], &bytes[size_t(border) * 16], 16), 0) << ring;
}

TEST_F(LODBlocks, FlatGroundNormalPointsUp)
{
    MakeTerrain(33, 33);
    const NormalBytes normal = VertexNormalBytes(m_terrain, 10, 10);
    EXPECT_EQ(std::make_tuple(normal.x, normal.y, normal.z), std::make_tuple(128, 128, 255));
}

TEST_F(LODBlocks, IndicesCoverTheGridTwoTrianglesAQuad)
{
    MakeTerrain(33, 33);
    CreateLODBuffers(1);
    FillLODBlock(0, 0, 0, 2, m_terrain);
    Calls("");
    ActivateLODBlock(0);
    const std::vector<uint16_t> indices = IndicesOf(Device().State().pIndices);
    ASSERT_EQ(indices.size(), 1944u);
    for (int q = 0; q < 18 * 18; ++q) {
        // Rows hold 19 vertices but 18 quads, so the last vertex of a row starts none: quad 18
        // begins at vertex 19.
        const int a = q / 18 * 19 + q % 18;
        const std::vector<uint16_t> expected{uint16_t(a), uint16_t(a + 1), uint16_t(a + 19),
                                             uint16_t(a + 19), uint16_t(a + 1), uint16_t(a + 20)};
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), indices.begin() + q * 6)) << "quad " << q;
    }
    Calls("");
    ActivateLODBlock(5);
    EXPECT_TRUE(Calls("SetIndices").empty()) << "no such block";
}

} // namespace
