// The sample game played by the program as a child: a test world beside the
// sample's, chosen with "-world", quits after a number of frames; the run
// goes through loading, the game and the ending splash and ends cleanly. A
// game saved by one run is loaded by the next and goes on as it would have.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/TOK/GameDumpScript.h"
#include "Vellora2Run.h"

namespace {

class Vellora2Game : public Vellora2Run {
protected:
    void SetUp() override
    {
        Vellora2Run::SetUp();
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data", m_work,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(m_work / "Missions/QuitTest");
        std::filesystem::copy(m_work / "Missions/Demo/Valley", m_work / "Missions/QuitTest/Valley");
        WriteWork("Missions/QuitTest/realms.xml", "<realms><realm name='Valley' dir='Valley' desc='test'/></realms>");
        WriteWork("Data/TOK/Global/autodone.lua", "lfs.mkdir('autodone_ran')\n");
        m_strAutorun = ReadHostFile((m_work / "Data/TOK/Global/autorun.lua").string());
    }

    // The frame hook marks the first frame and quits after the given number
    // (never for 0); the splash then quits again.
    void AddFrameHook(int iQuitAfter)
    {
        WriteWork("Data/TOK/Global/autorun.lua",
                  m_strAutorun + "\nterminal = terminal or {}\nlocal frames = 0\n"
                                 "function terminal.OnRender()\n"
                                 "  frames = frames + 1\n"
                                 "  if frames == 1 then lfs.mkdir('playing') end\n"
                                 "  if frames == " + std::to_string(iQuitAfter) + " then lfs.mkdir('played') quit() end\n"
                                 "end\n");
    }

    // The test's hooks; their files go to the user folder through the engine's io.
    static constexpr const char* kSaveGameHooks = R"(
terminal = terminal or {}
local function write(name, text)
  local f = io.open('AppData/' .. name, 'w') f:write(text) f:close()
end
function DumpGame(name) write(name, DumpGameText()) end
-- Every draw of the synchronised generator, outside game so no save holds it.
Draws = {}
local sync_rand = SyncRand
function SyncRand(n) local v = sync_rand(n) Draws[#Draws + 1] = v return v end
function WriteDraws(name, from) write(name, table.concat(Draws, '\n', from)) end
local frames = 0
)";

    void AddSaveGameHooks(const std::string& strMode)
    {
        WriteWork("Data/TOK/Global/autorun.lua", m_strAutorun + kGameDumpScript + kSaveGameHooks + strMode);
    }

    std::string UserFile(const std::string& strName) const { return ReadHostFile((UserFolder() / strName).string()); }

    static std::vector<std::string> Lines(const std::string& strText)
    {
        std::vector<std::string> lines;
        std::istringstream in(strText);
        for (std::string strLine; std::getline(in, strLine);) lines.push_back(strLine);
        return lines;
    }

    std::string m_strAutorun;
};

TEST_F(Vellora2Game, ATestWorldPlaysUntilItQuits)
{
    AddFrameHook(30);
    RunResult result = Run({"-world", "QuitTest"});
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_TRUE(InWork("played")) << Logs();
    EXPECT_TRUE(InWork("autodone_ran"));
    EXPECT_FALSE(LeftCrashReport()) << Logs();
    EXPECT_EQ(Logs().find("Can not start"), std::string::npos) << Logs();
    EXPECT_EQ(Logs().find("error while ending game"), std::string::npos) << Logs();
}

// The construction rule builds a second house flush beside the first and
// keeps its lowest allowed z, which its door step sets.
TEST_F(Vellora2Game, TheConstructionRuleBuildsASecondHouse)
{
    WriteWork("Data/TOK/Global/autorun.lua",
              m_strAutorun + "\nterminal = terminal or {}\n"
                             "function terminal.OnRender()\n"
                             "  for _, o in pairs(game.g_LuaObjRefs) do\n"
                             "    if getmetatable(o) and getmetatable(o).class == 'House' and o.__cobject then\n"
                             "      lfs.mkdir('house_' .. type(o.lowest_z))\n"
                             "    end\n"
                             "  end\n"
                             "  quit()\n"
                             "end\n");
    RunResult result = Run({"-world", "QuitTest"});
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_EQ(result.strStderr.find("[Console Error]"), std::string::npos) << result.strStderr;
    EXPECT_TRUE(InWork("house_number")) << Logs();
    EXPECT_TRUE(InWork("house_nil")) << Logs();
}

// The first house blocks the cells under it, not its paved yard; taken off
// the map with the other houses, it leaves the ground passable.
TEST_F(Vellora2Game, TheFirstHouseBlocksTheGroundUnderIt)
{
    WriteWork("Data/TOK/Global/autorun.lua",
              m_strAutorun + "\nterminal = terminal or {}\n"
                             "function terminal.OnRender()\n"
                             "  local yard = point(3000, 3270)\n"
                             "  lfs.mkdir('blocked_' .. tostring(not terrain.IsPassable(point(3000, 3000))))\n"
                             "  lfs.mkdir('yard_' .. tostring(terrain.IsPassable(yard)))\n"
                             "  for _, o in pairs(game.g_LuaObjRefs) do\n"
                             "    if getmetatable(o) and getmetatable(o).class == 'House' and o.__cobject then\n"
                             "      g_CObjectFuncs.DetachFromMap(o)\n"
                             "    end\n"
                             "  end\n"
                             "  lfs.mkdir('cleared_' .. tostring(terrain.IsPassable(point(3000, 3000))))\n"
                             "  quit()\n"
                             "end\n");
    RunResult result = Run({"-world", "QuitTest"});
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_TRUE(InWork("blocked_true")) << Logs();
    EXPECT_TRUE(InWork("yard_true")) << Logs();
    EXPECT_TRUE(InWork("cleared_true")) << Logs();
}

TEST_F(Vellora2Game, AMissingWorldEndsTheRunWithStatusOne)
{
    RunResult result = Run({"-world", "Nowhere"});
    EXPECT_EQ(result.iExitCode, 1) << result.strStderr;
    EXPECT_NE(Logs().find("Can not start default mission/realm"), std::string::npos) << Logs();
    EXPECT_FALSE(LeftCrashReport());
}

TEST_F(Vellora2Game, ATerminationSignalIsAQuitRequest)
{
    AddFrameHook(0);
    const pid_t pid = Start({});
    // Once a frame has run the game is up, whatever the machine's load.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!InWork("playing") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(InWork("playing")) << Logs();
    ::kill(pid, SIGTERM);
    RunResult result = Wait(pid);
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_TRUE(InWork("autodone_ran"));
    EXPECT_FALSE(LeftCrashReport());
}

// The first run saves once five game-time ticks have run and plays ten more;
// the second loads that save at once and plays ten ticks too. The
// loaded script state is the saved one, its objects are the engine's again,
// and the generator draws what the first run drew after the save.
// The play is the same whatever renders it: on the recording device, with
// OpenGL (offscreen here, there being no display) and drawing nothing.
class Vellora2GameOnEachRenderer : public Vellora2Game, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        Vellora2Game::SetUp();
        m_extraEnv.push_back("VL_RENDER=" + GetParam());
    }
};

TEST_P(Vellora2GameOnEachRenderer, ASavedGameLoadsInTheNextRunAndGoesOnAsBefore)
{
    AddSaveGameHooks(R"(
local at_save, saved_tick
function terminal.OnRender()
  frames = frames + 1
  -- The class script, which defines game.OnSave, runs after this one.
  if frames == 1 then
    function game.OnSave() at_save, saved_tick = #Draws, game.SampleState.tick DumpGame('saved.txt') end
  end
  local tick = game.SampleState and game.SampleState.tick or 0
  if frames > 1 and not at_save and tick >= 5 then
    game.__ResourceLogAddGlobal(77, 1, 555)
    QuickSave('AppData/e2e.save')
  end
  if at_save and tick >= saved_tick + 10 then WriteDraws('draws_saved.txt', at_save + 1) quit() end
end
)");
    RunResult saving = Run();
    ASSERT_EQ(saving.iExitCode, 0) << saving.strStderr;
    ASSERT_TRUE(std::filesystem::exists(UserFolder() / "e2e.save")) << Logs();

    AddSaveGameHooks(R"(
local loaded_tick
function terminal.OnRender()
  frames = frames + 1
  if frames == 1 then
    function game.OnLoad()
      loaded_tick = game.SampleState.tick Draws = {} DumpGame('loaded.txt')
      write('held.txt', tostring(game.__ResourceLogGetAbsolute(77, 1)))
    end
  end
  if frames == 2 then QuickLoad('AppData/e2e.save') end
  if loaded_tick and game.SampleState.tick >= loaded_tick + 10 then
    WriteDraws('draws_loaded.txt', 1) DumpGame('later.txt') quit()
  end
end
)");
    RunResult loading = Run();
    ASSERT_EQ(loading.iExitCode, 0) << loading.strStderr;
    EXPECT_EQ(Logs().find("Loading of file failed"), std::string::npos) << Logs();
    EXPECT_EQ(Logs().find("Video hardware") != std::string::npos, GetParam() != "headless") << Logs();
    EXPECT_FALSE(LeftCrashReport());

    const std::string strSaved = UserFile("saved.txt");
    EXPECT_NE(strSaved.find("Worker valid=true"), std::string::npos) << strSaved;
    EXPECT_NE(strSaved.find("thread:suspended"), std::string::npos) << strSaved;
    EXPECT_EQ(UserFile("loaded.txt"), strSaved);
    // The resource log came back with the game.
    EXPECT_EQ(UserFile("held.txt"), "555");
    EXPECT_NE(UserFile("later.txt"), strSaved);

    const std::vector<std::string> drawnBefore = Lines(UserFile("draws_saved.txt"));
    const std::vector<std::string> drawnAfter = Lines(UserFile("draws_loaded.txt"));
    const size_t uCommon = std::min(drawnBefore.size(), drawnAfter.size());
    ASSERT_GE(uCommon, 10u);
    EXPECT_EQ(std::vector<std::string>(drawnAfter.begin(), drawnAfter.begin() + long(uCommon)),
              std::vector<std::string>(drawnBefore.begin(), drawnBefore.begin() + long(uCommon)));
}

INSTANTIATE_TEST_SUITE_P(Renderers, Vellora2GameOnEachRenderer, ::testing::Values("recording", "gl", "headless"));

TEST_F(Vellora2Game, TheSampleLogsItsWoodAndScoresTheTicksPlayed)
{
    AddSaveGameHooks(R"(
function terminal.OnRender()
  local state = game.SampleState
  if state and state.tick >= 25 and not written then
    written = true
    local held, made, used = game.__ResourceLogGetAbsolute(game.GameTime(), 1)
    write('wood.txt', held .. ' ' .. made .. ' ' .. used)
    quit()
  end
end
)");
    RunResult run = Run();
    ASSERT_EQ(run.iExitCode, 0) << run.strStderr;
    const std::vector<std::string> wood = Lines(UserFile("wood.txt"));
    ASSERT_EQ(wood.size(), 1u) << Logs();
    // The ticks of the last second, ten or eleven as the frame falls
    // between them: three made and one used in each; some wood held.
    std::istringstream numbers(wood[0]);
    int iHeld = 0, iMade = 0, iUsed = 0;
    numbers >> iHeld >> iMade >> iUsed;
    EXPECT_GT(iHeld, 0) << wood[0];
    EXPECT_EQ(iMade, 3 * iUsed) << wood[0];
    EXPECT_TRUE(iUsed == 10 || iUsed == 11) << wood[0];
    // The mission's end registered the ticks played for map 1.
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "Users/highscore1.dat")) << Logs();
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "Users/1/user.ini"));
}

// The sample's stone bounces off the ground before the first house (its
// blockpass roof spans x 2720 to 3280), then off the house, and comes to
// rest; the walker's first goal is the tree nearest to him.
TEST_F(Vellora2Game, TheSampleStoneSettlesAndTheWalkerHeadsForTheNearestTree)
{
    AddSaveGameHooks(R"(
function terminal.OnRender()
  local state = game.SampleState
  if state and state.stone and (state.stone.at_rest or state.tick >= 200) and not written then
    written = true
    local goal = state.walker and state.walker.first_goal
    write('stone.txt', tostring(state.stone.at_rest) .. ' ' .. tostring(goal and goal.class) .. ' ' ..
      table.concat(state.stone.hits, ' '))
    quit()
  end
end
)");
    RunResult run = Run();
    ASSERT_EQ(run.iExitCode, 0) << run.strStderr;
    const std::vector<std::string> lines = Lines(UserFile("stone.txt"));
    ASSERT_EQ(lines.size(), 1u) << Logs();
    std::istringstream words(lines[0]);
    std::string strRest, strGoal;
    words >> strRest >> strGoal;
    EXPECT_EQ(strRest, "true") << lines[0];
    EXPECT_EQ(strGoal, "Oak") << lines[0];
    std::vector<int> hits;
    for (int x = 0; words >> x;) hits.push_back(x);
    ASSERT_GE(hits.size(), 2u) << lines[0];
    EXPECT_LT(hits[0], 2720) << "the ground first: " << lines[0];
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](int x) { return x >= 2720 && x <= 3280; })) << lines[0];
}

// Files written into the user folder by someone else while the game runs:
// the folder watcher opens each, and loads are asked of a cut save and of
// one with four bytes flipped in its middle. The game plays on and quits
// when told.
TEST_F(Vellora2Game, DamagedFilesInTheUserFolderLeaveTheGamePlaying)
{
    AddSaveGameHooks(R"(
function terminal.OnRender()
  frames = frames + 1
  if frames == 5 then QuickSave('AppData/good.sav') quit() end
end
)");
    ASSERT_EQ(Run().iExitCode, 0) << Logs();
    const std::string strSave = UserFile("good.sav");
    ASSERT_GT(strSave.size(), 1000u);

    WriteWork("Data/TOK/Global/autorun.lua", m_strAutorun + R"(
terminal = terminal or {}
local frames, done_at = 0, nil
function FileSystemChanged(changes)
  for _, change in ipairs(changes) do
    if string.find(change.filename, 'done.txt', 1, true) then done_at = frames end
  end
end
function terminal.OnRender()
  frames = frames + 1
  if frames == 1 then lfs.mkdir('playing') end
  if done_at and frames == done_at + 1 then QuickLoad('AppData/cut.sav') end
  if done_at and frames == done_at + 3 then QuickLoad('AppData/flipped.sav') end
  if done_at and frames == done_at + 30 then lfs.mkdir('played_on') quit() end
end
)");
    const pid_t pid = Start({});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!InWork("playing") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string strRandom = "LZIS";
    for (uint32_t u = 1; strRandom.size() < 5000; u = u * 1103515245u + 12345u)
        strRandom += static_cast<char>(u >> 24);
    MakeFile((UserFolder() / "cut.sav").string(), strSave.substr(0, strSave.size() / 2));
    std::string strFlipped = strSave;
    for (size_t i = strFlipped.size() / 2; i < strFlipped.size() / 2 + 4; ++i)
        strFlipped[i] = static_cast<char>(~strFlipped[i]);
    MakeFile((UserFolder() / "flipped.sav").string(), strFlipped);
    MakeFile((UserFolder() / "empty.sav").string(), "");
    MakeFile((UserFolder() / "x.sav").string(), strRandom);
    MakeFile((UserFolder() / "done.txt").string(), "done");
    RunResult result = Wait(pid);
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_TRUE(InWork("played_on")) << Logs();
    EXPECT_FALSE(LeftCrashReport()) << Logs();
    EXPECT_NE(Logs().find("Cannot open changed file " + UserFolder().string() + "/cut.sav: "), std::string::npos)
        << Logs();
    EXPECT_NE(Logs().find("Loading of file failed: AppData/cut.sav"), std::string::npos) << Logs();
    EXPECT_NE(Logs().find("Loading of file failed: AppData/flipped.sav"), std::string::npos) << Logs();
}

} // namespace
