// pf.FilterReachable of 100 points called from a script against the bare
// reachability flood over the same rectangle, on the sample realm.
#include <benchmark/benchmark.h>

#include "bench/SampleValleyWalkers.h"
#include "TOK/Path/pfBitGrid.h"
#include "TOK/Script/luaPathLib.h"
#include "TOK/Script/luaPointBox.h"

namespace {

// Times a script's call of pf.FilterReachable and the flood it is compared with, both fed from one
// fixture. The constructor leaves the candidate table, the start and the function filter as Lua
// globals, so the timed script loop has nothing to build. While filling the table it also gathers
// the bounds of the points, from which BM_MarkReachable works out its rectangle.
struct Filter {
    Filter()
    {
        lua_State* L = valley.L;
        TOK::RegisterPathScriptFunctions(L);
        BAS::RandomGenMercenneTwister random;
        random.Seed(48);
        start = BAS::Point(6000, 6000);
        lua_newtable(L);
        for (int i = 1; i <= 100; ++i) {
            const BAS::Point p(4000 + random.Rand(4000), 4000 + random.Rand(4000));
            min = BAS::Point::Min(min, p);
            max = BAS::Point::Max(max, p);
            PushLuaPoint(L, p);
            // Pops the point and stores it in the table below it, at index i; Lua arrays count
            // from 1.
            lua_rawseti(L, -2, i);
        }
        lua_setglobal(L, "candidates");
        PushLuaPoint(L, start);
        lua_setglobal(L, "start");
        if (luaL_dostring(L, "function filter() return pf.FilterReachable(start, candidates, 0) end") != 0)
            std::abort();
    }

    SampleValleyWalkers valley;
    // The bounds start inverted, so the first point replaces both.
    BAS::Point start, min{1 << 30, 1 << 30}, max{-(1 << 30), -(1 << 30)};
};

Filter& TheFilter()
{
    static Filter* s_pFilter = new Filter;
    return *s_pFilter;
}

void BM_FilterReachable(benchmark::State& state)
{
    Filter& f = TheFilter();
    lua_State* L = f.valley.L;
    for (auto _ : state) {
        lua_getglobal(L, "filter");
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_objlen(L, -1));
        // Drops the result, so the Lua stack does not grow from pass to pass.
        lua_pop(L, 1);
    }
}

// The rectangle FilterReachable builds: the points and the start, widened by
// one tile.
void BM_MarkReachable(benchmark::State& state)
{
    Filter& f = TheFilter();
    const BAS::Point lo = BAS::Point::Min(f.min, f.start), hi = BAS::Point::Max(f.max, f.start);
    // Integer division gives tiles: lo.x 4000 and hi.x 7999 make origin 79 and width 81.
    const BAS::Point origin((lo.x - 50) / 50, (lo.y - 50) / 50), size((hi.x - lo.x + 100) / 50, (hi.y - lo.y + 100) / 50);
    for (auto _ : state) {
        // A new grid each pass, since the flood leaves its marks in the old one; its set-up is
        // timed too.
        TOK::PathBitGrid grid;
        TOK::InitPathBitGrid(grid, origin, size, false);
        TOK::MarkReachable(*f.valley.m_pRealm->m_pTerrain, f.start, grid);
        benchmark::DoNotOptimize(grid.m_bits.data());
    }
}

BENCHMARK(BM_MarkReachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterReachable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
