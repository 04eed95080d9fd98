// pluto.persist and pluto.unpersist of a generated graph of tables (strings,
// numbers, shared subtables), beside a depth-first serializer and its reader
// written in script, on the same graph in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "TOK/Script/luaPersist.h"
#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace {

// makeGraph(n): n tables; a tenth of them are subtables shared by the others
const char kSetup[] = R"(
function makeGraph(n)
  local shared, nodes = {}, {}
  local sharedCount = n / 10
  for i = 1, sharedCount do shared[i] = {kind = "shared", weight = i * 3, label = "s" .. (i % 50)} end
  for i = 1, n - sharedCount - 1 do
    nodes[i] = {id = i, name = "node" .. (i % 1000), value = i * 7, flag = i % 3 == 0,
                part = shared[i % sharedCount + 1], [1] = i, [2] = "x" .. (i % 10)}
  end
  return {nodes = nodes, shared = shared}
end

function serialize(root)
  local out, n, seen, count = {}, 0, {}, 0
  local function write(v)
    local t = type(v)
    if t == "number" then
      n = n + 1 out[n] = "n" .. v .. ";"
    elseif t == "string" then
      local r = seen[v]
      if r then n = n + 1 out[n] = "r" .. r .. ";" return end
      count = count + 1 seen[v] = count
      n = n + 1 out[n] = "s" .. #v .. ":" .. v
    elseif t == "boolean" then
      n = n + 1 out[n] = v and "t" or "f"
    elseif t == "table" then
      local r = seen[v]
      if r then n = n + 1 out[n] = "r" .. r .. ";" return end
      count = count + 1 seen[v] = count
      n = n + 1 out[n] = "{"
      for k, x in pairs(v) do write(k) write(x) end
      n = n + 1 out[n] = "}"
    end
  end
  write(root)
  return table.concat(out)
end

function deserialize(s)
  local pos, refs, count = 1, {}, 0
  local sub, find = string.sub, string.find
  local read
  read = function()
    local c = sub(s, pos, pos)
    if c == "n" then
      local e = find(s, ";", pos, true)
      local v = tonumber(sub(s, pos + 1, e - 1)) pos = e + 1 return v
    elseif c == "s" then
      local e = find(s, ":", pos, true)
      local len = tonumber(sub(s, pos + 1, e - 1))
      local v = sub(s, e + 1, e + len) pos = e + len + 1
      count = count + 1 refs[count] = v return v
    elseif c == "r" then
      local e = find(s, ";", pos, true)
      local v = refs[tonumber(sub(s, pos + 1, e - 1))] pos = e + 1 return v
    elseif c == "t" then pos = pos + 1 return true
    elseif c == "f" then pos = pos + 1 return false
    elseif c == "{" then
      pos = pos + 1
      local t = {} count = count + 1 refs[count] = t
      while sub(s, pos, pos) ~= "}" do local k = read() t[k] = read() end
      pos = pos + 1 return t
    end
  end
  return read()
end

function persist(g) return pluto.persist({}, g) end
function unpersist(s) return pluto.unpersist({}, s) end
)";

// The lambda runs once, on the first call, and all benchmarks share the state it returns. It is
// not closed, so graphs kept in the registry last for the whole run.
lua_State* benchState()
{
    static lua_State* L = [] {
        // 768 MiB, set up before lua_newstate, which is given no allocator of its own here.
        if (!CreateLuaPool(size_t(768) << 20)) std::abort();
        lua_State* s = lua_newstate();
        luaL_openlibs(s);
        // Opened before kSetup is run and its functions are used, because persist and unpersist
        // there look up the global pluto when called.
        lua_pushcfunction(s, luaopen_pluto);
        lua_call(s, 0, 0);
        if (luaL_dostring(s, kSetup) != 0) std::abort();
        return s;
    }();
    return L;
}

// Calls global fn over the registry entry key; stores its result under resultKey when given.
void callGlobal(lua_State* L, const char* fn, const std::string& key, const std::string* resultKey)
{
    // Pushes the function and its one argument; the call replaces both with one result, and either
    // branch below removes it. The stack ends at the height it started from, however often the
    // benchmark loops.
    lua_getglobal(L, fn);
    lua_getfield(L, LUA_REGISTRYINDEX, key.c_str());
    // A failed call ends the program, since the time of a run that broke off would mean nothing.
    if (lua_pcall(L, 1, 1, 0) != 0) std::abort();
    if (resultKey != nullptr)
        lua_setfield(L, LUA_REGISTRYINDEX, resultKey->c_str());
    else
        lua_pop(L, 1);
}

// The graph of n tables and its two encodings, made once per size, kept in the registry.
std::string prepare(lua_State* L, int n, const char* input)
{
    // For n = 100000 the keys are graph100000, bytes100000 and text100000. The input argument is
    // the prefix of the one wanted, and the returned string is its full key.
    const std::string suffix = std::to_string(n);
    const std::string graph = "graph" + suffix, bytes = "bytes" + suffix, text = "text" + suffix;
    lua_getfield(L, LUA_REGISTRYINDEX, graph.c_str());
    // The graph's entry stands for all three: whichever benchmark comes first for a size builds
    // them together, and later ones only look them up.
    const bool made = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!made) {
        lua_getglobal(L, "makeGraph");
        lua_pushinteger(L, n);
        if (lua_pcall(L, 1, 1, 0) != 0) std::abort();
        lua_setfield(L, LUA_REGISTRYINDEX, graph.c_str());
        // Both encodings come from the same graph, so each reader gets what its own writer made of
        // the same data.
        callGlobal(L, "persist", graph, &bytes);
        callGlobal(L, "serialize", graph, &text);
    }
    return input + suffix;
}

void run(benchmark::State& state, const char* fn, const char* input)
{
    lua_State* L = benchState();
    // Preparing happens before the timed loop, so building the graph and its encodings is not
    // measured.
    const std::string key = prepare(L, int(state.range(0)), input);
    // Clears what preparing left behind, so the first timed call does not pay for collecting it.
    lua_gc(L, LUA_GCCOLLECT, 0);
    for (auto _ : state) {
        callGlobal(L, fn, key, nullptr);
        // The result dropped by callGlobal is collected with the clock stopped, so each iteration
        // starts from about the same heap. Work the collector does during the call itself still
        // counts.
        state.PauseTiming();
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both writers take the graph; the two readers take different inputs, because pluto's bytes and
// the script's text are separate formats.
void BM_PlutoPersist(benchmark::State& state) { run(state, "persist", "graph"); }
void BM_ScriptSerialize(benchmark::State& state) { run(state, "serialize", "graph"); }
void BM_PlutoUnpersist(benchmark::State& state) { run(state, "unpersist", "bytes"); }
void BM_ScriptDeserialize(benchmark::State& state) { run(state, "deserialize", "text"); }

} // namespace

// The argument is n for makeGraph and part of the registry keys. Two sizes show how the time grows
// when the graph doubles.
BENCHMARK(BM_PlutoPersist)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptSerialize)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlutoUnpersist)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptDeserialize)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
