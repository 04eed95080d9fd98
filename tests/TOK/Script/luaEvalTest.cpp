// Engine code asking the main script state for values: conversions, the
// default on every failure, the stack left as found, the game lock.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "BAS/Core/crScriptHooks.h"
#include "tests/TOK/LuaStateFixture.h"
#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaEval.h"

namespace {

// Takes the open main state from LuaStateFixture and needs nothing more. The eval functions are
// given no state, so they work on the global one that the fixture has set up.
class LuaEvalTest : public LuaStateFixture {};

} // namespace

TEST_F(LuaEvalTest, ResultsConvertOrGiveTheDefault)
{
    // Each script is run three times, once for each result type. Strings are read as far as they
    // form a number, so ' -12abc' gives -12 and '1.5' gives 1 as an integer. Booleans count only
    // as integers, and a number is not accepted as a string.
    const struct {
        const char* script;
        int32_t asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"return '0x1F'", 31, 31.0f, "0x1F"},  // "%f" reads hexadecimal too
        {"return '12'", 12, 12.0f, "12"},
        {"return ' -12abc'", -12, -12.0f, " -12abc"},
        {"return '1.5'", 1, 1.5f, "1.5"},
        {"return 3", 3, 3.0f, "default"},
        {"return true", 1, -1.0f, "default"},
        {"return false", 0, -1.0f, "default"},
        {"return nil", -1, -1.0f, "default"},
        {"return {}", -1, -1.0f, "default"},
        {"return 'abc'", -1, -1.0f, "abc"},
        {"return", -1, -1.0f, "default"},
        {"return (", -1, -1.0f, "default"},
        {"error('no')", -1, -1.0f, "default"},
        {"error({})", -1, -1.0f, "default"},
    };
    // A value lies on the stack beforehand, so the checks show that neither an error nor a surplus
    // result disturbs what was there.
    lua_pushliteral(L, "below");
    for (const auto& c : cases) {
        // The script goes in as an argument to "%s", so a percent sign in it would not be taken as
        // a format.
        EXPECT_EQ(LuaEvalInt(-1, "%s", c.script), c.asInt) << c.script;
        EXPECT_EQ(LuaEvalFloat(-1.0f, "%s", c.script), c.asFloat) << c.script;
        EXPECT_EQ(LuaEvalString("default", "%s", c.script), c.asString) << c.script;
        EXPECT_EQ(lua_gettop(L), 1) << c.script;
    }
    EXPECT_STREQ(lua_tostring(L, 1), "below");
}

TEST_F(LuaEvalTest, TextIsFormattedWholeAtAnyLength)
{
    EXPECT_EQ(LuaEvalInt(0, "return %d + %d", 2, 3), 5);
    // Far beyond the old 1 KB buffer, whose cut would have run other text.
    const std::string strLong(5000, 'x');
    EXPECT_EQ(LuaEvalString("", "return '%s' .. '!'", strLong.c_str()), strLong + "!");
    // An assignment after return is a syntax error, so the default of 7 comes back for a long text
    // as well.
    EXPECT_EQ(LuaEvalInt(7, "return %s", (strLong + " = 1").c_str()), 7);
}

// OpenLua makes the base library's eval calls reach the script state, and DoneLua takes that away.
// After it both ways of asking give their default and do not touch a closed state.
TEST_F(LuaEvalTest, OpenLuaInstallsTheBaseLibraryHook)
{
    EXPECT_EQ(BAS::ScriptEvalString("default", "return 'text'"), "text");
    EXPECT_EQ(BAS::ScriptEvalString("default", "return 5"), "default");
    DoneLua();
    EXPECT_EQ(BAS::ScriptEvalString("default", "return 'text'"), "default");
    EXPECT_EQ(LuaEvalInt(4, "return 1"), 4);
    // Both pointers get a new state, because the fixture still works with L when the test is over.
    g_LuaState = L = OpenLua();
}

TEST_F(LuaEvalTest, WaitsForTheGameLockHeldElsewhere)
{
    Run("value = 1");
    // The first promise tells that the holder has the lock, the second lets it go on. Without the
    // first, the eval might get in before the lock is taken.
    std::promise<void> locked, release;
    std::thread holder([&] {
        BAS::ScopedLock lock(&GameLock);
        locked.set_value();
        release.get_future().wait();
        // The value changes while the lock is still held. An eval that did not wait would have
        // read 1, so the final 2 proves the order.
        luaL_dostring(L, "value = 2");
    });
    locked.get_future().wait();
    std::future<int32_t> result = std::async(std::launch::async, [] { return LuaEvalInt(0, "return value"); });
    // Blocked for as long as the other thread holds the lock.
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    holder.join();
    EXPECT_EQ(result.get(), 2);
}

// The lock must be recursive: an eval made by the thread that already holds it would otherwise
// wait for itself for ever.
TEST_F(LuaEvalTest, ReentersTheLockItsThreadHolds)
{
    BAS::ScopedLock lock(&GameLock);
    EXPECT_EQ(LuaEvalInt(0, "return 9"), 9);
}
