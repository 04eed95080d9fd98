// The file dialogs: zenity's arguments for a request, a stand-in "zenity"
// first on the path that writes down its arguments and answers or cancels,
// and no dialog without a display.
#include "Platform/Dialogs/FileDialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Platform::Dialogs::FileDialogRequest;

TEST(FileDialog, ZenityGetsTheFolderNameAndFilters)
{
    FileDialogRequest request;
    request.bSave = true;
    request.strFolder = "/home/u/saves";
    request.strFileName = "my game.sav";
    request.filters = {{"Saves", "*.sav;*.save"}, {"All", "*.*"}};
    // Folder and name are joined with a slash, and the semicolons between patterns become spaces.
    // The blank in "my game.sav" needs no quoting, since an argument is one element of the vector.
    EXPECT_EQ(Platform::Dialogs::ZenityArguments(request),
              (std::vector<std::string>{"zenity", "--file-selection", "--save", "--filename=/home/u/saves/my game.sav",
                                        "--file-filter=Saves | *.sav *.save", "--file-filter=All | *.*"}));
    // An empty request adds no option for the parts it lacks.
    EXPECT_EQ(Platform::Dialogs::ZenityArguments(FileDialogRequest{}),
              (std::vector<std::string>{"zenity", "--file-selection"}));
}

// Puts a private folder first on PATH, so a lookup of "zenity" finds the script from WriteZenity
// before an installed one. The environment belongs to the whole process, so SetUp saves PATH and
// DISPLAY for TearDown to put back.
class StandInZenity : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of one another's
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("vl_zenity_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_strPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const char* szDisplay = std::getenv("DISPLAY");
        // Kept apart from the text, because an unset DISPLAY and an empty one must be restored
        // differently.
        m_bHadDisplay = szDisplay != nullptr;
        m_strDisplay = szDisplay ? szDisplay : "";
        ::setenv("PATH", (m_folder.string() + ":" + m_strPath).c_str(), 1);
        ::setenv("DISPLAY", ":99", 1);
    }

    void TearDown() override
    {
        ::setenv("PATH", m_strPath.c_str(), 1);
        if (m_bHadDisplay)
            ::setenv("DISPLAY", m_strDisplay.c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        std::filesystem::remove_all(m_folder);
    }

    // A zenity that writes one argument a line and ends with the status,
    // printing the answer first.
    void WriteZenity(const std::string& strAnswer, int iStatus)
    {
        const std::filesystem::path script = m_folder / "zenity";
        // The stream is a temporary, so the script is flushed and closed before it is run.
        // Arguments are appended to args.txt, so several runs in one test add up. The answer
        // stands in single quotes in the script and must not contain one.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << (m_folder / "args.txt").string()
                              << "'; done\nprintf '%s\\n' '" << strAnswer << "'\nexit " << iStatus << "\n";
        // Without the execute bit the script could not be started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // Gives an empty string if the script has not run, as there is then no file to read.
    std::string Arguments() const
    {
        std::ifstream file(m_folder / "args.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_folder;
    std::string m_strPath;
    std::string m_strDisplay;
    bool m_bHadDisplay = false;
};

TEST_F(StandInZenity, TheChosenPathComesBackWithoutItsLineEnd)
{
    WriteZenity("/tmp/a b/chosen.sav", 0);
    FileDialogRequest request;
    request.strFolder = "/tmp/a b";
    request.filters = {{"Saves; old", "*.sav"}};
    EXPECT_EQ(Platform::Dialogs::ShowFileDialog(request), std::optional<std::string>("/tmp/a b/chosen.sav"));
    // A folder without a file name ends in a slash, which marks it as the place to open in rather
    // than the choice. The semicolon in the filter's label stays, since only those in the pattern
    // separate anything.
    EXPECT_EQ(Arguments(), "--file-selection\n--filename=/tmp/a b/\n--file-filter=Saves; old | *.sav\n");
}

TEST_F(StandInZenity, CancellingAndNoDisplayGiveNoPath)
{
    // Status 1 is how zenity reports a cancelled dialog.
    WriteZenity("", 1);
    EXPECT_EQ(Platform::Dialogs::ShowFileDialog(FileDialogRequest{}), std::nullopt);
    EXPECT_EQ(Arguments(), "--file-selection\n");
    // This script would answer with success, so the missing path below can only come from the
    // missing display.
    WriteZenity("/tmp/x", 0);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(Platform::Dialogs::ShowFileDialog(FileDialogRequest{}), std::nullopt);
}

} // namespace
