// The sample game in data/ started as the program starts it, its Valley
// realm with the sample's objects and a walker on its way, saved and loaded
// through the game state machine: the loaded game goes on exactly as the
// saved one did, in the same script state and in a fresh one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

#include "BAS/Files/fsGlobal.h"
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

// Plays the sample game on a clock the test sets by hand, so two runs with the same ticks can be
// compared byte for byte. StartProgram may be called again within a test for a fresh script state;
// L and pointers taken from the game before that are stale afterwards.
class SavedSampleGame : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        ASSERT_TRUE(CopySampleDataHere());
        // The tick source takes a lambda without captures, which can reach s_uTick because it is
        // static.
        Platform::SetTickSource([] { return s_uTick; });
        StartProgram();
    }

    void TearDown() override
    {
        // The program goes first, while its clock and its data folder are still there.
        m_pProgram.reset();
        Platform::SetTickSource(nullptr);
        SaveFolder::TearDown();
    }

    void StartProgram()
    {
        // Each start begins at the same tick, as a fresh play has to repeat an earlier one
        // exactly.
        s_uTick = 5000;
        // The old program must be gone before the next is built. Assigning the new one directly
        // would construct it while the old one was still alive, and both use globals such as
        // g_LuaState and g_pGameSession.
        m_pProgram.reset();
        m_pProgram = std::make_unique<SampleProgram>();
        ASSERT_TRUE(m_pProgram->IsStarted());
        // Taken again at each start, as the state belongs to the new program. The two scripts are
        // then run in it before the walker is sent, because Worker() calls FindWorker.
        L = g_LuaState;
        Run(kGameDumpScript);
        Run(kFindWorker);
        SendWorkerAcrossTheValley();
    }

    void Run(const std::string& strScript) { ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1); }

    // Looks the walker up anew on each call and keeps no pointer, since a load replaces the realm
    // and its objects. Callers check the result for null.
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
        // Without a path the walker would stand still, and the later tests of a save made on the
        // way would mean nothing.
        ASSERT_NE(pWorker->GetPath(), nullptr);
    }

    // 16 ms a tick; the walker takes a step each tick while its path lasts.
    void Ticks(int n)
    {
        // The clock moves first, then the session, then the walker. 100 ticks are 1600 ms, so from
        // the start at 5000 they end at 6600. The walker is looked up in each round, after the
        // session has advanced.
        for (int i = 0; i < n; ++i) {
            s_uTick += 16;
            TOK::g_pGameSession->Advance(s_uTick);
            TOK::GameObject* pWorker = Worker();
            ASSERT_NE(pWorker, nullptr);
            BAS::Point pos = pWorker->m_ptPos;
            int32_t iDuration = 0;
            // The point goes in as the current position and comes back as the next one, with the
            // time the step takes. It is used just while the path reports that it is in progress.
            if (pWorker->GetPath() && pWorker->GetPath()->GetNextPoint(pos, iDuration) == TOK::pfInProgress)
                pWorker->SetPos(pos, pWorker->GetTime(), iDuration);
        }
    }

    // The session's bytes and the script values.
    std::string Canonical()
    {
        // Joins both halves of the game, engine and script, so a difference in either makes the
        // texts unequal.
        return SaveBytes([](BAS::IPersistStream& s) { TOK::g_pGameSession->Persist(s); }) + "|" + GameDumpText(L);
    }

    // Ends the running game, loads the save and sets the clock back to the tick of the save. Saved
    // after 100 ticks, that is 6600, even if play had gone on to 11400. The session is told the
    // same time, so the next Advance sees a step of 16 ms and not the gap between the two games.
    void Load()
    {
        g_pGameState->EndAll();
        m_pProgram->State().Load(kSavePath);
        s_uTick = m_uSavedTick;
        TOK::g_pGameSession->SetRealTime(s_uTick);
    }

    void Save()
    {
        m_pProgram->State().Save(kSavePath);
        m_uSavedTick = s_uTick;
        // Load sets the real time in the same way, so the game that plays on and the loaded one
        // continue from an equal footing.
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
    // Makes sure the dump contains the walker and a suspended script thread; otherwise the
    // comparisons below could pass without covering them.
    EXPECT_NE(strAtSave.find("Worker valid=true"), std::string::npos);
    EXPECT_NE(strAtSave.find("thread:suspended"), std::string::npos);
    Ticks(300);
    // The arrival falls within the 300 ticks, so the loaded game has to repeat the rest of the
    // walk and its end.
    ASSERT_EQ(Worker()->GetPath()->GetState(), TOK::pfFinished) << "the walker has arrived";
    const std::string strWithout = Canonical();
    // If nothing had changed since the save, the later comparisons would prove little.
    ASSERT_NE(strWithout, strAtSave);

    Load();
    // Compared with == inside EXPECT_TRUE, which keeps the long texts out of a failure message.
    EXPECT_TRUE(Canonical() == strAtSave);
    Ticks(300);
    EXPECT_TRUE(Canonical() == strWithout);
}

TEST_F(SavedSampleGame, ALoadGoesOnAsTheGameWithoutASaveInAFreshStateAndSavesTheSameBytes)
{
    Ticks(80);
    Save();
    ASSERT_EQ(Worker()->GetPath()->GetState(), TOK::pfInProgress);
    // Kept now, because the save at the end of this test overwrites the same file.
    const std::string strSaved = ReadHostFile("user/sample.sav");
    Ticks(200);
    const std::string strWithout = Canonical();
    const uint32_t uSavedTick = m_uSavedTick;

    // The fresh program stands at tick 5000 with its own walker on the way. Load puts the clock to
    // 6280, the tick after 80 steps of 16 ms, and replaces that game.
    StartProgram();
    m_uSavedTick = uSavedTick;
    Load();
    Ticks(200);
    EXPECT_TRUE(Canonical() == strWithout);

    // The same play from a fresh start writes the same save.
    StartProgram();
    // The same number of ticks as before the first save. Equal bytes mean that nothing in the file
    // varies from one run to the next.
    Ticks(80);
    Save();
    EXPECT_TRUE(ReadHostFile("user/sample.sav") == strSaved);
}

} // namespace

namespace {

// The grass cells the mission script fills, as the realm holds them.
std::vector<TOK::GrassCell> RealmGrass()
{
    // Held until the cells have been copied: the returned vector is made before the lock is
    // released, so callers can use it without locking.
    BAS::ScopedLock lock(&TOK::GetGrassLock());
    return TOK::g_pGameSession->GetRealmTerrain()->m_pGrassCells;
}

TEST_F(SavedSampleGame, TheMissionPlantsItsGrassAndALoadKeepsIt)
{
    const std::vector<BAS::StringKey> classes = TOK::GetGrassClasses();
    ASSERT_FALSE(classes.empty());
    // The loop below expects class index 0, which means GrassTuft just as long as that class comes
    // first.
    EXPECT_EQ(classes[0], BAS::StringKey("GrassTuft")) << classes[0].c_str() << " of " << classes.size();
    const std::vector<TOK::GrassCell> planted = RealmGrass();
    ASSERT_EQ(planted.size(), 16u);
    for (const TOK::GrassCell& cell : planted) {
        ASSERT_EQ(cell.size(), 16u);
        // Samples one entry per cell; the sizes before it cover the rest, 16 cells of 16 entries
        // or 256 in all.
        EXPECT_EQ(TOK::GrassInstanceClass(cell[3]), 0u);
    }
    Ticks(10);
    Save();
    StartProgram();
    Load();
    // The copy was taken before the first program was destroyed, so it can be compared with the
    // loaded realm.
    EXPECT_EQ(RealmGrass(), planted);
}

} // namespace

namespace {

constexpr const char* kDamagedPath = "AppData/damaged.sav";
// The entries that Members() looks for. One that the save does not contain is skipped, not counted
// as an error.
constexpr const char* kMembers[] = {"savegame.ini", "savegame.rlm", "camera.bin", "info/realm.txt",
                                    "info/mission.txt", "info/description.txt", "info/comment.txt"};

// A script part of ints as the script persistence writes them: little-endian.
std::string Ints(std::initializer_list<uint32_t> values)
{
    std::string strBytes;
    // Lowest byte first, whatever the byte order of the machine: 5 becomes 05 00 00 00.
    for (uint32_t u : values)
        for (int i = 0; i < 4; ++i) strBytes += static_cast<char>(u >> (8 * i));
    return strBytes;
}

// The state part with its script part replaced: the tag, 4 bytes, the body.
std::string WithScriptBody(const std::string& strState, const std::string& strBody)
{
    // Searched from the end, as the script part comes last and the same bytes could occur earlier.
    // The explicit length of 4 keeps the zero byte in the tag.
    const size_t uTag = strState.rfind(std::string("LUA\0", 4));
    // Keeps the tag and the 4 bytes after it, 8 in all, and puts the new body behind them. A state
    // without the tag comes back unchanged; its case would then load and fail the test, so the
    // mistake would show.
    return uTag == std::string::npos ? strState : strState.substr(0, uTag + 8) + strBody;
}

// Tables nested in each other's metatable slot, a million deep.
std::string MillionTables()
{
    // Each pair opens one more table and none is closed, which makes 8,000,008 bytes. The reader
    // has to refuse this depth without bringing the program down.
    std::string strBody = Ints({0, 5});
    for (uint32_t u = 1; u <= 1000000; ++u) strBody += Ints({u, 5});
    return strBody;
}

std::string Random(size_t uSize)
{
    std::string strBytes(uSize, '\0');
    // A fixed seed, so a failing case fails the same way on the next run.
    uint32_t uState = 7;
    for (char& c : strBytes) {
        uState = uState * 1103515245u + 12345u;
        c = static_cast<char>(uState >> 24);
    }
    return strBytes;
}

std::string CameraOf(const std::string& strCamera, size_t uFloat, float f)
{
    std::string strDamaged = strCamera;
    // The index counts floats of 4 bytes: 5 overwrites bytes 20 to 23. There is no bounds check
    // here; the test confirms the 56 bytes of the camera part before it builds its cases.
    std::memcpy(strDamaged.data() + uFloat * 4, &f, sizeof f);
    return strDamaged;
}

class DamagedSampleSave : public SavedSampleGame {
protected:
    // The members of the program's save, as it wrote them.
    PackFiles Members()
    {
        PackFiles files;
        EXPECT_TRUE(OpenSaveGamePack(kSavePath, false));
        for (const char* szMember : kMembers) {
            const std::string strPath = std::string(kSaveMount) + "/" + szMember;
            if (BAS::FSExists(strPath.c_str())) files.emplace_back(szMember, Read(strPath.c_str()));
        }
        // Closed again before returning, so the caller can write and load other saves.
        UnmountSaveGamePack();
        return files;
    }

    // Finds an entry by name, or adds an empty one. The reference points into the vector and is
    // good until an entry is added, so callers copy or assign through it at once.
    static std::string& Member(PackFiles& files, const char* szMember)
    {
        for (auto& [strPath, strContent] : files)
            if (strPath == szMember) return strContent;
        files.emplace_back(szMember, "");
        return files.back().second;
    }
};

TEST_F(DamagedSampleSave, ASaveDamagedAnywhereIsRefusedAndTheGamePlaysOn)
{
    Ticks(40);
    Save();
    PackFiles good = Members();
    const std::string strGoodFile = ReadHostFile("user/sample.sav");
    // A copy, not a reference. Were the entry missing, the text would be empty and the size check
    // below would stop the test.
    const std::string strState = Member(good, "savegame.rlm");
    const std::string strCamera = Member(good, "camera.bin");
    ASSERT_GT(strState.size(), 1000u);
    ASSERT_EQ(strCamera.size(), 13u * 4 + 4);
    const float fInfinity = std::numeric_limits<float>::infinity();
    // szContent replaces the named member, and szLine is the text the log must then contain, so a
    // case also checks that the right part is blamed.
    struct Case {
        const char* szWhat;
        const char* szMember; // null: four bytes flipped in the middle of the file
        std::string strContent;
        const char* szLine;
    } cases[] = {
        {"four bytes flipped in the middle", nullptr, "", "Loading of file failed: AppData/damaged.sav"},
        {"an empty realm part", "savegame.rlm", "", "the realm part (savegame.rlm) is damaged"},
        {"a cut realm part", "savegame.rlm", strState.substr(0, strState.size() / 3), "the realm part (savegame.rlm)"},
        {"a random realm part", "savegame.rlm", Random(strState.size()), "the realm part (savegame.rlm)"},
        {"a cut script part", "savegame.rlm", strState.substr(0, strState.size() - 9), "the script part (savegame.rlm)"},
        {"a mistyped script part", "savegame.rlm", WithScriptBody(strState, Ints({0, 3, 1})),
         "the script part (savegame.rlm)"},
        {"a script part of a 4 GB string", "savegame.rlm", WithScriptBody(strState, Ints({0, 4, 0xFFFFFFFFu})),
         "the script part (savegame.rlm)"},
        {"a script part of a million tables", "savegame.rlm", WithScriptBody(strState, MillionTables()),
         "the script part (savegame.rlm)"},
        {"an empty camera part", "camera.bin", "", "the camera part (camera.bin) is damaged"},
        {"a cut camera part", "camera.bin", strCamera.substr(0, 20), "the camera part (camera.bin)"},
        {"a random camera part", "camera.bin", Random(strCamera.size()), "the camera part (camera.bin)"},
        {"an infinite camera", "camera.bin", CameraOf(strCamera, 5, fInfinity), "the camera part (camera.bin)"},
        {"a NaN camera", "camera.bin", CameraOf(strCamera, 2, std::numeric_limits<float>::quiet_NaN()),
         "the camera part (camera.bin)"},
    };
    // Plays past the save, so a refusal that had already put the saved state in place would show
    // as a difference.
    Ticks(20);
    const TOK::Realm* pRunning = TOK::g_pGameSession->GetRealm();
    for (const Case& c : cases) {
        if (c.szMember) {
            // Starts from the undamaged members each time, so that a case contains its own damage
            // and no other.
            PackFiles files = good;
            Member(files, c.szMember) = c.strContent;
            // Random bytes keep the file above the size of any save.
            Member(files, "pad.bin") = Random(4000);
            // The pack itself is written properly and just the member inside is bad. The load
            // therefore gets as far as checking the parts, unlike the case of the flipped bytes.
            ASSERT_TRUE(WriteSave(kDamagedPath, files)) << c.szWhat;
            UnmountSaveGamePack();
        } else {
            std::string strFile = strGoodFile;
            // Inverting a byte always changes it, so all four really differ.
            for (size_t i = strFile.size() / 2; i < strFile.size() / 2 + 4; ++i)
                strFile[i] = static_cast<char>(~strFile[i]);
            MakeFile("user/damaged.sav", strFile);
        }
        // Taken anew for each case, because the ticks at the end of the loop move the game on.
        const std::string strBefore = Canonical();
        // The log keeps growing, so just the text added by this load is searched; lines of earlier
        // cases would match as well.
        const size_t uLogged = LogText().size();
        // Called on the state machine directly and not through the fixture's Load, which would end
        // the running game first. Here that game has to survive the refusal with the same realm
        // and the same state.
        EXPECT_THROW(m_pProgram->State().Load(kDamagedPath), TOK::GameState::RefusedException) << c.szWhat;
        EXPECT_EQ(m_pProgram->State().GetState(), TOK::GameState::eRunning) << c.szWhat;
        EXPECT_EQ(TOK::g_pGameSession->GetRealm(), pRunning) << c.szWhat;
        EXPECT_TRUE(Canonical() == strBefore) << c.szWhat;
        // A log line and a console line.
        const std::string strLogged = LogText().substr(uLogged);
        EXPECT_NE(strLogged.find("[Debug Error] Loading of file failed: AppData/damaged.sav"), std::string::npos)
            << c.szWhat << strLogged;
        EXPECT_NE(strLogged.find("[Console Error] Loading of file failed: AppData/damaged.sav"), std::string::npos)
            << c.szWhat;
        EXPECT_NE(strLogged.find(c.szLine), std::string::npos) << c.szWhat;
        // A few more ticks after the refusal show that the game can still be played, not merely
        // that its state looks unchanged.
        Ticks(5);
    }
    // The save the damaged ones came from still loads over the running game.
    m_pProgram->State().Load(kSavePath);
    EXPECT_EQ(m_pProgram->State().GetState(), TOK::GameState::eRunning);
    EXPECT_NE(TOK::g_pGameSession->GetRealm(), pRunning);
}

} // namespace
