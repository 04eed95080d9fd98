/*
 * Runs the loading step that executes the class script, once with a script that compiles, where
 * Step completes the work left open by Begin, and once with a broken one, where Step logs the
 * error and ends the process.
 */
#include "TOK/App/appLuaGameAutorun.h"

#include <gtest/gtest.h>

#include "tests/TOK/StartupFolder.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaState.h"
#include "lua.h"

namespace {

using ClassCompileCheck = StartupScripts;

TEST_F(ClassCompileCheck, ClassesThatCompileFinishTheStep)
{
    MakeFile("Data/TOK/autorun.lua", "BaseClass = {}\n");
    TOK::LuaGameAutorun step;
    step.Begin();
    EXPECT_FALSE(step.IsDone());
    int iTop = lua_gettop(g_LuaState);
    step.Step();
    EXPECT_TRUE(step.IsDone());
    // The step must leave the Lua stack at the height it found.
    EXPECT_EQ(lua_gettop(g_LuaState), iTop);
    lua_getglobal(g_LuaState, "BaseClass");
    EXPECT_TRUE(lua_istable(g_LuaState, -1));
    lua_pop(g_LuaState, 1);
    ASSERT_NE(TOK::g_pClassManager, nullptr);
    // The step leaves its class manager in a global, so the test deletes it and clears the
    // pointer.
    delete TOK::g_pClassManager;
    TOK::SetClassManager(nullptr);
}

TEST_F(ClassCompileCheck, ClassesThatDoNotCompileEndTheProcessWithTheBoxAndKeepTheLogLine)
{
    MakeFile("Data/TOK/autorun.lua", "BaseClass = {\n");
    // The statement runs in a child process; the log file it wrote is still there for the parent
    // to read.
    EXPECT_EXIT(
        {
            TOK::LuaGameAutorun step;
            step.Begin();
            step.Step();
        },
        ::testing::ExitedWithCode(1),
        "Problem in classes!: Critical error - a base engine Lua class didn't compile: .*data/TOK/autorun.lua.*:2:");
    std::string strLog = LogText();
    EXPECT_NE(strLog.find("Critical error - a base engine Lua class didn't compile: "), std::string::npos) << strLog;
}

} // namespace
