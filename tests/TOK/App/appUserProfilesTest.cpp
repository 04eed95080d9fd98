// Player profiles in a temporary AppData: first start, odd folders, a stale
// current.ini, deletions around the active one, SetUser and the mount.
#include "TOK/App/appUserProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "BAS/Core/loc.h"
#include "BAS/Files/fsFileUtil.h"
#include "TOK/App/appMultiUserLib.h"
#include "TOK/App/appStartupIni.h"
#include "lauxlib.h"
#include "tests/TOK/StartupFolder.h"

namespace {

using namespace TOK;

// Sets up a user folder and the Lua library for tests on the global list of profiles. The list and
// the active index outlive a test, so TearDown clears them and the next one starts from what lies
// on disk.
class UserProfiles : public StartupScripts {
protected:
    void SetUp() override
    {
        StartupScripts::SetUp();
        // The order matters: LoadStartupIni reads config.ini, SelectUserPaths takes its mode from
        // that and mounts AppData, and profiles live below AppData. The empty config gives normal
        // mode, on which the path in Users() depends.
        MakeFile("config.ini", "");
        LoadStartupIni();
        SelectUserPaths();
        OpenMultiUserLib(L);
    }
    void TearDown() override
    {
        g_UserProfiles.clear();
        g_ActiveUser = 0;
        StartupScripts::TearDown();
    }

    std::filesystem::path Users() const { return m_root / "home/.local/share/Vellora2/Users"; }

    // A profile folder written as the game writes it.
    static void MakeProfile(const char* szFolder, const char* szName)
    {
        UserProfile profile;
        NewUserProfile(profile);
        profile.strName = szName;
        WriteUserProfile(profile, szFolder);
    }

    std::string Eval(const std::string& strExpression)
    {
        // On a Lua error the message lies on the stack where the result would be, so it is both
        // reported here and returned.
        EXPECT_EQ(luaL_dostring(L, ("return tostring(" + strExpression + ")").c_str()), 0) << lua_tostring(L, -1);
        std::string strValue = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strValue;
    }
};

TEST_F(UserProfiles, FirstStartMakesProfileOneActiveAndMounted)
{
    LoadUserProfiles();
    ASSERT_EQ(g_UserProfiles.size(), 1u);
    const UserProfile& profile = g_UserProfiles[0];
    EXPECT_EQ(profile.strFolder, "AppData/Users/1");
    EXPECT_EQ(profile.strName, BAS::TranslateText("[[2284][No name][]]"));
    EXPECT_EQ(profile.strCountry, "[[660][unknown][]]");
    ASSERT_EQ(profile.strUid.size(), 19u);
    EXPECT_EQ(profile.strUid.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(profile.seeds.size(), 25u);
    EXPECT_EQ(g_ActiveUser, 0);
    EXPECT_NE(Read("AppData/Users/current.ini").find("AppData/Users/1"), std::string::npos);
    // CurrentUser is mounted on the active profile's folder, so the file must turn up in folder 1.
    BAS::WriteStringToFile("AppData/CurrentUser/mine.txt", "x");
    EXPECT_TRUE(std::filesystem::exists(Users() / "1/mine.txt"));

    // Read back as written, through the compressed file.
    UserProfile again;
    NewUserProfile(again);
    ReadUserProfile(again, "AppData/Users/1");
    EXPECT_EQ(again.strUid, profile.strUid);
    EXPECT_EQ(again.seeds, profile.seeds);
}

TEST_F(UserProfiles, OddFoldersAndAStaleCurrentIni)
{
    MakeProfile("AppData/Users/2", "Two");
    MakeProfile("AppData/Users/10", "Ten");
    std::filesystem::create_directories(Users() / "empty");
    std::filesystem::create_directories(Users() / "notes");
    BAS::WriteStringToFile("AppData/Users/current.ini", "[current]\nplayer=AppData/Users/gone\n");
    // Folders without a user.ini are passed over, leaving two profiles, and a current.ini naming a
    // missing folder falls back to index 0.
    LoadUserProfiles();
    ASSERT_EQ(g_UserProfiles.size(), 2u);
    EXPECT_EQ(g_ActiveUser, 0);
    AddNewUserProfile();
    // The new number follows the highest one, 10 + 1 = 11, and gaps such as 1 or 3 are not filled.
    // The new profile is appended at index 2 and made active.
    EXPECT_EQ(g_UserProfiles.back().strFolder, "AppData/Users/11");
    EXPECT_EQ(g_ActiveUser, 2);
    EXPECT_EQ(Eval("MultiUser.GetActive().folder"), "AppData/Users/11");
    EXPECT_EQ(Eval("MultiUser.GetUser(5)"), "false");
    EXPECT_EQ(Eval("MultiUser.GetUser('x')"), "false");
}

TEST_F(UserProfiles, DamagedFilesAndListSizesReadAsFarAsTheyGo)
{
    std::filesystem::create_directories(Users() / "4");
    // A negative size gives an empty list although an entry exists. The huge size must not lead to
    // two billion strings; the 3 expected below equals the number of keys in the section: size, 0
    // and 1.
    BAS::WriteStringToFile("AppData/Users/4/user.ini",
                           "[user]\nname=Four\n[data1]\nsize=-3\n0=a\n[data2]\nsize=2000000000\n0=a\n1=b\n");
    // A compressed user.ini cut short reads as one without keys.
    MakeProfile("AppData/Users/5", "Five");
    const std::string strWhole = ReadHostFile((Users() / "5/user.ini").string());
    MakeFile((Users() / "5/user.ini").string(), strWhole.substr(0, strWhole.size() / 2));
    LoadUserProfiles();
    ASSERT_EQ(g_UserProfiles.size(), 2u);
    if (g_UserProfiles[0].strFolder != "AppData/Users/4")
        std::swap(g_UserProfiles[0], g_UserProfiles[1]);
    EXPECT_EQ(g_UserProfiles[1].strFolder, "AppData/Users/5");
    // Without keys the seeds keep their count of 25 and read as zero.
    EXPECT_EQ(g_UserProfiles[1].seeds, std::vector<int32_t>(25, 0));
    EXPECT_TRUE(g_UserProfiles[0].data1.empty());
    EXPECT_EQ(g_UserProfiles[0].data2.size(), 3u);
    EXPECT_EQ(g_UserProfiles[0].data2[1], "b");
}

TEST_F(UserProfiles, DeletionsAroundTheActiveProfile)
{
    for (const char* szFolder : {"AppData/Users/1", "AppData/Users/2", "AppData/Users/3"})
        MakeProfile(szFolder, szFolder);
    LoadUserProfiles();
    ASSERT_EQ(g_UserProfiles.size(), 3u);
    SetActiveUser(2);
    // The folder is kept because it identifies the active profile after its index has moved.
    const std::string strActive = g_UserProfiles[2].strFolder;
    const std::string strCurrentIni = Read("AppData/Users/current.ini");
    // A link inside a profile goes, what it points to stays.
    std::filesystem::create_directories(m_root / "outside");
    MakeFile("outside/keep.txt", "keep");
    const std::string strVictim = g_UserProfiles[0].strFolder;
    // substr(14) cuts off "AppData/Users/", which has 14 characters, leaving the folder's own
    // name.
    std::filesystem::create_directory_symlink(m_root / "outside", Users() / strVictim.substr(14) / "link");

    DeleteUserProfile(7);
    DeleteUserProfile(-1);
    EXPECT_EQ(g_UserProfiles.size(), 3u);
    EXPECT_EQ(g_ActiveUser, 2);
    // Removing an entry below the active one moves it from index 2 to 1, while the profile stays
    // the same.
    DeleteUserProfile(0);
    EXPECT_EQ(g_ActiveUser, 1);
    EXPECT_EQ(g_UserProfiles[1].strFolder, strActive);
    EXPECT_FALSE(std::filesystem::exists(Users() / strVictim.substr(14)));
    EXPECT_TRUE(std::filesystem::exists(m_root / "outside/keep.txt"));
    // A folder already gone takes only its record with it.
    std::filesystem::remove_all(Users() / g_UserProfiles[1].strFolder.substr(14));
    // This deletes the active profile itself: index 0 takes over, but current.ini is not rewritten
    // and still names the old folder, a case LoadUserProfiles copes with.
    DeleteUserProfile(1);
    EXPECT_EQ(g_ActiveUser, 0);
    EXPECT_EQ(g_UserProfiles.size(), 1u);
    EXPECT_EQ(Read("AppData/Users/current.ini"), strCurrentIni);
    DeleteUserProfile(0);
    EXPECT_TRUE(g_UserProfiles.empty());
    EXPECT_EQ(Eval("MultiUser.GetActive()"), "false");
    EXPECT_EQ(Eval("MultiUser.GetCount()"), "0");
}

TEST_F(UserProfiles, SetUserRewritesTheProfileAndActivatesIt)
{
    for (const char* szFolder : {"AppData/Users/1", "AppData/Users/2", "AppData/Users/3"})
        MakeProfile(szFolder, "old");
    LoadUserProfiles();
    // The profile index counts from 0, so 2 is the third one. The number 5 is stored as the text
    // "5".
    ASSERT_EQ(luaL_dostring(L, "MultiUser.SetUser(2, 'Ann', 'Here', {'a', 5}, {}, {'z'})"), 0);
    EXPECT_EQ(g_ActiveUser, 2);
    UserProfile read;
    NewUserProfile(read);
    ReadUserProfile(read, g_UserProfiles[2].strFolder);
    EXPECT_EQ(read.strName, "Ann");
    EXPECT_EQ(read.data1, (std::vector<std::string>{"a", "5"}));
    EXPECT_EQ(read.data3, (std::vector<std::string>{"z"}));
    // Two ways of counting meet here: GetUser(2) counts from 0, but data1 is a Lua list from 1, so
    // data1[2] is the second entry.
    EXPECT_EQ(Eval("MultiUser.GetUser(2).data1[2]"), "5");
    EXPECT_EQ(Eval("MultiUser.GetUser(2).comment"), "");
    // A profile that is not there changes nothing.
    ASSERT_EQ(luaL_dostring(L, "MultiUser.SetUser(9, 'B', 'C', {}, {}, {})"), 0);
    EXPECT_EQ(g_ActiveUser, 2);
    ASSERT_EQ(luaL_dostring(L, "MultiUser.SetActive(0)"), 0);
    EXPECT_EQ(g_ActiveUser, 0);
    // SetActive moves the CurrentUser mount along, so the file lands in profile 0, not in 2.
    BAS::WriteStringToFile("AppData/CurrentUser/note.txt", "x");
    EXPECT_TRUE(std::filesystem::exists(Users() / g_UserProfiles[0].strFolder.substr(14) / "note.txt"));
}

} // namespace
