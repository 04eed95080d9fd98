// The world sound update with 2,000 objects in reach, 300 of them sounding,
// on 32 channels of the recording back-end, against the main map's circle
// collection of the same objects alone (at most 3 times as long), timed in
// turns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "BAS/Sound/snd.h"
#include "bench/BenchSession.h"
#include "bench/benchInTurns.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geListener.h"
#include "TOK/World/geTerrain.h"

namespace {

using namespace TOK;

constexpr int kObjects = 2000;
constexpr int kSounding = 300;
constexpr int32_t kCentre = 3200;
constexpr float kRadiusMetres = 30;

// Supplies the terrain by a borrowed pointer; the benchmark owns the terrain and keeps it alive
// longer than the session.
class SoundSession : public BenchSession {
public:
    Terrain* GetRealmTerrain() const override { return m_pTerrain; }
    Terrain* m_pTerrain = nullptr;
};

// The sound description in a fresh folder that is the global file system.
class SoundFolder {
public:
    SoundFolder()
    {
        // mkdtemp writes the final name over the six X characters, so it needs this modifiable
        // string and not a temporary.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_listener_XXXXXX").string();
        m_root = ::mkdtemp(strTemplate.data());
        // The working directory moves before the mount and the writes, so that relative paths such
        // as Data/sound.xml fall inside the new folder.
        std::filesystem::current_path(m_root);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        std::filesystem::create_directories("Data/Sounds");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the sound system is created.
        std::ofstream("Data/sound.xml") << R"(<sound><sound-conf max_channels="32" enable="1" rolloff_factor="1"/>
            <type id="Objects" channels="32" volume="80" enable="1" positional="1"/>
            <sounds path="Data/Sounds"/></sound>)";
        std::ofstream("Data/Sounds/hum.xml")
            << R"(<sound type="Objects" looping="1"><sample file="hum.wav" frequency="1"/></sound>)";
    }
    ~SoundFolder()
    {
        // The global file system goes first, and the process leaves the folder before it is
        // deleted.
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
};

void BM_ListenerUpdateAgainstCircleCollection(benchmark::State& state)
{
    // Declared first and so destroyed last, after all that may still use its files.
    SoundFolder folder;
    HandleManager::Create(1 << 14, 1 << 12);
    Terrain terrain;
    terrain.Resize(33, 33);
    std::unique_ptr<CMap> pMap(CMap::Create(BAS::Point(6400, 6400), 4));
    SoundSession session;
    session.m_pMap = pMap.get();
    session.m_pTerrain = &terrain;
    session.SetSpeed(1000);
    g_pGameSession = &session;
    // The recording back-end is built on this object, so it has to outlive the sound system, which
    // is destroyed explicitly at the end.
    Recording rec;
    BAS::CreateSoundSystem(std::make_unique<RecordingSoundLib>(rec), nullptr);
    // The camera's position is in metres and the map's in hundredths of a metre: 3200 becomes 32.
    ListenerCamera camera{1, 0, 0, 0, 1, 0, 0, 0, 1, kCentre * 0.01f, kCentre * 0.01f, 0, 1};
    auto pListener = std::make_unique<Listener>(camera);
    pListener->SetRadiusLine(0, kRadiusMetres, 100, kRadiusMetres);

    BAS::RandomGenMercenneTwister random;
    // A fixed seed gives the same placements on each run.
    random.Seed(11);
    std::vector<std::unique_ptr<GameObject>> objects;
    for (int i = 0; i < kObjects; ++i) {
        auto pObject = std::make_unique<GameObject>(new CLuaClassInstance(BAS::StringKey("BenchObject"), -1), false);
        // Environment sounds start again when they end, so 300 keep sounding.
        pObject->SetEnumFlags(i < kSounding ? efVisible | efESO : efVisible);
        // Offsets stay within 2000 of the centre on each axis, so even a corner is about 2828
        // away, inside the collection radius of 3000 and well inside the 6400 map.
        pObject->PlaceAt({kCentre - 2000 + random.Rand(4000), kCentre - 2000 + random.Rand(4000)});
        if (i < kSounding) pObject->SetSoundStateAt(BAS::StringKey("hum"), 0, true);
        objects.push_back(std::move(pObject));
    }

    const BAS::Point centre(kCentre, kCentre, 0);
    MapObjectList collected;
    // One channel is freed per iteration, chosen by uNow / 40 % 32: 1000 gives channel 25, then
    // 26, and after 31 it wraps to 0. The step of 40 and the divisor must stay equal for each
    // channel to get its turn.
    uint32_t uNow = 1000;
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        // Ended sounds keep the starts going, as in a running game.
        rec.busy.erase(static_cast<int32_t>(uNow / 40 % 32));
        // The calls' logs answer nothing: emptied, so that their growth is
        // not timed as the update's.
        rec.plays.clear();
        rec.stops.clear();
        rec.volumes.clear();
        rec.loops.clear();
        rec.positions.clear();
        rec.listeners.clear();
        rec.rolloffs.clear();
        // The clock advances before the first time stamp, so the update sees 40 more units each
        // time without the change being timed.
        session.SetRealTime(uNow += 40);
        const auto t0 = TurnClock::now();
        pListener->Update();
        // This stamp ends one measurement and starts the other. Taking both in each iteration lets
        // slow spells of the machine fall on both alike.
        const auto t1 = TurnClock::now();
        collected.clear();
        // The radius is converted to map units, 30 to 3000, and the flags cover both the silent
        // and the sounding objects.
        pMap->CollectCircle(centre, static_cast<int32_t>(kRadiusMetres * 100), collected, 0, efVisible | efESO);
        benchmark::DoNotOptimize(collected.data());
        const auto t2 = TurnClock::now();
        ours += t1 - t0;
        plain += t2 - t1;
    }
    // Checks the last collection: with objects out of reach, the two times would not be for the
    // stated load.
    if (collected.size() != size_t(kObjects)) state.SkipWithError("not every object is in reach");
    ReportTurns(state, ours, plain);

    // The order matters: objects go before the map they stand on, the listener before the sound
    // system, and the handle tables last, since they were created before any object. The global
    // session pointer is cleared because it refers to a local.
    objects.clear();
    pListener.reset();
    BAS::DestroySoundSystem();
    pMap.reset();
    g_pGameSession = nullptr;
    HandleManager::FreeTables();
}
BENCHMARK(BM_ListenerUpdateAgainstCircleCollection)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
