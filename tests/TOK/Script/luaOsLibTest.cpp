// The engine's os library: dates in universal time, os.time's defaults and
// required fields, os.clock on an injected clock and the other functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/TOK/Script/ScriptFilesFixture.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaOsLib.h"

namespace {

// Runs expressions through the script fixture, whose results come back as one text joined by "|".
// The tick source of os.clock is replaceable, and s_uTick is the value the replacement reports.
class LuaOs : public ScriptFiles {
protected:
    void TearDown() override
    {
        // The injected clock stays in force until it is reset, so a later test would otherwise
        // read the fixed tick.
        ResetLuaOsClock();
        ScriptFiles::TearDown();
    }

    static uint32_t FixedTick() { return s_uTick; }
    static inline uint32_t s_uTick = 0;
};


TEST_F(LuaOs, DatesInUniversalTime)
{
    // -86400 is the midnight that starts the last day of 1969, so -86399 is one second later. Day
    // 0 was a Thursday, which is wday 5 with Sunday as 1. 59 days cover January and February 1970,
    // so the next second falls in month 3. The format may have 255 characters after the "!", and
    // 256 are refused. A time of -1 gives the current year, as if no time had been passed.
    ExpectResults({
             {"os.date('!%Y-%m-%d %H:%M:%S', 0)", "1970-01-01 00:00:00"},
             {"os.date('!%Y-%m-%d %H:%M:%S', -86399)", "1969-12-31 00:00:01"},
             {"os.date('!%Y-%m-%d %H:%M:%S', 2147483647)", "2038-01-19 03:14:07"},
             {"os.date('!%Y-%m-%d', -2147483648)", "1901-12-13"},
             {"(function() local t = os.date('!*t', 0) "
                  "return t.year, t.month, t.day, t.hour, t.min, t.sec, t.wday, t.yday, t.isdst end)()",
                  "1970|1|1|0|0|0|5|1|false"},
             {"os.date('!*t', 86400 * 365).yday, os.date('!*t', 86400 * 59 + 1).month", "1|3"},
             {"os.date('!', 0), os.date('', 0)", "|"},
             {"pcall(os.date, '!' .. string.rep('x', 256), 0)", "false|`date' format too long"},
             {"#os.date('!' .. string.rep('x', 255), 0)", "255"},
             {"pcall(os.date, '!' .. string.rep('%Y', 600000), 0)", "false|`date' format too long"},
             {"os.date('!%Y', -1) == os.date('!%Y'), type(os.date())", "true|string"},
         });
}

TEST_F(LuaOs, TimeFromATable)
{
    // A missing hour means noon, while year, month and day are required and reported by name. A
    // year given as numeric text is accepted, and nil counts as no argument. Dates too far off to
    // be represented give nil instead of an error.
    ExpectResults({
             {"os.time{year = 2000, month = 1, day = 1} == os.time{year = 2000, month = 1, day = 1, hour = 12}",
                  "true"},
             {"os.date('*t', os.time{year = 2000, month = 1, day = 1}).hour", "12"},
             {"(function() local t = os.date('*t', os.time{year = 2001, month = 2, day = 3, hour = 4, min = 5, "
                  "sec = 6}) return t.year, t.month, t.day, t.hour, t.min, t.sec end)()",
                  "2001|2|3|4|5|6"},
             {"os.time{year = '2000', month = 1, day = 1} == os.time{year = 2000, month = 1, day = 1}", "true"},
             {"pcall(os.time, {month = 1, day = 1})", "false|field `year' missing in date table"},
             {"pcall(os.time, {year = 2000, day = 1})", "false|field `month' missing in date table"},
             {"pcall(os.time, {year = 2000, month = 1})", "false|field `day' missing in date table"},
             {"pcall(os.time, 5)", "false|bad argument #1 to '?' (table expected, got number)"},
             {"type(os.time()), os.time(nil) - os.time() <= 1", "number|true"},
             {"os.time{year = -2147483647 - 1, month = 1, day = 1}", "nil"},
             {"os.time{year = 2000, month = -2147483647 - 1, day = 1}", "nil"},
         });
}

TEST_F(LuaOs, ClockCountsWholeSecondsAsMilliseconds)
{
    struct Tick {
        uint32_t uStart;
        uint32_t uNow;
        const char* szExpected;
    };
    // Partial seconds are dropped: 3500 - 1000 is 2500 ms, so 2000. The last row passes the tick
    // counter's wrap: the unsigned difference is 0x10000, or 65536 ms, which gives 65000.
    for (const Tick& t : {Tick{1000, 3500, "2000"}, Tick{0, 999, "0"}, Tick{0xFFFFFF00u, 0x0000FF00u, "65000"}}) {
        s_uTick = t.uNow;
        SetLuaOsClock(FixedTick, t.uStart);
        EXPECT_EQ(Results("os.clock()"), t.szExpected) << t.uNow;
    }
}

TEST_F(LuaOs, ProcessAndEnvironment)
{
    ::setenv("VL_OS_TEST_VALUE", "set", 1);
    ::unsetenv("VL_OS_TEST_UNSET");
    // The second argument of os.difftime defaults to 0. The difference wraps at 32 bits, so the
    // highest number minus the lowest gives -1. An unknown locale answers nil, while an unknown
    // category is an argument error.
    ExpectResults({
             {"os.getenv('VL_OS_TEST_VALUE'), os.getenv('VL_OS_TEST_UNSET')", "set|nil"},
             {"os.difftime(10, 3), os.difftime(5)", "7|5"},
             {"os.difftime(2147483647, -2147483647 - 1), os.difftime(-2147483647 - 1, 2147483647)", "-1|1"},
             {"pcall(os.execute)", "false|bad argument #1 to '?' (string expected, got no value)"},
             {"pcall(os.tmpname)", "false|`tmpname' not supported"},
             {"os.setlocale(), os.setlocale('C', 'numeric'), os.setlocale('no_such_locale')", "C|C|nil"},
             {"pcall(os.setlocale, {})", "false|bad argument #1 to '?' (string expected)"},
             {"pcall(os.setlocale, 'C', 'colour')", "false|bad argument #2 to '?' (invalid option 'colour')"},
         });
}

// Saved games carry script code: outside developer mode no shell starts.
TEST_F(LuaOs, ExecuteRunsCommandsOnlyInDeveloperMode)
{
    // The process id keeps runs at the same time from seeing each other's marker file.
    const std::string strMarker = "vl_os_execute_" + std::to_string(::getpid());
    const std::string strTouch = "os.execute('touch /tmp/" + strMarker + "')";
    g_bDeveloper = false;
    // Called straight from pcall there is no script line to name; the call from inside a function
    // below gets "test:1:" in front of the same message.
    EXPECT_EQ(Results("pcall(os.execute, 'exit 0')"), "false|os.execute is only available in developer mode");
    EXPECT_EQ(Results("pcall(function() return " + strTouch + " end)"),
              "false|test:1: os.execute is only available in developer mode");
    // Shows that the command did not run, which the error alone would not prove.
    EXPECT_FALSE(std::filesystem::exists("/tmp/" + strMarker));
    g_bDeveloper = true;
    ExpectResults({{"os.execute('exit 0'), os.execute('exit 3') ~= 0", "0|true"}});
    // The flag is global, so it must not stay set for later tests.
    g_bDeveloper = false;
}

TEST_F(LuaOs, RemoveAndRenameWorkOnTheGlobalFileSystem)
{
    MakeFile("a.txt", "a");
    MakeFile("d/x.txt", "x");
    // The rows build on each other, so their order matters. A.TXT finds a.txt, so names match
    // whatever their case. Renaming onto an existing file fails and leaves d/x.txt in place, and d
    // can be removed only once that file is gone. Failures return nil, a message that starts with
    // the first path, and a number.
    ExpectResults({
             {"os.rename('A.TXT', 'b.txt'), io.exists('b.txt'), io.exists('a.txt')", "true|true|false"},
             {"failure(os.rename('b.txt', 'd/x.txt'))", "nil|b.txt: Exception|number"},
             {"failure(os.remove('d'))", "nil|d: Exception|number"},
             {"os.remove('d/x.txt'), os.remove('d'), io.exists('d')", "true|true|false"},
         });
}

} // namespace
