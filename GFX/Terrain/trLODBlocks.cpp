/*
 * Keeps one vertex and one index buffer for each terrain block at the coarser detail steps, and
 * fills them from the terrain's heights and normals. LODBlockCount gives the number to pass to
 * CreateLODBuffers, and LODBlockIndex finds the block for a patch and step n. FillLODBlock then
 * writes the grid, and ActivateLODBlock binds it. The buffers live in one static store, where the
 * same index selects both halves of a block.
 */
#include "GFX/Terrain/trLODBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

TOK::LuaInt g_varLODSkirts("gfx.LODSkirts", nullptr, 0);

namespace {

struct LODBlocks {
    std::vector<std::unique_ptr<VertexBuffer>> vertices;
    std::vector<std::unique_ptr<IndexBuffer>> indices;
};

LODBlocks& Blocks()
{
    static LODBlocks s_blocks;
    return s_blocks;
}

// The grid runs one step past the patch on each side, and that outer ring forms the skirt. The
// pointer advances across rows without a reset, so kLODVertices must equal the number of grid
// points visited.
void WriteVertices(VertexBuffer& vb, int32_t px, int32_t py, int32_t n, const TOK::Terrain& terrain)
{
    auto* p = static_cast<uint8_t*>(vb.Lock(0, kLODVertices, kLockDiscard));
    if (!p) return;
    const int32_t iSkirt = LODSkirtOffset();
    for (int32_t j = -1; j <= kPatchTiles + 1; ++j)
        for (int32_t i = -1; i <= kPatchTiles + 1; ++i, p += kLODVertexBytes) {
            const LODVertexPlace place = PlaceLODVertex(px, py, n, i, j, iSkirt, terrain);
            const NormalBytes normal = VertexNormalBytes(terrain, place.x, place.y);
            std::memcpy(p, place.xyz, sizeof place.xyz);
            // Lowest byte first, this makes the little-endian word 0x00XXYYZZ, the channel order
            // of a D3DCOLOR with x in red.
            p[12] = normal.z;
            p[13] = normal.y;
            p[14] = normal.x;
            p[15] = 0;
        }
    vb.Unlock();
}

void WriteIndices(IndexBuffer& ib)
{
    auto* p = static_cast<uint16_t*>(ib.Lock(kLockDiscard, 0, kLODIndices));
    if (!p) return;
    for (int32_t j = 0; j + 1 < kLODSide; ++j)
        for (int32_t i = 0; i + 1 < kLODSide; ++i) {
            const uint16_t a = uint16_t(j * kLODSide + i);
            // Two triangles per grid square sharing the edge from a + 1 to a + kLODSide. The
            // pattern does not depend on the patch, so each block gets the same indices.
            const uint16_t tri[6] = {a, uint16_t(a + 1), uint16_t(a + kLODSide), uint16_t(a + kLODSide),
                                     uint16_t(a + 1), uint16_t(a + kLODSide + 1)};
            std::memcpy(p, tri, sizeof tri);
            p += 6;
        }
    ib.Unlock();
}

} // namespace

int32_t LODSkirtOffset()
{
    // A setting of 3 gives -300, which lowers the ring by 300 / 255, about 1.18 height units.
    // Working in double and clamping before the cast keeps extreme settings within int32_t.
    const double d = std::trunc(double(g_varLODSkirts.Get()) * -100.0);
    return int32_t(std::clamp(d, -2147483648.0, 2147483647.0));
}

LODVertexPlace PlaceLODVertex(int32_t px, int32_t py, int32_t n, int32_t i, int32_t j, int32_t iSkirt,
                              const TOK::Terrain& terrain)
{
    // A ring vertex is clamped onto the nearest border vertex and differs from it only in height,
    // so the skirt hangs straight down. With n = 4, i = 3 lies 12 samples from the patch corner
    // and gets x = 24.
    const int32_t c = std::clamp(i, 0, kPatchTiles), r = std::clamp(j, 0, kPatchTiles);
    LODVertexPlace place;
    place.x = px * kPatchTiles + c * n;
    place.y = py * kPatchTiles + r * n;
    const bool bRing = i != c || j != r;
    // Summed in 64 bits, so an extreme skirt offset cannot overflow. A height of 510 gives 2.0.
    const int64_t h = int64_t(VisibleHeightAt(terrain, place.x, place.y)) + (bRing ? iSkirt : 0);
    place.xyz[0] = float(n * 2 * c);
    place.xyz[1] = float(n * 2 * r);
    place.xyz[2] = float(h) / 255.0f;
    return place;
}

// Each step counts a square grid of the longer side. 16 x 16 patches give 1 + 4 + 16 + 64 = 85;
// with 8 x 8 the step of 16 adds nothing, leaving 21.
int32_t LODBlockCount(int32_t nPatchesX, int32_t nPatchesY)
{
    const int32_t m = std::max(nPatchesX, nPatchesY);
    int32_t iCount = 0;
    for (int32_t n = 16; n >= 2; n /= 2) iCount += (m / n) * (m / n);
    return iCount;
}

// Coarser steps come first. On 16 x 16 patches, px = 4, py = 8, n = 4 starts at 1 + 4 = 5 and
// gives 5 + 2 * 4 + 1 = 14. The sizes of the skipped steps must agree with LODBlockCount.
int32_t LODBlockIndex(int32_t nPatchesX, int32_t nPatchesY, int32_t px, int32_t py, int32_t n)
{
    const int32_t m = std::max(nPatchesX, nPatchesY);
    int32_t iBase = 0;
    for (int32_t k = 16; k > n; k /= 2) iBase += (m / k) * (m / k);
    return iBase + (py / n) * (nPatchesX / n) + px / n;
}

uint32_t CreateLODBuffers(int32_t nCount)
{
    // Old blocks go first, so pointers from GetLODBlockVertices end here. The returned size is
    // worked out from the count, not from the buffers obtained.
    ReleaseLODBuffers();
    LODBlocks& b = Blocks();
    nCount = std::max(nCount, 0);
    for (int32_t i = 0; i < nCount; ++i) {
        b.vertices.push_back(std::make_unique<VertexBuffer>());
        b.indices.push_back(std::make_unique<IndexBuffer>());
        CreateVertexBuffer(*b.vertices.back(), kLODVertices, kLODVertexBytes, kVertexBufferManaged);
        CreateIndexBuffer16(*b.indices.back(), kLODIndices);
    }
    return uint32_t(nCount) * kLODBlockBytes;
}

void ReleaseLODBuffers()
{
    Blocks().vertices.clear();
    Blocks().indices.clear();
}

void FillLODBlock(int32_t iBlock, int32_t px, int32_t py, int32_t n, const TOK::Terrain& terrain)
{
    if (!IsLODBlockValid(iBlock)) return;
    LODBlocks& b = Blocks();
    // Each half is checked by itself, so a block with only one usable buffer still gets that one
    // filled.
    if (b.vertices[size_t(iBlock)]->HasRange()) WriteVertices(*b.vertices[size_t(iBlock)], px, py, n, terrain);
    if (b.indices[size_t(iBlock)]->m_pBuffer) WriteIndices(*b.indices[size_t(iBlock)]);
}

bool IsLODBlockValid(int32_t iBlock)
{
    // The sign test comes first, since a negative index cast to size_t would become huge.
    return iBlock >= 0 && size_t(iBlock) < Blocks().vertices.size() && size_t(iBlock) < Blocks().indices.size();
}

int32_t GetLODBlockCount() { return int32_t(Blocks().vertices.size()); }

void ActivateLODBlock(int32_t iBlock)
{
    // An invalid index returns early and leaves the buffers bound before in place.
    if (!IsLODBlockValid(iBlock)) return;
    Blocks().vertices[size_t(iBlock)]->Activate(0, 0, false);
    Blocks().indices[size_t(iBlock)]->Activate();
}

VertexBuffer* GetLODBlockVertices(int32_t iBlock)
{
    return IsLODBlockValid(iBlock) ? Blocks().vertices[size_t(iBlock)].get() : nullptr;
}

} // namespace GFX
