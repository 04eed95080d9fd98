/*
 * Checks how the startup settings are merged from several ini files into one store, and how the
 * helpers read the -ini= switch and truth values. The merge test builds a small folder of files
 * per case, makes it the working folder and loads under a given command line. It then asks the
 * global store which source won a shared key and which sources took part at all.
 */
#include "TOK/App/appStartupIni.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/TOK/StartupFolder.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMounts.h"

namespace {

class StartupIni : public StartupFolder {
protected:
    void SetUp() override
    {
        StartupFolder::SetUp();
        // MountPacks has to come first: it brings the "write" mount that the AppData path goes
        // through. A case's appdata/options.ini is thereby seen as AppData/options.ini.
        MountPacks({});
        ASSERT_TRUE(MountPath("write/appdata/", "AppData"));
    }

    static std::string Value(const char* szSection, const char* szKey)
    {
        const char* szValue = g_Config->Get(szSection, szKey);
        return szValue ? szValue : "(missing)";
    }
};

// Each source sets [S] Last to its name and [S] its own key, so a case shows
// which one won and which ones took part.
TEST_F(StartupIni, LaterSourcesWinKeyByKeyAndUserIniDecidesOnDeveloperIni)
{
    // The order is config.ini, options.ini, developer.ini, user.ini, then the -ini= file. user.ini
    // wins over developer.ini, yet its Developer key decides whether developer.ini takes part, so
    // that key has to be known beforehand.
    struct Case {
        const char* szName;
        std::map<std::string, std::string> files;
        const char* szCommandLine;
        const char* szLast;
        std::map<std::string, std::string> expected;
    };
    // source("user") gives [S] with Last=user and user=1. szExtra comes after those keys, since it
    // opens a section of its own.
    auto source = [](const char* szName, const char* szExtra = "") {
        return std::string("[S]\nLast=") + szName + "\n" + szName + "=1\n" + szExtra;
    };
    const Case cases[] = {
        {"config alone", {{"config.ini", source("config")}}, "", "config", {{"config", "1"}}},
        {"user over config, config's own key kept",
         {{"config.ini", source("config")}, {"user.ini", source("user")}},
         "",
         "user",
         {{"config", "1"}, {"user", "1"}}},
        {"every source in its order",
         {{"config.ini", source("config")},
          {"appdata/options.ini", source("options")},
          {"developer.ini", source("developer")},
          {"user.ini", source("user")},
          {"extra.ini", source("extra")}},
         "-ini=extra",
         "extra",
         {{"options", "1"}, {"developer", "1"}, {"user", "1"}, {"extra", "1"}}},
        {"developer over options",
         {{"config.ini", source("config")},
          {"appdata/options.ini", source("options")},
          {"developer.ini", source("developer")}},
         "",
         "developer",
         {{"options", "1"}}},
        {"user.ini Developer=no leaves developer.ini out",
         {{"config.ini", source("config")},
          {"developer.ini", source("developer")},
          {"user.ini", source("user", "[System]\nDeveloper=no\n")}},
         "",
         "user",
         {{"developer", "(missing)"}}},
        {"user.ini Developer=TRUE lets it in",
         {{"config.ini", source("config")},
          {"developer.ini", source("developer")},
          {"user.ini", source("user", "[System]\nDeveloper=TRUE\n")}},
         "",
         "user",
         {{"developer", "1"}}},
        {"a missing -ini= file is skipped",
         {{"config.ini", source("config")}},
         "-ini=absent",
         "config",
         {}},
        {"no config.ini gives an empty store", {}, "", "(missing)", {}},
    };
    for (const Case& c : cases) {
        // Files of the previous case would otherwise take part in this one.
        std::filesystem::remove_all(m_root / "case");
        std::filesystem::create_directories(m_root / "case/appdata");
        for (const auto& [strPath, strText] : c.files)
            MakeFile("case/" + strPath, strText);
        std::filesystem::current_path(m_root / "case");
        WithCommandLine(c.szCommandLine, [] {
            LoadStartupIni();
            return 0;
        });
        ASSERT_TRUE(g_Config) << c.szName;
        EXPECT_EQ(Value("S", "Last"), c.szLast) << c.szName;
        for (const auto& [strKey, strValue] : c.expected)
            EXPECT_EQ(Value("S", strKey.c_str()), strValue) << c.szName << ": " << strKey;
        // The next case deletes this folder, so the process must not stay in it.
        std::filesystem::current_path(m_root);
    }
}

TEST(StartupIniArgument, TheFirstIniSwitchNamesTheFileWithItsExtension)
{
    struct Case {
        const char* szCommandLine;
        const char* szExpected;
    };
    // The switch matches in any case but the extension does not: TEST.INI gets a second .ini. The
    // switch must start an argument and carry its =; when it is repeated, the first one counts.
    static const Case cases[] = {
        {"", ""},
        {"-ini=test", "test.ini"},
        {"-ini=test.ini", "test.ini"},
        {"-ini=TEST.INI", "TEST.INI.ini"},
        {"-INI=Upper", "Upper.ini"},
        {"-safe -ini=first -ini=second", "first.ini"},
        {"-ini test", ""},
        {"x-ini=test", ""},
    };
    // The entry callback captures nothing, so the current case reaches it through a static
    // pointer.
    static const Case* s_pCase;
    for (const Case& c : cases) {
        s_pCase = &c;
        BAS::ProcessEntry(c.szCommandLine, [] {
            EXPECT_EQ(StartupIniArgument(), s_pCase->szExpected) << s_pCase->szCommandLine;
            return 0;
        });
    }
}

TEST(IniTruth, YesOneAndTrueInAnyCaseAreTrue)
{
    for (const char* szTrue : {"yes", "YES", "1", "true", "True"})
        EXPECT_TRUE(IsIniTrue(szTrue)) << szTrue;
    // The whole text is compared without trimming, so "true " with a space is false.
    for (const char* szFalse : {"no", "0", "", "y", "on", "true ", "2"})
        EXPECT_FALSE(IsIniTrue(szFalse)) << szFalse;
    EXPECT_FALSE(IsIniTrue(nullptr));
}

} // namespace
