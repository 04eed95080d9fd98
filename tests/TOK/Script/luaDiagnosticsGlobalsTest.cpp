// File ages against an injected now, and scrambled files written and read
// back through the global file system of a temporary folder.
#include <gtest/gtest.h>

#include <fstream>

#include "BAS/Core/crDateTime.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsStat.h"
#include "BAS/Core/memStatsAlloc.h"
#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "TOK/Script/luaFileAge.h"
#include "tests/TOK/Script/TempFolderFS.h"

namespace {

// Tests file ages, scrambled files, file system statistics and allocation statistics, partly
// through the C++ functions and partly through Lua. The date tests build times with Date and
// convert them with Units, so ages can be checked without waiting. The other tests write small
// files into a temporary folder, run a script call and compare the result, the printed text or the
// output file. The statistics tests run first without a collecting layer and then with one
// installed.
class LuaDiagnosticsGlobalsTest : public EngineGlobalsFixture {
protected:
    // Each test has its own instance, so files left by one test are not seen by the next.
    TempFolderFS m_folder;
};

// The fields are stored unchecked, which lets the tests build impossible dates such as 29 February
// 2001.
BAS::DateTime Date(uint16_t wYear, uint16_t wMonth, uint16_t wDay, uint16_t wHour = 0, uint16_t wMinute = 0)
{
    BAS::DateTime dt;
    dt.m_wYear = wYear;
    dt.m_wMonth = wMonth;
    dt.m_wDay = wDay;
    dt.m_wHour = wHour;
    dt.m_wMinute = wMinute;
    return dt;
}

// Starts at -1, so a conversion that fails without writing shows up as -1 as well as through the
// failed expectation.
int64_t Units(const BAS::DateTime& dt)
{
    int64_t iUnits = -1;
    EXPECT_TRUE(BAS::DateTimeToFileTime(dt, iUnits));
    return iUnits;
}

// One day in units of 100 nanoseconds: 86400 seconds times 10,000,000.
constexpr int64_t kDay = int64_t{864000000000};

} // namespace

TEST(FileTimeTest, UnitsCountFrom1601AndRefuseImpossibleFields)
{
    EXPECT_EQ(Units(Date(1601, 1, 1)), 0);
    // One day, one hour and one minute: the last two make the 3660 seconds.
    EXPECT_EQ(Units(Date(1601, 1, 2, 1, 1)), kDay + int64_t{3660} * 10000000);
    // 1970-01-01 is 11644473600 seconds after 1601-01-01.
    EXPECT_EQ(Units(Date(1970, 1, 1)), int64_t{116444736000000000});
    // 2000 is a leap year, so 29 February lies between the dates and they are two days apart. 1900
    // is not, which leaves one day.
    EXPECT_EQ(Units(Date(2000, 3, 1)) - Units(Date(2000, 2, 28)), 2 * kDay);
    EXPECT_EQ(Units(Date(1900, 3, 1)) - Units(Date(1900, 2, 28)), kDay);
    // The 5 is a marker: every refused date must leave the output variable unchanged.
    int64_t iUnits = 5;
    for (const BAS::DateTime& bad : {Date(0, 0, 0), Date(1600, 12, 31), Date(2001, 2, 29), Date(2001, 13, 1),
                                     Date(2001, 4, 31), Date(2001, 1, 1, 24), Date(2001, 1, 0)})
        EXPECT_FALSE(BAS::DateTimeToFileTime(bad, iUnits)) << bad.m_wYear << "-" << bad.m_wMonth << "-" << bad.m_wDay;
    EXPECT_EQ(iUnits, 5);
}

TEST(FileTimeTest, AgesCompareWholeDaysAndSaturate)
{
    const int64_t iCreated = Units(Date(2020, 5, 10, 12));
    // Only whole days count: one unit short of a day is age 0, so it is not yet 1 day old. A file
    // created after now is never old enough, even for -5 days. 10675199 is the largest day count
    // whose units fit in a signed 64-bit number, so the cases from 10675200 upwards would overflow
    // if simply multiplied.
    struct Case {
        int64_t iNow;
        int32_t iDays;
        bool bOlder;
    } cases[] = {
        {iCreated, 0, true},
        {iCreated, 1, false},
        {iCreated + kDay - 1, 1, false},
        {iCreated + kDay, 1, true},
        {iCreated + 30 * kDay, 31, false},
        {iCreated - 1, 0, false},       // created after now
        {iCreated - 1, -5, false},
        {iCreated, -5, true},
        {iCreated + 100 * kDay, 10675199, false},
        {iCreated + 100 * kDay, 10675200, false},
        {iCreated + 100 * kDay, 2147483647, false},
        {iCreated, -10675200, true},
        {iCreated, -2147483647 - 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOlderThanDays(c.iNow, iCreated, c.iDays), c.bOlder) << (c.iNow - iCreated) << " " << c.iDays;
}

TEST_F(LuaDiagnosticsGlobalsTest, FileAgesAgainstAnInjectedNow)
{
    std::ofstream("fresh.txt") << "x";
    // Read after the file is written, because a now before the creation time would answer false
    // even for 0 days.
    const BAS::DateTime today = BAS::GetLocalDateTime();
    EXPECT_TRUE(IsFileOlderThanDays("fresh.txt", 0, today));
    EXPECT_FALSE(IsFileOlderThanDays("fresh.txt", 1, today));
    // 1 January two years on is between 366 and 731 days away, whatever today is, so the limits
    // 300 and 1000 hold all year. Setting month and day also avoids 29 February in a year without
    // one.
    BAS::DateTime later = today;
    later.m_wYear = static_cast<uint16_t>(later.m_wYear + 2);
    later.m_wMonth = 1;
    later.m_wDay = 1;
    EXPECT_TRUE(IsFileOlderThanDays("fresh.txt", 300, later));
    EXPECT_FALSE(IsFileOlderThanDays("fresh.txt", 1000, later));
    // Unreadable creation times count as old enough.
    EXPECT_TRUE(IsFileOlderThanDays("missing.txt", 1000, today));
    EXPECT_TRUE(IsFileOlderThanDays("fresh.txt", 0, BAS::DateTime{}));

    // A missing day count returns no value and is reported, while a missing file answers true.
    EXPECT_CASES({"FileAgeOlderThanDays('fresh.txt', 0)", "true"}, {"FileAgeOlderThanDays('fresh.txt', 1)", "false"},
                 {"FileAgeOlderThanDays('missing.txt', 1)", "true"}, {"FileAgeOlderThanDays('fresh.txt')", ""});
    EXPECT_FALSE(TakeLines().empty());
}

TEST_F(LuaDiagnosticsGlobalsTest, ScrambledFilesReadBackUpToTheirFirstZero)
{
    // The text repeats every 26 letters and contains no zero character, so it must come back at
    // its full length.
    std::string strContent(100000, 'a');
    for (size_t i = 0; i < strContent.size(); ++i)
        strContent[i] = static_cast<char>('a' + i * 7 % 26);
    std::ofstream("plain.txt", std::ios::binary) << strContent;
    Run("ObfuscateData('plain.txt', 'scrambled.dat')");
    std::ifstream file("scrambled.dat", std::ios::binary);
    char tag[4] = {};
    file.read(tag, 4);
    EXPECT_EQ(std::string(tag, 4), "LZSS");
    EXPECT_EQ(Eval("UnobfuscateData('scrambled.dat') == UnobfuscateData('plain.txt'), #UnobfuscateData('scrambled.dat')"),
              "true, 100000");

    // The explicit length 5 keeps the zero and the letters after it, which the string constructor
    // would otherwise cut off. Reading back stops at that zero and gives ab.
    std::ofstream("zero.txt", std::ios::binary) << std::string("ab\0cd", 5);
    Run("ObfuscateData('zero.txt', 'zero.dat')");
    EXPECT_EQ(Eval("UnobfuscateData('zero.dat')"), "ab");
}

TEST_F(LuaDiagnosticsGlobalsTest, FilesThatCannotBeOpenedRaiseAndBadArgumentsAnswerNothing)
{
    // A file that cannot be opened raises a Lua error; wrong arguments only report a line and
    // return nothing.
    EXPECT_NE(RaisedBy("UnobfuscateData('missing.dat')"), "");
    EXPECT_NE(RaisedBy("ObfuscateData('missing.txt', 'out.dat')"), "");
    EXPECT_CASES({"ObfuscateData('a')", ""}, {"UnobfuscateData(1)", ""});
    EXPECT_FALSE(TakeLines().empty());
}

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string FileText(const char* szPath)
{
    std::ifstream file(szPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(LuaDiagnosticsGlobalsTest, WithoutAStatisticsLayerOnlyMessagesArePrinted)
{
    EXPECT_EQ(Eval("GetFsStats()"), "can't find StatsFS!");
    // The two file-writing functions print their message to standard output, while GetFsStats
    // returns it.
    testing::internal::CaptureStdout();
    Run("DumpFsLog('log.txt') SaveLoadOrder('order.txt')");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "can't find StatsFS!\ncan't find StatsFS!\n");
    EXPECT_FALSE(std::filesystem::exists("log.txt"));
    EXPECT_FALSE(std::filesystem::exists("order.txt"));
}

TEST_F(LuaDiagnosticsGlobalsTest, StatisticsTextsOfTheLayerInTheChain)
{
    BAS::RCPtr<BAS::IStatFS> pStats = BAS::CreateStatFS(BAS::GetGlobalFS());
    // Installing the layer as the global file system sends later reads through it.
    BAS::SetGlobalFS(pStats);
    std::ofstream("data.txt") << "some data";
    std::string strRead;
    // This read is what puts data.txt into the list of read files; writing it with std::ofstream
    // bypasses the layer.
    BAS::ReadFileToString("data.txt", strRead);
    EXPECT_EQ(Eval("GetFsStats()"), pStats->GetReport());
    Run("SaveLoadOrder('order.txt')");
    EXPECT_EQ(FileText("order.txt"), pStats->GetReadFiles());
    EXPECT_NE(FileText("order.txt").find("data.txt"), std::string::npos);
    // Copied before the dump, and compared only as the beginning of the file, so entries logged
    // during the dump do not matter.
    const std::string strLogBefore = pStats->GetLog();
    Run("DumpFsLog('log.txt')");
    EXPECT_EQ(FileText("log.txt").substr(0, strLogBefore.size()), strLogBefore);

    // An output that cannot be opened is reported, and nothing raises.
    testing::internal::CaptureStdout();
    Run("DumpFsLog('no/such/folder/log.txt') SaveLoadOrder('no/such/folder/order.txt')");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "can't open output file for writing!\ncan't open output file for writing!\n");
    EXPECT_CASES({"DumpFsLog()", ""}, {"SaveLoadOrder(1)", ""});
    EXPECT_FALSE(TakeLines().empty());
}

TEST_F(LuaDiagnosticsGlobalsTest, AllocationStatisticsOnlyWhenCollected)
{
    // With no allocator installed, both calls do nothing and no file appears.
    Run("SaveAllocStats('alloc.txt') ResetAllocStats()");
    EXPECT_FALSE(std::filesystem::exists("alloc.txt"));

    BAS::CStatsAllocator allocator(*BAS::GetStdAllocator());
    BAS::SetInstalledStatsAllocator(&allocator);
    // One allocation, freed at once, still counts in the total, which the report must show as 1.
    allocator.Free(allocator.Alloc(100));
    EXPECT_EQ(allocator.Stats().uTotalCount, 1u);
    Run("SaveAllocStats('alloc.txt')");
    EXPECT_EQ(FileText("alloc.txt"), allocator.ReportText());
    EXPECT_NE(FileText("alloc.txt").find("Total number of allocations: 1\n"), std::string::npos);
    Run("ResetAllocStats()");
    EXPECT_EQ(allocator.Stats().uTotalCount, 0u);
    EXPECT_CASES({"SaveAllocStats()", ""});
    // Withdrawn here because the allocator is a local object that ends with the test.
    BAS::SetInstalledStatsAllocator(nullptr);
}
