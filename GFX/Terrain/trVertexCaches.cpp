/*
 * Stores the terrain's vertex buffers as files in the folder's terrain.qpk and fills the buffers
 * from them again. Loading reads all three files, compares their sizes and then their positions or
 * heights with the map, and touches the buffers only after every check has passed, so a refused
 * cache leaves them as they were. Saving likewise reads all the buffers back before it opens the
 * pack. Sizes come from the current patch grid and block count, so the buffers must be set up for
 * the map before either call.
 */
#include "GFX/Terrain/trVertexCaches.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crString.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trTerrainPack.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBlockVertexBytes = kLODVertices * kLODVertexBytes;
constexpr uint32_t kPatchBytes = kPatchVertices * kPatchStreamBytes;
constexpr uint32_t kWriteNew = BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate;

// The stream's first count vertices; false when the lock fails.
bool CopyOut(VertexBuffer& vb, uint32_t uVertices, Bytes& out)
{
    // Appends to what is there, so that calls for successive blocks build one run of bytes. After
    // a failed lock the added bytes are not vertex data and the caller must drop them.
    const size_t uFrom = out.size();
    out.resize(uFrom + size_t(uVertices) * vb.m_uStride);
    if (uVertices == 0) return true;
    const void* p = vb.Lock(0, uVertices, kLockNoOverwrite);
    if (!p) return false;
    std::memcpy(out.data() + uFrom, p, out.size() - uFrom);
    vb.Unlock();
    return true;
}

// The source must hold count times stride bytes. A failed lock leaves the buffer unchanged.
void CopyIn(VertexBuffer& vb, uint32_t uVertices, const uint8_t* pBytes)
{
    if (uVertices == 0) return;
    void* p = vb.Lock(0, uVertices, kLockNoOverwrite);
    if (!p) return;
    std::memcpy(p, pBytes, size_t(uVertices) * vb.m_uStride);
    vb.Unlock();
}

// Works on its own copy, so the caller's bytes keep their order. Each group of four is reversed,
// 01 02 03 04 to 04 03 02 01; a tail shorter than four stays as it is.
Bytes ByteSwappedWords(Bytes bytes)
{
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return bytes;
}

uint32_t PatchCount()
{
    const PatchBuffers& b = GetPatchBuffers();
    return uint32_t(b.nPatchesX) * uint32_t(b.nPatchesY);
}

// Every block that has a place on the map, with its top-left patch and size;
// the others are never filled nor drawn.
template <typename Visit>
void ForEachPlacedBlock(Visit visit)
{
    const PatchBuffers& b = GetPatchBuffers();
    // Only blocks that fit whole are visited: on a map 20 patches wide, size 16 has a single
    // column at 0, and size 8 has columns at 0 and 8. A visitor that returns false ends the walk
    // for all sizes.
    for (int32_t n = 16; n >= 2; n /= 2)
        for (int32_t py = 0; py + n <= b.nPatchesY; py += n)
            for (int32_t px = 0; px + n <= b.nPatchesX; px += n) {
                const int32_t iBlock = LODBlockIndex(b.nPatchesX, b.nPatchesY, px, py, n);
                if (IsLODBlockValid(iBlock) && !visit(iBlock, px, py, n)) return;
            }
}

// The height word a stream vertex carries in its first and last byte.
template <typename HeightAt>
bool StreamHeightsMatch(const Bytes& bytes, HeightAt heightAt)
{
    // Reads without a bounds test; the size check on the file is what guarantees a full patch
    // stream for every patch.
    const PatchBuffers& b = GetPatchBuffers();
    const uint8_t* p = bytes.data();
    for (int32_t py = 0; py < b.nPatchesY; ++py)
        for (int32_t px = 0; px < b.nPatchesX; ++px)
            for (int32_t r = 0; r < kPatchSide; ++r)
                for (int32_t c = 0; c < kPatchSide; ++c, p += kPatchStreamBytes) {
                    const uint16_t h = heightAt(px * kPatchTiles + c, py * kPatchTiles + r);
                    // The high byte comes first: a height of 0x1234 needs 0x12 in byte 0 and 0x34
                    // in byte 3. The two bytes between are not compared.
                    if (p[0] != uint8_t(h >> 8) || p[3] != uint8_t(h & 0xFF)) return false;
                }
    return true;
}

bool BlockPositionsMatch(const Bytes& bytes, const TOK::Terrain& terrain)
{
    const int32_t iSkirt = LODSkirtOffset();
    bool bMatch = true;
    ForEachPlacedBlock([&](int32_t iBlock, int32_t px, int32_t py, int32_t n) {
        // Blocks lie in the file by block index, so the offset comes from the index and not from
        // the order of the walk.
        const uint8_t* p = bytes.data() + size_t(iBlock) * kBlockVertexBytes;
        // The grid reaches one step beyond the patch on every side, which makes kPatchTiles + 3
        // vertices a row. Rows are the outer loop, and the pointer moves one vertex per point, so
        // this order must stay that of the stored vertices.
        for (int32_t j = -1; j <= kPatchTiles + 1 && bMatch; ++j)
            for (int32_t i = -1; i <= kPatchTiles + 1; ++i, p += kLODVertexBytes) {
                const LODVertexPlace place = PlaceLODVertex(px, py, n, i, j, iSkirt, terrain);
                // Positions are recomputed and compared bit for bit, so a change to the placing or
                // to the skirt offset refuses older caches. Other vertex data is not compared.
                if (std::memcmp(p, place.xyz, sizeof place.xyz) != 0) {
                    bMatch = false;
                    break;
                }
            }
        return bMatch;
    });
    return bMatch;
}

struct CacheCheck {
    const char* szName;
    uint32_t uSize;
    Bytes bytes;
};

// Reads the file when it is there at its size; else the reason it is not.
std::string ReadCache(BAS::IFileSystem& pack, CacheCheck& cache)
{
    if (!pack.Exists(cache.szName)) return "it is missing";
    BAS::RCPtr<BAS::IBlock> pFile = pack.Open(cache.szName, BAS::FS::omRead | BAS::FS::omShareRead);
    // The exact size is required before anything is read, since the later checks and copies index
    // the bytes by the map's own counts.
    if (const uint32_t uSize = pFile->GetSize(); uSize != cache.uSize)
        return BAS::FormatString("%u bytes where the map needs %u", uSize, cache.uSize);
    cache.bytes.resize(cache.uSize);
    pFile->Read(0, cache.bytes.data(), cache.uSize);
    return {};
}

void LogRefused(const std::string& strFolder, const char* szName, const std::string& strReason)
{
    BAS_LOG(BAS::g_catDebug, "Terrain cache %s of %sterrain.qpk not loaded: %s", szName, strFolder.c_str(),
            strReason.c_str());
}

void WriteFile(BAS::IFileSystem& pack, const char* szName, const Bytes& bytes)
{
    BAS::RCPtr<BAS::IBlock> pFile = pack.Open(szName, kWriteNew);
    pFile->SetSize(uint32_t(bytes.size()));
    pFile->Write(0, bytes.data(), uint32_t(bytes.size()));
}

} // namespace

void LoadTerrainVertexCaches(const std::string& strFolder, const TOK::Terrain& terrain)
{
    PatchBuffers& buffers = GetPatchBuffers();
    const uint32_t nBlocks = uint32_t(GetLODBlockCount());
    // The count sets the expected file size here and bounds the copy loop at the end; both must
    // use the same value.
    CacheCheck caches[3] = {{kLODCache, nBlocks * kBlockVertexBytes, {}},
                            {kUniqueCache, PatchCount() * kPatchBytes, {}},
                            {kWaterCache, PatchCount() * kPatchBytes, {}}};
    CacheCheck& lod = caches[0];
    CacheCheck& unique = caches[1];
    CacheCheck& water = caches[2];
    // Null while the pack itself is opened or closed.
    const char* szReading = nullptr;
    try {
        TerrainPackScope scope(strFolder);
        for (CacheCheck& cache : caches) {
            // Lets the handler name the file at which an exception was thrown.
            szReading = cache.szName;
            if (const std::string strReason = ReadCache(scope.Pack(), cache); !strReason.empty()) {
                LogRefused(strFolder, cache.szName, strReason);
                return;
            }
        }
        szReading = nullptr;
        // Closing inside the try lets the handler catch an error from it; the bytes already read
        // are then dropped too.
        scope.Close();
    } catch (const BAS::Exception& error) {
        const std::string strWhy = BAS::DescribeException(error);
        if (szReading) LogRefused(strFolder, szReading, "it cannot be read (" + strWhy + ")");
        else
            BAS_LOG(BAS::g_catDebug, "Terrain caches of %sterrain.qpk not loaded: the pack cannot be read (%s)",
                    strFolder.c_str(), strWhy.c_str());
        return;
    }
    // All three comparisons come before the first copy, so cached and freshly built streams are
    // never mixed.
    if (!BlockPositionsMatch(lod.bytes, terrain)) {
        LogRefused(strFolder, lod.szName, "its blocks are not the map's heights and skirts");
        return;
    }
    if (!StreamHeightsMatch(unique.bytes, [&](int32_t x, int32_t y) { return VisibleHeightAt(terrain, x, y); })) {
        LogRefused(strFolder, unique.szName, "its heights are not the map's");
        return;
    }
    if (!StreamHeightsMatch(water.bytes, [&](int32_t x, int32_t y) { return WaterHeightAt(terrain, x, y); })) {
        LogRefused(strFolder, water.szName, "its water heights are not the map's");
        return;
    }
    // A block without a vertex buffer is skipped, but its bytes still count in the offset of those
    // after it.
    for (uint32_t i = 0; i < nBlocks; ++i)
        if (VertexBuffer* pBlock = GetLODBlockVertices(int32_t(i)))
            CopyIn(*pBlock, kLODVertices, lod.bytes.data() + size_t(i) * kBlockVertexBytes);
    CopyIn(buffers.unique, PatchCount() * kPatchVertices, unique.bytes.data());
    CopyIn(buffers.water, PatchCount() * kPatchVertices, water.bytes.data());
}

void SaveTerrainVertexCaches(const std::string& strFolder)
{
    PatchBuffers& buffers = GetPatchBuffers();
    Bytes lod, unique, water;
    bool bRead = true;
    // Stops at the first block that cannot be read: leaving one out would shift the blocks after
    // it away from the offsets the loader expects.
    for (int32_t i = 0; i < GetLODBlockCount() && bRead; ++i) {
        VertexBuffer* pBlock = GetLODBlockVertices(i);
        bRead = pBlock && pBlock->HasRange() && CopyOut(*pBlock, kLODVertices, lod);
    }
    const uint32_t uVertices = PatchCount() * kPatchVertices;
    // A grid without patches needs no buffer ranges and gives empty streams.
    bRead = bRead && (uVertices == 0 || (buffers.unique.HasRange() && buffers.water.HasRange())) &&
            CopyOut(buffers.unique, uVertices, unique) && CopyOut(buffers.water, uVertices, water);
    if (!bRead) {
        BAS_LOG(BAS::g_catDebug, "Terrain caches not saved to %sterrain.qpk: the buffers cannot be read",
                strFolder.c_str());
        return;
    }
    // The loader reads only the plain files; the .big.vb ones hold the same streams with each
    // four-byte word reversed.
    const std::pair<const char*, Bytes> files[6] = {
        {kLODCache, lod},       {"lod.big.vb", ByteSwappedWords(lod)},
        {kUniqueCache, unique}, {"unique.big.vb", ByteSwappedWords(unique)},
        {kWaterCache, water},   {"water.big.vb", ByteSwappedWords(water)}};
    try {
        TerrainPackScope scope(strFolder);
        for (const auto& [szName, bytes] : files) WriteFile(scope.Pack(), szName, bytes);
        // Closed explicitly so that an exception from closing is logged as a failed save.
        scope.Close();
    } catch (const BAS::Exception& error) {
        BAS_LOG(BAS::g_catDebug, "Terrain caches not saved to %sterrain.qpk: %s", strFolder.c_str(),
                BAS::DescribeException(error).c_str());
    }
}

} // namespace GFX
