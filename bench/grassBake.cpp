// Baking one grass cell of 1,500 tufts of a 40-vertex mesh into a slot on
// the recording device, as the first visit of a patch does, against a plain
// loop that applies the same rotation, scale and cube normalisation to the
// same vertices in floats and stores them as floats. The bake also thins,
// unpacks, quantises, packs the normals, computes the sway pairs and the
// bounds, and uploads the slot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GFX/Render/reMaterial.h"
#include "GFX/Terrain/trGrassBake.h"
#include "GFX/Terrain/trGrassRenderer.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "TOK/World/geGrassPack.h"
#include "TOK/World/geTerrain.h"
#include "bench/BenchRecordingDevice.h"

namespace {

constexpr uint32_t kTufts = 1500;
constexpr uint32_t kMeshVertices = 40;

// Ten blades of four vertices, each blade two triangles of a bent quad.
std::unique_ptr<GFX::GrassMeshCopy> TuftMesh()
{
    auto pMesh = std::make_unique<GFX::GrassMeshCopy>();
    pMesh->uKind = GFX::kCopyWithNormals;
    // The blades stand a tenth of a turn apart on a circle of radius 0.1. For b = 0, corner k = 0
    // lands at (0.1, -0.002, 0) and k = 3 at (0.14, 0.002, 0.4), so each blade leans outwards as
    // it rises. The normal (0.6, 0, 0.8) already has length one.
    for (uint32_t b = 0; b < kMeshVertices / 4; ++b) {
        const float a = float(b) * 0.628f, c = std::cos(a) * 0.1f, s = std::sin(a) * 0.1f;
        for (uint32_t k = 0; k < 4; ++k) {
            const float h = float(k / 2) * 0.4f, side = k % 2 ? 0.02f : -0.02f;
            pMesh->vertices.push_back({{c * (1.0f + h) - s * side, s * (1.0f + h) + c * side, h},
                                       {std::cos(a) * 0.6f, std::sin(a) * 0.6f, 0.8f},
                                       {},
                                       {},
                                       {float(k % 2), float(k / 2)}});
        }
        const auto v = uint16_t(b * 4);
        // Both triangles share the edge between the second and third corners and wind the same
        // way; blade 1 gives 4, 5, 6 and 5, 7, 6.
        for (uint16_t i : {uint16_t(v), uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)})
            pMesh->indices.push_back(i);
    }
    // The counts are read only after the lists are full: 40 vertices and 60 indices.
    pMesh->uVertexCount = uint32_t(pMesh->vertices.size());
    pMesh->uIndexCount = uint32_t(pMesh->indices.size());
    // Blade heights run from 0 to 0.4, so the centre sits halfway up. The farthest corner is about
    // 0.24 away, well within the radius.
    pMesh->centre[2] = 0.2f;
    pMesh->fRadius = 0.5f;
    return pMesh;
}

struct GrassCellBench {
    GrassCellBench()
    {
        device.Start();
        // The limits are set before the renderer is constructed. With one slot, BM_BakeGrassCell
        // can look for its cell in slot 0, and has to release it after each bake.
        GFX::g_varDefaultGrassSlots.Set(1);
        GFX::g_varMaxGrassSlots.Set(1);
        GFX::g_varGrassVertexBufferSize.Set(1500);
        GFX::g_varGrassIndexBufferSize.Set(200);
        terrain.Resize(33, 33);
        for (size_t i = 0; i < terrain.m_pHeight.size(); ++i) terrain.m_pHeight[i] = uint16_t(3000 + (i * 37) % 400);
        for (uint32_t k = 0; k < kTufts; ++k) {
            // Forty tufts to a row, six units apart: x reaches 237 and y reaches 225, so each fits
            // the eight bits it is given below.
            const uint32_t x = k % 40 * 6 + 3, y = k / 40 * 6 + 3;
            // The fields do not overlap. For k = 41, x and y are both 9, the middle field is 9,
            // bit 5 is set and the low field is 287 % 32 = 31, which packs to 0x0909027F.
            terrain.m_pGrassCells[0].push_back(x << 24 | y << 16 | (k % 32) << 6 | (k % 3 ? 0x20 : 0) | (k * 7) % 32);
        }
        // The quad tree is built from the filled terrain, and the renderer takes both by
        // reference, so the terrain and the tree must outlive it.
        pQuadTree = std::make_unique<GFX::TerrainQuadTree>(terrain);
        pRenderer = std::make_unique<GFX::GrassRenderer>(terrain, *pQuadTree);
        pMaterial = BAS::RCPtr<GFX::Material>(new GFX::Material());
        pRenderer->AddClassEntry(pMaterial.Get(), TuftMesh());
        // The renderer took ownership of the first copy; this equal one is for the plain loop.
        pMesh = TuftMesh();
        for (uint32_t uPacked : terrain.m_pGrassCells[0]) uKeptVertices += GFX::GrassInstanceHash(uPacked) < 4095 ? kMeshVertices : 0;
    }
    ~GrassCellBench()
    {
        // Members would be destroyed only after this body, with the device already stopped, so the
        // renderer and then the quad tree are dropped by hand first.
        pRenderer.reset();
        pQuadTree.reset();
        device.Stop();
    }

    BenchRecordingDevice device;
    TOK::Terrain terrain;
    std::unique_ptr<GFX::TerrainQuadTree> pQuadTree;
    std::unique_ptr<GFX::GrassRenderer> pRenderer;
    BAS::RCPtr<GFX::Material> pMaterial;
    std::unique_ptr<GFX::GrassMeshCopy> pMesh;
    // A hash of 4095 drops a tuft even at full density.
    uint32_t uKeptVertices = 0;
};

void BM_BakeGrassCell(benchmark::State& state)
{
    GrassCellBench bench;
    for (auto _ : state) {
        GFX::GenerateGrassCell(*bench.pRenderer, 0, 0, 10.0f, 100.0f);
        state.PauseTiming();
        // A bake that loses or adds tufts would be timed for the wrong amount of work, so the
        // vertex count must equal the one worked out from the hashes.
        if (bench.pRenderer->GetSlots()[0]->uVerticesUsed != bench.uKeptVertices) state.SkipWithError("tufts lost");
        // Released outside the timing, so that the next pass has a cell to bake again.
        bench.pRenderer->ReleaseCell(0, 0, false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTufts);
}
BENCHMARK(BM_BakeGrassCell)->Unit(benchmark::kMicrosecond);

// The same tufts in floats: positions turned, scaled and put in the cube,
// normals turned.
void BM_PlainFloatTransform(benchmark::State& state)
{
    GrassCellBench bench;
    // Unpacking happens once, before the loop, so this benchmark times only the arithmetic and the
    // stores.
    std::vector<TOK::GrassRecord> records;
    for (uint32_t uPacked : bench.terrain.m_pGrassCells[0])
        records.push_back(TOK::UnpackGrassInstance(uPacked, 0, 0, bench.terrain));
    const int32_t lo[3] = {0, 0, 3000};
    const GFX::GrassCellCube cube = GFX::MakeGrassCellCube(lo, 3200);
    // Six floats for each of 60,000 vertices, sized beforehand so that p ends exactly at the end
    // of the buffer.
    std::vector<float> out(size_t(kTufts) * kMeshVertices * 6);
    for (auto _ : state) {
        float* p = out.data();
        for (const TOK::GrassRecord& r : records) {
            // The axis is fixed point with 4096 standing for one; the heading is in degrees, and a
            // scale of 100 means full size.
            const D3DXVECTOR3 axis{float(r.axis.x) / 4096.0f, float(r.axis.y) / 4096.0f, float(r.axis.z) / 4096.0f};
            D3DXMATRIX R;
            D3DXMatrixRotationAxis(&R, &axis, float(r.iHeading) * 3.14159265f / 180.0f);
            const float s = float(r.iScale) * 0.01f;
            const float t[3] = {float(r.x) * 0.01f, float(r.y) * 0.01f, float(r.z) * 0.01f};
            for (const GFX::MeshCopyVertex& v : bench.pMesh->vertices) {
                float q[3];
                // Vectors are rows multiplied from the left, so the matrix is indexed by row and
                // then column. Scale and offset come after the rotation.
                for (int c = 0; c < 3; ++c)
                    q[c] = (v.position[0] * R.m[0][c] + v.position[1] * R.m[1][c] + v.position[2] * R.m[2][c]) * s + t[c];
                for (int c = 0; c < 3; ++c)
                    *p++ = q[0] * cube.toCube.m[0][c] + q[1] * cube.toCube.m[1][c] + q[2] * cube.toCube.m[2][c] +
                           cube.toCube.m[3][c];
                // Normals get the rotation alone; scale or offset would spoil their length or
                // direction.
                for (int c = 0; c < 3; ++c)
                    *p++ = v.normal[0] * R.m[0][c] + v.normal[1] * R.m[1][c] + v.normal[2] * R.m[2][c];
            }
        }
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume the buffer is read, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTufts);
}
BENCHMARK(BM_PlainFloatTransform)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
