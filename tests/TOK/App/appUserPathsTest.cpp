/*
 * Checks where the engine paths AppData and MyDocuments lead on the host in each mode, and how
 * these mounts are made and removed. Tests write config files, load the settings, then select the
 * paths, in that order, since the mode comes from the loaded store. Results are read by
 * translating engine paths to host paths or by looking for files on either side.
 */
#include "TOK/App/appUserPaths.h"

#include <gtest/gtest.h>

#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsTranslated.h"
#include "tests/TOK/StartupFolder.h"
#include "TOK/App/appStartupIni.h"

namespace {

class UserPaths : public StartupFolder {
protected:
    void SetUp() override
    {
        StartupFolder::SetUp();
        MountPacks({});
    }

    // The host path an engine path reaches.
    static std::string HostPathOf(const char* szPath)
    {
        std::string strHost;
        EXPECT_TRUE(BAS::GetOSPath(szPath, strHost)) << szPath;
        return strHost;
    }

    std::string Home() const { return (m_root / "home").string(); }
};

TEST_F(UserPaths, EachModePutsAppDataAndMyDocumentsInItsFolders)
{
    struct Case {
        const char* szConfig;
        bool bDeveloper;
        std::string strAppData;
        std::string strMyDocuments;
    };
    const std::string strData = Home() + "/.local/share/";
    // Normal mode puts a folder of the game's own under both places. Developer mode leaves it out
    // and moves MyDocuments below the data folder. AppDataToExeFolder moves AppData alone; the
    // pictures stay where normal mode has them.
    const Case cases[] = {
        {"", false, strData + "Vellora2/", Home() + "/Pictures/Vellora2/"},
        {"[System]\nDeveloper=1\n", true, strData, strData + "Pictures/"},
        {"[System]\nDeveloper=no\nAppDataToExeFolder=true\n", false, BAS::GetExecDirectory(),
         Home() + "/Pictures/Vellora2/"},
    };
    for (const Case& c : cases) {
        MakeFile("config.ini", c.szConfig);
        LoadStartupIni();
        SelectUserPaths();
        EXPECT_EQ(g_bDeveloper, c.bDeveloper) << c.szConfig;
        EXPECT_EQ(HostPathOf("AppData/x.ini"), c.strAppData + "x.ini") << c.szConfig;
        EXPECT_EQ(HostPathOf("MyDocuments/shot.jpg"), c.strMyDocuments + "shot.jpg") << c.szConfig;
        EXPECT_TRUE(std::filesystem::is_directory(c.strMyDocuments)) << c.szConfig;
        // The reverse table, from host folder to engine name, has to match too; its key ends in a
        // separator.
        EXPECT_EQ(BAS::TranslatedFolders()[c.strAppData], "AppData") << c.szConfig;
        UnmountUserPaths();
        // "write" went with the user mounts; the next case needs it again.
        BAS::ShutdownGlobalFS();
        MountPacks({});
    }
}

TEST_F(UserPaths, AUserIniSayingNoKeepsDeveloperModeOff)
{
    // Two files ask for developer mode, but user.ini has the last word over both and its no wins.
    MakeFile("config.ini", "[System]\nDeveloper=yes\n");
    MakeFile("developer.ini", "[System]\nDeveloper=yes\n");
    MakeFile("user.ini", "[System]\nDeveloper=no\n");
    LoadStartupIni();
    EXPECT_STREQ(g_Config->Get("System", "Developer"), "no");
    SelectUserPaths();
    EXPECT_FALSE(g_bDeveloper);
}

TEST_F(UserPaths, FilesWrittenToAppDataLandInTheUserFolder)
{
    MakeFile("config.ini", "");
    LoadStartupIni();
    SelectUserPaths();
    // Written through the engine path and read back by host path, so the mount itself is tested,
    // not just the translation.
    ASSERT_TRUE(BAS::WriteStringToFile("AppData/options.ini", "[Video]\nWidth=800\n"));
    EXPECT_EQ(ReadHostFile(Home() + "/.local/share/Vellora2/options.ini"), "[Video]\nWidth=800\n");
}

TEST_F(UserPaths, AFolderThatCannotBeCreatedIsLoggedAndNotMounted)
{
    // A plain file takes the name of the parent folder, so sub cannot be created beneath it.
    MakeFile("blocker", "a file where a folder should be");
    EXPECT_FALSE(MountPath("write/blocker/sub/", "Blocked"));
    EXPECT_FALSE(BAS::FSExists("Blocked"));
    EXPECT_NE(LogText().find("Can't create path: write/blocker/sub/"), std::string::npos);
}

// The inner mount goes first; names not mounted, or unmounted already, are
// passed over without an error.
TEST_F(UserPaths, UnmountingPassesOverNamesNotMounted)
{
    ASSERT_TRUE(MountPath("write/userdata/", "AppData"));
    ASSERT_TRUE(MountPath("write/userdata/current/", "AppData/CurrentUser"));
    MakeFile("userdata/x.txt", "x");
    MakeFile("userdata/current/y.txt", "y");
    EXPECT_TRUE(BAS::FSExists("AppData/x.txt"));
    EXPECT_TRUE(BAS::FSExists("AppData/CurrentUser/y.txt"));
    UnmountUserPaths();
    // The second call finds the names gone already and must not log an error.
    UnmountUserPaths();
    EXPECT_FALSE(BAS::FSExists("AppData/x.txt"));
    EXPECT_FALSE(BAS::FSExists("AppData/CurrentUser/y.txt"));
    EXPECT_FALSE(BAS::FSExists("write/userdata/x.txt"));
    EXPECT_EQ(LogText().find("Can't unregister TransFS"), std::string::npos) << LogText();
}

TEST_F(UserPaths, WithoutShadersInTheDataOrTheSourceTreeNothingIsMountedAndNoErrorLogged)
{
    MakeFile("config.ini", "");
    LoadStartupIni();
    // Absent shaders count as a debug note, not a failure: the call still returns true and no line
    // carries an error level.
    EXPECT_TRUE(SelectUserPaths());
    EXPECT_FALSE(BAS::FSExists("Shaders/GFX"));
    EXPECT_NE(LogText().find("[Debug] No Shaders/GFX in the data or the source tree"), std::string::npos)
        << LogText();
    EXPECT_EQ(LogText().find("Error]"), std::string::npos) << LogText();
}

TEST(PathSeparator, IsAppendedUnlessEitherSeparatorEndsThePath)
{
    EXPECT_EQ(WithPathSeparator("a"), "a/");
    EXPECT_EQ(WithPathSeparator("a/"), "a/");
    // A backslash counts as a separator too and is kept as it stands; an empty path becomes "/".
    EXPECT_EQ(WithPathSeparator("a\\"), "a\\");
    EXPECT_EQ(WithPathSeparator(""), "/");
}

} // namespace
