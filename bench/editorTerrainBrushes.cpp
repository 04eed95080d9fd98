// The terrain brushes on a 1025 x 1025 terrain: a change-height drag step of
// size 3,200 against a plain loop computing the same weights and heights,
// and the water fill of a 500 x 500-vertex basin against a plain
// breadth-first flood. Compare the two sides of each in turns (ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/benchInTurns.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edHeightBrushes.h"
#include "TOK/Editor/edWaterLevels.h"
#include "TOK/Script/luaVar.h"
#include "TOK/World/geTerrain.h"

namespace {

constexpr int32_t kVerts = 1025;
constexpr int32_t kBrushSize = 3200;
constexpr int32_t kChange = 40;

// A name that is not found, or not an integer variable, is passed over silently.
void SetInt(const char* szName, int32_t iValue)
{
    if (auto* pVar = dynamic_cast<TOK::LuaInt*>(TOK::FindVar(szName))) pVar->Set(iValue);
}

// The drag step without the brush: the same weights along the segment, the
// same heights over the stroke's box.
void PlainChangeStep(TOK::Terrain& terrain, const std::vector<uint16_t>& old, std::vector<float>& weights,
                     const BAS::Point& a, const BAS::Point& b, const BAS::Box& dirty)
{
    // Full weight reaches to r = 1600 and fades to nothing at R = 3200.
    const int32_t R = kBrushSize, r = kBrushSize / 2;
    // The vertices the segment can touch, clamped to the terrain. From (100000, 100000) to
    // (104000, 101000) these are columns 484 to 536 and rows 484 to 521, 2,014 vertices.
    const int32_t x0 = std::max((std::min(a.x, b.x) - R) / 200, 0), x1 = std::min((std::max(a.x, b.x) + R) / 200, kVerts - 1);
    const int32_t y0 = std::max((std::min(a.y, b.y) - R) / 200, 0), y1 = std::min((std::max(a.y, b.y) + R) / 200, kVerts - 1);
    const double dx = b.x - a.x, dy = b.y - a.y, dLen2 = dx * dx + dy * dy;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const double px = x * 200.0 - a.x, py = y * 200.0 - a.y;
            // The nearest point of the segment as a fraction of its length. A segment of no length
            // would divide by zero, so it counts as its start point.
            const double t = dLen2 > 0 ? std::clamp((px * dx + py * dy) / dLen2, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx, ey = py - t * dy;
            const double d = std::floor(std::sqrt(ex * ex + ey * ey));
            if (d > R) continue;
            // At distance 2400 this is 1 - 800 / 1600 = 0.5.
            const float f = d <= r ? 1.0f : 1.0f - static_cast<float>(d - r) / static_cast<float>(R - r);
            float& w = weights[size_t(y) * kVerts + size_t(x)];
            // Weights add up from step to step and stop at 1. The factor 1000 is the brush
            // strength the benchmark sets, so a step at half falloff adds 0.5.
            w = std::min(w + 1000.0f * f * 0.001f, 1.0f);
        }
    // Covers the whole dirty box, not just this segment, since weights from earlier steps count
    // too.
    for (int32_t y = std::max(dirty.min.y / 200, 0); y <= std::min(dirty.max.y / 200, kVerts - 1); ++y)
        for (int32_t x = std::max(dirty.min.x / 200, 0); x <= std::min(dirty.max.x / 200, kVerts - 1); ++x) {
            const size_t k = size_t(y) * kVerts + size_t(x);
            // Computed from the old heights, never from the current ones, so repeated steps cannot
            // raise a vertex by more than kChange. An old height of 1000 at weight 0.5 gives 1020.
            // The clamp keeps the value within uint16_t.
            const auto h = static_cast<uint16_t>(std::clamp(static_cast<int32_t>(kChange * weights[k] + old[k]), 0, 64999));
            terrain.m_pHeight[k] = terrain.m_pVisibleHeight[k] = h;
        }
    terrain.MarkHeightsDirty(dirty);
}

// Opens a stroke with a press and a first drag, then times further drags of that same stroke
// against PlainChangeStep on the same terrain.
void BM_ChangeHeightDragAgainstPlainLoop(benchmark::State& state)
{
    TOK::Terrain terrain;
    terrain.Resize(kVerts, kVerts);
    std::fill(terrain.m_pHeight.begin(), terrain.m_pHeight.end(), uint16_t{1000});
    EDIT::Editor editor;
    editor.MakeCurrent();
    SetInt("EditorState.Active", 1);
    SetInt("EditorState.BrushSize", kBrushSize);
    SetInt("EditorState.BrushStrength", 1000);
    SetInt("EditorState.BrushHeightChange", kChange);
    editor.Reload(false);
    EDIT::EditBrushPtr pBrush = EDIT::CreateChangeHeightBrush();
    pBrush->Activate(&terrain);
    const BAS::Point p0(100000, 100000), p1(104000, 101000);
    pBrush->Press(p0);
    pBrush->Drag(p1);
    // The cast is unchecked and relies on the change-height brush being a HeightBrush; it is
    // needed for GetDirtyBox.
    const auto& brush = static_cast<const EDIT::HeightBrush&>(*pBrush);
    const std::vector<uint16_t> old = terrain.m_pHeight;
    std::vector<float> weights(size_t(kVerts) * kVerts, 0.0f);
    TurnClock::duration ours{}, plain{};
    bool bOdd = false;
    for (auto _ : state) {
        bOdd = !bOdd;
        auto t0 = TurnClock::now();
        // The drags go to and fro between p1 and p0, so each step sweeps the same segment. The
        // first timed one runs from p1, where the untimed drag ended, to p0.
        pBrush->Drag(bOdd ? p0 : p1);
        ours += TurnClock::now() - t0;
        t0 = TurnClock::now();
        // Takes the box after the brush's drag, so both sides cover the same stroke.
        PlainChangeStep(terrain, old, weights, bOdd ? p1 : p0, bOdd ? p0 : p1, brush.GetDirtyBox());
        plain += TurnClock::now() - t0;
        benchmark::DoNotOptimize(terrain.m_pHeight.data());
    }
    ReportTurns(state, ours, plain);
    editor.Shutdown();
}

// A basin of 500 x 500 vertices at 100 in ground at 300, flooded to 200.
TOK::Terrain BasinTerrain()
{
    TOK::Terrain terrain;
    terrain.Resize(kVerts, kVerts);
    std::fill(terrain.m_pHeight.begin(), terrain.m_pHeight.end(), uint16_t{300});
    // Vertices 200 to 699 on both axes. The level of 200 lies between floor and ground, so the
    // water stops at the basin's edge.
    for (int32_t y = 200; y < 700; ++y)
        for (int32_t x = 200; x < 700; ++x) terrain.m_pHeight[size_t(y) * kVerts + size_t(x)] = 100;
    return terrain;
}

// Floods from the start vertex through side neighbours and also wets the higher vertices around,
// without spreading from them. For the basin it returns 502 * 502 = 252,004: 250,000 floor
// vertices and a rim of 2,004. The start vertex itself is not checked against the level.
int64_t PlainFlood(TOK::Terrain& terrain, int32_t sx, int32_t sy, uint16_t uLevel)
{
    std::vector<uint8_t> visited(terrain.VertexCount(), 0);
    std::vector<int32_t> queue;
    queue.reserve(1024);
    const auto at = [](int32_t x, int32_t y) { return size_t(y) * kVerts + size_t(x); };
    queue.push_back(sy * kVerts + sx);
    visited[at(sx, sy)] = 1;
    int64_t iCount = 0;
    // The queue is never popped; head moves along it while vertices are appended, so it must be
    // read by index, as growth moves the storage.
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t x = queue[head] % kVerts, y = queue[head] / kVerts;
        terrain.m_pWater[at(x, y)] = uLevel;
        ++iCount;
        for (const auto& [ddx, ddy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
            const int32_t nx = x + ddx, ny = y + ddy;
            // The bounds are tested first, since visited may only be indexed inside the terrain.
            if (nx < 0 || ny < 0 || nx >= kVerts || ny >= kVerts || visited[at(nx, ny)]) continue;
            const bool bSide = ddx == 0 || ddy == 0;
            // Diagonal neighbours count here too, which is how the rim's corners get water.
            if (terrain.m_pHeight[at(nx, ny)] > uLevel) {
                visited[at(nx, ny)] = 1;
                terrain.m_pWater[at(nx, ny)] = uLevel;
                ++iCount;
            } else if (bSide) {
                // Marked when queued, not when taken out, so no vertex enters twice. A low
                // diagonal neighbour stays unmarked and can still be reached from its side.
                visited[at(nx, ny)] = 1;
                queue.push_back(ny * kVerts + nx);
            }
        }
    }
    return iCount;
}

void BM_FillWaterAgainstPlainFlood(benchmark::State& state)
{
    TOK::Terrain terrain = BasinTerrain();
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        // Both sides start from dry ground, and the clearing is outside both clocks.
        std::fill(terrain.m_pWater.begin(), terrain.m_pWater.end(), uint16_t{0});
        BAS::Box box;
        auto t0 = TurnClock::now();
        // Position 90000 is vertex 450 at 200 units each, the start PlainFlood gets below.
        benchmark::DoNotOptimize(EDIT::FillWater({90000, 90000}, terrain, int64_t{kVerts} * kVerts, 200, box));
        ours += TurnClock::now() - t0;
        std::fill(terrain.m_pWater.begin(), terrain.m_pWater.end(), uint16_t{0});
        t0 = TurnClock::now();
        benchmark::DoNotOptimize(PlainFlood(terrain, 450, 450, 200));
        plain += TurnClock::now() - t0;
    }
    ReportTurns(state, ours, plain);
}

} // namespace

BENCHMARK(BM_ChangeHeightDragAgainstPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillWaterAgainstPlainFlood)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
