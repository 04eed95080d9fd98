// Saving and loading a whole game through the save file, beside its two
// main parts measured alone on the same state: the script state persisted
// into memory and those bytes page-compressed with LZIS (and back).
#include <benchmark/benchmark.h>

#include <string>

#include "BAS/blkLZIS.h"
#include "BAS/blkMemBlock.h"
#include "TOK/appPermanents.h"
#include "TOK/appSaveGameFile.h"
#include "TOK/appSaveGameInfo.h"
#include "TOK/appSaveGamePack.h"
#include "TOK/luaPersist.h"
#include "lauxlib.h"
#include "tests/TOK/SaveWorld.h"

namespace {

// The sample's game scaled up, on its own class script (so a load clears
// the old game and refills the live tables as a real one does): objects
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
    if (!SaveGameToFile() || !SaveCamera(kSaveCameraPath, s_camera) || !WriteSaveGameIni(info)) {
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
        SaveGameInfo info;
        if (!OpenSaveGamePack("AppData/bench.sav", false) || !ReadSaveGameIni(info) ||
            !LoadGameFromFile(kSaveStatePath) || !LoadCamera(kSaveCameraPath, s_camera))
            return state.SkipWithError("load failed");
    }
    UnmountSaveGamePack();
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

void BM_LoadParts(benchmark::State& state)
{
    if (!Ready()) return state.SkipWithError(kNoWorld);
    lua_State* L = g_LuaState;
    BAS::RCPtr<BAS::IBlock> pFile = Compress(PersistScriptState(L));
    for (auto _ : state) {
        BAS::RCPtr<BAS::IBlock> pPaged = BAS::OpenLZISBlock(pFile);
        std::string strBytes(pPaged->GetSize(), '\0');
        pPaged->Read(0, strBytes.data(), static_cast<uint32_t>(strBytes.size()));
        lua_settop(L, 0);
        lua_getglobal(L, kPermanentsLoadGlobal);
        AddClassPermanents(L, PermanentsDirection::Load);
        PersistBlock block{strBytes.data(), strBytes.size()};
        LuaUnpersist(L, StringBufferReader, &block);
        lua_settop(L, 0);
        // The copy read is garbage now; freeing it is not part of reading it,
        // but left lying it fills the pool within a few runs.
        state.PauseTiming();
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadParts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
