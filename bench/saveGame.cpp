// Saving and loading a whole game through the save file, beside its two
// main parts measured alone on the same state: the script state persisted
// into memory and those bytes page-compressed with LZIS (and back); alone,
// and in turns for their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkMemBlock.h"
#include "TOK/App/appPermanents.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGameInfo.h"
#include "TOK/App/appSaveGamePack.h"
#include "TOK/Script/luaPersist.h"
#include "lauxlib.h"
#include "tests/TOK/SaveWorld.h"

namespace {

// The sample's game scaled up, on its own class script (so a load clears
// the old game and takes the saved copy in as a real one does): objects
// filed in game.g_LuaObjRefs with shared kinds and routes, own paths and
// names, and a log of texts.
const char kWorld[] = R"(
local kinds = {}
for i = 1, 40 do kinds[i] = {name = "kind" .. i, cost = i * 5, tags = {"a" .. i, "b"}} end
game.kinds = kinds
local routes = {}
for i = 1, 500 do
  local route = {}
  for j = 1, 16 do route[j] = {x = (i * 13 + j * 7) % 4096, y = (i * 29 + j * 3) % 4096} end
  routes[i] = route
end
game.routes = routes
local classes = {"House", "Worker", "Oak"}
for i = 1, 20000 do
  game.PlaceObject(classes[i % 3 + 1], {kind = kinds[i % 40 + 1], x = i * 17 % 4096, y = i * 31 % 4096,
                   hp = 100 - i % 100, name = "obj" .. (i % 500), route = routes[i % 500 + 1],
                   path = {i, i + 1, i + 2}})
end
game.log = {}
for i = 1, 2000 do game.log[i] = "day " .. (i % 365) .. ": event " .. i end
)";

CameraFloats s_camera{};

constexpr const char* kNoWorld = "no world: run from the top of the source tree or set VL_TEST_DATA";

bool Ready()
{
    static const bool s_bReady = [] {
        const std::string strClasses = ReadSampleClassScript();
        return !strClasses.empty() && PrepareSaveWorld(strClasses.c_str(), 256, 4096) &&
               luaL_dostring(g_LuaState, kWorld) == 0;
    }();
    return s_bReady;
}

bool SaveWholeGame()
{
    if (!OpenSaveGamePack("AppData/bench.sav", true)) return false;
    SaveGameInfo info;
    info.game = BAS::StringKey("Vellora2");
    info.realm = BAS::StringKey("Valley");
    info.world = "missions/Demo/";
    if (!SaveGameToFile() || !SaveCamera(kSaveCameraPath, s_camera, nullptr) || !WriteSaveGameIni(info)) {
        DiscardSaveGamePack();
        return false;
    }
    return CommitSaveGamePack();
}

// The script state as the save writes it: the permanents with the classes,
// the root "game".
std::string PersistScriptState(lua_State* L)
{
    lua_settop(L, 0);
    lua_getglobal(L, kPermanentsSaveGlobal);
    AddClassPermanents(L, PermanentsDirection::Save);
    lua_getglobal(L, "game");
    PersistBuffer buffer;
    LuaPersist(L, BufferWriter, &buffer);
    std::string strBytes(buffer.pData, buffer.length);
    ReleasePersistBuffer(L, buffer);
    lua_settop(L, 0);
    return strBytes;
}

BAS::RCPtr<BAS::IBlock> Compress(const std::string& strBytes)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::CreateMemBlock(65536);
    BAS::RCPtr<BAS::IBlock> pPaged = BAS::CreateLZISBlock(pFile, 0x8000, 2);
    pPaged->SetSize(static_cast<uint32_t>(strBytes.size()));
    pPaged->Write(0, strBytes.data(), static_cast<uint32_t>(strBytes.size()));
    pPaged->Flush();
    return pFile;
}

bool LoadWholeGame()
{
    SaveGameInfo info;
    return OpenSaveGamePack("AppData/bench.sav", false) && ReadSaveGameIni(info) &&
           LoadGameFromFile(kSaveStatePath) && LoadCamera(kSaveCameraPath, s_camera, nullptr);
}

// The parts of a load: the compressed script state back to bytes, and those
// bytes unpersisted. The copy read is left as garbage.
void LoadParts(lua_State* L, const BAS::RCPtr<BAS::IBlock>& pFile)
{
    BAS::RCPtr<BAS::IBlock> pPaged = BAS::OpenLZISBlock(pFile);
    std::string strBytes(pPaged->GetSize(), '\0');
    pPaged->Read(0, strBytes.data(), static_cast<uint32_t>(strBytes.size()));
    lua_settop(L, 0);
    lua_getglobal(L, kPermanentsLoadGlobal);
    AddClassPermanents(L, PermanentsDirection::Load);
    PersistBlock block{strBytes.data(), strBytes.size()};
    LuaUnpersist(L, StringBufferReader, &block);
    lua_settop(L, 0);
}

// Freeing the copy the parts read is no part of reading it, but left lying
// it fills the pool within a few runs.
void FreeUntimed(benchmark::State& state)
{
    state.PauseTiming();
    lua_gc(g_LuaState, LUA_GCCOLLECT, 0);
    state.ResumeTiming();
}

void BM_SaveGame(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    for (auto _ : state) {
        if (!SaveWholeGame()) return state.SkipWithError("save failed");
    }
    UnmountSaveGamePack();
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_SaveParts(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    for (auto _ : state) benchmark::DoNotOptimize(Compress(PersistScriptState(g_LuaState)));
}
BENCHMARK(BM_SaveParts)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    if (!SaveWholeGame()) return state.SkipWithError("no save");
    for (auto _ : state) {
        if (!LoadWholeGame()) return state.SkipWithError("load failed");
    }
    UnmountSaveGamePack();
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

void BM_LoadParts(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    const BAS::RCPtr<BAS::IBlock> pFile = Compress(PersistScriptState(g_LuaState));
    for (auto _ : state) {
        LoadParts(g_LuaState, pFile);
        FreeUntimed(state);
    }
}
BENCHMARK(BM_LoadParts)->Unit(benchmark::kMillisecond);

// The whole and its parts in turns within each iteration: the shared
// machine's drift then falls on both alike, and "ratio" (whole time over
// parts time) is the measure the limit is set in.
using Clock = std::chrono::steady_clock;

void ReportAgainstParts(benchmark::State& state, Clock::duration whole, Clock::duration parts)
{
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["whole_ms"] = std::chrono::duration<double, std::milli>(whole).count() / dIterations;
    state.counters["parts_ms"] = std::chrono::duration<double, std::milli>(parts).count() / dIterations;
    state.counters["ratio"] = static_cast<double>(whole.count()) / static_cast<double>(parts.count());
}

void BM_SaveAgainstParts(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    Clock::duration whole{}, parts{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!SaveWholeGame()) return state.SkipWithError("save failed");
        const Clock::time_point saved = Clock::now();
        benchmark::DoNotOptimize(Compress(PersistScriptState(g_LuaState)));
        whole += saved - start;
        parts += Clock::now() - saved;
    }
    UnmountSaveGamePack();
    ReportAgainstParts(state, whole, parts);
}
BENCHMARK(BM_SaveAgainstParts)->Unit(benchmark::kMillisecond);

void BM_LoadAgainstParts(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    if (!SaveWholeGame()) return state.SkipWithError("no save");
    const BAS::RCPtr<BAS::IBlock> pFile = Compress(PersistScriptState(g_LuaState));
    Clock::duration whole{}, parts{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!LoadWholeGame()) return state.SkipWithError("load failed");
        const Clock::time_point loaded = Clock::now();
        LoadParts(g_LuaState, pFile);
        parts += Clock::now() - loaded;
        whole += loaded - start;
        FreeUntimed(state);
    }
    UnmountSaveGamePack();
    ReportAgainstParts(state, whole, parts);
}
BENCHMARK(BM_LoadAgainstParts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
