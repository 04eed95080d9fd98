// The grid A* finder on a 1024 x 1024 cell realm with blocked blobs on about a
// fifth of the cells, side by side with a plain A* (std::priority_queue,
// whole-grid arrays cleared per query, the same four neighbours, unit cost,
// Manhattan distance) and with the reachability flood, which visits each
// reachable tile once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <queue>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfBitGrid.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/Path/pfSettings.h"

namespace {

// Both points are in world units, not cells; Centre makes them and PlainAStar divides them back.
struct Query {
    BAS::Point start, dest;
};

// Holds the terrain, the settings and the queries shared by all the benchmarks here. The settings
// point at the terrain member, so a copied realm would still refer to the first one's terrain.
class BenchRealm : public TOK::IPathfindRealm {
public:
    BenchRealm()
    {
        m_terrain.Resize(257, 257);
        BAS::RandomGenMercenneTwister random;
        // The fixed seed makes each run see the same realm. Blobs and queries draw from one
        // sequence, so an extra draw anywhere changes everything after it.
        random.Seed(2027);
        const int32_t n = m_terrain.m_nCellsX;
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                m_terrain.SetPassBits(x, y, TOK::kPassNotDeepWater);
        // Counts distinct cells: a cell already blocked by an earlier blob is skipped, so overlaps
        // do not end the loop early. The last blob may overshoot the fifth.
        int64_t nBlocked = 0;
        while (nBlocked < int64_t(n) * n / 5) {
            const int32_t cx = random.Rand(n), cy = random.Rand(n), r = 2 + random.Rand(12);
            for (int32_t y = std::max(0, cy - r); y <= std::min(n - 1, cy + r); ++y)
                for (int32_t x = std::max(0, cx - r); x <= std::min(n - 1, cx + r); ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && !Blocked(x, y)) {
                        m_terrain.SetPassBits(x, y, TOK::kPassBlocked | TOK::kPassNotDeepWater);
                        ++nBlocked;
                    }
        }
        // A free pocket walled in: the unreachable goal.
        for (int32_t y = 500; y <= 510; ++y)
            for (int32_t x = 500; x <= 510; ++x)
                m_terrain.SetPassBits(x, y, x == 500 || x == 510 || y == 500 || y == 510
                                                ? TOK::kPassBlocked | TOK::kPassNotDeepWater
                                                : TOK::kPassNotDeepWater);
        m_settings = TOK::PathfindSettings{};
        m_settings.m_iHor = 10;
        m_settings.m_iDiag = 14;
        m_settings.m_iPqInitSize = 4096;
        m_settings.m_aClasses[0] = {-1, 1, 1, 1, false, false, 9};
        m_settings.m_pTerrain = &m_terrain;
        while (m_queries.size() < 64) {
            const int32_t x0 = random.Rand(n), y0 = random.Rand(n), x1 = random.Rand(n), y1 = random.Rand(n);
            // Both ends must be free and at least 800 cells apart by Manhattan distance; a pair
            // 500 across and 299 down is drawn again.
            if (Blocked(x0, y0) || Blocked(x1, y1) || std::abs(x0 - x1) + std::abs(y0 - y1) < 800) continue;
            // The pocket's inside, cells 501 to 509, is refused as a goal because its walls would
            // cut it off from a start outside.
            if (x1 > 500 && x1 < 510 && y1 > 500 && y1 < 510) continue;
            m_queries.push_back({Centre(x0, y0), Centre(x1, y1)});
        }
        m_unreachable = {m_queries.front().start, Centre(505, 505)};
    }

    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return &m_settings; }

    // The blob count, the choice of queries and PlainAStar all test cells through this one mask,
    // so they agree on what is blocked.
    bool Blocked(int32_t x, int32_t y) const { return (m_terrain.PassBits(x, y) & 9) != 0; }
    // Cells are 50 units wide: cell 505 has its centre at 25,275, and dividing by 50 gives 505
    // again.
    static BAS::Point Centre(int32_t x, int32_t y) { return {x * 50 + 25, y * 50 + 25}; }

    TOK::Terrain m_terrain;
    TOK::PathfindSettings m_settings;
    std::vector<Query> m_queries;
    Query m_unreachable;
};

BenchRealm& Realm()
{
    // Built on the first call and shared afterwards. The benchmarks call Realm before their loops,
    // so building it is not timed.
    static BenchRealm s_realm;
    return s_realm;
}

// The textbook search the finder is measured against; the number of tiles it
// expanded, so that the optimiser keeps it.
class PlainAStar {
public:
    explicit PlainAStar(const BenchRealm& realm) : m_realm(realm), m_n(realm.m_terrain.m_nCellsX) {}

    // Searches from start until the goal is taken off the queue or the queue runs dry. Costs
    // cannot be lowered inside a std::priority_queue, so a better route pushes a second entry and
    // the old one is skipped when it surfaces.
    int64_t Run(const BAS::Point& start, const BAS::Point& dest)
    {
        const int32_t n = m_n;
        // The largest value marks a cell not reached yet, so any first route to it counts as
        // better. Refilling keeps the storage but touches the whole grid.
        m_g.assign(size_t(n) * n, 0xFFFFFFFF);
        m_parent.assign(size_t(n) * n, 0);
        const int32_t sx = start.x / 50, sy = start.y / 50, gx = dest.x / 50, gy = dest.y / 50;
        using Entry = std::pair<uint32_t, int32_t>;
        // std::greater turns the queue into a smallest-first one; equal estimates are settled by
        // the lower cell index.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        auto h = [&](int32_t x, int32_t y) { return uint32_t(std::abs(x - gx) + std::abs(y - gy)); };
        // Must be set along with the push, or the start's own entry would look outdated and be
        // skipped.
        m_g[size_t(sy) * n + sx] = 0;
        open.push({h(sx, sy), sy * n + sx});
        int64_t nExpanded = 0;
        static constexpr int32_t kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
        while (!open.empty()) {
            const auto [f, index] = open.top();
            open.pop();
            const int32_t x = index % n, y = index / n;
            const uint32_t g = m_g[size_t(index)];
            // Skips outdated entries. A cell pushed with cost 12 and distance 5 carries 17; if its
            // cost has since fallen to 10, the sum is 15 and the old entry no longer matches.
            if (f != g + h(x, y)) continue;
            ++nExpanded;
            if (x == gx && y == gy) break;
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t nx = x + kDx[d], ny = y + kDy[d];
                // The bounds are tested first, so Blocked is never asked about a cell off the
                // grid.
                if (nx < 0 || ny < 0 || nx >= n || ny >= n || m_realm.Blocked(nx, ny)) continue;
                const size_t next = size_t(ny) * n + nx;
                // Equal costs are refused too, which keeps the many equally short routes on a grid
                // from filling the queue with duplicates.
                if (g + 1 >= m_g[next]) continue;
                m_g[next] = g + 1;
                // Directions are stored as 1 to 4, leaving 0 for cells without a parent.
                m_parent[next] = uint8_t(d + 1);
                open.push({g + 1 + h(nx, ny), int32_t(next)});
            }
        }
        return nExpanded;
    }

private:
    const BenchRealm& m_realm;
    int32_t m_n;
    std::vector<uint32_t> m_g;
    std::vector<uint8_t> m_parent;
};

void BM_FindPathFarApart(benchmark::State& state)
{
    BenchRealm& realm = Realm();
    std::unique_ptr<TOK::AStarPathfinder> pFinder(TOK::AStarPathfinder::Create(&realm));
    size_t k = 0;
    for (auto _ : state) {
        // The queries are taken in turn and start over after the 64th, so the reported time is a
        // mean over the mix.
        const Query& q = realm.m_queries[k++ % realm.m_queries.size()];
        std::unique_ptr<TOK::IPath> pPath(pFinder->FindPath(q.start, q.dest, 80, 1000, 10, 0));
        benchmark::DoNotOptimize(pPath.get());
    }
}

void BM_PlainAStarFarApart(benchmark::State& state)
{
    BenchRealm& realm = Realm();
    // Reused across iterations, so its arrays are allocated once while the clearing is still timed
    // for each query.
    PlainAStar reference(realm);
    size_t k = 0;
    for (auto _ : state) {
        const Query& q = realm.m_queries[k++ % realm.m_queries.size()];
        benchmark::DoNotOptimize(reference.Run(q.start, q.dest));
    }
}

void BM_FindPathUnreachable(benchmark::State& state)
{
    BenchRealm& realm = Realm();
    std::unique_ptr<TOK::AStarPathfinder> pFinder(TOK::AStarPathfinder::Create(&realm));
    for (auto _ : state) {
        std::unique_ptr<TOK::IPath> pPath(
            pFinder->FindPath(realm.m_unreachable.start, realm.m_unreachable.dest, 80, 1000, 10, 0));
        benchmark::DoNotOptimize(pPath.get());
    }
}

void BM_PlainAStarUnreachable(benchmark::State& state)
{
    BenchRealm& realm = Realm();
    PlainAStar reference(realm);
    // With no route to the goal the early exit is not taken, so the search expands all it can
    // reach before the queue empties.
    for (auto _ : state)
        benchmark::DoNotOptimize(reference.Run(realm.m_unreachable.start, realm.m_unreachable.dest));
}

void BM_MarkReachableRegion(benchmark::State& state)
{
    BenchRealm& realm = Realm();
    for (auto _ : state) {
        // A new grid for each pass, so no marks remain from the last flood; its setup is part of
        // the measured time.
        TOK::PathBitGrid grid;
        TOK::InitPathBitGrid(grid, {0, 0}, {realm.m_terrain.m_nCellsX, realm.m_terrain.m_nCellsY}, false);
        TOK::MarkReachable(realm.m_terrain, realm.m_unreachable.start, grid);
        benchmark::DoNotOptimize(grid.m_bits.data());
    }
}

BENCHMARK(BM_FindPathFarApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAStarFarApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAStarUnreachable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkReachableRegion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
