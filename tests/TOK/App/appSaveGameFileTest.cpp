// Whole games through the save file: the session, the handle table and the
// script state written, read back and run on, against a run without a save.
#include "TOK/App/appSaveGameFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "tests/LeakCheck.h"
#include "tests/TOK/GameDumpScript.h"
#include "tests/TOK/PersistBytes.h"
#include "tests/TOK/SaveFolder.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameState.h"
#include "TOK/App/appSaveGameInfo.h"
#include "TOK/App/appScriptState.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "lauxlib.h"

namespace {

// The sample's rules in small: each step adds to the game's values.
constexpr const char* kRules =
    "function game.Advance(t, set)\n"
    "  game.total = (game.total or 0) + t\n"
    "  game.steps = (game.steps or 0) + 1\n"
    "  game.history = game.history or {}\n"
    "  game.history[#game.history + 1] = game.total % 97\n"
    "  game.named = game.named or {}\n"
    "  game.named['k' .. (game.steps % 5)] = {game.steps, game.total}\n"
    "  set(t)\n"
    "end\n";

// Runs a small game of session, handle table and Lua state on the base class's folder. StartGame
// and EndGame are separate from SetUp and TearDown so that a test can throw the whole game away
// and begin a fresh one halfway through.
class SaveGameFileTest : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        StartGame();
    }

    void TearDown() override
    {
        EndGame();
        SaveFolder::TearDown();
    }

    // Order matters: the LuaMemory setting is in place before the state is opened, and kRules puts
    // a function into the global table game, which must exist by then.
    void StartGame()
    {
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterClassLib(L);
        Run(ReadTestData("../../data/Data/TOK/autorun.lua"));
        Run(kRules);
        Run(kGameDumpScript);
        RegisterPersistenceTables(L);
        TOK::HandleManager::Create(64, 16);
        m_pSession = std::make_unique<TOK::GameSession>();
        // Every game starts from the same clock values, which the test comparing the bytes of two
        // runs depends on.
        m_pSession->GetClock().Reset(1000, 0);
        TOK::g_pGameSession = m_pSession.get();
    }

    // Undoes StartGame. The global pointer is cleared before the session it points to is freed,
    // and the configuration goes last, after Lua has closed.
    void EndGame()
    {
        TOK::g_pGameSession = nullptr;
        m_pSession.reset();
        TOK::ClearStaticClassTable();
        TOK::HandleManager::FreeTables();
        if (L) DoneLua();
        L = nullptr;
        g_Config = nullptr;
    }

    // Looks under VL_TEST_DATA, or under the current directory if that is not set. A file that
    // cannot be opened gives an empty string, not a failure.
    static std::string ReadTestData(const std::string& strPath)
    {
        const char* szData = std::getenv("VL_TEST_DATA");
        std::ifstream file(std::string(szData ? szData : ".") + "/" + strPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    void Run(const std::string& strScript) { ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1); }

    // Real time moves on by 37, 38 and 39 in turn, starting again at 37 on each call. Ticks(20)
    // followed by Ticks(15) is therefore not the same as Ticks(35), and runs to be compared must
    // split their ticks alike.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) m_pSession->Advance(m_pSession->GetRealTime() + 37 + uint32_t(i % 3));
    }

    // The session's bytes and the script values, as the round trip compares them.
    std::string Canonical()
    {
        return SaveBytes([&](BAS::IPersistStream& s) { m_pSession->Persist(s); }) + "|" + GameDumpText(L);
    }

    // Writes state, camera and description into a new pack and stops at the first that fails. The
    // pack is then discarded, so a file already at szPath stays as it was; only the commit
    // replaces it.
    bool Save(const char* szPath)
    {
        if (!OpenSaveGamePack(szPath, true)) return false;
        SaveGameInfo info;
        info.game = BAS::StringKey("Vellora2");
        info.sg_version = 4;
        info.realm = BAS::StringKey("Valley");
        info.world = "missions/Demo/";
        if (!SaveGameToFile() || !SaveCamera(kSaveCameraPath, m_camera, nullptr) || !WriteSaveGameIni(info)) {
            DiscardSaveGamePack();
            return false;
        }
        return CommitSaveGamePack();
    }

    // Reads in a fixed order and stops at the first failure, so a refused state leaves m_camera
    // untouched. Nothing here unmounts the pack; tests that need it closed do that themselves.
    bool Load(const char* szPath)
    {
        SaveGameInfo info;
        return OpenSaveGamePack(szPath, false) && ReadSaveGameIni(info) && LoadGameFromFile(kSaveStatePath) &&
               LoadCamera(kSaveCameraPath, m_camera, nullptr);
    }

    // Reads from the pack that is open now, so call it after Save and before UnmountSaveGamePack.
    std::string SavedState()
    {
        return Read(kSaveStatePath);
    }

    lua_State* L = nullptr;
    std::unique_ptr<TOK::GameSession> m_pSession;
    CameraFloats m_camera{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13.5f};
};

TEST_F(SaveGameFileTest, RoundTripGoesOnAsARunWithoutASave)
{
    Ticks(20);
    const uint32_t uTick = m_pSession->GetRealTime();
    ASSERT_TRUE(Save("AppData/round.sav"));
    const std::string strAtSave = Canonical();
    Ticks(15);
    const std::string strWithout = Canonical();
    // Makes sure the ticks change something; otherwise the comparison after the load would prove
    // nothing.
    ASSERT_NE(strWithout, strAtSave);

    ASSERT_TRUE(Load("AppData/round.sav"));
    // Ticks counts on from the session's real time, so it is put back to its value at the save.
    // Both runs of 15 steps then get the same times.
    m_pSession->SetRealTime(uTick);
    Ticks(15);
    EXPECT_EQ(Canonical(), strWithout);
    EXPECT_EQ(m_camera[12], 13.5f);
}

TEST_F(SaveGameFileTest, RoundTripInAFreshStateToo)
{
    Ticks(12);
    const uint32_t uTick = m_pSession->GetRealTime();
    ASSERT_TRUE(Save("AppData/fresh.sav"));
    Ticks(9);
    const std::string strWithout = Canonical();
    UnmountSaveGamePack();
    // Ends the session, handle table and Lua state, so the load cannot lean on anything left from
    // the first run.
    EndGame();

    StartGame();
    ASSERT_TRUE(Load("AppData/fresh.sav"));
    m_pSession->SetRealTime(uTick);
    Ticks(9);
    EXPECT_EQ(Canonical(), strWithout);
}

TEST_F(SaveGameFileTest, TwoRunsOfTheSameTicksWriteEqualBytes)
{
    Ticks(25);
    ASSERT_TRUE(Save("AppData/one.sav"));
    const std::string strFirst = SavedState();
    // AppData/one.sav lies at user/one.sav on disk. Whole files are compared as well, so a pack
    // that held its own name would fail here.
    const std::string strFirstFile = ReadHostFile("user/one.sav");
    UnmountSaveGamePack();
    EndGame();
    StartGame();
    Ticks(25);
    ASSERT_TRUE(Save("AppData/two.sav"));
    EXPECT_EQ(SavedState(), strFirst);
    EXPECT_EQ(ReadHostFile("user/two.sav"), strFirstFile);
}

TEST_F(SaveGameFileTest, AnUnsavableScriptValueFailsTheSaveAndKeepsTheOldFile)
{
    Ticks(3);
    ASSERT_TRUE(Save("AppData/keep.sav"));
    UnmountSaveGamePack();
    const std::string strOld = ReadHostFile("user/keep.sav");
    // A C function that the persistence tables have no name for cannot be written. Setting it as
    // game.f puts it among the values the save has to store.
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    lua_setglobal(L, "unnamed");
    Run("game.f = unnamed");
    EXPECT_FALSE(Save("AppData/keep.sav"));
    EXPECT_EQ(ReadHostFile("user/keep.sav"), strOld);
    // The failed save must not leave its block open behind it.
    EXPECT_EQ(g_SaveFileBlock, nullptr);
}

TEST_F(SaveGameFileTest, DamagedStateStreamsAreRefusedWithTheRunningGameAsItWas)
{
    Ticks(10);
    ASSERT_TRUE(Save("AppData/good.sav"));
    const std::string strState = SavedState();
    UnmountSaveGamePack();
    const TOK::Realm* pRunning = TOK::g_pGameSession->GetRealm();
    // Cuts start with the empty stream. A step of 7 is no multiple of 4, so they also fall inside
    // 32-bit values.
    for (size_t uCut = 0; uCut < strState.size(); uCut += 7) {
        MakeFile("user/cut.rlm", strState.substr(0, uCut));
        EXPECT_FALSE(LoadGameFromFile("AppData/cut.rlm")) << uCut;
        EXPECT_EQ(TOK::g_pGameSession->GetRealm(), pRunning) << uCut;
    }
    for (size_t i = 0; i < strState.size(); i += 11) {
        std::string strFlipped = strState;
        // The exclusive or turns four bits over, so the byte is sure to differ from the good one.
        strFlipped[i] = static_cast<char>(strFlipped[i] ^ 0x3C);
        MakeFile("user/flip.rlm", strFlipped);
        // A changed byte may be a plain value that still loads, and then the realm may be a new
        // one. Only a refusal is held to the old pointer, and the next round compares with
        // whatever realm is current.
        if (!LoadGameFromFile("AppData/flip.rlm")) EXPECT_EQ(TOK::g_pGameSession->GetRealm(), pRunning) << i;
        pRunning = TOK::g_pGameSession->GetRealm();
    }
    EXPECT_FALSE(LoadGameFromFile("AppData/missing.rlm"));
    EXPECT_EQ(TOK::g_pGameSession->GetRealm(), pRunning);
    // Loads refused halfway must also free what they had built up to then.
    EXPECT_FALSE(LeaksFound());
}

TEST_F(SaveGameFileTest, ARefusedStateLeavesTheRunningGameAsItWas)
{
    Ticks(10);
    ASSERT_TRUE(Save("AppData/good.sav"));
    const std::string strState = SavedState();
    UnmountSaveGamePack();
    // Moves the game on past the save, so that any part of the saved state slipping in would show
    // in the comparison.
    Ticks(5);
    const std::string strRunning = Canonical();
    // The realm part cut, and the script part.
    for (const std::string& strDamaged : {strState.substr(0, strState.size() / 2),
                                          strState.substr(0, strState.size() - 9)}) {
        MakeFile("user/cut.rlm", strDamaged);
        EXPECT_FALSE(LoadGameFromFile("AppData/cut.rlm"));
        EXPECT_EQ(Canonical(), strRunning);
    }
}

TEST_F(SaveGameFileTest, CameraStreamHoldsTheFloatsAndANullController)
{
    ASSERT_TRUE(OpenSaveGamePack("AppData/cam.sav", true));
    ASSERT_TRUE(SaveCamera(kSaveCameraPath, m_camera, nullptr));
    // Thirteen floats of 4 bytes make 52, and the null controller takes 4 more.
    EXPECT_EQ(Read(kSaveCameraPath).size(), 13u * 4 + 4);
    EXPECT_EQ(Read(kSaveCameraPath).substr(52), "avni");
    // Starts as zeros, so the match below can only come from the stream.
    CameraFloats read{};
    ASSERT_TRUE(LoadCamera(kSaveCameraPath, read, nullptr));
    EXPECT_EQ(read, m_camera);
    // Twenty bytes hold five of the thirteen floats, so the load is refused.
    BAS::WriteStringToFile(kSaveCameraPath, Read(kSaveCameraPath).substr(0, 20));
    EXPECT_FALSE(LoadCamera(kSaveCameraPath, read, nullptr));
    EXPECT_EQ(read, m_camera);
}

} // namespace

namespace {

TEST_F(SaveGameFileTest, TheStateMachineRefusesASaveWithoutARealmAndALoadOfNoSave)
{
    // This state machine is initialised but has no realm, so there is nothing to save.
    TOK::GameState state;
    state.Init();
    EXPECT_THROW(state.Save("AppData/norealm.sav"), TOK::GameState::SaveException);
    EXPECT_FALSE(std::filesystem::exists("user/norealm.sav"));
    // The temporary file must not be left behind either.
    EXPECT_FALSE(std::filesystem::exists("user/norealm.sav.tmp"));
    EXPECT_THROW(state.Load("AppData/none.sav"), TOK::GameState::LoadException);
    // A failed load leaves the machine in the state it was in before, ready for another try.
    EXPECT_EQ(state.GetState(), TOK::GameState::eInitialised);
    MakeFile("user/junk.sav", std::string(4096, 'j'));
    EXPECT_THROW(state.Load("AppData/junk.sav"), TOK::GameState::LoadException);
    EXPECT_EQ(state.GetState(), TOK::GameState::eInitialised);
    // Refusing a file must not change it on disk.
    EXPECT_EQ(ReadHostFile("user/junk.sav"), std::string(4096, 'j'));
}

} // namespace
