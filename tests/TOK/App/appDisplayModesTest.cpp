/*
 * Checks the resolution list built from the window system's modes, the script functions that read
 * it, and the mode changes that scripts and the config ask of the render engine. A fake window
 * system supplies the modes and the desktop mode, and a recording engine keeps each request for
 * comparison. The list and the engine pointer live outside the fixture, so SetUp and TearDown set
 * and clear them around each test, and a test has to call Build before it reads the list.
 */
#include "TOK/App/appDisplayModes.h"

#include <gtest/gtest.h>

#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptionsLib.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/App/RecordingVideoEngine.h"
#include "tests/TOK/ConsoleCapture.h"

using TOK::DisplayModeEntry;
using Platform::DisplayMode;

namespace {

class DisplayModes : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        g_pRenderEngine = &m_engine;
        TOK::RegisterOptionsLib(L);
    }

    void TearDown() override
    {
        g_pRenderEngine = nullptr;
        // The list would outlast the fixture, so it is rebuilt with no depths and the next test
        // does not start with these entries.
        TOK::BuildResolutionList(0, 0, {});
        ConsoleCapture::TearDown();
    }

    // The fake system must hold the modes before the list is built from them. Modes below
    // 1024x768, or of a depth other than 32 or 24, are left out.
    void Build(std::vector<DisplayMode> modes, DisplayMode current)
    {
        m_window.m_modes = std::move(modes);
        m_window.m_current = current;
        TOK::BuildResolutionList(1024, 768, {32, 24});
    }

    FakeWindowSystem m_window;
    RecordingVideoEngine m_engine;
};

TEST_F(DisplayModes, ListKeepsAllowedModesByDepthThenSizeWithDistinctRates)
{
    // Three of the ten modes drop out: one for its 16 bits, 800x600 and 1024x700 for their size.
    // The other seven fold into four entries, as rates of one size and depth share an entry and
    // the repeated 75 counts once. Depth 24 sorts before 32 although the depths were passed as 32,
    // 24.
    Build({{1024, 768, 16, 60}, {1024, 768, 32, 75}, {1024, 768, 24, 60}, {1024, 768, 32, 60},
           {800, 600, 32, 60}, {1600, 1200, 24, 85}, {1024, 700, 32, 60}, {1024, 768, 24, 75},
           {1024, 768, 32, 75}, {1280, 1024, 32, 60}},
          {1280, 1024, 32, 60});
    const std::vector<DisplayModeEntry> expected = {
        {1024, 768, 24, {60, 75}}, {1600, 1200, 24, {85}}, {1024, 768, 32, {60, 75}}, {1280, 1024, 32, {60}}};
    EXPECT_EQ(TOK::GetResolutionList(), expected);
}

TEST_F(DisplayModes, DesktopEntryAndRateAreFound)
{
    struct Case {
        DisplayMode desktop;
        int32_t iEntry;
        int32_t iRate;
    };
    const std::vector<DisplayMode> modes = {{1024, 768, 32, 60}, {1024, 768, 32, 75}, {1280, 1024, 32, 60},
                                            {800, 600, 32, 60}};
    // The second value is the entry's index and the third the index of the rate within it, so a 75
    // Hz desktop at 1024x768 gives 0 and 1. The last two desktops are not in the list, one too
    // small and one not offered, and fall back to 0 and 0.
    for (const Case& c : {Case{{1024, 768, 32, 75}, 0, 1}, Case{{1280, 1024, 32, 60}, 1, 0},
                          Case{{800, 600, 32, 60}, 0, 0}, Case{{1920, 1080, 32, 60}, 0, 0}}) {
        Build(modes, c.desktop);
        // Starting from -1 shows that the call writes the rate even when it finds no match.
        int32_t iRate = -1;
        EXPECT_EQ(TOK::FindCurrentResolution(&iRate), c.iEntry) << c.desktop.m_iWidth;
        EXPECT_EQ(iRate, c.iRate) << c.desktop.m_iWidth;
        Run("e, r = options.GetCurResolutionAndRefresh()");
        // Scripts count from 1, so both indexes are one higher than in C++.
        EXPECT_EQ(Global("e"), std::to_string(c.iEntry + 1));
        EXPECT_EQ(Global("r"), std::to_string(c.iRate + 1));
    }
}

TEST_F(DisplayModes, ScriptListHoldsEveryEntryWithItsRates)
{
    Build({{1024, 768, 32, 60}, {1024, 768, 32, 75}, {1280, 1024, 24, 70}}, {1024, 768, 32, 60});
    Run("local t = options.GetResolutions()\n"
        "text = #t .. ':'\n"
        "for _, e in ipairs(t) do\n"
        "  text = text .. e.width .. 'x' .. e.height .. 'x' .. e.bits .. '@' .. table.concat(e.refresh_rates, '/') .. ' '\n"
        "end");
    EXPECT_EQ(Global("text"), "2:1280x1024x24@70 1024x768x32@60/75 ");
}

TEST_F(DisplayModes, ChangeVideoModeRequestsAllSixValues)
{
    Run("options.ChangeVideoMode(1280, 1024, 32, 60, 4, true)");
    ASSERT_EQ(m_engine.m_requests.size(), 1u);
    EXPECT_EQ(m_engine.m_requests[0], RecordingVideoEngine::Request(1280, 1024, 32, 60, 4, true));
    // Empties the console first, so that a line found below can only come from the bad call.
    TakeLines();
    // A string for the flag, a missing flag, a word for the width and a zero width each print to
    // the console and request nothing, so the count stays at 1.
    for (const char* szCall :
         {"options.ChangeVideoMode(1280, 1024, 32, 60, 4, 'yes')", "options.ChangeVideoMode(1280, 1024, 32, 60, 4)",
          "options.ChangeVideoMode('wide', 1024, 32, 60, 4, false)", "options.ChangeVideoMode(0, 1024, 32, 60, 4, false)"}) {
        Run(szCall);
        EXPECT_FALSE(TakeLines().empty()) << szCall;
    }
    EXPECT_EQ(m_engine.m_requests.size(), 1u);
}

TEST_F(DisplayModes, StatusAndDeviceFailureComeFromTheEngine)
{
    m_engine.m_iState = 1;
    m_engine.m_bFailed = true;
    Run("s = options.VideoModeChangeStatus() failed = options.CheckResourceFailureStatus() "
        "options.ClearResourceFailureStatus() after = options.CheckResourceFailureStatus()");
    EXPECT_EQ(Global("s"), "1");
    EXPECT_EQ(Global("failed"), "true");
    EXPECT_EQ(Global("after"), "false");
    // Without an engine the script functions still answer: status 0 and no failure.
    g_pRenderEngine = nullptr;
    Run("s = options.VideoModeChangeStatus() failed = options.CheckResourceFailureStatus() "
        "options.ClearResourceFailureStatus()");
    EXPECT_EQ(Global("s"), "0");
    EXPECT_EQ(Global("failed"), "false");
}

TEST_F(DisplayModes, ModeFromConfigIsRequested)
{
    g_Config->SetInt("Engine", "Width", 1600);
    g_Config->SetInt("Engine", "Height", 1200);
    g_Config->SetInt("Engine", "ColorBits", 32);
    g_Config->SetInt("Engine", "Frequency", 75);
    TOK::ApplyVideoModeFromConfig();
    ASSERT_EQ(m_engine.m_requests.size(), 1u);
    EXPECT_EQ(m_engine.m_requests[0], RecordingVideoEngine::Request(1600, 1200, 32, 75, 0, false));
    // With one key gone the config gives no complete mode, so no second request is made.
    g_Config->RemoveKey("Engine", "Height");
    TOK::ApplyVideoModeFromConfig();
    EXPECT_EQ(m_engine.m_requests.size(), 1u);
}

} // namespace
