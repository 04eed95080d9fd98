// Back-traces of the caller and of coroutines, the small diagnostics, the
// sky sprites and their blend constants, and Crash in a child process.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/TOK/Script/ViewFixture.h"
#include "tests/BAS/CrashInChild.h"
#include "BAS/Core/crCrashGuard.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crLogFile.h"
#include "BAS/Core/crVersion.h"
#include "BAS/Core/memStatsAlloc.h"
#include "TOK/Script/luaBacktrace.h"

namespace {

// Runs Lua snippets against the debugging functions and checks their results, the reported text
// and the engine state behind them. RunNamed gives a snippet a fixed chunk name, so that
// back-traces contain predictable file names and line numbers. Several tests set process-wide
// pointers, such as the version or the statistics allocator, and set them back to null before they
// end. The crash test runs in a child process and reads the report it leaves behind.
class DebugGlobals : public ViewFixture {
protected:
    // Runs the text as the chunk "@stack.lua".
    void RunNamed(const std::string& strScript)
    {
        // The leading @ tells Lua that the rest is a file name, so traces read stack.lua(2)
        // instead of quoting the source.
        ASSERT_EQ(luaL_loadbuffer(L, strScript.data(), strScript.size(), "@stack.lua"), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    }
};

TEST_F(DebugGlobals, BacktracesOfTheCallerFromALevel)
{
    RunNamed("function inner(level) local s = GetStack(level) return s end\n"
             "function outer(level) local s = inner(level) return s end\n"
             "all, from2, negative, text = outer(), outer(2), outer(-3), outer('x')\n");
    EXPECT_EQ(Eval("all"), "C function caller(-1)\nstack.lua(1)\nstack.lua(2)\nstack.lua(3)\n");
    EXPECT_EQ(Eval("from2"), "stack.lua(2)\nstack.lua(3)\n");
    EXPECT_EQ(Eval("negative"), Eval("all"));
    EXPECT_EQ(Eval("text"), Eval("all"));
}

TEST_F(DebugGlobals, BacktracesOfACoroutine)
{
    // own is taken while the coroutine runs, so its top frame is GetStack; whole is taken while it
    // is suspended, with yield on top. Level 1 skips that C frame in both from1 and the second
    // dump.
    RunNamed("co = coroutine.create(function()\n"
             "  coroutine.yield(GetStack())\n"
             "end)\n"
             "_, own = coroutine.resume(co)\n"
             "whole, from1 = GetStack(co), GetStack(co, 1)\n"
             "DumpStack(co)\n"
             "DumpStackForErrMsg(co, 1)\n");
    EXPECT_EQ(Eval("own"), "C function caller(-1)\nstack.lua(2)\n");
    EXPECT_EQ(Eval("whole"), "C function caller(-1)\nstack.lua(2)\n");
    EXPECT_EQ(Eval("from1"), "stack.lua(2)\n");
    const std::string strConsole = Reported();
    EXPECT_NE(strConsole.find("C function caller(-1)\nstack.lua(2)\n--- Called from : ---\nstack.lua(2)\n"
                              "--- End of stack dump ---\n"),
              std::string::npos)
        << strConsole;
}

TEST_F(DebugGlobals, SmallDiagnostics)
{
    BAS::RCPtr<BAS::Version> pVersion = new BAS::Version;
    pVersion->Parse("1.02.124.40358");
    g_pVersion = pVersion;
    // Only the first three parts of the version are returned, and the zero in 02 is kept.
    EXPECT_CASES({"xor(5, 3)", "6"}, {"xor(-1, 0)", "-1"}, {"xor(0x0F0F0F0F, -1) == 0xF0F0F0F0", "true"},
                 {"xor('a', 1)", "0"}, {"xor(1)", "0"}, {"Version()", "1.02.124"},
                 {"select('#', MemCheckpoint())", "0"}, {"select('#', ResetProfile('AppData/profile.html'))", "0"});
    // Without a version object, Version() returns no value at all.
    g_pVersion = nullptr;
    EXPECT_EQ(Eval("select('#', Version())"), "0");
}

TEST_F(DebugGlobals, TheFixedTimeStepKeepsItsValueAfterAWrongArgument)
{
    // The step must survive both a wrong type and an absent argument; an explicit 0 is still
    // accepted as a new value.
    Run("SetOverrideTimeStep(33)");
    EXPECT_EQ(TOK::g_pGameSession->GetTimeStepOverride(), 33);
    Run("SetOverrideTimeStep('fast') SetOverrideTimeStep()");
    EXPECT_EQ(TOK::g_pGameSession->GetTimeStepOverride(), 33);
    EXPECT_NE(Reported().find("1 expected, got 0"), std::string::npos);
    Run("SetOverrideTimeStep(0)");
    EXPECT_EQ(TOK::g_pGameSession->GetTimeStepOverride(), 0);
}

TEST_F(DebugGlobals, MemoryStatisticsResetOnlyWhenCollected)
{
    // This first call runs with no statistics allocator installed and must simply do nothing.
    Run("ResetMemStats()");
    BAS::CStatsAllocator allocator(*BAS::GetStdAllocator());
    BAS::SetInstalledStatsAllocator(&allocator);
    // One recorded allocation makes the zero count below the result of the reset.
    allocator.Free(allocator.Alloc(100));
    Run("ResetMemStats()");
    EXPECT_EQ(allocator.Stats().uTotalCount, 0u);
    // The installed pointer refers to a local object, so it is withdrawn before that object goes
    // out of scope.
    BAS::SetInstalledStatsAllocator(nullptr);
}

TEST_F(DebugGlobals, SkySpritesTakeTheirTexturesIdAndCountOnAcrossClearing)
{
    // The return value is the sprite's id. The colour -1 is stored as the unsigned 0xFFFFFFFF.
    EXPECT_CASES({"AddSkySprite('Sky/sun', box(0, 0, 10, 10), box(5, 5, 20, 20), 100, 200, -1, 0, const.sibmAdd)", "0"},
                 {"AddSkySprite('', box(0, 0, 1, 1), box(0, 0, 1, 1), 0, 0, 0, 0, 7)", "1"});
    std::vector<TOK::SkySprite> sprites = TOK::CopySkySprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].iTexture, 100);
    EXPECT_EQ(sprites[0].to, BAS::Box({5, 5}, {20, 20}));
    EXPECT_EQ(sprites[0].uColourFrom, 0xFFFFFFFFu);
    EXPECT_EQ(sprites[0].tEnd, 200);
    EXPECT_EQ(sprites[0].iBlend, 1);
    EXPECT_EQ(sprites[1].iTexture, -1);
    EXPECT_EQ(m_engine.m_textures, (std::vector<std::string>{"Sky/sun", ""}));
    // Only id 0 matches a sprite; the unknown id and the string remove nothing, so one sprite is
    // left.
    Run("RemoveSkySprite(0) RemoveSkySprite(42) RemoveSkySprite('x')");
    EXPECT_EQ(TOK::CopySkySprites().size(), 1u);
    Run("ClearSkySprites()");
    // Ids 0 and 1 were used before the clearing, so the next is 2 and an old id cannot name a new
    // sprite.
    EXPECT_EQ(Eval("AddSkySprite('s', box(0, 0, 1, 1), box(0, 0, 1, 1), 0, 0, 0, 0, 0)"), "2");
    EXPECT_EQ(Eval("select('#', AddSkySprite('s', box(0, 0, 1, 1)))"), "0");
}

TEST_F(DebugGlobals, TheBlendConstantsNameTheModes)
{
    EXPECT_EQ(Eval("const.sibmMul, const.sibmAdd, const.sibmPremul"), "0, 1, 2");
}

TEST_F(DebugGlobals, CrashEndsTheProcessThroughTheCrashGuard)
{
    // Crash ends its process, so it runs in a child and the parent inspects the exit status.
    const int iStatus = CrashInChild([] {
        RegisterBacktraceLib(g_LuaState);
        BAS::GuardedCall(
            [] {
                std::ofstream("crash.lua") << "debug.sethook(function(e, l) LuaLineDebugHook(nil, e, l, '') end, 'l')\n"
                                              "local x = 1\n"
                                              "Crash()\n";
                luaL_dofile(g_LuaState, "crash.lua");
            },
            nullptr);
    });
    // The child has to leave through an ordinary exit with code 255, not die from the signal.
    ASSERT_TRUE(WIFEXITED(iStatus)) << "signal " << (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0);
    EXPECT_EQ(WEXITSTATUS(iStatus), 255);
    const std::string strReport = ReadHostFile("autotest.crash");
    EXPECT_NE(strReport.find("Access violation"), std::string::npos);
    EXPECT_NE(strReport.find("\r\nLast lua lines:\r\n"), std::string::npos);
    EXPECT_NE(strReport.find("crash.lua (3): Crash()"), std::string::npos) << strReport;
    std::filesystem::remove_all("logs");
    std::filesystem::remove_all("crashes");
}

} // namespace
