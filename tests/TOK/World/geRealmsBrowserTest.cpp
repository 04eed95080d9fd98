// A world's realms.xml read into a realm list: valid realms in file order,
// invalid ones skipped with their line, the default resolved after parsing,
// and the look-ups on the current list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/BAS/DiskFolderFS.h"
#include "tests/TOK/LogCapture.h"
#include "TOK/World/geRealmsBrowser.h"

namespace {

// Each test starts with three existing realm folders under W and no realms.xml until it writes
// one.
class RealmsBrowserTest : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        for (const char* szFolder : {"W/Forest", "W/Hills", "W/Lake"})
            std::filesystem::create_directories(szFolder);
    }

    void TearDown() override
    {
        // The list and the default index outlive a test, so they are reset here to keep one test's
        // realms out of the next.
        GetRealmList().clear();
        GetDefaultRealmIndex() = 0;
        DiskFolderFS::TearDown();
    }

    static void Write(const std::string& strText)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load. A second call replaces the earlier text.
        std::ofstream("W/realms.xml") << strText;
    }

    LogCapture m_log;
};

TEST_F(RealmsBrowserTest, ValidRealmsAreListedAndTheDefaultIsResolvedAfterParsing)
{
    // Eleven realm entries give three valid ones and eight log lines. The default names Lake
    // before Lake has been read, so it can't be resolved on sight. Lake sits inside a group and is
    // still found, and the second Forest is kept, since a repeated name is no error. "Forest" and
    // "Lake/" both end up with one trailing slash.
    Write("<realms><default realm='Lake'/>"
          "<realm name='Forest' dir='Forest' desc='Trees'/>"
          "<group><realm name='Lake' dir='Lake/' desc='Water'/></group>"
          "<realm name='' dir='Hills' desc='x'/>"
          "<realm name='NoDir' desc='x'/>"
          "<realm name='Gone' dir='Gone' desc='x'/>"
          "<realm name='NoDesc' dir='Hills'/>"
          "<realm name='Forest' dir='Hills' desc='Second'/>"
          "<realm name='Up' dir='../W' desc='x'/><realm name='Root' dir='/tmp' desc='x'/>"
          "<realm name='Drive' dir='C:' desc='x'/><realm name='Down' dir='Lake/Deep' desc='x'/></realms>");
    RealmList list;
    // Seven is outside the resulting list, so the later value 1 can only come from resolving Lake.
    uint32_t uDefault = 7;
    ASSERT_TRUE(RealmsBrowser::Load("W/realms.xml", list, uDefault));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_strFolder, "W/Forest/");
    EXPECT_EQ(list[1].m_strFolder, "W/Lake/");
    EXPECT_EQ(list[2].m_strDescription, "Second");
    EXPECT_EQ(uDefault, 1u);
    const std::vector<std::string> lines = m_log.Take("realms_browser");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("Realm name not set"), std::string::npos);
    EXPECT_NE(lines[1].find("Realm directory not set"), std::string::npos);
    EXPECT_NE(lines[2].find("Realm directory does not exist: W/Gone/"), std::string::npos);
    EXPECT_NE(lines[3].find("Realm description not set"), std::string::npos);
    // The four rejected directories follow the first four lines in file order, hence the offset of
    // 4.
    for (size_t i = 0; const char* szDir : {"../W", "/tmp", "C:", "Lake/Deep"})
        EXPECT_NE(lines[4 + i++].find(std::string("W/realms.xml: realm directory \"") + szDir + "\" is not a plain name"),
                  std::string::npos)
            << szDir;

    GetRealmList() = list;
    // Look-up by name ignores case and returns the first of the two Forests, whereas look-up by
    // key is case-sensitive.
    EXPECT_EQ(FindRealmByName("forest"), &GetRealmList()[0]);
    EXPECT_EQ(FindRealm(BAS::StringKey("Lake")), &GetRealmList()[1]);
    EXPECT_EQ(FindRealm(BAS::StringKey("lake")), nullptr);
    // One past the last of three realms, so there is no default to return.
    GetDefaultRealmIndex() = 3;
    EXPECT_EQ(TOK::GetDefaultRealmInfo(), nullptr);
}

TEST_F(RealmsBrowserTest, FailuresAnswerFalseAndKeepWhatWasRead)
{
    RealmList list;
    uint32_t uDefault = 5;
    EXPECT_FALSE(RealmsBrowser::Load("W/realms.xml", list, uDefault));
    EXPECT_NE(m_log.Take("Realms xml file does not exist: W/realms.xml").size(), 0u);

    // The text breaks off inside the second realm. Forest was complete by then and stays in the
    // list, but the default keeps its 5 because parsing failed.
    Write("<realms><realm name='Forest' dir='Forest' desc='Trees'/><realm");
    EXPECT_FALSE(RealmsBrowser::Load("W/realms.xml", list, uDefault));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(uDefault, 5u);
    EXPECT_NE(m_log.Take("Error parsing W/realms.xml").size(), 0u);

    // The default matches no realm, so the only listed one is returned instead.
    Write("<realms><default realm='None'/><realm name='Hills' dir='Hills' desc='Up'/></realms>");
    RealmInfo info;
    ASSERT_TRUE(TOK::LoadDefaultRealmInfo("W/realms.xml", info));
    EXPECT_EQ(info.m_name, BAS::StringKey("Hills"));
    // Well-formed but without realms, so there is nothing to fall back on and the call fails.
    Write("<realms/>");
    EXPECT_FALSE(TOK::LoadDefaultRealmInfo("W/realms.xml", info));
}

} // namespace
