// The terrain quadtree's cull (no coarse blocks) of a 2049 x 2049 realm,
// 128 patches a side, from strategy-camera positions: 60 m up, looking
// 50 degrees down, far plane at gfx.FarZ's 1000 m. Against testing every
// patch's box with FrustumTestBox and listing the same records, drawn ones
// and their neighbours: at least 5 times as fast.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

#include "GFX/Terrain/trTerrainQuadTree.h"
#include "bench/benchInTurns.h"
#include "tests/GFX/Terrain/TerrainGrids.h"

namespace {

// 128 patches of 16 cells need 128 * 16 + 1 vertices a side, so this and kPatches must change
// together.
constexpr int32_t kVerts = 2049;
constexpr int32_t kPatches = 128;

struct PatchBox {
    float fLowest, fHighest;
};

// The plain way: every patch's own box, its bounds precomputed; each
// visible patch and its unlisted neighbours appended, as the cull does.
class PlainCull {
public:
    // The marks' initial zeros are never read as indices, because Cull sets them all to -1 first.
    explicit PlainCull(const TOK::Terrain& terrain) : m_bounds(kPatches * kPatches), m_marks(kPatches * kPatches)
    {
        for (int32_t py = 0; py < kPatches; ++py)
            for (int32_t px = 0; px < kPatches; ++px) {
                // The limits start the wrong way round, so the first vertex replaces both.
                PatchBox box{1e9f, -1e9f};
                // The upper bound is included because neighbouring patches share their edge
                // vertices: 17 x 17 are read. The last patch ends at 127 * 16 + 16 = 2048, the
                // last vertex of the grid.
                for (int32_t y = 16 * py; y <= 16 * py + 16; ++y)
                    for (int32_t x = 16 * px; x <= 16 * px + 16; ++x) {
                        const size_t i = static_cast<size_t>(y) * kVerts + x;
                        // The bottom comes from the ground alone, while the top also takes in the
                        // water. Ground at 300 under water at 500 gives a box from 3 to 5 m.
                        box.fLowest = std::min(box.fLowest, terrain.m_pVisibleHeight[i] * 0.01f);
                        box.fHighest = std::max({box.fHighest, terrain.m_pVisibleHeight[i] * 0.01f,
                                                 terrain.m_pWater[i] * 0.01f});
                    }
                m_bounds[static_cast<size_t>(py) * kPatches + px] = box;
            }
    }

    [[gnu::noinline]] void Cull(GFX::RenderView& view)
    {
        // The marks are indices into the list of visible patches, so they are void once that list
        // is cleared and must be reset with it.
        std::fill(m_marks.begin(), m_marks.end(), -1);
        view.visiblePatches.clear();
        for (int32_t py = 0; py < kPatches; ++py)
            for (int32_t px = 0; px < kPatches; ++px) {
                const PatchBox& bounds = m_bounds[static_cast<size_t>(py) * kPatches + px];
                // A patch is 32 m wide, 16 cells of 2 m. Patch (3, 5) covers x from 96 to 128 and
                // y from 160 to 192.
                const GFX::Box box{{32.0f * px, 32.0f * py, bounds.fLowest},
                                   {32.0f * px + 32.0f, 32.0f * py + 32.0f, bounds.fHighest}};
                const uint32_t uMask = GFX::FrustumTestBox(view.frustum, box, GFX::kFrustumAllPlanes);
                if (uMask != GFX::kFrustumOutside) List(view, px, py, uMask, bounds);
            }
    }

private:
    // Lists the patch and its up to eight neighbours, then marks the patch itself as drawn. The
    // clamped loops leave four patches at a corner of the map.
    void List(GFX::RenderView& view, int32_t px, int32_t py, uint32_t uMask, const PatchBox& bounds)
    {
        for (int32_t x = std::max(px - 1, 0); x <= std::min(px + 1, kPatches - 1); ++x)
            for (int32_t y = std::max(py - 1, 0); y <= std::min(py + 1, kPatches - 1); ++y) {
                int32_t& iMark = m_marks[static_cast<size_t>(y) * kPatches + x];
                // A patch already listed keeps its record, so a later neighbour can't undo the
                // plane mask or the drawn flag it has been given.
                if (iMark != -1) continue;
                iMark = static_cast<int32_t>(view.visiblePatches.size());
                GFX::VisiblePatch& record = view.visiblePatches.emplace_back();
                record.x = x, record.y = y;
                record.fLowest = bounds.fLowest, record.fHighest = bounds.fHighest;
                record.uPlaneMask = GFX::kFrustumAllPlanes;
            }
        // The record is looked up after the loop, since appending may move the records. The loop
        // covers the patch itself, so its mark is set by now; if an earlier neighbour had listed
        // it, that record is upgraded here.
        GFX::VisiblePatch& drawn = view.visiblePatches[static_cast<size_t>(m_marks[static_cast<size_t>(py) * kPatches + px])];
        drawn.uPlaneMask = uMask;
        drawn.uFlags = GFX::kPatchDrawn;
    }

    std::vector<PatchBox> m_bounds;
    // For each patch the index of its record in the view's list, or -1 while it has none.
    std::vector<int32_t> m_marks;
};

// Eight places over the map, each looking another way.
std::vector<std::pair<D3DXVECTOR3, D3DXVECTOR3>> StrategyCameras()
{
    std::vector<std::pair<D3DXVECTOR3, D3DXVECTOR3>> cameras;
    const float fPitch = 50.0f * 3.14159265f / 180.0f;
    for (int32_t i = 0; i < 8; ++i) {
        const float fYaw = static_cast<float>(i) * 0.785398f + 0.3f;
        const D3DXVECTOR3 eye{500.0f + 430.0f * static_cast<float>(i), 3600.0f - 400.0f * static_cast<float>(i), 60.0f};
        // From 60 m up at 50 degrees the line of sight meets height zero 60 / tan(50), about 50 m
        // ahead. The eyes run from (500, 3600) to (3510, 800), so eyes and targets stay inside the
        // 4096 m map.
        const float fAhead = eye.z / std::tan(fPitch);
        cameras.push_back({eye, {eye.x + fAhead * std::cos(fYaw), eye.y + fAhead * std::sin(fYaw), 0.0f}});
    }
    return cameras;
}

// A set, because the quadtree and the plain loop may list the same patches in a different order.
std::set<std::tuple<int32_t, int32_t, uint8_t, uint32_t>> Records(const GFX::RenderView& view)
{
    std::set<std::tuple<int32_t, int32_t, uint8_t, uint32_t>> records;
    for (const GFX::VisiblePatch& r : view.visiblePatches)
        records.insert({r.x, r.y, static_cast<uint8_t>(r.uFlags & GFX::kPatchDrawn), r.uPlaneMask});
    return records;
}

// Both ways in turns over every camera; ours is the quadtree.
void Cull(benchmark::State& state)
{
    const auto pTerrain = TerrainGrids::RandomTerrain(kVerts, kVerts, 1, 0.01);
    GFX::TerrainQuadTree tree(*pTerrain);
    PlainCull plain(*pTerrain);
    const auto cameras = StrategyCameras();
    std::vector<std::unique_ptr<GFX::RenderView>> views;
    size_t uRecords = 0;
    for (const auto& [eye, target] : cameras) {
        auto& view = *views.emplace_back(std::make_unique<GFX::RenderView>());
        TerrainGrids::LookAt(view, eye, target, 1000.0f);
        plain.Cull(view);
        // Copied out before the quadtree's cull refills the same view.
        const auto expected = Records(view);
        tree.Cull(view);
        if (Records(view) != expected) {
            std::fprintf(stderr, "the two culls list different records\n");
            // Stops before any timing, as a ratio between culls that disagree would mean nothing.
            std::abort();
        }
        uRecords += view.visiblePatches.size();
    }
    TurnClock::duration ours{}, brute{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        for (auto& pView : views) tree.Cull(*pView);
        const TurnClock::time_point culled = TurnClock::now();
        for (auto& pView : views) plain.Cull(*pView);
        ours += culled - start;
        brute += TurnClock::now() - culled;
        benchmark::DoNotOptimize(views.back()->visiblePatches.data());
    }
    ReportTurns(state, ours, brute);
    // The records were added up once over the eight views, so this is the average list length for
    // one camera.
    state.counters["records"] = static_cast<double>(uRecords) / static_cast<double>(cameras.size());
}

} // namespace

BENCHMARK(Cull)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
