/*
 * Turns the tile types around one patch into a weight grid per layer, then into triangle lists and
 * splat map texels. The weights of all layers are made first, because the lists and the texels
 * both read them. Each layer's range record is settled next, and the texel pass uses those records
 * to decide which layers to write. The base layer gets neither list nor texels, just a mark for
 * the whole patch.
 */
#include "GFX/Terrain/trSplatBuild.h"

#include <algorithm>
#include <vector>

#include "GFX/Device/reDXError.h"
#include "GFX/Terrain/trLayerRanges.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trSplatMips.h"
#include "GFX/Terrain/trSplatTable.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypes.h"

namespace GFX {

TOK::LuaInt g_varSplatFullCoef("gfx.SplatFullCoef", nullptr, 80);
TOK::LuaInt g_varSplatOptimize("gfx.SplatOptimize", nullptr, 1);

namespace {

constexpr uint16_t kFull = 255;
// Spread counts only neighbours above this value, so a cell holding exactly 128 does not count as
// full.
constexpr uint16_t kSpread = 128;

// The tiles a patch's weights are taken over: one beyond the patch on each
// side for the spreading, and a second on the far side for the quads of the
// last row and column, clipped at the map's first and last patches and at
// the tile grid (a map 16k vertices wide lacks its last patch's last tile).
struct Region {
    int32_t x0 = 0, y0 = 0, nWidth = 0, nHeight = 0;

    Region(const TOK::Terrain& terrain, int32_t px, int32_t py, int32_t nPatchesX, int32_t nPatchesY)
    {
        // With four patches on a wide enough map, patch 0 covers tiles 0 to 17, patch 1 tiles 15
        // to 33 and patch 3 tiles 47 to 63. A patch beyond the tile grid gets the size 0 instead
        // of a negative one.
        const auto span = [](int32_t p, int32_t n, int32_t nTiles, int32_t& first) {
            first = p == 0 ? 0 : p * kPatchTiles - 1;
            const int32_t last = p + 1 == n ? p * kPatchTiles + kPatchTiles - 1 : p * kPatchTiles + kPatchTiles + 1;
            return std::max(std::min(last, nTiles - 1) - first + 1, 0);
        };
        nWidth = span(px, nPatchesX, terrain.m_nTilesX, x0);
        nHeight = span(py, nPatchesY, terrain.m_nTilesY, y0);
    }
    // The cell of map tile (tx, ty), or -1 outside.
    int32_t Cell(int32_t tx, int32_t ty) const
    {
        const int32_t x = tx - x0, y = ty - y0;
        return x < 0 || y < 0 || x >= nWidth || y >= nHeight ? -1 : y * nWidth + x;
    }
};

using Weights = std::vector<uint16_t>;

std::vector<Weights> LayerWeights(const TOK::Terrain& terrain, const Region& region, int32_t nLayers)
{
    std::vector<Weights> layers(size_t(nLayers), Weights(size_t(region.nWidth) * size_t(region.nHeight), 0));
    for (int32_t y = 0; y < region.nHeight; ++y)
        for (int32_t x = 0; x < region.nWidth; ++x) {
            const uint8_t uType = terrain.m_pTypeShown[size_t(region.y0 + y) * size_t(terrain.m_nTilesX) + size_t(region.x0 + x)];
            // A type at or above the layer count gives no layer any weight.
            if (uType < nLayers) layers[uType][size_t(y * region.nWidth + x)] = kFull;
        }
    return layers;
}

// An empty inner cell with more than one full edge neighbour gets half
// weight; cells set here are not full, so they never feed later ones.
void Spread(Weights& w, const Region& region)
{
    const int32_t nw = region.nWidth;
    // The outermost cells serve as neighbours and are never filled themselves. Patch 1 reads tile
    // 15 to fill tile 16, and tile 33 to fill tile 32, which its last quads need; patch 0 arrives
    // at the same weight for tile 16, so the two agree along their border.
    for (int32_t y = 1; y + 1 < region.nHeight; ++y)
        for (int32_t x = 1; x + 1 < nw; ++x) {
            uint16_t& cell = w[size_t(y * nw + x)];
            if (cell != 0) continue;
            const int32_t nFull = (w[size_t(y * nw + x - 1)] > kSpread) + (w[size_t(y * nw + x + 1)] > kSpread) +
                                  (w[size_t((y - 1) * nw + x)] > kSpread) + (w[size_t((y + 1) * nw + x)] > kSpread);
            if (nFull > 1) cell = kSpread;
        }
}

uint16_t WeightAt(const Weights& w, const Region& region, int32_t tx, int32_t ty)
{
    const int32_t i = region.Cell(tx, ty);
    return i < 0 ? 0 : w[size_t(i)];
}

// Six indices per quad whose 2 x 2 window of cells holds any weight.
std::vector<uint16_t> LayerTriangles(const Weights& w, const Region& region, int32_t px, int32_t py)
{
    std::vector<uint16_t> indices;
    for (int32_t r = 0; r < kPatchTiles; ++r)
        for (int32_t c = 0; c < kPatchTiles; ++c) {
            const int32_t tx = px * kPatchTiles + c, ty = py * kPatchTiles + r;
            // Tiles outside the region weigh 0, so quads at the map's far edge depend on the tiles
            // inside alone.
            if (!(WeightAt(w, region, tx, ty) || WeightAt(w, region, tx + 1, ty) || WeightAt(w, region, tx, ty + 1) ||
                  WeightAt(w, region, tx + 1, ty + 1)))
                continue;
            // Quad r = 1, c = 2 has the corners 19, 20, 36 and 37 and gives 36, 19, 37 and 37, 19,
            // 20, wound like the shared strip.
            const uint16_t tl = uint16_t(r * kPatchSide + c), tr = uint16_t(tl + 1);
            const uint16_t bl = uint16_t(tl + kPatchSide), br = uint16_t(bl + 1);
            indices.insert(indices.end(), {bl, tl, br, br, tl, tr});
        }
    return indices;
}

void StoreLayer(TerrainLayerRanges& ranges, const Weights& w, const Region& region, int32_t px, int32_t py,
                int32_t iLayer, bool bReuse)
{
    std::vector<uint16_t> indices = LayerTriangles(w, region, px, py);
    const int32_t nQuads = int32_t(indices.size() / 6);
    // At 80 percent the limit is 20480 / 100 = 204 of 256 quads, so 205 quads are almost full; at
    // 100 percent no layer can be.
    const int64_t iLimit = int64_t(g_varSplatFullCoef.Get()) * kPatchTiles * kPatchTiles / 100;
    bool bDropped = false;
    if (nQuads > iLimit) {
        // Counted even when gfx.SplatOptimize is off and the list is kept; an index takes two
        // bytes.
        SplatStatistics& stats = GetSplatStatistics();
        ++stats.nAlmostFull;
        stats.iSavedBytes += int64_t(indices.size()) * 2;
        bDropped = g_varSplatOptimize.Get() != 0;
        if (bDropped) indices.clear();
    }
    ranges.ResetLayerSlot(px, py, iLayer);
    IndexRange& range = ranges.At(px, py, iLayer);
    StoreLayerIndices(range, indices.data(), uint32_t(indices.size()), bReuse);
    // Set after the store, which is handed the same range. The mark tells this empty list from
    // that of a layer with no quads here.
    if (bDropped) range.uStart = kLayerAlmostFull;
}

void WriteTexels(IDirect3DTexture9* pTexture, const Weights& w, const Region& region, int32_t px, int32_t py)
{
    const RECT rect{px * kPatchTiles, py * kPatchTiles, px * kPatchTiles + kPatchTiles, py * kPatchTiles + kPatchTiles};
    D3DLOCKED_RECT locked;
    const HRESULT hr = pTexture->LockRect(0, &locked, &rect, 0);
    if (FAILED(hr)) {
        ReportDXError(hr, "Splatmap lock failed");
        return;
    }
    // Pitch is the distance between rows of blocks, not of texels: the patch has four such rows,
    // with four blocks of 8 bytes in each.
    for (int32_t by = 0; by < kPatchTiles / 4; ++by) {
        auto* pRow = static_cast<uint8_t*>(locked.pBits) + size_t(by) * size_t(locked.Pitch);
        for (int32_t bx = 0; bx < kPatchTiles / 4; ++bx) {
            uint16_t block[16];
            for (int32_t k = 0; k < 16; ++k)
                block[k] = WeightAt(w, region, rect.left + bx * 4 + k % 4, rect.top + by * 4 + k / 4);
            const uint64_t uBlock = EncodeSplatBlock(block);
            for (int32_t b = 0; b < 8; ++b) pRow[bx * 8 + b] = uint8_t(uBlock >> (8 * b));
        }
    }
    pTexture->UnlockRect(0);
    // Called after the unlock, since it locks level 0 again to read the texels just written.
    UpdateSplatMips(pTexture, rect);
}

} // namespace

uint64_t EncodeSplatBlock(const uint16_t (&weights)[16])
{
    // Green has six bits at bit 5, so a weight times 8, masked, lands there: 255 gives 63 and 128
    // gives 32. Codes 1, 3, 2 and 0 stand for zero, one, two and three thirds of the way from
    // lowest to highest. For 0, 128 and 255 the scale is 39, so 128 becomes 4992, just under 5000,
    // and takes code 3.
    const uint16_t hi = std::min<uint16_t>(*std::max_element(weights, weights + 16), kFull);
    const uint16_t lo = *std::min_element(weights, weights + 16);
    uint32_t uCodes = 0;
    // Equal weights would divide by zero; their codes stay 0, which picks the first colour.
    if (hi > lo) {
        const int32_t s = 10000 / (hi - lo);
        for (int32_t k = 0; k < 16; ++k) {
            const int32_t f = (int32_t(weights[k]) - lo) * s;
            const uint32_t uCode = f < 1700 ? 1 : f < 5000 ? 3 : f < 8300 ? 2 : 0;
            uCodes |= uCode << (2 * k);
        }
    }
    const uint64_t uColour0 = (uint32_t(hi) * 8) & 0x07E0, uColour1 = (uint32_t(lo) * 8) & 0x07E0;
    return uColour0 | uColour1 << 16 | uint64_t(uCodes) << 32;
}

void BuildPatchSplat(const TOK::Terrain& terrain, TerrainLayerRanges& ranges, int32_t px, int32_t py,
                     bool bWriteTextures, bool bReuse)
{
    if (px < 0 || py < 0 || px >= ranges.nPatchesX || py >= ranges.nPatchesY) return;
    const Region region(terrain, px, py, ranges.nPatchesX, ranges.nPatchesY);
    std::vector<Weights> weights = LayerWeights(terrain, region, ranges.nLayers);
    // Vertical terrain types keep their bare tiles, without the half weights between them.
    for (int32_t i = 0; i < ranges.nLayers; ++i)
        if (!TOK::IsTerrainTypeVertical(i)) Spread(weights[size_t(i)], region);

    const int32_t iBase = terrain.m_nBaseLayer;
    for (int32_t i = 0; i < ranges.nLayers; ++i) {
        if (i != iBase) {
            StoreLayer(ranges, weights[size_t(i)], region, px, py, i, bReuse);
            continue;
        }
        // A base layer that had a list before a remap gives its range back.
        ranges.ResetLayerSlot(px, py, i);
        IndexRange& range = ranges.At(px, py, i);
        FreeLayerIndices(range);
        range.uStart = kLayerWholePatch;
    }
    if (!bWriteTextures) return;
    const uint32_t uWidth = PowerOfTwoAtLeast(terrain.m_nTilesX), uHeight = PowerOfTwoAtLeast(terrain.m_nTilesY);
    // A patch reaching past the texture has no rectangle there to lock, so its lists are rebuilt
    // but no texels are written.
    if (uint32_t(px + 1) * kPatchTiles > uWidth || uint32_t(py + 1) * kPatchTiles > uHeight) return;
    for (int32_t i = 0; i < ranges.nLayers; ++i) {
        const IndexRange& range = ranges.At(px, py, i);
        // An almost full layer has no indices either, but its mark lets it pass, so its texels are
        // still written.
        if (i == iBase || (range.uStart == kLayerNothing && range.uCount == 0)) continue;
        if (IDirect3DTexture9* pTexture = GetOrCreateSplatTexture(i, uWidth, uHeight))
            WriteTexels(pTexture, weights[size_t(i)], region, px, py);
    }
}

} // namespace GFX
