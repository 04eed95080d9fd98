// The sample game played by the program as a child: a test world beside the
// sample's, chosen with "-world", quits after a number of frames; the run
// goes through loading, the game and the ending splash and ends cleanly.
#include <cstdlib>
#include <filesystem>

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

TEST_F(Vellora2Game, AMissingWorldEndsTheRunCleanly)
{
    RunResult result = Run({"-world", "Nowhere"});
    EXPECT_EQ(result.iExitCode, 0) << result.strStderr;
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

} // namespace
