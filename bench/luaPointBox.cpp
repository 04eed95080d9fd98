// Script geometry on points and boxes against the same steps written as
// script functions over {x=, y=} tables: the userdata types must be at least
// as fast. Each iteration runs one script pass of 1000 steps of +, Len,
// Rotate and box:Offset.
#include <benchmark/benchmark.h>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

namespace {

// The chunk runs once to make p, q and b and returns the function that is timed, so creating the
// operands stays out of the measured passes.
const char* const kPointLoop = R"(
local p, q, b = point(1000, 20), point(3, 4), box(0, 0, 10, 10)
return function()
  local c
  for i = 1, 1000 do
    local r = p + q
    local l = r:Len()
    local s = Rotate(r, 90)
    c = b:Offset(s)
  end
  return c
end
)";

// The steps mirror kPointLoop: r is (1003, 24), s is (-24, 1003) and the box moves to (-24,
// 1003)-(-14, 1013). len closes in on the root from above, starting at n and stopping once the
// estimate no longer falls (25 goes to 13 first and ends at 5); returning early below 2 avoids
// dividing by zero. sines knows only 90 degrees, scaled by 4096, so another angle would fail on a
// nil entry.
const char* const kTableLoop = R"(
local function add(a, b) return {x = a.x + b.x, y = a.y + b.y} end
local function len(a)
  local n = a.x * a.x + a.y * a.y
  if n < 2 then return n end
  local r = n
  local s = (r + n / r) / 2
  while s < r do r = s s = (r + n / r) / 2 end
  return r
end
local sines = {[90] = {sin = 4096, cos = 0}}
local function rotate(a, degrees)
  local t = sines[degrees]
  return {x = (a.x * t.cos - a.y * t.sin) / 4096, y = (a.x * t.sin + a.y * t.cos) / 4096}
end
local function offset(b, d) return {min = add(b.min, d), max = add(b.max, d)} end
local p, q, b = {x = 1000, y = 20}, {x = 3, y = 4}, {min = {x = 0, y = 0}, max = {x = 10, y = 10}}
return function()
  local c
  for i = 1, 1000 do
    local r = add(p, q)
    local l = len(r)
    local s = rotate(r, 90)
    c = offset(b, s)
  end
  return c
end
)";

void RunLoop(benchmark::State& state, const char* szScript)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 64);
    lua_State* L = g_LuaState = OpenLua();
    OpenPointLib(L);
    OpenBoxLib(L);
    // On success the returned function stays on top of the stack for the loop below; on failure
    // the error message is there instead.
    if (luaL_dostring(L, szScript) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
    } else {
        for (auto _ : state) {
            // lua_call pops the function it runs, so each pass calls a copy.
            lua_pushvalue(L, -1);
            lua_call(L, 0, 0);
        }
        state.SetItemsProcessed(state.iterations() * 1000);
    }
    DoneLua();
    g_Config = nullptr;
}

void BM_PointBoxSteps(benchmark::State& state) { RunLoop(state, kPointLoop); }
void BM_TableSteps(benchmark::State& state) { RunLoop(state, kTableLoop); }

} // namespace

BENCHMARK(BM_PointBoxSteps);
BENCHMARK(BM_TableSteps);
BENCHMARK_MAIN();
