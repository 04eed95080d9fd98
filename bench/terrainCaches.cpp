// Showing a 2049 x 2049 realm with its coarse blocks: loading the vertex
// caches from its terrain pack, the checks against the grids included,
// against refilling the same streams and blocks from the grids. The pack
// lives in a memory file system, so the figures are the work, not the disk.
#include <benchmark/benchmark.h>

#include <random>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trVertexCaches.h"
#include "TOK/World/geTerrain.h"
#include "bench/BenchRecordingDevice.h"
#include "bench/RollingRealm.h"

namespace {

constexpr int32_t kVerts = 2049;
constexpr int32_t kPatches = kVerts / 16;

void FillFromGrids(const TOK::Terrain& terrain)
{
    for (int32_t py = 0; py < kPatches; ++py)
        for (int32_t px = 0; px < kPatches; ++px) {
            GFX::FillUniqueVertices(px, py, terrain);
            GFX::FillWaterVertices(px, py, terrain);
            for (int32_t n = 2; n <= 16; n *= 2)
                if (px % n == 0 && py % n == 0)
                    GFX::FillLODBlock(GFX::LODBlockIndex(kPatches, kPatches, px, py, n), px, py, n, terrain);
        }
}

class Realm {
public:
    Realm()
    {
        m_device.Start();
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x100000), 8)));
        std::mt19937 rng(9);
        FillRollingGround(m_terrain, kVerts, rng);
        GFX::CreatePatchVertexBuffers(kPatches, kPatches);
        GFX::CreateLODBuffers(GFX::LODBlockCount(kPatches, kPatches));
        FillFromGrids(m_terrain);
        GFX::SaveTerrainVertexCaches("");
    }
    ~Realm()
    {
        GFX::ReleaseLODBuffers();
        GFX::ReleasePatchVertexBuffers();
        BAS::ShutdownGlobalFS();
        m_device.Stop();
    }
    Realm(const Realm&) = delete;
    Realm& operator=(const Realm&) = delete;

    TOK::Terrain m_terrain;

private:
    BenchRecordingDevice m_device;
};

// A normal byte no check reads, changed in the stream: a load that copies
// puts it back.
bool LoadRestoresTheStream(const TOK::Terrain& terrain)
{
    GFX::VertexBuffer& unique = GFX::GetPatchBuffers().unique;
    auto* p = static_cast<uint8_t*>(unique.Lock(0, 1, GFX::kLockNoOverwrite));
    const uint8_t uSaved = p[1];
    p[1] ^= 0xFF;
    unique.Unlock();
    GFX::LoadTerrainVertexCaches("", terrain);
    p = static_cast<uint8_t*>(unique.Lock(0, 1, GFX::kLockNoOverwrite));
    const bool bRestored = p[1] == uSaved;
    unique.Unlock();
    return bRestored;
}

void BM_LoadTerrainCaches(benchmark::State& state)
{
    Realm realm;
    if (!LoadRestoresTheStream(realm.m_terrain)) state.SkipWithError("the caches were not loaded");
    for (auto _ : state) GFX::LoadTerrainVertexCaches("", realm.m_terrain);
}

void BM_FillTerrainStreamsFromGrids(benchmark::State& state)
{
    Realm realm;
    for (auto _ : state) FillFromGrids(realm.m_terrain);
}

BENCHMARK(BM_LoadTerrainCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTerrainStreamsFromGrids)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
