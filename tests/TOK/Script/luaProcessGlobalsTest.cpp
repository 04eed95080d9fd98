// Console and debugger output, the process flags, the clock and the build
// facts, with the tick and the network probe replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BAS/Core/crHash.h"
#include "BAS/Core/crRandom.h"
#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "Platform/Clock/TickCount.h"
#include "Platform/Network/ConnectedState.h"
#include "Platform/Shell/Shell.h"
#include "tests/TOK/Script/TempFolderFS.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaVar.h"

namespace {

using LuaProcessGlobalsTest = EngineGlobalsFixture;

// The fakes take no arguments, so the values they answer sit in statics that a test sets before
// calling the script.
uint32_t s_uTick = 0;
uint32_t FakeTick() { return s_uTick; }
bool s_bConnected = false;
bool FakeConnection() { return s_bConnected; }

// The variable must exist and hold an integer: the lookup is dereferenced and cast without a
// check.
TOK::LuaInt& VideoModeExOptions()
{
    return static_cast<TOK::LuaInt&>(*TOK::FindVar("userconfig.VideoModeExOptions"));
}

} // namespace

TEST_F(LuaProcessGlobalsTest, ConsolePrintShowsAnErrorLineAndTakesNumbers)
{
    // Lua converts numbers to strings for a string argument, so 42 is accepted, while a table
    // raises. The lines are searched rather than compared, which leaves room for text around the
    // message.
    Run("ConsolePrint('hello') ConsolePrint(42)");
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("hello"), std::string::npos);
    EXPECT_NE(lines[1].find("42"), std::string::npos);
    EXPECT_NE(RaisedBy("ConsolePrint({})").find("bad argument #1 to 'ConsolePrint' (string expected, got table)"),
              std::string::npos);
}

TEST_F(LuaProcessGlobalsTest, OutputDebugStringWritesTheTextAsItIs)
{
    testing::internal::CaptureStderr();
    // No newline or separator is added, so the two calls run together as "one2".
    Run("OutputDebugString('one') OutputDebugString(2)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one2");
    EXPECT_NE(RaisedBy("OutputDebugString()").find("bad argument #1 to 'OutputDebugString' (string expected, got no value)"),
              std::string::npos);
}

TEST_F(LuaProcessGlobalsTest, FlagsFollowTheApplicationAndSafeModeCanBeCleared)
{
    g_bDeveloper = true;
    g_bSafeMode = true;
    EXPECT_EQ(Eval("IsDeveloper(), StartInSafeMode()"), "true, true");
    // Clearing returns no values, hence the empty text, and leaves the developer flag as it was.
    EXPECT_EQ(Eval("ClearSafeModeFlag()"), "");
    EXPECT_EQ(Eval("StartInSafeMode(), IsDeveloper('ignored')"), "false, true");
    g_bDeveloper = false;
    EXPECT_EQ(Eval("IsDeveloper()"), "false");
}

TEST_F(LuaProcessGlobalsTest, TheClockIsTheTickAsASigned32BitNumber)
{
    // The unsigned tick keeps its bits and is read as signed: 0x7FFFFFFF is the largest answer,
    // the next tick gives -2147483648, and 0xFFFFFFFF gives -1. Scripts therefore see the clock
    // jump from positive to negative half way through its range.
    Platform::SetTickSource(FakeTick);
    for (auto [uTick, szText] : {std::pair{0u, "0"}, {123456u, "123456"}, {0x7FFFFFFFu, "2147483647"},
                                 {0x80000000u, "-2147483648"}, {0xFFFFFFFFu, "-1"}}) {
        s_uTick = uTick;
        EXPECT_EQ(Eval("GetClock()"), szText);
    }
    Platform::SetTickSource(nullptr);
}

TEST_F(LuaProcessGlobalsTest, ConnectionComesFromTheProbe)
{
    Platform::SetConnectedStateProbe(FakeConnection);
    s_bConnected = true;
    EXPECT_EQ(Eval("IsThereInternetConnection()"), "true");
    s_bConnected = false;
    EXPECT_EQ(Eval("IsThereInternetConnection()"), "false");
    Platform::SetConnectedStateProbe(nullptr);
    // With the fake probe removed the answer depends on the machine, so just its type is checked.
    EXPECT_EQ(Eval("type(IsThereInternetConnection())"), "boolean");
}

TEST_F(LuaProcessGlobalsTest, BuildAndProcessorFacts)
{
    EXPECT_EQ(Eval("GetBuildType()"), "goldmaster");
    // The text differs between processors; what can be checked is that it is a string and stays
    // the same from call to call.
    EXPECT_EQ(Eval("type(GetProcessorDescription()), GetProcessorDescription() == GetProcessorDescription()"),
              "string, true");
}

TEST_F(LuaProcessGlobalsTest, UpdateStringIsTheOptionsThenTheExecutablesHash)
{
    // Both halves are eight hexadecimal digits: 255 prints as 000000ff, and an executable that
    // cannot be read leaves the hash at 00000000.
    VideoModeExOptions().Set(255);
    // Without a file system the executable cannot be read.
    EXPECT_EQ(Eval("GetUserUpdateString()"), "000000ff00000000");
    {
        // The folder file system lives to the end of this block, which has to cover the call that
        // hashes the executable.
        TempFolderFS folder;
        // Read in one call: the test binary is hundreds of megabytes under the sanitizer.
        const std::string strPath = Platform::Shell::GetExecutablePath();
        std::string strBytes(std::filesystem::file_size(strPath), '\0');
        std::ifstream(strPath, std::ios::binary).read(strBytes.data(), std::streamsize(strBytes.size()));
        // Eight digits and the terminator need nine bytes.
        char szHash[12];
        std::snprintf(szHash, sizeof szHash, "%08x", BAS::HashBytes(strBytes.data(), strBytes.size()));
        // As an unsigned 32-bit number -1 prints as ffffffff, which fills its eight digits.
        VideoModeExOptions().Set(-1);
        EXPECT_EQ(Eval("GetUserUpdateString()"), std::string("ffffffff") + szHash);
    }
    VideoModeExOptions().Set(0);
}

// The low six bits of the stamp are those of the drawn word. The first expression calls the
// function twice: one call uses up 2498087 and shows its second result, 0, and the other draws
// 1391856005, whose remainder by 64 is 5.
TEST_F(LuaProcessGlobalsTest, VideoModeStampTakesOneDrawAndAnswersZeroSecond)
{
    BAS::CreateAsyncRandomGenerator(0);
    // The first words after seed 0 are 2498087 (low six bits 39) and 1391856005.
    EXPECT_EQ(Eval("select(2, ExtractVideoModeEx()), ExtractVideoModeEx() % 64"), "0, 5");
    BAS::g_AsyncRandomGenerator->Seed(0);
    Run("stamp = ExtractVideoModeEx()");
    // After the stamp the next draw is the second word, so one call takes exactly one draw. The
    // modulus 2147483647 is larger than that word and leaves it whole.
    EXPECT_EQ(Eval("stamp % 64, AsyncRand(2147483647)"), "39, 1391856005");
    BAS::DestroyAsyncRandomGenerator();
    // Without a generator the function still answers, with the random bits at zero.
    EXPECT_EQ(Eval("select(2, ExtractVideoModeEx()), ExtractVideoModeEx() % 64"), "0, 0");
}
