/*
 * Checks a file system that wraps another one and keeps statistics on the calls and reads passing
 * through it. The fixture wraps the global disk file system, tests open and read small files
 * through m_pStat, and the report, log and file list are then compared as text. Values that depend
 * on the clock, such as ticks, times and the read rate, are cut off or left unchecked.
 */
#include "BAS/Files/fsStat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BAS/Files/fsGlobal.h"
#include "tests/BAS/DiskFolderFS.h"

namespace {

class StatFS : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        m_pStat = BAS::CreateStatFS(BAS::GetGlobalFS());
    }

    // Reads the whole file in one call.
    void ReadWhole(const char* szPath)
    {
        BAS::RCPtr<BAS::IBlock> pBlock = m_pStat->Open(szPath, BAS::FS::omRead);
        std::string strContent(pBlock->GetSize(), '\0');
        pBlock->Read(0, strContent.data(), pBlock->GetSize());
    }

    std::vector<std::string> ReportLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(m_pStat->GetReport());
        for (std::string strLine; std::getline(in, strLine);)
            lines.push_back(strLine);
        return lines;
    }

    // The log without the tick that begins each line.
    std::vector<std::string> LogEvents() const
    {
        std::vector<std::string> events;
        std::istringstream in(m_pStat->GetLog());
        for (std::string strLine; std::getline(in, strLine);) {
            size_t uComma = strLine.find(", ");
            // The line must begin with a digit, the tick, before the text up to the comma is
            // dropped.
            EXPECT_NE(strLine.find_first_not_of("0123456789"), 0u) << strLine;
            events.push_back(strLine.substr(uComma + 2));
        }
        return events;
    }

    BAS::RCPtr<BAS::IStatFS> m_pStat;
};

TEST_F(StatFS, AfterResetEveryCountIsZero)
{
    MakeFile("a.txt", "abc");
    ReadWhole("a.txt");
    m_pStat->Reset();
    EXPECT_EQ(m_pStat->GetReport(),
              "Calls (Open/Exists/FindFirst: 0 / 0 / 0\n"
              "Total reads: 0\n"
              "Whole file reads: 0\n"
              "Total size/time of reads: 0 KB, 0.00 sec\n"
              "Average read rate: 0 bytes/s\n"
              "Average read size: 0 bytes\n");
    EXPECT_EQ(m_pStat->GetLog(), "");
    EXPECT_EQ(m_pStat->GetReadFiles(), "");
}

// Exists counts a miss as well as a hit. Reading 100 bytes from offset 10 is a read but not a
// whole file read. A read's log line gives path, offset, length and file size.
TEST_F(StatFS, CountsCallsAndReads)
{
    MakeFile("a.txt", std::string(3000, 'a'));
    EXPECT_TRUE(m_pStat->Exists("a.txt"));
    EXPECT_FALSE(m_pStat->Exists("b.txt"));
    m_pStat->FindFirst("");
    ReadWhole("a.txt");
    {
        BAS::RCPtr<BAS::IBlock> pBlock = m_pStat->Open("a.txt", BAS::FS::omRead);
        char buffer[100];
        pBlock->Read(10, buffer, 100);
    }
    std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Calls (Open/Exists/FindFirst: 2 / 2 / 1");
    EXPECT_EQ(lines[1], "Total reads: 2");
    EXPECT_EQ(lines[2], "Whole file reads: 1");
    EXPECT_EQ(lines[3].substr(0, 32), "Total size/time of reads: 2 KB, ");
    EXPECT_EQ(lines[5], "Average read size: 1 KB");
    EXPECT_EQ(LogEvents(),
              (std::vector<std::string>{"open, a.txt", "read, a.txt, 0, 3000, 3000", "open, a.txt",
                                        "read, a.txt, 10, 100, 3000"}));
}

// The unit changes at exactly 1024 KB. The reset in each round keeps totals from adding up, and
// with a single read the average equals the total.
TEST_F(StatFS, SizesInKilobytesAndMegabytes)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {1023 * 1024, "1023 KB"}, {1024 * 1024, "1.00 MB"}, {1536 * 1024, "1.50 MB"}};
    for (const auto& [uBytes, szText] : cases) {
        MakeFile("big.bin", std::string(uBytes, 'x'));
        m_pStat->Reset();
        ReadWhole("big.bin");
        std::vector<std::string> lines = ReportLines();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[3].substr(0, lines[3].find(", ")), std::string("Total size/time of reads: ") + szText);
        EXPECT_EQ(lines[5], std::string("Average read size: ") + szText);
    }
}

// The pack is left out of the file list whatever the case of its extension, yet it counts among
// the 4 reads and stands in the log. The second read of b.txt adds no second entry.
TEST_F(StatFS, ReadFilesListEachPathOnceInOrderWithoutPacks)
{
    MakeFile("b.txt", "b");
    MakeFile("a.txt", "a");
    MakeFile("Packs/x.QpK", "pack");
    ReadWhole("b.txt");
    ReadWhole("Packs/x.QpK");
    ReadWhole("a.txt");
    ReadWhole("b.txt");
    EXPECT_EQ(m_pStat->GetReadFiles(), "b.txt\na.txt\n");
    EXPECT_EQ(ReportLines()[1], "Total reads: 4");
    EXPECT_EQ(LogEvents()[3], "read, Packs/x.QpK, 0, 4, 4");
}

// After the reset only the block holds the file system, so the raw pointer is good just as long as
// pBlock lives.
TEST_F(StatFS, BlockKeepsItsFileSystemAlive)
{
    MakeFile("a.txt", "abc");
    BAS::RCPtr<BAS::IBlock> pBlock = m_pStat->Open("a.txt", BAS::FS::omRead);
    BAS::IStatFS* pStat = m_pStat.Get();
    m_pStat.Reset();
    char buffer[3];
    pBlock->Read(0, buffer, 3);
    EXPECT_EQ(pStat->GetReadFiles(), "a.txt\n");
}

// The disk file system is fetched before the shutdown, so that pDisk still refers to it when the
// wrapped one is compared.
TEST_F(StatFS, FoundInTheGlobalChain)
{
    EXPECT_EQ(BAS::FindGlobalStatFS(), nullptr);
    BAS::RCPtr<BAS::IFileSystem> pDisk = BAS::GetGlobalFS();
    BAS::ShutdownGlobalFS();
    BAS::SetGlobalFS(m_pStat);
    EXPECT_EQ(BAS::FindGlobalStatFS(), m_pStat);
    EXPECT_EQ(m_pStat->GetWrappedFS(), pDisk);
}

} // namespace
