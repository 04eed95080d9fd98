/*
 * Holds the vertex streams and index lists that all patches of the map share, and fills them one
 * patch at a time. Creation sizes both streams from the patch counts, and each fill writes the
 * patch's own slice, with heights and depths sampled from the terrain. Water triangles are chosen
 * here from the wet vertices, while layer triangles arrive ready-made from the caller. The buffers
 * are one static record, so creating them for a new map replaces the old map's.
 */
#include "GFX/Terrain/trPatchBuffers.h"

#include <algorithm>
#include <vector>

#include "BAS/Core/crMath.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr int32_t kDepthCap = 1000;
constexpr int32_t kDepthRadius = 2;

bool IsPatchOnMap(const PatchBuffers& b, int32_t px, int32_t py)
{
    return px >= 0 && py >= 0 && px < b.nPatchesX && py < b.nPatchesY;
}

// Writes the patch's vertices of a stream from encode(x, y), the map vertex
// clamped to the grid.
template <typename Encode>
void FillPatchStream(VertexBuffer& vb, int32_t px, int32_t py, const TOK::Terrain& terrain, Encode encode)
{
    const PatchBuffers& b = GetPatchBuffers();
    if (!IsPatchOnMap(b, px, py)) return;
    // Patches lie row by row: on a map 8 patches wide, patch (3, 1) is number 11 and starts at
    // vertex 11 x 289 = 3179.
    const uint32_t uFirst = uint32_t(py * b.nPatchesX + px) * kPatchVertices;
    auto* p = static_cast<uint8_t*>(vb.Lock(uFirst, kPatchVertices, kLockDiscard));
    // When the lock fails the patch is left unwritten, without a report to the caller.
    if (!p) return;
    for (int32_t r = 0; r < kPatchSide; ++r)
        for (int32_t c = 0; c < kPatchSide; ++c, p += kPatchStreamBytes) {
            // On a map 64 vertices wide, column 16 of patch 3 asks for x = 64 and gets 63, so the
            // last column repeats the map's edge.
            const int32_t x = std::min(px * kPatchTiles + c, terrain.m_nVertsX - 1);
            const int32_t y = std::min(py * kPatchTiles + r, terrain.m_nVertsY - 1);
            encode(p, x, y);
        }
    vb.Unlock();
}

// 68 - isqrt(16 (a^2 + b^2)) for the offsets (a, b) of the 5 x 5 window.
struct NearnessTable {
    int32_t factor[2 * kDepthRadius + 1][2 * kDepthRadius + 1];
    // The factor falls gently with distance: 68 at the centre, 64 one vertex away along an axis,
    // 57 at the corners, where the root of 128 is taken as 11.
    NearnessTable()
    {
        for (int32_t b = -kDepthRadius; b <= kDepthRadius; ++b)
            for (int32_t a = -kDepthRadius; a <= kDepthRadius; ++a)
                factor[b + kDepthRadius][a + kDepthRadius] = 68 - int32_t(BAS::ISqrt(uint32_t(16 * (a * a + b * b))));
    }
};

// Depths of the 5 x 5 vertices around, capped, weighted by depth and nearness.
uint16_t MeanWaterDepth(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    static const NearnessTable s_nearness;
    int64_t iWeighted = 0, iWeights = 0;
    for (int32_t b = -kDepthRadius; b <= kDepthRadius; ++b)
        for (int32_t a = -kDepthRadius; a <= kDepthRadius; ++a) {
            const int32_t vx = x + a, vy = y + b;
            // Neighbours off the map are left out rather than clamped, so edge vertices do not
            // count several times.
            if (vx < 0 || vy < 0 || vx >= terrain.m_nVertsX || vy >= terrain.m_nVertsY) continue;
            const size_t i = size_t(vy) * size_t(terrain.m_nVertsX) + size_t(vx);
            const int32_t d = int32_t(terrain.m_pWater[i]) - int32_t(terrain.m_pVisibleHeight[i]);
            // Ground above the water is skipped, but a depth of exactly 0 still counts and pulls
            // the mean down.
            if (d < 0) continue;
            const int32_t iDepth = std::min(d, kDepthCap);
            // Deeper vertices weigh more, and the 10 gives a depth of 0 some weight too. With 100
            // at the centre and 0 beside it, the weights are 110 x 68 = 7480 and 10 x 64 = 640, so
            // the mean is 748000 / 8120 = 92 rather than 50.
            const int64_t g = int64_t(iDepth + 10) * s_nearness.factor[b + kDepthRadius][a + kDepthRadius];
            iWeighted += iDepth * g;
            iWeights += g;
        }
    // The cap holds the result to 1000 at most, well within 16 bits; with no water around there is
    // no weight to divide by and the depth is 0.
    return iWeights > 0 ? uint16_t(iWeighted / iWeights) : 0;
}

} // namespace

PatchBuffers& GetPatchBuffers()
{
    static PatchBuffers s_buffers;
    return s_buffers;
}

// Negative counts are taken as 0, and a map without patches gets no streams. Clearing the lists
// makes ranges stored for the former map meaningless, so records must not carry them over.
void CreatePatchVertexBuffers(int32_t nPatchesX, int32_t nPatchesY)
{
    PatchBuffers& b = GetPatchBuffers();
    b.nPatchesX = std::max(nPatchesX, 0);
    b.nPatchesY = std::max(nPatchesY, 0);
    const uint32_t uVertices = uint32_t(b.nPatchesX * b.nPatchesY) * kPatchVertices;
    b.unique.Free();
    b.water.Free();
    if (uVertices > 0) {
        CreateVertexBuffer(b.unique, uVertices, kPatchStreamBytes, kVertexBufferManaged);
        CreateVertexBuffer(b.water, uVertices, kPatchStreamBytes, kVertexBufferManaged);
    }
    b.waterIndices.Clear();
    b.layerIndices.Clear();
}

void ReleasePatchVertexBuffers()
{
    PatchBuffers& b = GetPatchBuffers();
    b.unique.Free();
    b.water.Free();
    b.waterIndices.Clear();
    b.layerIndices.Clear();
    // With counts of 0 no patch is on the map, so later fills and water builds return at once.
    b.nPatchesX = b.nPatchesY = 0;
}

void FillUniqueVertices(int32_t px, int32_t py, const TOK::Terrain& terrain)
{
    FillPatchStream(GetPatchBuffers().unique, px, py, terrain, [&](uint8_t* p, int32_t x, int32_t y) {
        const uint16_t h = VisibleHeightAt(terrain, x, y);
        const NormalBytes n = VertexNormalBytes(terrain, x, y);
        // The height is split around the normal: 0x1234 puts 0x12 in byte 0 and 0x34 in byte 3.
        // The normal's z has no room in the four bytes and is dropped.
        p[0] = uint8_t(h >> 8);
        p[1] = n.y;
        p[2] = n.x;
        p[3] = uint8_t(h & 0xFF);
    });
}

void FillWaterVertices(int32_t px, int32_t py, const TOK::Terrain& terrain)
{
    FillPatchStream(GetPatchBuffers().water, px, py, terrain, [&](uint8_t* p, int32_t x, int32_t y) {
        const uint16_t w = WaterHeightAt(terrain, x, y);
        const uint16_t d = MeanWaterDepth(terrain, x, y);
        // Here the depth takes the middle bytes, high byte first: 1000 becomes 3 and 232.
        p[0] = uint8_t(w >> 8);
        p[1] = uint8_t(d >> 8);
        p[2] = uint8_t(d & 0xFF);
        p[3] = uint8_t(w & 0xFF);
    });
}

void BuildWaterIndices(int32_t px, int32_t py, const TOK::Terrain& terrain, IndexRange& range)
{
    PatchBuffers& b = GetPatchBuffers();
    if (!IsPatchOnMap(b, px, py)) return;
    // Wetness is worked out once per vertex, since up to six triangles share one.
    bool wet[kPatchVertices];
    for (int32_t r = 0; r < kPatchSide; ++r)
        for (int32_t c = 0; c < kPatchSide; ++c)
            wet[r * kPatchSide + c] = IsWetVertex(terrain, px * kPatchTiles + c, py * kPatchTiles + r);
    std::vector<uint16_t> indices;
    for (int32_t r = 0; r < kPatchTiles; ++r)
        for (int32_t c = 0; c < kPatchTiles; ++c) {
            // The first tile has corners 0, 1, 17 and 18 and is cut from tl to br into (17, 0, 18)
            // and (18, 0, 1). One wet corner is enough to keep a triangle, so the water reaches
            // the shoreline; if only tr is wet, the second triangle alone is kept.
            const uint16_t tl = uint16_t(r * kPatchSide + c), tr = uint16_t(tl + 1);
            const uint16_t bl = uint16_t(tl + kPatchSide), br = uint16_t(tl + kPatchSide + 1);
            if (wet[bl] || wet[tl] || wet[br]) indices.insert(indices.end(), {bl, tl, br});
            if (wet[br] || wet[tl] || wet[tr]) indices.insert(indices.end(), {br, tl, tr});
        }
    // If no range can be had, the patch draws no water, and the record keeps its slot.
    if (!b.waterIndices.Store(range, indices.data(), uint32_t(indices.size()), {false, true})) range = {0, 0, range.iSlot};
}

void FreeWaterIndices(IndexRange& range) { GetPatchBuffers().waterIndices.Free(range); }

void StoreLayerIndices(IndexRange& range, const uint16_t* pIndices, uint32_t uCount, bool bReuse)
{
    // The fallback is the opposite of the water's: the layer is drawn over the whole patch instead
    // of vanishing. The state is written into uStart in place of a position.
    if (!GetPatchBuffers().layerIndices.Store(range, pIndices, uCount, {bReuse, false})) {
        range.uStart = kLayerWholePatch;
        range.uCount = 0;
    }
}

void FreeLayerIndices(IndexRange& range) { GetPatchBuffers().layerIndices.Free(range); }

void SyncLayerIndexBuffer() { GetPatchBuffers().layerIndices.Upload(); }

} // namespace GFX
