// Building the patch data of a 513 x 513 realm with eight terrain layers on
// the recording device, as the terrain renderer does when a realm loads:
// per patch the splat layers, both streams and the water list. With the
// splat texels (and their lower levels) and without them, to show what the
// textures cost.
#include <benchmark/benchmark.h>

#include <random>

#include "GFX/Terrain/trLayerRanges.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSplatBuild.h"
#include "GFX/Terrain/trSplatTable.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypeTables.h"
#include "bench/BenchRecordingDevice.h"
#include "bench/RollingRealm.h"

namespace {

constexpr int32_t kVerts = 513;
constexpr int32_t kPatches = kVerts / 16;
constexpr int32_t kLayers = 8;

// Rolling ground with lakes, and types in patches of a few tiles.
void FillRealm(TOK::Terrain& terrain)
{
    std::mt19937 rng(5);
    FillRollingGround(terrain, kVerts, rng);
    for (int32_t y = 0; y < terrain.m_nTilesY; ++y)
        for (int32_t x = 0; x < terrain.m_nTilesX; ++x)
            terrain.m_pTypeShown[size_t(y) * size_t(terrain.m_nTilesX) + size_t(x)] =
                uint8_t((x / 6 + y / 9 + rng() % 2) % kLayers);
}

void BuildPatches(benchmark::State& state, bool bWriteTextures)
{
    BenchRecordingDevice device;
    device.Start();
    TOK::GetTerrainTypeTables().types.assign(kLayers, TOK::TerrainType{});
    TOK::GetTerrainTypeTables().remap.assign(kLayers, 0);
    TOK::GetTerrainTypeTables().changed.assign(kLayers, 0);
    TOK::ResetTerrainTypeRemap();
    TOK::Terrain terrain;
    FillRealm(terrain);
    for (auto _ : state) {
        GFX::AllocSplatTable(kLayers);
        GFX::CreatePatchVertexBuffers(kPatches, kPatches);
        GFX::TerrainLayerRanges layers(kPatches, kPatches, kLayers);
        std::vector<GFX::IndexRange> water(size_t(kPatches * kPatches));
        for (int32_t py = 0; py < kPatches; ++py)
            for (int32_t px = 0; px < kPatches; ++px) {
                GFX::BuildPatchSplat(terrain, layers, px, py, bWriteTextures, true);
                GFX::FillUniqueVertices(px, py, terrain);
                GFX::FillWaterVertices(px, py, terrain);
                GFX::BuildWaterIndices(px, py, terrain, water[size_t(py * kPatches + px)]);
            }
        for (GFX::IndexRange& r : layers.ranges) GFX::FreeLayerIndices(r);
        for (GFX::IndexRange& r : water) GFX::FreeWaterIndices(r);
        GFX::ReleasePatchVertexBuffers();
        GFX::FreeSplatTable();
    }
    TOK::ResetTerrainTypes();
    device.Stop();
}

void BM_BuildRealmPatches(benchmark::State& state) { BuildPatches(state, true); }
void BM_BuildRealmPatchesWithoutTexels(benchmark::State& state) { BuildPatches(state, false); }

BENCHMARK(BM_BuildRealmPatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRealmPatchesWithoutTexels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
