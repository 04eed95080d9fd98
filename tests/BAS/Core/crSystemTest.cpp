/*
 * Checks the system layer: command line words, path text, version codes, the executable's
 * location, user folders and registry settings. The first groups are mostly tables of input and
 * expected output. The tests on UserFolders need more care, because environment variables and the
 * registry store belong to the whole process. That fixture points both at a temporary folder and
 * puts the variables back afterwards, so the real settings of the user are not read.
 */
#include "BAS/Core/crSystem.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "BAS/Core/crReg.h"
#include "Platform/Registry/Registry.h"
#include "tests/BAS/TempFolder.h"

using namespace BAS;

namespace {

TEST(CommandLine, SplitsAtRunsOfBlanksOnly)
{
    struct Case {
        const char* szLine;
        std::vector<std::string> words;
    };
    // Only the space separates words. A tab stays inside its word, quotes do not hold words
    // together, and leading or trailing runs yield no empty words.
    const Case cases[] = {
        {"a  b", {"a", "b"}},
        {"  -world Demo  -safe ", {"-world", "Demo", "-safe"}},
        {"a\tb c", {"a\tb", "c"}},
        {"\"x y\"", {"\"x", "y\""}},
        {"-packs:C:\\My Packs", {"-packs:C:\\My", "Packs"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.szLine), c.words) << c.szLine;
}

// At file scope because the lambda that fills it captures nothing.
std::vector<std::string> s_seen;

TEST(CommandLine, TheGameSeesTheWordsWhileItRuns)
{
    char szProgram[] = "vellora2", szFirst[] = "-world", szSecond[] = "Demo";
    char* args[] = {szProgram, szFirst, szSecond};
    s_seen.clear();
    int iResult = ProcessEntry(3, args, [] {
        // Runs one step past both ends, where GetArg answers null. The program name is left out,
        // so three entries in args give a count of 2 and four lines here.
        for (int i = -1; i <= GetArgCount(); ++i)
            s_seen.push_back(GetArg(i) ? GetArg(i) : "(null)");
        return 7;
    });
    EXPECT_EQ(iResult, 7);
    EXPECT_EQ(s_seen, (std::vector<std::string>{"(null)", "-world", "Demo", "(null)"}));
    // The words are only there during the call; afterwards the count is back to 0.
    EXPECT_EQ(GetArgCount(), 0);
}

TEST(SystemText, ForwardSlashesKeepADoubledBackslash)
{
    struct Case {
        const char* szIn;
        const char* szOut;
    };
    // Only the doubled backslash at the start of a path is kept; the single one after "server" is
    // turned.
    const Case cases[] = {
        {"C:\\Games\\x.exe", "C:/Games/x.exe"},
        {"\\\\server\\share", "\\\\server/share"},
        {"a/b", "a/b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string strPath = c.szIn;
        ToForwardSlashes(strPath);
        EXPECT_EQ(strPath, c.szOut);
    }
}

TEST(SystemVersion, CodesFollowTheReportedFigures)
{
    struct Case {
        OSVersionInfo version;
        int iCode;
    };
    // The figures are bNT, major, minor and build, and combinations without a code give 0. For
    // 4.10 the build decides: 1998 gives 2 and 2222 gives 3. The last row holds 2221 in its low
    // sixteen bits and must give 2, although the whole number is above 2222.
    const Case cases[] = {
        {{false, 4, 0, 950}, 1},    {{false, 4, 10, 1998}, 2}, {{false, 4, 10, 2222}, 3},
        {{false, 4, 90, 3000}, 4},  {{false, 3, 0, 0}, 0},     {{true, 3, 51, 0}, 5},
        {{true, 4, 0, 1381}, 6},    {{true, 4, 1, 0}, 0},      {{true, 5, 0, 2195}, 7},
        {{true, 5, 1, 2600}, 8},    {{true, 5, 2, 3790}, 9},   {{true, 5, 3, 0}, 0},
        {{true, 6, 1, 7600}, 10},   {{true, 7, 0, 0}, 0},      {{false, 4, 10, 0x10000 + 2221}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSVersionCode(c.version), c.iCode)
            << c.version.bNT << " " << c.version.uMajor << "." << c.version.uMinor << "." << c.version.uBuild;
    EXPECT_FALSE(IsWin9x());
}

TEST(SystemPaths, TheExecutableIsFoundFromItsFolderAndName)
{
    std::string strDirectory = GetExecDirectory();
    ASSERT_FALSE(strDirectory.empty());
    // The closing slash lets the file name be appended directly, as done below.
    EXPECT_EQ(strDirectory.back(), '/');
    // Ties the test to the name of its executable; building it under another name fails here.
    EXPECT_STREQ(GetExecFilename(), "test_bas");
    EXPECT_TRUE(std::filesystem::exists(strDirectory + GetExecFilename()));
    EXPECT_NE(GetUserName(), "");
}

// The user's folders and the registry store live below a temporary home.
class UserFolders : public TempFolder {
protected:
    // The old values are saved before the first change. Tests that read the store file again
    // repeat the last two calls in this order.
    void SetUp() override
    {
        TempFolder::SetUp();
        for (const char* szName : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* szValue = std::getenv(szName);
            // An unset variable is kept as nullopt, apart from one set to an empty text, so that
            // TearDown can unset it again.
            m_saved.emplace_back(szName, szValue ? std::optional<std::string>(szValue) : std::nullopt);
        }
        ::setenv("HOME", m_root.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        Platform::Registry::SetStoreFile((m_root / "registry.ini").string());
        SetAppKeyName("Vellora2");
    }

    // Without this, later tests in the same process would inherit the changed environment.
    void TearDown() override
    {
        for (const auto& [strName, value] : m_saved) {
            if (value)
                ::setenv(strName.c_str(), value->c_str(), 1);
            else
                ::unsetenv(strName.c_str());
        }
        Platform::Registry::SetStoreFile("");
        TempFolder::TearDown();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(UserFolders, SpecialFoldersComeFromTheXdgSettings)
{
    std::string strHome = m_root.string();
    EXPECT_EQ(GetAppDataFolder(), strHome + "/.local/share");
    EXPECT_EQ(GetMyDocumentsFolder(), strHome + "/Documents");
    EXPECT_EQ(GetMyPicturesFolder(), strHome + "/Pictures");
    // Built from the pictures folder, not the documents folder, plus the key name and a closing
    // slash.
    EXPECT_EQ(GetGameDocumentsFolder(), strHome + "/Pictures/Vellora2/");
    // With XDG_CONFIG_HOME unset the file is looked up below HOME. The results change without any
    // reset, so the settings are read again on each call. $HOME is filled in and the closing slash
    // of a folder is dropped.
    MakeFile(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                       "XDG_PICTURES_DIR=\"/media/pictures/\"\n");
    ::setenv("XDG_DATA_HOME", "/srv/data/", 1);
    EXPECT_EQ(GetMyDocumentsFolder(), strHome + "/Dokumente");
    EXPECT_EQ(GetMyPicturesFolder(), "/media/pictures");
    EXPECT_EQ(GetGameDocumentsFolder(), "/media/pictures/Vellora2/");
    EXPECT_EQ(GetAppDataFolder(), "/srv/data");
    EXPECT_EQ(GetSpecialFolder(0x1C), "");
}

TEST_F(UserFolders, RegistryValuesFallBackToTheirDefaults)
{
    EXPECT_EQ(GetRegistryLanguage(), "English");
    EXPECT_EQ(GetRegistryAppName(), "Vellora2");
    // With true the default is withheld, which tells a missing value from one that happens to
    // equal it.
    EXPECT_EQ(GetRegistryAppName(true), "");
    // The section is written in other letter case than the key name and is still found, unlike the
    // value "language".
    MakeFile("registry.ini", "[HKEY_LOCAL_MACHINE\\software\\corvane games\\VELLORA2]\n"
                             "language=French\n"
                             "AppName=Vellora Deluxe\n");
    Platform::Registry::SetStoreFile((m_root / "registry.ini").string());
    SetAppKeyName("Vellora2");
    EXPECT_EQ(GetRegistryLanguage(), "English") << "value names are compared exactly";
    EXPECT_EQ(GetRegistryAppName(true), "Vellora Deluxe");
}

TEST_F(UserFolders, AValueTooLongForItsBufferEndsTheSearch)
{
    RegKey key(RegKey(RegKey(RegKey(), "Software"), "Corvane Games"), "Vellora2");
    // Written before Language, so the search meets the long value first and gives up, and Language
    // reads as empty. Once Path is short again the same lookup succeeds.
    key.SetValue("Path", std::string(1100, 'p'));
    key.SetValue("Language", "German");
    EXPECT_EQ(key.GetValue("Language"), "");
    key.SetValue("Path", "/games/vellora2");
    EXPECT_EQ(key.GetValue("Language"), "German");
    // Written values survive a new reading of the store.
    Platform::Registry::SetStoreFile((m_root / "registry.ini").string());
    SetAppKeyName("Vellora2");
    // The default is English, so German can only come from the file.
    EXPECT_EQ(GetRegistryLanguage(), "German");
}

} // namespace
