// A crash on the simulation thread of a running test game, in a forked
// child: the report the guard leaves carries the handle table's line.
#include "BAS/Core/crCrashGuard.h"
#include "TOK/App/appCrashCallback.h"
#include "tests/BAS/CrashInChild.h"
#include "tests/TOK/App/GameLoopFixture.h"

namespace {

int* volatile s_pNull = nullptr;

// The simulation pass updates the particles on its own thread.
class FaultingRenderEngine : public RecordingRenderEngine {
public:
    __attribute__((noinline, no_sanitize("address", "undefined"))) void UpdateParticles() override { *s_pNull = 1; }
};

class CrashCallback : public GameLoopFixture {};

TEST_F(CrashCallback, AFaultOnTheSimulationThreadLeavesTheHandleLineInTheReport)
{
    const int iStatus = CrashInChild([this] {
        BAS::SetAppCrashCallback(TOK::AppCrashCallback);
        FaultingRenderEngine engine;
        g_pRenderEngine = &engine;
        m_game.m_uLastFrameTick = Platform::GetTickCount();
        TOK::RestartSimulationThread(m_game);
        m_game.m_simulationThread.Join();
    });
    ASSERT_TRUE(WIFEXITED(iStatus)) << "signal " << (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0);
    EXPECT_EQ(WEXITSTATUS(iStatus), 255);
    const std::string strReport = ReadHostFile("autotest.crash");
    EXPECT_NE(strReport.find("[Debug] Function:      \tUpdateParticles\r\n"), std::string::npos)
        << strReport.substr(0, 2000);
    EXPECT_NE(strReport.find("[Handle] Allocated sync: 0 (out of "), std::string::npos) << strReport.substr(0, 2000);
}

} // namespace
