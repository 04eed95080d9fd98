/*
 * Drives the debug allocator and the statistics allocator directly and compares their counters and
 * reports with exact figures. In the debug tests a console sink appends log lines to one shared
 * vector, and the expectations search that vector. The statistics tests let the report go to a
 * file and read it back. Both fixtures touch process-wide settings, so their TearDown has to put
 * these back before the next test runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BAS/Core/crConsoleHook.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Core/memDbgAlloc.h"
#include "BAS/Core/memStatsAlloc.h"
#include "tests/BAS/DiskFolderFS.h"

namespace {

// At file scope because the sink is a plain function and carries no pointer to the fixture.
std::vector<std::string> g_lines;

void Capture(const char* szText, BAS::ConsoleLineKind)
{
    g_lines.push_back(szText);
}

// The debug allocator's log lines, caught through the console copy.
class DebugAllocator : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (BAS::DebugCategory* pCategory = BAS::DebugCategory::First(); pCategory; pCategory = pCategory->m_pNext) {
            if (std::strcmp(pCategory->m_szName, "memDbgAlloc") == 0)
                m_pCategory = pCategory;
        }
        // Has to precede the flag accesses below, which dereference the pointer.
        ASSERT_NE(m_pCategory, nullptr);
        m_uFlags = m_pCategory->m_uFlags;
        m_pCategory->m_uFlags |= BAS::dcfConsole;
        BAS::SetDebuggerOutput(false);
        // Emptied before the sink goes in, so a test counts only its own lines.
        g_lines.clear();
        BAS::SetConsoleSink(Capture);
    }

    void TearDown() override
    {
        BAS::SetConsoleSink(nullptr);
        BAS::SetDebuggerOutput(true);
        // Writes back the saved flags rather than clearing dcfConsole, which may have been set
        // before the test.
        m_pCategory->m_uFlags = m_uFlags;
    }

    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    size_t CountLines(const std::string& strPart) const
    {
        size_t uCount = 0;
        for (const std::string& strLine : g_lines)
            uCount += strLine.find(strPart) != std::string::npos;
        return uCount;
    }

    // Each test gets a new fixture object and so an allocator without history. It is destroyed
    // after TearDown, when the sink is already gone.
    BAS::CDbgAllocator m_allocator{*BAS::GetStdAllocator()};
    BAS::DebugCategory* m_pCategory = nullptr;
    uint32_t m_uFlags = 0;
};

TEST_F(DebugAllocator, FreeingRestoresTheCountsAndKeepsThePeaks)
{
    void* pKept = m_allocator.Alloc(100);
    void* p = m_allocator.Alloc(10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // Index 9 is the last of the 10 bytes, so the fill must reach the end of the block.
    EXPECT_EQ(static_cast<uint8_t*>(p)[9], BAS::CDbgAllocator::kFreshByte);
    EXPECT_EQ(m_allocator.CurrentBytes(), 110u);
    m_allocator.Free(p);
    // Freeing null must leave the counters alone: 110 - 10 gives the 100 bytes and one block
    // expected next.
    m_allocator.Free(nullptr);
    EXPECT_EQ(m_allocator.CurrentBytes(), 100u);
    EXPECT_EQ(m_allocator.CurrentBlocks(), 1u);
    EXPECT_EQ(m_allocator.PeakBytes(), 110u);
    EXPECT_EQ(m_allocator.PeakBlocks(), 2u);
    // The largest single request, not the peak sum of 100 + 10.
    EXPECT_EQ(m_allocator.LargestBlock(), 100u);
    m_allocator.ReportStats();
    EXPECT_EQ(CountLines("Current memory: 100"), 1u);
    EXPECT_EQ(CountLines("MaxNumBlocks allocated : 2, MaxMem used : 110, MaxMemBlock allocated : 100"), 1u);
    m_allocator.Free(pKept);
}

TEST_F(DebugAllocator, OverwrittenGuardWordIsReported)
{
    auto* p = static_cast<char*>(m_allocator.Alloc(20));
    void* pOther = m_allocator.Alloc(4);
    EXPECT_TRUE(m_allocator.CheckBlock(p));
    EXPECT_TRUE(m_allocator.CheckAll());
    // Offset 20 is the first byte after the 20 requested, where the rear guard starts.
    p[20] = 'x';
    EXPECT_FALSE(m_allocator.CheckBlock(p));
    EXPECT_TRUE(m_allocator.CheckBlock(pOther));
    EXPECT_FALSE(m_allocator.CheckAll());
    m_allocator.ReportLeaks();
    EXPECT_EQ(CountLines("      (block damaged)"), 1u);
    // With the guard byte back the check passes again, so damage is judged from the memory as it
    // is now.
    p[20] = '\xCD';
    EXPECT_TRUE(m_allocator.CheckAll());
    // The byte just before the block belongs to the front guard.
    p[-1] = 0;
    EXPECT_FALSE(m_allocator.CheckBlock(p));
    p[-1] = '\xCD';
    m_allocator.Free(p);
    m_allocator.Free(pOther);
}

TEST_F(DebugAllocator, LeaksInsideTheWindowAreReportedWithTheirBytes)
{
    void* pBefore = m_allocator.Alloc(8);
    m_allocator.MarkLeakWindowStart();
    auto* pInside = static_cast<char*>(m_allocator.Alloc(20));
    // The text has 21 characters, so the last "o" is not copied. The dump shows 16 bytes a row:
    // the newline prints as a dot, and the second row holds "e tw" followed by twelve dots.
    std::memcpy(pInside, "Hello, leak!\nline two", 20);
    m_allocator.MarkLeakWindowEnd();
    void* pAfter = m_allocator.Alloc(8);
    m_allocator.ReportLeaks();
    // The search is case-sensitive, so the summary's "Allocation leaks" is not counted here.
    EXPECT_EQ(CountLines("allocation leak"), 1u);
    EXPECT_EQ(CountLines("<unknown>: allocation leak, size 20 bytes, serial allocation 2"), 1u);
    EXPECT_EQ(CountLines(": Hello, l eak!.lin\n"), 1u);
    EXPECT_EQ(CountLines(": e tw.... ........\n"), 1u);
    // The total includes the blocks outside the window; only serial 2 lies inside it.
    EXPECT_EQ(CountLines("All allocations : 3, Allocation leaks : 1"), 1u);
    m_allocator.SetQuiet();
    g_lines.clear();
    m_allocator.ReportLeaks();
    m_allocator.ReportStats();
    EXPECT_TRUE(g_lines.empty());
    m_allocator.Free(pBefore);
    m_allocator.Free(pAfter);
    // pInside goes back with the allocator.
}

TEST(AllocSizeClass, PowersOfTwoFromEight)
{
    // Class 0 is below 8 bytes, and class n from 1 to 22 runs from 2^(n+2) to 2^(n+3) - 1. Class
    // 23 takes everything from 2^25 up.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0},        {7, 0},         {8, 1},         {15, 1},
                                                   {16, 2},       {31, 2},        {32, 3},        {(1u << 25) - 1, 22},
                                                   {1u << 25, 23}, {UINT32_MAX, 23}};
    for (const auto& [uSize, uClass] : cases)
        EXPECT_EQ(BAS::AllocSizeClass(uSize), uClass) << uSize;
}

class StatsAllocator : public DiskFolderFS {
protected:
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture is destroyed.
        BAS::SetInstalledStatsAllocator(nullptr);
        DiskFolderFS::TearDown();
    }
    BAS::CStatsAllocator m_allocator{*BAS::GetStdAllocator()};
};

TEST_F(StatsAllocator, CountsBySizeClassAndWritesItsReport)
{
    // With no allocator installed, no file is created.
    BAS::WriteAllocStats("none.txt");
    EXPECT_FALSE(std::filesystem::exists("none.txt"));
    BAS::SetInstalledStatsAllocator(&m_allocator);
    // Freed at once, yet still counted: the figures are allocations made, not blocks alive. The
    // sizes add up to 6170 bytes, reported as 6KB.
    for (uint32_t uSize : {3u, 8u, 15u, 2048u, 4096u})
        m_allocator.Free(m_allocator.Alloc(uSize));
    EXPECT_EQ(m_allocator.Stats().uTotalCount, 5u);
    EXPECT_EQ(m_allocator.Stats().uPeriodCount, 5u);
    EXPECT_EQ(m_allocator.Stats().auTotalClasses[1], 2u);
    BAS::WriteAllocStats("stats.txt");
    std::string strReport = ReadHostFile("stats.txt");
    // The lines are not cumulative: "under 16" counts 8 and 15 but not 3.
    EXPECT_EQ(strReport.substr(0, strReport.find("size under 64")),
              "Total number of allocations: 5\n"
              "Total size of memory allocated: 6KB\n"
              "Distribution:\n"
              "size under 8 bytes : 1 allocations\n"
              "size under 16 bytes : 2 allocations\n"
              "size under 32 bytes : 0 allocations\n");
    EXPECT_NE(strReport.find("size under 4096 bytes : 1 allocations\nsize under 8192 bytes : 1 allocations\n"),
              std::string::npos);
    EXPECT_NE(strReport.find("size under 33554432 bytes : 0 allocations\nlarger sizes : 0 allocations\n"),
              std::string::npos);
    BAS::ResetAllocStats();
    EXPECT_EQ(m_allocator.Stats().uTotalCount, 0u);
    EXPECT_EQ(m_allocator.Stats().auTotalClasses[1], 0u);
}

} // namespace
