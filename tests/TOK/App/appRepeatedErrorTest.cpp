/*
 * Feeds error texts to reports whose callback appends to one shared line list, then checks which
 * lines came out and in what order. The list is emptied before each test.
 */
#include "TOK/App/appRepeatedError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;

void Record(const char* szText) { g_lines.emplace_back(szText); }

class RepeatedErrorTest : public testing::Test {
protected:
    void SetUp() override { g_lines.clear(); }
    TOK::RepeatedErrorReport m_report{Record};
};

TEST_F(RepeatedErrorTest, AnErrorRaisedEveryFrameIsReportedOnceThenCountedWhenItsRunEnds)
{
    for (int i = 0; i < 150; ++i)
        m_report.Failed("attempt to call a nil value");
    // The first failure is passed on at once and unchanged; the other 149 are held back until the
    // run ends.
    EXPECT_EQ(g_lines, std::vector<std::string>{"attempt to call a nil value"});
    m_report.Succeeded();
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_NE(g_lines[1].find("149 more times"), std::string::npos) << g_lines[1];
    EXPECT_NE(g_lines[1].find("nil value"), std::string::npos) << g_lines[1];
}

TEST_F(RepeatedErrorTest, AnotherErrorOrASuccessEndsTheRunAndASingleErrorHasNoCount)
{
    m_report.Failed("a");
    m_report.Failed("a");
    // A different text closes the run of "a" first, so its count line comes before "b".
    m_report.Failed("b");
    m_report.Succeeded();
    // The success in between makes this a new run, so "b" is told again instead of counted.
    m_report.Failed("b");
    m_report.Succeeded();
    ASSERT_EQ(g_lines.size(), 4u);
    EXPECT_EQ(g_lines[0], "a");
    EXPECT_NE(g_lines[1].find("1 more time: a"), std::string::npos) << g_lines[1];
    EXPECT_EQ(g_lines[2], "b");
    EXPECT_EQ(g_lines[3], "b");
}

TEST_F(RepeatedErrorTest, TheEndOfTheGameTellsTheCountOfEveryRunStillGoing)
{
    TOK::RepeatedErrorReport other{Record};
    m_report.Failed("a");
    m_report.Failed("a");
    other.Failed("b");
    other.Failed("b");
    other.Failed("b");
    TOK::EndRepeatedErrorRuns();
    ASSERT_EQ(g_lines.size(), 4u);
    // Joined so that the check holds whichever report is ended first.
    const std::string strAll = g_lines[2] + "|" + g_lines[3];
    EXPECT_NE(strAll.find("1 more time: a"), std::string::npos) << strAll;
    EXPECT_NE(strAll.find("2 more times: b"), std::string::npos) << strAll;
    // An ended run has nothing left to tell, so a second call adds no line.
    TOK::EndRepeatedErrorRuns();
    EXPECT_EQ(g_lines.size(), 4u);
}

} // namespace
