// The patch streams, the shared geometry and the water lists against
// evaluations written here from the vertex formats.
#include "tests/GFX/Terrain/TerrainFixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSharedGeometry.h"

using namespace GFX;

namespace {

// Compares the vertex bytes, triangle strip and index lists that the terrain code writes with the
// same values computed here in a plainer way. The fixture's V and W read ground and water heights
// with clamped coordinates, and Normal, MeanDepth and BruteWaterList build the expected results
// from them. Tests that fill patches make a terrain first, then the patch buffers, then fill or
// build patch by patch and read the bytes back. Patch buffers and shared grid data are global, so
// TearDown releases both. A patch has 17 x 17 = 289 vertices, stored row by row.
int32_t Clamp(int32_t v, int32_t hi) { return std::clamp(v, 0, hi); }

// Approximates 1 / sqrt(q) from the float's bits and sharpens it with one Newton step. The result
// is not exact, and an exact root could round a normal byte the other way, so std::sqrt is no
// drop-in replacement. q must be above zero; Normal passes at least 4.
float InvSqrtBits(float q)
{
    uint32_t u;
    std::memcpy(&u, &q, 4);
    u = 0x5F375A86u - (u >> 1);
    float y;
    std::memcpy(&y, &u, 4);
    return y * (1.5f - 0.5f * q * y * y);
}

class PatchBuffers : public TerrainFixture {
protected:
    void TearDown() override
    {
        // A test stopped by a failed ASSERT may leave users on the shared data, so the loop below
        // releases until the count is zero.
        ReleasePatchVertexBuffers();
        while (GetTerrainSharedData().nUsers > 0) ReleaseTerrainSharedData();
        TerrainFixture::TearDown();
    }

    uint16_t V(int32_t x, int32_t y) const
    {
        return m_terrain.m_pVisibleHeight[Vertex(Clamp(x, m_terrain.m_nVertsX - 1), Clamp(y, m_terrain.m_nVertsY - 1))];
    }
    uint16_t W(int32_t x, int32_t y) const
    {
        return m_terrain.m_pWater[Vertex(Clamp(x, m_terrain.m_nVertsX - 1), Clamp(y, m_terrain.m_nVertsY - 1))];
    }
    // Normal bytes x, y of map vertex (x, y), already on the grid.
    std::pair<int, int> Normal(int32_t x, int32_t y) const
    {
        // Height units are centimetres, hence 0.01. A fall of 200 from x - 1 to x + 1 on ground
        // level in y gives dx = 2, k about 1 / sqrt(8) = 0.354 and an x byte of about 218; no
        // slope gives 127.5, which rounds to 128.
        const float dx = (float(V(x - 1, y)) - float(V(x + 1, y))) * 0.01f;
        const float dy = (float(V(x, y - 1)) - float(V(x, y + 1))) * 0.01f;
        const float k = InvSqrtBits(dx * dx + dy * dy + 4.0f);
        return {int(std::nearbyint((k * dx + 1.0f) * 127.5f)), int(std::nearbyint((k * dy + 1.0f) * 127.5f))};
    }
    // A mean over 5 x 5 vertices, weighted twice: by depth + 10, so that deep vertices count for
    // more and a depth of zero still counts, and by nearness. Vertices off the map or with ground
    // above the water are left out altogether, and with none left the result is 0.
    int MeanDepth(int32_t x, int32_t y) const
    {
        // Nearness factor by a^2 + b^2.
        const std::pair<int, int> factors[] = {{0, 68}, {1, 64}, {2, 63}, {4, 60}, {5, 60}, {8, 57}};
        long long sum = 0, weights = 0;
        for (int b = -2; b <= 2; ++b)
            for (int a = -2; a <= 2; ++a) {
                const int vx = x + a, vy = y + b;
                if (vx < 0 || vy < 0 || vx >= m_terrain.m_nVertsX || vy >= m_terrain.m_nVertsY) continue;
                int d = int(W(vx, vy)) - int(V(vx, vy));
                if (d < 0) continue;
                d = std::min(d, 1000);
                int factor = 0;
                for (const auto& [r2, f] : factors)
                    if (r2 == a * a + b * b) factor = f;
                sum += (long long)d * (d + 10) * factor;
                weights += (long long)(d + 10) * factor;
            }
        return weights ? int(sum / weights) : 0;
    }
    const std::vector<uint8_t>& Stream(VertexBuffer& vb) { return BytesOf(vb.m_pBuffer); }
    // The patch's list out of the CPU copy.
    std::vector<uint16_t> ListOf(const SharedIndexList& list, const IndexRange& r)
    {
        return {list.CpuCopy().begin() + r.uStart, list.CpuCopy().begin() + r.uStart + r.uCount};
    }
    // Both triangles of every quad with a wet corner, by brute force.
    std::vector<uint16_t> BruteWaterList(int32_t px, int32_t py)
    {
        std::vector<uint16_t> out;
        const auto wet = [&](int v) {
            const int x = px * 16 + v % 17, y = py * 16 + v / 17;
            // Water exactly at ground level is dry here, although MeanDepth counts it with depth
            // 0.
            return W(x, y) > V(x, y);
        };
        for (int q = 0; q < 256; ++q) {
            // Quad q's top left vertex: rows have 16 quads but 17 vertices, so q = 16 starts at
            // vertex 17. The two triangles share the edge from tl to tl + 18, and the order of
            // their indices is compared too, not just their shape.
            const int tl = q / 16 * 17 + q % 16;
            for (const std::array<int, 3> t : {std::array<int, 3>{tl + 17, tl, tl + 18}, {tl + 18, tl, tl + 1}})
                if (wet(t[0]) || wet(t[1]) || wet(t[2])) out.insert(out.end(), t.begin(), t.end());
        }
        return out;
    }
};

TEST_F(PatchBuffers, SharedGridIsCountedAndItsStripCoversEveryTriangle)
{
    MakeTerrain(65, 33); // 64 x 32 tiles
    CreateTerrainSharedData(m_terrain, GFX::g_pD3DDevice);
    CreateTerrainSharedData(m_terrain, GFX::g_pD3DDevice);
    TerrainSharedData& s = GetTerrainSharedData();
    ASSERT_TRUE(s.grid.HasRange());
    ASSERT_NE(s.pGridDecl, nullptr);
    ASSERT_NE(s.pLODDecl, nullptr);

    const std::vector<uint8_t>& grid = Stream(s.grid);
    ASSERT_EQ(grid.size(), 289u * 24);
    for (const auto& [c, r] : {std::pair{0, 0}, {16, 0}, {3, 11}, {16, 16}}) {
        const size_t o = size_t(r * 17 + c) * 24;
        EXPECT_EQ(FloatAt(grid, o), 2.0f * c);
        EXPECT_EQ(FloatAt(grid, o + 4), 2.0f * r);
        EXPECT_EQ(FloatAt(grid, o + 8), c / 16.0f);
        EXPECT_EQ(FloatAt(grid, o + 12), r / 16.0f);
        // The third pair runs over the whole map, 64 x 32 tiles, whereas the second runs once over
        // the patch.
        EXPECT_EQ(FloatAt(grid, o + 16), c / 64.0f);
        EXPECT_EQ(FloatAt(grid, o + 20), r / 32.0f);
        EXPECT_EQ(FloatAt(Stream(s.flat), size_t(r * 17 + c) * 8 + 4), 2.0f * r);
    }

    const std::vector<uint16_t> strip = IndicesOf(s.strip.m_pBuffer);
    // 16 rows of 2 x 17 indices are 544, and two more to join each of the 15 row changes make 574.
    ASSERT_EQ(strip.size(), 574u);
    std::set<std::set<int>> fromStrip, expected;
    for (size_t i = 2; i < strip.size(); ++i) {
        // Joining triangles repeat a vertex, so their set has fewer than three members and is
        // dropped. A set also forgets the order, so winding is not checked here.
        const std::set<int> t{strip[i - 2], strip[i - 1], strip[i]};
        if (t.size() == 3) fromStrip.insert(t);
    }
    for (int q = 0; q < 256; ++q) {
        const int tl = q / 16 * 17 + q % 16;
        expected.insert({tl, tl + 17, tl + 18}); // split from top left to bottom right
        expected.insert({tl, tl + 1, tl + 18});
    }
    EXPECT_EQ(fromStrip, expected);

    ReleaseTerrainSharedData();
    EXPECT_TRUE(s.grid.HasRange()) << "one user left";
    ReleaseTerrainSharedData();
    EXPECT_FALSE(s.grid.HasRange());
    EXPECT_EQ(s.pGridDecl, nullptr);
}

TEST_F(PatchBuffers, HeightStreamCarriesHeightAndNormalUpToTheGridEdges)
{
    // 33 vertices: the last column and row are the grid's; 32 lacks them and reads the edge.
    for (const int32_t w : {33, 32}) {
        SCOPED_TRACE(w);
        MakeTerrain(w, w);
        FillRandom(uint32_t(w));
        CreatePatchVertexBuffers(2, 2);
        for (int py = 0; py < 2; ++py)
            for (int px = 0; px < 2; ++px) FillUniqueVertices(px, py, m_terrain);
        const std::vector<uint8_t>& bytes = Stream(GetPatchBuffers().unique);
        ASSERT_EQ(bytes.size(), 4u * 289 * 4);
        for (int p = 0; p < 4; ++p)
            for (int v = 0; v < 289; ++v) {
                // With 32 vertices the second patch's last column would be vertex 32, and the min
                // takes it back to 31.
                const int x = std::min(p % 2 * 16 + v % 17, w - 1), y = std::min(p / 2 * 16 + v / 17, w - 1);
                const uint8_t* b = &bytes[size_t(p * 289 + v) * 4];
                const auto [nx, ny] = Normal(x, y);
                ASSERT_EQ(std::make_tuple(b[0], b[1], b[2], b[3]),
                          std::make_tuple(V(x, y) >> 8, ny, nx, V(x, y) & 0xFF))
                    << "patch " << p << " vertex " << v;
            }
    }
}

TEST_F(PatchBuffers, FlatGroundGivesTheMiddleNormalBytes)
{
    MakeTerrain(17, 17);
    std::fill(m_terrain.m_pVisibleHeight.begin(), m_terrain.m_pVisibleHeight.end(), uint16_t(0x1234));
    CreatePatchVertexBuffers(1, 1);
    FillUniqueVertices(0, 0, m_terrain);
    const uint8_t* b = &Stream(GetPatchBuffers().unique)[4 * 100];
    EXPECT_EQ(std::make_tuple(b[0], b[1], b[2], b[3]), std::make_tuple(0x12, 128, 128, 0x34)) << "127.5 to even";
}

TEST_F(PatchBuffers, WaterStreamCarriesLevelAndWeightedMeanDepth)
{
    MakeTerrain(33, 33);
    FillRandom(7, 5000, 1500); // depths past the 1000 cap occur
    CreatePatchVertexBuffers(2, 2);
    for (int p = 0; p < 4; ++p) FillWaterVertices(p % 2, p / 2, m_terrain);
    const std::vector<uint8_t>& bytes = Stream(GetPatchBuffers().water);
    for (int p = 0; p < 4; ++p)
        for (int v = 0; v < 289; ++v) {
            const int x = p % 2 * 16 + v % 17, y = p / 2 * 16 + v / 17;
            const uint8_t* b = &bytes[size_t(p * 289 + v) * 4];
            const int d = MeanDepth(x, y);
            // Level in the outer bytes, depth in the inner two, high byte first in both: a depth
            // of 352 is stored as 1, 96.
            ASSERT_EQ(std::make_tuple(b[0], b[1], b[2], b[3]), std::make_tuple(W(x, y) >> 8, d >> 8, d & 0xFF, W(x, y) & 0xFF))
                << "patch " << p << " vertex " << v;
        }
}

TEST_F(PatchBuffers, MeanDepthWeighsNearnessAndCapsDepth)
{
    // One wet vertex near (8, 8) on dry flat ground, whose 25 vertices count
    // with depth 0: weight 10 x (68 at the centre; 64, 63, 60, 60 and 57 further out).
    struct Case {
        int a, b;
        uint16_t depth;
        int expected;
    } cases[] = {
        {0, 0, 500, 500 * 510 * 68 / (510 * 68 + 14560)},
        {1, 1, 500, 500 * 510 * 63 / (510 * 63 + 680 + 14560 - 630)},
        {0, 0, 4000, 1000 * 1010 * 68 / (1010 * 68 + 14560)}, // capped at 1000
    };
    // The 25 factors add up to 1524, so dry ground weighs 15240, or 14560 without the centre. The
    // first case is 17340000 / 49240 = 352 in whole numbers; the third, capped at 1000, is
    // 68680000 / 83240 = 825.
    for (const Case& c : cases) {
        MakeTerrain(17, 17);
        m_terrain.m_pWater[Vertex(8 + c.a, 8 + c.b)] = c.depth;
        CreatePatchVertexBuffers(1, 1);
        FillWaterVertices(0, 0, m_terrain);
        const uint8_t* b = &Stream(GetPatchBuffers().water)[size_t(8 * 17 + 8) * 4];
        EXPECT_EQ(b[1] << 8 | b[2], c.expected) << c.a << "," << c.b << " depth " << c.depth;
    }
}

TEST_F(PatchBuffers, WaterListsMatchBruteForce)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> wet; // empty: random
        size_t triangles;                      // 0: brute force decides
    } cases[] = {
        {"dry", {{-1, -1}}, 0},
        {"one wet vertex inside", {{5, 7}}, 6},
        {"a wet corner", {{0, 0}}, 2},
        {"random", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTerrain(33, 33);
        if (c.wet.empty()) FillRandom(3);
        // The dry case holds (-1, -1) because an empty list means random water; the negative x
        // keeps it from being written.
        for (const auto& [x, y] : c.wet)
            if (x >= 0) m_terrain.m_pWater[Vertex(16 + x, y)] = 10;
        CreatePatchVertexBuffers(2, 2);
        IndexRange range;
        BuildWaterIndices(1, 0, m_terrain, range);
        const std::vector<uint16_t> expected = BruteWaterList(1, 0);
        if (c.triangles) {
            // A hand count guards the brute force itself: an inner vertex touches six triangles,
            // while vertex (0, 0) lies on its quad's diagonal and touches two.
            EXPECT_EQ(expected.size(), c.triangles * 3);
        }
        EXPECT_EQ(range.uCount, expected.size());
        if (expected.empty()) continue;
        EXPECT_EQ(ListOf(GetPatchBuffers().waterIndices, range), expected);
        const std::vector<uint16_t> gpu = IndicesOf(GetPatchBuffers().waterIndices.Buffer().m_pBuffer);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), gpu.begin() + range.uStart)) << "uploaded at once";
    }
}

TEST_F(PatchBuffers, AFloodedPatchListsEveryTriangle)
{
    MakeTerrain(17, 17);
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t(100));
    CreatePatchVertexBuffers(1, 1);
    IndexRange range;
    BuildWaterIndices(0, 0, m_terrain, range);
    EXPECT_EQ(range.uCount, 512u * 3);
    EXPECT_EQ(GetPatchBuffers().waterIndices.Capacity(), 10240u);
}

TEST_F(PatchBuffers, AnEmptiedListFreesItsRangeForOthers)
{
    MakeTerrain(33, 17);
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t(100));
    CreatePatchVertexBuffers(2, 1);
    IndexRange first, second;
    BuildWaterIndices(0, 0, m_terrain, first);
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t(0));
    // Rebuilding with the same range, now dry, has to give the 1536 indices back and reset the
    // range; patch 1 then starts at 0 again.
    BuildWaterIndices(0, 0, m_terrain, first);
    EXPECT_EQ(std::make_pair(first.uStart, first.uCount), std::make_pair(0u, 0u));
    EXPECT_EQ(GetPatchBuffers().waterIndices.FreeIndices(), 10240u);
    std::fill(m_terrain.m_pWater.begin(), m_terrain.m_pWater.end(), uint16_t(100));
    BuildWaterIndices(1, 0, m_terrain, second);
    EXPECT_EQ(second.uStart, 0u);
}

TEST_F(PatchBuffers, LayerListsGrowInTheCpuCopyUntilSynced)
{
    CreatePatchVertexBuffers(1, 1);
    SharedIndexList& list = GetPatchBuffers().layerIndices;
    std::vector<uint16_t> indices(6000);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint16_t(i % 289);
    IndexRange a{0, 0, -1}, b{0, 0, -1}, c{0, 0, -1};
    StoreLayerIndices(a, indices.data(), 6000, true);
    EXPECT_EQ(list.Capacity(), 10240u);
    EXPECT_EQ(list.Buffer().m_pBuffer, nullptr) << "waits for the sync";
    // 6000 of 10240 are taken and the 4240 left are too few, so the list must grow; 12000 would
    // do, but it goes to 20480.
    StoreLayerIndices(b, indices.data(), 6000, true);
    EXPECT_EQ(list.Capacity(), 20480u) << "a growth with reuse at least doubles";
    EXPECT_EQ(b.uStart, 6000u);
    SyncLayerIndexBuffer();
    ASSERT_NE(list.Buffer().m_pBuffer, nullptr);
    EXPECT_EQ(list.Buffer().m_uCount, 20480u);
    std::vector<uint16_t> gpu = IndicesOf(list.Buffer().m_pBuffer);
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), gpu.begin() + b.uStart));
    FreeLayerIndices(a);
    // Starts one index in, so the first value is 1, while the freed list a had 0 in the same
    // place; otherwise the check below could pass on old data.
    StoreLayerIndices(c, indices.data() + 1, 3, false);
    EXPECT_EQ(c.uStart, 0u) << "first fit";
    gpu = IndicesOf(list.Buffer().m_pBuffer);
    EXPECT_EQ(gpu[0], 1) << "written through once the sizes agree";
    StoreLayerIndices(c, nullptr, 0, false);
    EXPECT_EQ(std::make_pair(c.uStart, c.uCount), std::make_pair(0u, 0u));
    FreeLayerIndices(b);
    EXPECT_EQ(list.FreeIndices(), list.Capacity());
}

TEST_F(PatchBuffers, PatchesOffTheMapAreIgnored)
{
    MakeTerrain(17, 17);
    CreatePatchVertexBuffers(1, 1);
    // The start of 7 is a mark: it must survive, which shows that the call left the range alone.
    IndexRange range{7, 0, 0};
    BuildWaterIndices(1, 0, m_terrain, range);
    FillUniqueVertices(-1, 0, m_terrain);
    FillWaterVertices(0, 1, m_terrain);
    EXPECT_EQ(range.uStart, 7u);
    EXPECT_EQ(GetPatchBuffers().waterIndices.Capacity(), 0u);
}

} // namespace
