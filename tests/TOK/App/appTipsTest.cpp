/*
 * Checks how tips are read from an XML file and handed out one at a time. Start closes any earlier
 * session, writes the files and opens a new one; Next then draws a tip. Tips come in file order
 * until each has been shown, after which any may come except the one just shown, unless it is the
 * only one. Closing stores the position in the options file for the next session.
 */
#include "TOK/App/appTips.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptionsFile.h"
#include "tests/TOK/App/OptionsFolder.h"
#include "tests/TOK/LogCapture.h"

namespace {

constexpr const char* kThreeTips = "<tips><tip><text>0</text></tip><tip><text>1</text></tip><text>2</text></tips>";

class Tips : public OptionsFolder {
protected:
    void TearDown() override
    {
        TOK::DoneTips();
        g_bDeveloper = false;
        OptionsFolder::TearDown();
    }

    static void Start(const std::string& strXml, const std::string& strOptions = "")
    {
        // Closing stores the old position in options.ini, so it has to happen before the case's
        // own file is written there. Empty strOptions leaves the file as it is.
        TOK::DoneTips();
        MakeFile("Data/tips.xml", strXml);
        if (!strOptions.empty())
            MakeFile("AppData/options.ini", strOptions);
        TOK::InitTips();
    }

    static std::string Next() { return TOK::PickNextTip().strText; }
};

TEST_F(Tips, TextsBecomeTipsOfThisRunsKind)
{
    const std::string strXml = R"(<tips>
        <tip link="http://a"><text>One</text><text>Two</text></tip>
        <tip developer="1" link="d"><text>Dev</text></tip>
        <group><text>Loose</text></group>
        <tip link="x"><group><text>Deep</text></group></tip>
        </tips>)";
    Start(strXml);
    using TOK::TipRecord;
    // The link comes from the text's direct parent: One and Two share it, while Deep, with a group
    // in between, has none. Dev is left out of a normal run.
    const std::vector<TipRecord> normal = {{"One", "http://a"}, {"Two", "http://a"}, {"Loose", ""}, {"Deep", ""}};
    EXPECT_EQ(TOK::PickNextTip(), normal[0]);
    for (size_t i = 1; i < normal.size(); ++i)
        EXPECT_EQ(TOK::PickNextTip(), normal[i]);

    // A developer run has just the developer tip; LastTip=-1 starts it from the beginning, in
    // place of the position the normal run stored.
    g_bDeveloper = true;
    Start(strXml, "[Tips]\nLastTip=-1\n");
    EXPECT_EQ(TOK::PickNextTip(), (TipRecord{"Dev", "d"}));
    EXPECT_EQ(TOK::PickNextTip(), (TipRecord{"Dev", "d"}));
}

TEST_F(Tips, ParseErrorIsLoggedAndKeepsTheTipsBeforeIt)
{
    LogCapture log;
    Start("<tips><tip><text>Kept</text></tip><tip><text>Lost");
    EXPECT_EQ(log.Take("Tips xml parsing error").size(), 1u);
    EXPECT_EQ(Next(), "Kept");
    EXPECT_EQ(Next(), "Kept");
}

TEST_F(Tips, FileOrderFirstThenNeverTheSameTwiceInARow)
{
    Start(kThreeTips);
    EXPECT_EQ(Next(), "0");
    EXPECT_EQ(Next(), "1");
    EXPECT_EQ(Next(), "2");
    std::string strPrevious = "2";
    for (int i = 0; i < 50; ++i) {
        const std::string strTip = Next();
        EXPECT_NE(strTip, strPrevious);
        strPrevious = strTip;
    }
}

TEST_F(Tips, StoredStateDecidesTheNextTip)
{
    // The next tip is LastTip + 1: 1 gives 2, while -5 or no value gives 0. For 7, past the end,
    // and for 2147483647, where adding one would overflow an int, any of the three will do.
    struct Case {
        const char* szStored;
        const char* szNext;  // null: any tip
    };
    for (const Case& c : {Case{"[Tips]\nAllShown=0\nLastTip=1\n", "2"}, Case{"[Tips]\nAllShown=0\nLastTip=-5\n", "0"},
                          Case{"[Tips]\nAllShown=0\n", "0"}, Case{"[Tips]\nAllShown=0\nLastTip=7\n", nullptr},
                          Case{"[Tips]\nAllShown=0\nLastTip=2147483647\n", nullptr}}) {
        Start(kThreeTips, c.szStored);
        const std::string strTip = Next();
        if (c.szNext)
            EXPECT_EQ(strTip, c.szNext) << c.szStored;
        else
            EXPECT_TRUE(strTip == "0" || strTip == "1" || strTip == "2") << c.szStored;
    }
}

TEST_F(Tips, OneTipComesAgainAndAgain)
{
    Start("<tips><text>Only</text></tips>");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Next(), "Only");
}

TEST_F(Tips, DoneTipsStoresTheStateAndAloneWritesNothing)
{
    TOK::DoneTips();
    EXPECT_FALSE(std::filesystem::exists("AppData/options.ini"));

    Start(kThreeTips, "[Options]\nDetails=High\n");
    // Two draws show tips 0 and 1, so LastTip is 1, and AllShown stays 0 with tip 2 still unseen.
    Next();
    Next();
    TOK::DoneTips();
    BAS::RCPtr<BAS::IIni> pIni = TOK::LoadOptionsIni();
    EXPECT_EQ(pIni->GetInt("Tips", "LastTip"), 1);
    EXPECT_EQ(pIni->GetInt("Tips", "AllShown"), 0);
    EXPECT_STREQ(pIni->Get("Options", "Details"), "High");
    EXPECT_EQ(TOK::PickNextTip(), TOK::TipRecord{});
}

TEST_F(Tips, MissingFileHasNoTips)
{
    std::filesystem::remove("Data/tips.xml");
    TOK::InitTips();
    EXPECT_EQ(TOK::PickNextTip(), TOK::TipRecord{});
}

} // namespace
