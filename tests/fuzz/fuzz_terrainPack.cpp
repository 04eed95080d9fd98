// A tiny realm's terrain pack made from the input: either the pack file's
// bytes themselves, or a sound pack whose vertex caches and splat maps are
// the input's pieces. Whatever the loads accept, the streams must still
// carry the grids' heights and every splat slot must be empty or a DXT1
// texture of the map's splat size with all its levels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trPatchSamples.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trSplatFiles.h"
#include "GFX/Terrain/trSplatTable.h"
#include "GFX/Terrain/trTerrainPack.h"
#include "GFX/Terrain/trVertexCaches.h"
#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3D9/D3D9Resources.h"
#include "TOK/World/geTerrain.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

namespace {

// Sizes the splat table and bounds both the loop that replaces splat maps and the one that checks
// the slots.
constexpr int32_t kLayers = 3;

GFX::RenderDevice* g_pDevice = nullptr;

// Fills each patch's unique and water vertices from the grids. bLOD only decides whether the LOD
// buffers have room for blocks; the block fills are called either way.
void BuildStreams(const TOK::Terrain& terrain, int32_t px, int32_t py, bool bLOD)
{
    GFX::CreatePatchVertexBuffers(px, py);
    GFX::CreateLODBuffers(bLOD ? GFX::LODBlockCount(px, py) : 0);
    for (int32_t y = 0; y < py; ++y)
        for (int32_t x = 0; x < px; ++x) {
            GFX::FillUniqueVertices(x, y, terrain);
            GFX::FillWaterVertices(x, y, terrain);
            // A block of n patches must start on a multiple of n and fit whole. With 2 by 2
            // patches only n = 2 at (0, 0) passes.
            for (int32_t n = 2; n <= 16; n *= 2)
                if (x % n == 0 && y % n == 0 && x + n <= px && y + n <= py)
                    GFX::FillLODBlock(GFX::LODBlockIndex(px, py, x, y, n), x, y, n, terrain);
        }
}

// The input's next piece: a length byte pair, then that many bytes.
std::vector<uint8_t> Piece(FuzzBytes& in)
{
    // Read in its own statement because the operands of | have no fixed order. Bytes 01 02 give a
    // length of 258.
    const uint32_t uHigh = in.Next();
    const uint32_t uLength = uHigh << 8 | in.Next();
    std::vector<uint8_t> bytes;
    // Stops when the input runs out, so a piece may be shorter than its stated length.
    for (uint32_t i = 0; i < uLength && in.n; ++i) bytes.push_back(uint8_t(in.Next()));
    return bytes;
}

// Truncation drops the file's old bytes, so a shorter piece keeps no tail of them. An empty piece
// leaves a file of length 0.
void PutPackFile(BAS::IFileSystem& pack, const std::string& strName, const std::vector<uint8_t>& bytes)
{
    BAS::RCPtr<BAS::IBlock> pFile = pack.Open(strName.c_str(), BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    pFile->SetSize(uint32_t(bytes.size()));
    pFile->Write(0, bytes.data(), uint32_t(bytes.size()));
}

void CheckHeights(const TOK::Terrain& terrain, int32_t px, int32_t py)
{
    // The cast holds because the fuzzer's device is made on the recording Direct3D, whose buffers
    // keep their bytes in m_bytes.
    const auto* pUnique = static_cast<Platform::D3D9::CVertexBuffer*>(GFX::GetPatchBuffers().unique.m_pBuffer);
    for (int32_t p = 0; p < px * py; ++p)
        for (int32_t v = 0; v < int32_t(GFX::kPatchVertices); ++v) {
            // A patch has 17 by 17 vertices but steps by 16, so neighbours share an edge: patch
            // 0's v = 16 and patch 1's v = 0 are both x = 16. The last vertex of patch 3 is (32,
            // 32), the grid's corner.
            const uint16_t h = GFX::VisibleHeightAt(terrain, p % px * 16 + v % 17, p / px * 16 + v / 17);
            const uint8_t* pVertex = &pUnique->m_bytes[size_t(p * 289 + v) * 4];
            // The height is split over bytes 0 and 3 of the 4-byte vertex: 3000 is 0x0BB8, so 0x0B
            // and 0xB8. The two bytes between are not compared.
            if (pVertex[0] != (h >> 8) || pVertex[3] != (h & 0xFF)) __builtin_trap();
        }
}

void CheckSplats(const TOK::Terrain& terrain)
{
    const uint32_t uWidth = GFX::PowerOfTwoAtLeast(terrain.m_nTilesX), uHeight = GFX::PowerOfTwoAtLeast(terrain.m_nTilesY);
    for (int32_t i = 0; i < kLayers; ++i) {
        IDirect3DTexture9* pTexture = GFX::GetSplatTexture(i);
        if (!pTexture) continue;
        D3DSURFACE_DESC desc;
        // Six levels are 32, 16, 8, 4, 2 and 1, so this count belongs to the 33 by 33 vertex map
        // below and must change with it.
        if (FAILED(pTexture->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_DXT1 || desc.Width != uWidth ||
            desc.Height != uHeight || pTexture->GetLevelCount() != 6)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Must come before Init, which needs the creator to make its device.
    Platform::D3D9::SetDirect3DCreator([] { return Platform::D3D9::CreateRecordingDirect3D(); });
    g_pDevice = new GFX::RenderDevice;
    if (!g_pDevice->Init(16, 16, GFX::kDeviceColour32, 60)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    MountMemoryFiles();
    BAS::FSCreateDir("R");
    FuzzBytes in{pData, uSize};
    // Bit 0 chooses raw pack bytes over replaced pieces, bit 1 gives LOD blocks, and bits 2 and 3
    // are the skirt setting. 0x0E means pieces, LOD blocks and skirts of 3.
    const uint32_t uMode = in.Next();
    TOK::Terrain terrain;
    terrain.Resize(33, 33);
    for (size_t i = 0; i < terrain.m_pVisibleHeight.size(); ++i) {
        terrain.m_pVisibleHeight[i] = uint16_t(3000 + i * 37 % 500);
        terrain.m_pWater[i] = i % 5 == 0 ? uint16_t(3300) : 0;
    }
    const bool bLOD = uMode & 2;
    GFX::g_varLODSkirts.Set(int32_t(uMode >> 2 & 3));
    GFX::CreateTerrainSharedData(terrain, GFX::g_pD3DDevice);
    BuildStreams(terrain, 2, 2, bLOD);
    GFX::AllocSplatTable(kLayers);
    // Only slot 1 starts with a texture, so the loads meet both filled and empty slots.
    GFX::GetOrCreateSplatTexture(1, 32, 32);

    if (uMode & 1) {
        PutMemoryFile("R/terrain.qpk", in.p, in.n);
    } else {
        GFX::SaveTerrainVertexCaches("R/");
        GFX::SaveSplatTextures("R/");
        BAS::RCPtr<BAS::IFileSystem> pPack = GFX::OpenTerrainPack("R/");
        // An odd byte replaces a file and an even one keeps the saved one, so sound and damaged
        // files mix in one pack.
        for (const char* szName : {GFX::kLODCache, GFX::kUniqueCache, GFX::kWaterCache})
            if (in.Next() % 2) PutPackFile(*pPack, szName, Piece(in));
        for (int32_t i = 0; i < kLayers; ++i)
            if (in.Next() % 2) PutPackFile(*pPack, GFX::SplatMapName(i), Piece(in));
        // Drops this block's own reference before the pack is closed; the loads below then open it
        // by path.
        pPack = nullptr;
        GFX::CloseTerrainPack();
    }
    GFX::LoadTerrainVertexCaches("R/", terrain);
    GFX::LoadSplatTextures("R/", terrain);
    CheckHeights(terrain, 2, 2);
    CheckSplats(terrain);

    // The device outlives each input, so all that this run made on it is given back here.
    GFX::FreeSplatTable();
    GFX::ReleaseLODBuffers();
    GFX::ReleasePatchVertexBuffers();
    GFX::ReleaseTerrainSharedData();
    BAS::ShutdownGlobalFS();
    return 0;
}
