// Cursor layers and hiding, the file dialogs through an injected desktop,
// the clipboard and opening addresses through a recording opener.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/TOK/Script/ViewFixture.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsWin.h"
#include "Platform/Dialogs/FileDialog.h"
#include "Platform/Shell/OpenAddress.h"

namespace {

using Platform::Dialogs::FileDialogRequest;

std::vector<FileDialogRequest> s_requests;
// An empty optional stands for a dialog the user cancelled.
std::optional<std::string> s_answer;

std::optional<std::string> AnswerDialog(const FileDialogRequest& request)
{
    s_requests.push_back(request);
    return s_answer;
}

std::vector<std::vector<std::string>> s_launches;

// argv ends with a null pointer. The arguments are copied into strings so they can be compared
// after the call has returned.
bool RecordLaunch(const char* const* argv)
{
    s_launches.emplace_back();
    for (; *argv; ++argv)
        s_launches.back().push_back(*argv);
    return true;
}

class DesktopGlobals : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        s_requests.clear();
        s_answer = std::nullopt;
        s_launches.clear();
        Platform::Dialogs::SetFileDialogProvider(AnswerDialog);
        Platform::Shell::SetAddressLauncher(RecordLaunch);
    }

    void TearDown() override
    {
        Platform::Shell::SetAddressLauncher(nullptr);
        Platform::Dialogs::SetFileDialogProvider(nullptr);
        ViewFixture::TearDown();
    }
};

TEST_F(DesktopGlobals, TheWaitCursorCoversTheUICursorWhichCoversTheApplicationsOne)
{
    EXPECT_EQ(Eval("GetMouseCursor()"), "Common/UI/cursor.tga");
    Run("SetAppMouseCursor('app.tga') SetUIMouseCursor('ui.tga')");
    EXPECT_EQ(Eval("GetMouseCursor()"), "ui.tga");
    // The UI cursor can change while the wait cursor covers it; the change does not show.
    Run("SetWaitMouseCursor(true) SetUIMouseCursor('other.tga')");
    EXPECT_EQ(Eval("GetMouseCursor()"), "Common/UI/waitcursor.tga");
    EXPECT_EQ(m_engine.m_strCursor, "Common/UI/waitcursor.tga");
    // Calling SetUIMouseCursor without an argument, or with nil as below, empties the UI layer and
    // uncovers app.tga.
    Run("SetWaitMouseCursor(false) SetUIMouseCursor()");
    EXPECT_EQ(Eval("GetMouseCursor()"), "app.tga");
    Run("SetUIMouseCursor('ui.tga') SetUIMouseCursor(nil)");
    EXPECT_EQ(m_engine.m_strCursor, "app.tga");
    // A wrong type is reported and leaves the wait cursor off.
    Run("SetWaitMouseCursor('yes')");
    EXPECT_NE(Reported().find("'boolean' expected"), std::string::npos);
    EXPECT_EQ(Eval("GetMouseCursor()"), "app.tga");
}

TEST_F(DesktopGlobals, TheCursorCountsAsHiddenWhileTheWindowIsInactive)
{
    EXPECT_EQ(Eval("IsMouseCursorHidden()"), "false");
    Run("HideMouseCursor()");
    EXPECT_EQ(Eval("IsMouseCursorHidden()"), "true");
    Run("ShowMouseCursor()");
    // Nothing has hidden the cursor at this point; the inactive window alone makes the answer
    // true.
    BAS::Terminal::SetActive(false);
    EXPECT_EQ(Eval("IsMouseCursorHidden()"), "true");
    // The active flag is process-wide, so it is put back for whatever runs next.
    BAS::Terminal::SetActive(true);
    EXPECT_EQ(Eval("IsMouseCursorHidden()"), "false");
}

TEST_F(DesktopGlobals, DialogsTakeTwoOrThreeArgumentsAndOtherCountsOpenEmpty)
{
    // The dialog answers with backslashes, and Lua receives the path with forward slashes.
    s_answer = "C:\\games\\slot 1.sav";
    // The filter text holds names and patterns in turn, each ended by a zero character. The
    // doubled backslashes leave \0 for Lua to turn into that character.
    EXPECT_EQ(Eval("OpenBrowseDialog('Saves/', 'Saved games\\0*.sav;*.save\\0All\\0*.*\\0\\0')"), "C:/games/slot 1.sav");
    ASSERT_EQ(s_requests.size(), 1u);
    EXPECT_FALSE(s_requests[0].bSave);
    EXPECT_EQ(s_requests[0].strFolder, BAS::CWinFS::ToWinPath("Saves/"));
    // With two arguments, the open dialog's name field starts as the first filter's name.
    EXPECT_EQ(s_requests[0].strFileName, "Saved games");
    EXPECT_TRUE(s_requests[0].bMustExist);
    EXPECT_EQ(s_requests[0].filters,
              (std::vector<std::pair<std::string, std::string>>{{"Saved games", "*.sav;*.save"}, {"All", "*.*"}}));

    // The third argument means different things: here it says whether the file must exist, in
    // SaveBrowseDialog it is the proposed file name. The filter also works without closing zeros.
    Run("OpenBrowseDialog('', 'Maps\\0*.map', false)");
    EXPECT_FALSE(s_requests[1].bMustExist);
    EXPECT_EQ(s_requests[1].strFolder, "");
    EXPECT_EQ(s_requests[1].filters, (std::vector<std::pair<std::string, std::string>>{{"Maps", "*.map"}}));

    Run("SaveBrowseDialog('Saves/', 'S\\0*.sav\\0', 'mine.sav')");
    EXPECT_TRUE(s_requests[2].bSave);
    EXPECT_EQ(s_requests[2].strFileName, "mine.sav");
    // The first call has a valid count and only lacks a file name. The calls with zero and four
    // arguments still open a dialog, with no folder or filters and with bMustExist set.
    Run("SaveBrowseDialog('a', 'b') OpenBrowseDialog() SaveBrowseDialog(1, 2, 3, 4)");
    ASSERT_EQ(s_requests.size(), 6u);
    EXPECT_EQ(s_requests[3].strFileName, "");
    for (size_t i = 4; i < 6; ++i) {
        EXPECT_EQ(s_requests[i].strFolder, "");
        EXPECT_TRUE(s_requests[i].filters.empty());
        EXPECT_TRUE(s_requests[i].bMustExist);
    }

    // A wrong type, unlike a wrong count, opens no dialog: the number of requests stays at 6.
    Run("OpenBrowseDialog(1, {})");
    EXPECT_NE(Reported().find("arg 2 - 'string' expected"), std::string::npos);
    EXPECT_EQ(s_requests.size(), 6u);
}

TEST_F(DesktopGlobals, ACancelledDialogAnswersNothingAndLongNamesAreCut)
{
    // s_answer is still empty from SetUp, so the dialog counts as cancelled and no value comes
    // back. The 3000-character name reaches it cut to 2047.
    EXPECT_EQ(Eval("select('#', SaveBrowseDialog('', '', string.rep('n', 3000)))"), "0");
    EXPECT_EQ(s_requests.back().strFileName, std::string(2047, 'n'));
}

TEST_F(DesktopGlobals, TheClipboardKeepsText)
{
    Run("CopyToClipboard('copied, with ümlauts')");
    EXPECT_EQ(Eval("GetFromClipboard()"), "copied, with ümlauts");
    Run("CopyToClipboard('')");
    EXPECT_EQ(Eval("select('#', GetFromClipboard())"), "0");
}

TEST_F(DesktopGlobals, WebAddressesReachTheOpenerWholeAndOthersAreRefused)
{
    // Spaces and quotes stay inside one argument after xdg-open. The scheme is matched without
    // regard to case, and the address is passed on as written.
    Run("OpenAddress('http://example.com/a b?q=\"x\"&y=\\'z\\'') OpenAddress('HTTPS://example.com/')");
    ASSERT_EQ(s_launches.size(), 2u);
    EXPECT_EQ(s_launches[0], (std::vector<std::string>{"xdg-open", "http://example.com/a b?q=\"x\"&y='z'"}));
    EXPECT_EQ(s_launches[1], (std::vector<std::string>{"xdg-open", "HTTPS://example.com/"}));
    for (const char* szAddress : {"-rf", "/usr/bin/xterm", "file:///etc/passwd", "run.sh", "smb://host/share",
                                  "javascript:alert(1)", "http://", "http:/x", " https://example.com"}) {
        Run(std::string("OpenAddress('") + szAddress + "')");
        EXPECT_NE(Reported().find(std::string("only http:// and https:// addresses, not ") + szAddress),
                  std::string::npos)
            << szAddress;
    }
    EXPECT_EQ(s_launches.size(), 2u);
}

TEST_F(DesktopGlobals, ProcessFacts)
{
    // These values depend on the machine, so they are compared with the engine's own functions.
    EXPECT_EQ(Eval("GetExecDirectory()"), BAS::GetExecDirectory());
    EXPECT_EQ(Eval("GetUsername()"), BAS::GetUserName());
}

} // namespace
