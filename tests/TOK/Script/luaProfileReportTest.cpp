/*
 * Checks the HTML report written from recorded script calls against a golden file, and the rules
 * by which it replaces, extends or leaves alone AppData/profile.html. The tests feed fixed times
 * straight into the recorder, write the report and read the file back; no Lua code runs. Whether
 * the report is appended depends on two things together: the engine's report-written flag and the
 * presence of the file. The flag and the recorder are shared by the whole process, so they are
 * reset before and after each test.
 */
#include "TOK/Script/luaProfileReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/BAS/DiskFolderFS.h"
#include "BAS/Core/crEngineProfileFlag.h"
#include "BAS/Files/fsException.h"

namespace {

constexpr const char* kReport = "AppData/profile.html";

class LuaProfileReportTest : public DiskFolderFS {
protected:
    void SetUp() override
    {
        // Read before the test enters its own folder.
        const char* szData = std::getenv("VL_TEST_DATA");
        // Without the environment variable the golden file is looked for below the current folder.
        m_strGolden = ReadHostFile(std::string(szData ? szData : ".") + "/TOK/profile.html");
        // An empty golden text would match a report that wrote nothing.
        ASSERT_FALSE(m_strGolden.empty());
        DiskFolderFS::SetUp();
        // The path is relative, so the folder can be made only after the base SetUp has entered
        // the test's own folder.
        std::filesystem::create_directory("AppData");
        DestroyScriptProfileRecorder();
        BAS::SetEngineProfileReportWritten(false);
    }

    void TearDown() override
    {
        DestroyScriptProfileRecorder();
        BAS::SetEngineProfileReportWritten(false);
        DiskFolderFS::TearDown();
    }

    const std::string& GoldenReport() const { return m_strGolden; }

    // Calls whose times print exactly in every unit of the report.
    static void RecordSample()
    {
        // The two "f" records agree in name, source and line and so become one entry with two
        // calls. The others cover a C function with line -1, a name of "?", and a time of 0.4
        // nanoseconds.
        CreateScriptProfileRecorder();
        RecordScriptProfileCall("f", "@x.lua", 3, 0.002f, 0.003f);
        RecordScriptProfileCall("f", "@x.lua", 3, 0.004f, 0.005f);
        RecordScriptProfileCall("print", "=[C]", -1, 0.5f, 0.5f);
        RecordScriptProfileCall("?", "@main.lua", 0, 0.000003f, 2.0f);
        RecordScriptProfileCall("tiny", "=[C]x", -1, 0.0000000004f, 0.0000000004f);
    }

    std::string m_strGolden;
};

TEST_F(LuaProfileReportTest, ReportMatchesTheGoldenFile)
{
    RecordSample();
    WriteScriptProfileReport();
    EXPECT_EQ(ReadHostFile(kReport), GoldenReport());
}

TEST_F(LuaProfileReportTest, NewReportReplacesAnOldFile)
{
    // With the flag clear, a file already there counts as another run's and is overwritten.
    MakeFile(kReport, "an older run's report that is longer than the head text of the new one ...");
    RecordSample();
    WriteScriptProfileReport();
    EXPECT_EQ(ReadHostFile(kReport), GoldenReport());
}

TEST_F(LuaProfileReportTest, AppendsAfterTheEngineReportOfThisRun)
{
    // When appending, the page head is left out: the existing text is followed by a line break and
    // then the golden text from its first link on.
    const std::string strHead = "\t<head>\n\t\t<style type=\"text/css\">";
    const std::string& strGolden = GoldenReport();
    size_t uTables = strGolden.find("<a href");
    // A failed search would make the substr below throw.
    ASSERT_NE(uTables, std::string::npos);

    MakeFile(kReport, "ENGINE");
    BAS::SetEngineProfileReportWritten(true);
    RecordSample();
    WriteScriptProfileReport();
    EXPECT_EQ(ReadHostFile(kReport), "ENGINE<br/>" + strGolden.substr(uTables));
    EXPECT_EQ(strGolden.compare(0, strHead.size(), strHead), 0);
}

TEST_F(LuaProfileReportTest, FlagWithoutTheFileWritesANewReport)
{
    BAS::SetEngineProfileReportWritten(true);
    RecordSample();
    WriteScriptProfileReport();
    EXPECT_EQ(ReadHostFile(kReport), GoldenReport());
}

TEST_F(LuaProfileReportTest, NothingRecordedLeavesTheFileAlone)
{
    // An empty recorder and no recorder at all are both treated as nothing to report, and no file
    // is made.
    CreateScriptProfileRecorder();
    WriteScriptProfileReport();
    EXPECT_FALSE(std::filesystem::exists(kReport));
    DestroyScriptProfileRecorder();
    WriteScriptProfileReport();
    EXPECT_FALSE(std::filesystem::exists(kReport));
}

TEST_F(LuaProfileReportTest, CallsAccumulatePerFunction)
{
    RecordScriptProfileCall("g", "@y.lua", 7, 0.001f, 0.001f);
    RecordScriptProfileCall("g", "@y.lua", 7, 0.003f, 0.003f);
    RecordScriptProfileCall("g", "@y.lua", 8, 0.004f, 0.004f);
    WriteScriptProfileReport();
    std::string strReport = ReadHostFile(kReport);
    // The two entries share the local sum, so each has half of it.
    EXPECT_NE(strReport.find("g - @y.lua(7)\n\t\t\t</td>\n\t\t\t<td align =\"right\">\n\t\t\t50.00%\n\t\t\t</td>\n"
                             "\t\t\t<td align = \"right\">\n2\t\t\t</td>\n"),
              std::string::npos);
    EXPECT_NE(strReport.find("g - @y.lua(8)\n\t\t\t</td>\n\t\t\t<td align =\"right\">\n\t\t\t50.00%"), std::string::npos);
}

TEST_F(LuaProfileReportTest, AFailedOpenEndsTheReport)
{
    // Without its folder the report file cannot be created, and the error has to reach the caller.
    std::filesystem::remove("AppData");
    RecordSample();
    EXPECT_THROW(WriteScriptProfileReport(), BAS::FS::Exception);
}

} // namespace
