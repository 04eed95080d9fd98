// The sample game in data/ started as the program starts it, its Valley
// realm with the sample's objects and a walker on its way, saved and loaded
// through the game state machine: the loaded game goes on exactly as the
// saved one did, in the same script state and in a fresh one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/TOK/GameDumpScript.h"
#include "tests/TOK/PersistBytes.h"
#include "Platform/Clock/TickCount.h"
#include "tests/TOK/SampleProgram.h"
#include "tests/TOK/SaveFolder.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainGrass.h"
#include "TOK/Script/luaValueReaders.h"
#include "TOK/Path/pfPath.h"
#include "TOK/Path/pfPathfinder.h"
#include "lauxlib.h"

namespace {

// The walker among the sample's objects.
constexpr const char* kFindWorker = R"(
function FindWorker()
  for _, o in pairs(game.g_LuaObjRefs) do
    if getmetatable(o) and getmetatable(o).class == 'Worker' then return o end
  end
end
)";

constexpr const char* kSavePath = "AppData/sample.sav";

class SavedSampleGame : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        ASSERT_TRUE(CopySampleDataHere());
        Platform::SetTickSource([] { return s_uTick; });
        StartProgram();
    }

    void TearDown() override
    {
        m_pProgram.reset();
        Platform::SetTickSource(nullptr);
        SaveFolder::TearDown();
    }

    void StartProgram()
    {
        s_uTick = 5000;
        m_pProgram.reset();
        m_pProgram = std::make_unique<SampleProgram>();
        ASSERT_TRUE(m_pProgram->IsStarted());
        L = g_LuaState;
        Run(kGameDumpScript);
        Run(kFindWorker);
        SendWorkerAcrossTheValley();
    }

    void Run(const std::string& strScript) { ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1); }

    TOK::GameObject* Worker()
    {
        lua_getglobal(L, "FindWorker");
        lua_call(L, 0, 1);
        TOK::GameObject* pWorker = nullptr;
        ReadLuaGameObject(L, -1, pWorker);
        lua_pop(L, 1);
        return pWorker;
    }

    void SendWorkerAcrossTheValley()
    {
        TOK::GameObject* pWorker = Worker();
        ASSERT_NE(pWorker, nullptr);
        TOK::Realm& realm = *TOK::g_pGameSession->GetRealm();
        pWorker->SetPath(realm.m_pDestlockPF->FindPath(pWorker->m_ptPos, BAS::Point(12000, 11000), 80, 1000, 20, 0));
        ASSERT_NE(pWorker->GetPath(), nullptr);
    }

    // 16 ms a tick; the walker takes a step each tick while its path lasts.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            s_uTick += 16;
            TOK::g_pGameSession->Advance(s_uTick);
            TOK::GameObject* pWorker = Worker();
            ASSERT_NE(pWorker, nullptr);
            BAS::Point pos = pWorker->m_ptPos;
            int32_t iDuration = 0;
            if (pWorker->GetPath() && pWorker->GetPath()->GetNextPoint(pos, iDuration) == TOK::pfInProgress)
                pWorker->SetPos(pos, pWorker->GetTime(), iDuration);
        }
    }

    // The session's bytes and the script values.
    std::string Canonical()
    {
        return SaveBytes([](BAS::IPersistStream& s) { TOK::g_pGameSession->Persist(s); }) + "|" + GameDumpText(L);
    }

    void Load()
    {
        TOK::EndWhatRuns();
        m_pProgram->State().Load(kSavePath);
        s_uTick = m_uSavedTick;
        TOK::g_pGameSession->SetRealTime(s_uTick);
    }

    void Save()
    {
        m_pProgram->State().Save(kSavePath);
        m_uSavedTick = s_uTick;
        TOK::g_pGameSession->SetRealTime(s_uTick);
    }

    static inline uint32_t s_uTick = 0;
    lua_State* L = nullptr;
    std::unique_ptr<SampleProgram> m_pProgram;
    uint32_t m_uSavedTick = 0;
};

TEST_F(SavedSampleGame, ALoadGoesOnAsTheGameWithoutASaveInTheSameState)
{
    Ticks(100);
    Save();
    ASSERT_EQ(Worker()->GetPath()->GetState(), TOK::pfInProgress) << "the walker is on its way";
    const std::string strAtSave = Canonical();
    EXPECT_NE(strAtSave.find("Worker valid=true"), std::string::npos);
    EXPECT_NE(strAtSave.find("thread:suspended"), std::string::npos);
    Ticks(300);
    ASSERT_EQ(Worker()->GetPath()->GetState(), TOK::pfFinished) << "the walker has arrived";
    const std::string strWithout = Canonical();
    ASSERT_NE(strWithout, strAtSave);

    Load();
    EXPECT_TRUE(Canonical() == strAtSave);
    Ticks(300);
    EXPECT_TRUE(Canonical() == strWithout);
}

TEST_F(SavedSampleGame, ALoadGoesOnAsTheGameWithoutASaveInAFreshStateAndSavesTheSameBytes)
{
    Ticks(80);
    Save();
    ASSERT_EQ(Worker()->GetPath()->GetState(), TOK::pfInProgress);
    const std::string strSaved = ReadHostFile("user/sample.sav");
    Ticks(200);
    const std::string strWithout = Canonical();
    const uint32_t uSavedTick = m_uSavedTick;

    StartProgram();
    m_uSavedTick = uSavedTick;
    Load();
    Ticks(200);
    EXPECT_TRUE(Canonical() == strWithout);

    // The same play from a fresh start writes the same save.
    StartProgram();
    Ticks(80);
    Save();
    EXPECT_TRUE(ReadHostFile("user/sample.sav") == strSaved);
}

} // namespace

namespace {

// The grass cells the mission script fills, as the realm holds them.
std::vector<TOK::GrassCell> RealmGrass()
{
    BAS::ScopedLock lock(&TOK::GetGrassLock());
    return TOK::g_pGameSession->GetRealmTerrain()->m_pGrassCells;
}

TEST_F(SavedSampleGame, TheMissionPlantsItsGrassAndALoadKeepsIt)
{
    const std::vector<BAS::StringKey> classes = TOK::GetGrassClasses();
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes[0], BAS::StringKey("GrassTuft")) << classes[0].c_str() << " of " << classes.size();
    const std::vector<TOK::GrassCell> planted = RealmGrass();
    ASSERT_EQ(planted.size(), 16u);
    for (const TOK::GrassCell& cell : planted) {
        ASSERT_EQ(cell.size(), 16u);
        EXPECT_EQ(TOK::GrassInstanceClass(cell[3]), 0u);
    }
    Ticks(10);
    Save();
    StartProgram();
    Load();
    EXPECT_EQ(RealmGrass(), planted);
}

} // namespace
