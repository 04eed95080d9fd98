// A tiny realm of random size, grids and terrain types through the patch data
// a terrain renderer builds: the streams, the water and layer lists, the
// splat layers with their texels, the coarse blocks and the water levels,
// then a random edit box rebuilt. Every list must lie in its buffer and index
// a patch's 289 vertices, and giving every range back must leave both lists
// wholly free.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Terrain/trLODBlocks.h"
#include "GFX/Terrain/trLayerRanges.h"
#include "GFX/Terrain/trPatchBuffers.h"
#include "GFX/Terrain/trSharedGeometry.h"
#include "GFX/Terrain/trSplatBuild.h"
#include "GFX/Terrain/trSplatTable.h"
#include "GFX/Terrain/trWaterLevels.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypeTables.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

// Lives to the end of the process, as the device's restorers do.
GFX::RenderDevice* g_pDevice = nullptr;

// An empty range passes wherever it starts.
void CheckList(const GFX::SharedIndexList& list, const GFX::IndexRange& r)
{
    if (r.uCount == 0) return;
    // Added in 64 bits, as a start of 0xFFFFFFFF and a count of 2 would wrap to 1 in 32 bits and
    // pass.
    if (uint64_t(r.uStart) + r.uCount > list.CpuCopy().size()) __builtin_trap();
    for (uint32_t i = r.uStart; i < r.uStart + r.uCount; ++i)
        if (list.CpuCopy()[i] >= GFX::kPatchVertices) __builtin_trap();
}

uint16_t Next16(FuzzBytes& in)
{
    // A separate statement fixes the order, high byte first: 0B B8 gives 3000.
    const uint32_t uHigh = in.Next();
    return uint16_t(uHigh << 8 | in.Next());
}

void SetTypes(FuzzBytes& in, int32_t nLayers)
{
    TOK::TerrainTypeTables& tables = TOK::GetTerrainTypeTables();
    // assign, unlike resize, also overwrites the entries left by the previous input, as the tables
    // are shared by the whole process. The other two tables get the same length before the remap
    // is reset.
    tables.types.assign(size_t(nLayers), TOK::TerrainType{});
    for (TOK::TerrainType& type : tables.types) type.vertical = in.Next() % 3 == 0;
    tables.remap.assign(size_t(nLayers), 0);
    tables.changed.assign(size_t(nLayers), 0);
    TOK::ResetTerrainTypeRemap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BAS::SetDebuggerOutput(false);
    Platform::D3D9::SetDirect3DCreator([] { return Platform::D3D9::CreateRecordingDirect3D(); });
    g_pDevice = new GFX::RenderDevice;
    if (!g_pDevice->Init(16, 16, GFX::kDeviceColour32, 60)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    FuzzBytes in{pData, uSize};
    // Sides run from 2 to 80 vertices.
    const int32_t w = 2 + int32_t(in.Next() % 79), h = 2 + int32_t(in.Next() % 79);
    const int32_t nLayers = 1 + int32_t(in.Next() % 6);
    SetTypes(in, nLayers);
    TOK::Terrain terrain;
    terrain.Resize(w, h);
    terrain.m_nBaseLayer = int32_t(in.Next() % 8);
    const uint32_t uStep = 1 + in.Next() % 7;
    for (size_t i = 0; i < terrain.m_pVisibleHeight.size(); ++i) {
        terrain.m_pVisibleHeight[i] = Next16(in);
        terrain.m_pWater[i] = i % uStep == 0 ? Next16(in) : 0;
    }
    // Reaches two past the last layer: with 3 layers the values are 0 to 4, and 3 and 4 have no
    // entry in the type tables.
    for (uint8_t& type : terrain.m_pTypeShown) type = uint8_t(in.Next() % uint32_t(nLayers + 2));
    GFX::g_varLODSkirts.Set(int32_t(in.Next()) - 128);
    GFX::g_varSplatOptimize.Set(int32_t(in.Next() % 2));
    GFX::g_varSplatFullCoef.Set(int32_t(in.Next() % 120));

    // From 0 to 5 patches a side. Below 16 vertices there are none and the loops do nothing. At
    // exactly 16 there is one, whose 17th column lies outside the grid, so the builders meet that
    // edge too.
    const int32_t px = w / 16, py = h / 16;
    GFX::CreateTerrainSharedData(terrain, GFX::g_pD3DDevice);
    GFX::CreatePatchVertexBuffers(px, py);
    GFX::AllocSplatTable(nLayers);
    GFX::TerrainLayerRanges layers(px, py, nLayers);
    std::vector<GFX::IndexRange> water(size_t(px * py));
    GFX::CreateLODBuffers(GFX::LODBlockCount(px, py));
    // Serves the first build and the rebuild alike. On a rebuild the layer and water ranges still
    // hold what the first build took, so the builders can give those back before taking new ones.
    const auto build = [&](int32_t x, int32_t y) {
        GFX::BuildPatchSplat(terrain, layers, x, y, true, true);
        GFX::FillUniqueVertices(x, y, terrain);
        GFX::FillWaterVertices(x, y, terrain);
        GFX::BuildWaterIndices(x, y, terrain, water[size_t(y * px + x)]);
        // Sides are at most 5 patches, so only blocks of 2 and 4 ever fit; 8 and 16 fail the test.
        for (int32_t n = 2; n <= 16; n *= 2)
            if (x % n == 0 && y % n == 0 && x + n <= px && y + n <= py)
                GFX::FillLODBlock(GFX::LODBlockIndex(px, py, x, y, n), x, y, n, terrain);
    };
    for (int32_t y = 0; y < py; ++y)
        for (int32_t x = 0; x < px; ++x) build(x, y);
    GFX::PatchWaterLevels levels;
    GFX::InitPatchWaterLevels(levels, terrain);

    // An edit: a random box rebuilt, reusing the freed ranges.
    const int32_t x0 = int32_t(in.Next() * 40) - 500, y0 = int32_t(in.Next() * 40) - 500;
    // The far corner is drawn apart from the near one and may lie before it: a byte of 100 gives
    // x0 = 3500 while a byte of 10 gives x1 = 800. Either corner may also be off the map.
    const int32_t x1 = int32_t(in.Next() * 80), y1 = int32_t(in.Next() * 80);
    const BAS::Box box(BAS::Point(x0, y0), BAS::Point(x1, y1));
    GFX::UpdatePatchWaterLevels(levels, terrain, box);
    // One byte is read for every patch, rebuilt or not, so which patches are rebuilt varies and
    // old ranges mix with new ones in the lists.
    for (int32_t y = 0; y < py; ++y)
        for (int32_t x = 0; x < px; ++x)
            if ((x + y + int32_t(in.Next())) % 2 == 0) build(x, y);
    // Block positions run from -2 to 5, past both ends of a map with at most 5 patches a side. The
    // level found is not examined.
    const int32_t k = int32_t(in.Next() % 6), bx = int32_t(in.Next() % 8) - 2, by = int32_t(in.Next() % 8) - 2;
    GFX::GetBlockWaterLevel(levels, k, bx, by);
    GFX::SyncLayerIndexBuffer();

    GFX::PatchBuffers& buffers = GFX::GetPatchBuffers();
    for (GFX::IndexRange& r : layers.ranges) {
        // Checked before it is freed, since the free takes the range by reference and may change
        // it.
        CheckList(buffers.layerIndices, r);
        GFX::FreeLayerIndices(r);
    }
    for (GFX::IndexRange& r : water) {
        CheckList(buffers.waterIndices, r);
        GFX::FreeWaterIndices(r);
    }
    // A range lost in a rebuild, or one still held, leaves fewer free indices than the capacity.
    // This has to be read before the buffers are released.
    if (buffers.layerIndices.FreeIndices() != buffers.layerIndices.Capacity() ||
        buffers.waterIndices.FreeIndices() != buffers.waterIndices.Capacity())
        __builtin_trap();
    GFX::ReleaseLODBuffers();
    GFX::FreeSplatTable();
    GFX::ReleasePatchVertexBuffers();
    GFX::ReleaseTerrainSharedData();
    // The type tables outlive the run, so they are reset for the next input.
    TOK::ResetTerrainTypes();
    return 0;
}
