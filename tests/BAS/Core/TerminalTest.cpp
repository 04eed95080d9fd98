/*
 * Messages queued on a fake window system are pumped through Terminal::ProcessMessages, and a
 * recording target turns the resulting key, mouse and system events into short texts, so a test
 * compares the whole sequence in one step. The fixture opens an 800 by 600 window before each test
 * and ends it with Terminal::Done, because Terminal is reached through static calls and its state
 * would otherwise carry over. The last tests call the Dispatch functions directly and need no
 * window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "tests/BAS/FakeWindowSystem.h"

using namespace Platform;
using BAS::Terminal;

namespace {

// Writes every event it sees as a short text, and consumes what it is told to.
class RecordingTarget : public Terminal::Target {
public:
    // Constructing a target is enough to make it receive events, and targets are asked in the
    // order they were built. The log is held by reference and must outlive the target.
    RecordingTarget(std::vector<std::string>& log, std::string strName, bool bConsume = false)
        : m_log(log), m_strName(std::move(strName)), m_bConsume(bConsume)
    {
    }
    int32_t OnKey(const Terminal::KeyEvent* p) override
    {
        // The numbers are type, key, character and repeat, so "A key 2 65 65 0" is type 2 with key
        // 65, character 65 and no repeat.
        m_log.push_back(m_strName + " key " + std::to_string(p->m_uType) + " " + std::to_string(p->m_iKey) + " " +
                        std::to_string(p->m_uChar) + " " + std::to_string(p->m_uRepeat));
        return Result();
    }
    int32_t OnMouse(const Terminal::MouseEvent* p) override
    {
        m_log.push_back(m_strName + " mouse " + std::to_string(p->m_uType) + " " + std::to_string(p->m_iX) + "," +
                        std::to_string(p->m_iY) + " " + std::to_string(p->m_iWheel));
        return Result();
    }
    int32_t OnSystem(int32_t iEvent) override
    {
        // IsActive is sampled inside the handler, so the suffix shows whether the flag was set at
        // the moment the event arrived, not after the pump returned.
        m_log.push_back(m_strName + " system " + std::to_string(iEvent) + (Terminal::IsActive() ? " active" : ""));
        return Result();
    }
    // Worked out anew at each event, so a test can flip m_bConsume between two dispatches.
    int32_t Result() const { return m_bConsume ? Terminal::eConsumed : Terminal::eContinueProcessing; }

    std::vector<std::string>& m_log;
    std::string m_strName;
    bool m_bConsume;
};

class TerminalTest : public ::testing::Test {
protected:
    // The fake is a member and therefore exists before Init runs. A failed assertion here keeps
    // the test body from running without a window.
    void SetUp() override { ASSERT_TRUE(BAS::RenderWindow::Init("Test", 0, 800, 600, 0)); }
    void TearDown() override { Terminal::Done(); }

    FakeWindowSystem m_system;
    std::vector<std::string> m_log;
};

TEST_F(TerminalTest, WindowIsCentredInTheWorkAreaAndSecondInitFails)
{
    // The work area is 1040 high although the desktop is 1080, which gives the origin (560, 220)
    // that the later tests calculate with.
    EXPECT_EQ(m_system.m_rcClient.m_iLeft, (1920 - 800) / 2);
    EXPECT_EQ(m_system.m_rcClient.m_iTop, (1040 - 600) / 2);
    EXPECT_EQ(Terminal::GetClientOriginX(), 560);
    // The refused call must not disturb the first window, so the width below is still 800 and not
    // 640.
    EXPECT_FALSE(BAS::RenderWindow::Init("Again", 0, 640, 480, 0));
    EXPECT_EQ(Terminal::GetWidth(), 800);
    // The safe width is nine tenths of 800, which leaves 40 on either side: 40 + 720 + 40 = 800.
    EXPECT_EQ(Terminal::GetSafeWidth(), 720);
    EXPECT_EQ(Terminal::GetSafeLeft(), 40);
}

// Plain centring would give a left edge of (1920 - 4000) / 2 = -1040; the expected position is cut
// to 0. The test stands outside the fixture because a second Init would fail there, so it has to
// call Done itself.
TEST(TerminalPlacement, OversizedWindowIsPlacedAtTheOrigin)
{
    FakeWindowSystem system;
    ASSERT_TRUE(BAS::RenderWindow::Init("Big", 0, 4000, 3000, 0));
    EXPECT_EQ(system.m_rcClient.m_iLeft, 0);
    EXPECT_EQ(system.m_rcClient.m_iTop, 0);
    Terminal::Done();
}

struct MessageCase {
    const char* szName;
    uint32_t uCode;
    uint64_t wParam;
    int64_t lParam;
    std::string strResult;
    std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.szName;
}

class WindowProcCases : public TerminalTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(WindowProcCases, DeliverTheEventRecords)
{
    RecordingTarget target(m_log, "A");
    const MessageCase& c = GetParam();
    m_system.Queue(c.uCode, c.wParam, c.lParam, c.strResult);
    EXPECT_TRUE(Terminal::ProcessMessages());
    EXPECT_EQ(m_log, c.expected);
}

// Bit 30 of lParam marks a key that was already down: it gives repeat 1 for a key press but stays
// 0 for a release. The bytes E2 82 AC are UTF-8 for 0x20AC, so the input method result arrives as
// characters 8364 and 97. The wheel delta is the signed upper word, 0xFF88 = -120, and its
// position becomes 600 - 560 = 40 and 300 - 220 = 80.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowProcCases,
    ::testing::Values(
        MessageCase{"KeyDown", WM_KEYDOWN, 0x41, 0, "", {"A key 2 65 65 0"}},
        MessageCase{"KeyDownRepeat", WM_KEYDOWN, 0x41, int64_t{1} << 30, "", {"A key 2 65 65 1"}},
        MessageCase{"SysKeyUp", WM_SYSKEYUP, 0x12, int64_t{1} << 30, "", {"A key 1 18 0 0"}},
        MessageCase{"Char", WM_CHAR, 'x', 0, "", {"A key 0 -1 120 0"}},
        MessageCase{"WideChar", WM_CHAR, 0x20AC, 0, "", {"A key 0 -1 8364 0"}},
        MessageCase{"ImeComposing", WM_IME_COMPOSITION, 0, 0, "", {"A key 3 -1 0 0"}},
        MessageCase{"ImeResult", WM_IME_COMPOSITION, 0, GCS_RESULTSTR, "\xE2\x82\xAC" "a", {"A key 0 -1 8364 0", "A key 0 -1 97 0"}},
        MessageCase{"ImeStartNotConsumed", WM_IME_STARTCOMPOSITION, 0, 0, "", {"A key 4 -1 0 0", "A key 5 -1 0 0"}},
        MessageCase{"LeftDown", WM_LBUTTONDOWN, 0, MakeLParam(10, 20), "", {"A mouse 3 10,20 0"}},
        MessageCase{"RightDouble", WM_RBUTTONDBLCLK, 0, MakeLParam(1, 2), "", {"A mouse 8 1,2 0"}},
        MessageCase{"MiddleUp", WM_MBUTTONUP, 0, MakeLParam(3, 4), "", {"A mouse 10 3,4 0"}},
        // Wheel positions arrive in screen coordinates; the origin is (560, 220).
        MessageCase{"WheelBack", WM_MOUSEWHEEL, uint64_t{0xFF88} << 16, MakeLParam(600, 300), "", {"A mouse 2 40,80 -120"}},
        MessageCase{"SizeIsCutAtTheDesktop", WM_SIZE, 0, MakeLParam(800, 1000), "", {"A system 0"}},
        MessageCase{"ScreenSaverSwallowed", WM_SYSCOMMAND, SC_SCREENSAVE, 0, "", {}}),
    [](const auto& info) { return std::string(info.param.szName); });

// The window starts at 220, so a height of 1000 would end at 1220, below the desktop's 1080; 860
// remains.
TEST_F(TerminalTest, SizeMessageHeightStopsAtTheDesktopBottom)
{
    m_system.Queue(WM_SIZE, 0, MakeLParam(800, 1000));
    Terminal::ProcessMessages();
    EXPECT_EQ(Terminal::GetHeight(), 1080 - 220);
}

// Each move is delivered as type 0, and a single type 1 event with the last position follows once
// the queue is drained.
TEST_F(TerminalTest, MouseMovesGiveOnePositionEventAfterTheBatch)
{
    RecordingTarget target(m_log, "A");
    m_system.Queue(WM_MOUSEMOVE, 0, MakeLParam(1, 1));
    m_system.Queue(WM_MOUSEMOVE, 0, MakeLParam(2, 2));
    m_system.Queue(WM_MOUSEMOVE, 0, MakeLParam(3, 4));
    EXPECT_TRUE(Terminal::ProcessMessages());
    EXPECT_EQ(m_log, (std::vector<std::string>{"A mouse 0 1,1 0", "A mouse 0 2,2 0", "A mouse 0 3,4 0",
                                               "A mouse 1 3,4 0"}));
    EXPECT_EQ(Terminal::GetMousePos().x, 3);
    EXPECT_FALSE(Terminal::GetMousePos().HasZ());
}

TEST_F(TerminalTest, QuitEndsThePumpAndLeavesLaterMessagesQueued)
{
    RecordingTarget target(m_log, "A");
    m_system.Queue(WM_CHAR, 'a');
    m_system.Queue(WM_QUIT);
    m_system.Queue(WM_CHAR, 'b');
    EXPECT_FALSE(Terminal::ProcessMessages());
    EXPECT_EQ(m_log, (std::vector<std::string>{"A key 0 -1 97 0"}));
    EXPECT_EQ(m_system.m_queue.size(), 1u);
}

// The close message leads to a quit that the same pump picks up, hence the false result. The
// window itself stays until Done.
TEST_F(TerminalTest, CloseOnlyPostsQuit)
{
    m_system.Queue(WM_CLOSE);
    EXPECT_TRUE(Terminal::ProcessMessages() == false);
    EXPECT_TRUE(m_system.m_bWindow);
}

// Unlike the screen saver command, which is swallowed, this one must be passed on, or the window
// could not be closed from its menu.
TEST_F(TerminalTest, CloseCommandGoesToTheDefaultProcedure)
{
    m_system.Queue(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(Terminal::ProcessMessages());
}

TEST_F(TerminalTest, ActivationOrderAndStateReset)
{
    RecordingTarget target(m_log, "A");
    // Activation, a held button and a mouse position give the second half of the test some state
    // to lose.
    m_system.Queue(WM_ACTIVATE, WA_CLICKACTIVE);
    m_system.Queue(WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
    m_system.Queue(WM_MOUSEMOVE, 0, MakeLParam(7, 8));
    Terminal::ProcessMessages();
    EXPECT_TRUE(Terminal::IsLeftButtonDown());
    ASSERT_TRUE(m_system.m_clip.has_value());
    EXPECT_EQ(m_system.m_clip->m_iLeft, 560);

    m_log.clear();
    // A nonzero upper word means minimised and outweighs WA_ACTIVE, so this counts as
    // deactivation. The event still reads "active": targets are told first, and the flag is
    // cleared afterwards.
    m_system.Queue(WM_ACTIVATE, WA_ACTIVE | (1u << 16)); // minimised
    Terminal::ProcessMessages();
    EXPECT_EQ(m_log, (std::vector<std::string>{"A system 2 active"}));
    EXPECT_FALSE(Terminal::IsActive());
    EXPECT_FALSE(Terminal::IsLeftButtonDown());
    EXPECT_EQ(Terminal::GetMousePos().x, 0);
    EXPECT_FALSE(m_system.m_clip.has_value());
}

TEST_F(TerminalTest, ActivationSetsTheFlagBeforeTheEvent)
{
    RecordingTarget target(m_log, "A");
    // The second call changes nothing and must not send a second event.
    Terminal::SetActive(true);
    Terminal::SetActive(true);
    EXPECT_EQ(m_log, (std::vector<std::string>{"A system 1 active"}));
}

// Hiding and showing only take effect in the next pump, and a pump without a change makes no
// system call, so three pumps give two calls.
TEST_F(TerminalTest, CursorStateIsAppliedOncePerChange)
{
    Terminal::HideCursor();
    Terminal::ProcessMessages();
    Terminal::ProcessMessages();
    Terminal::ShowCursor();
    Terminal::ProcessMessages();
    EXPECT_EQ(m_system.m_showCalls, (std::vector<bool>{false, true}));
}

TEST_F(TerminalTest, CursorPositionsRelativeToTheClientArea)
{
    // Positions run from -1 to 1 across the client area: 600 / 400 - 1 = 0.5 and 150 / 300 - 1 =
    // -0.5. The way back gives (-0.5 + 1) * 400 = 200 and (0.25 + 1) * 300 = 375.
    m_system.m_iCursorX = 560 + 600;
    m_system.m_iCursorY = 220 + 150;
    float fX = 0, fY = 0;
    Terminal::GetCursorPosRel(fX, fY);
    EXPECT_FLOAT_EQ(fX, 0.5f);
    EXPECT_FLOAT_EQ(fY, -0.5f);
    Terminal::SetCursorPosRel(-0.5f, 0.25f);
    EXPECT_EQ(m_system.m_iCursorX, 560 + 200);
    EXPECT_EQ(m_system.m_iCursorY, 220 + 375);
    int32_t iX = 0, iY = 0;
    Terminal::GetCursorClientPos(iX, iY);
    EXPECT_EQ(iX, 200);
    EXPECT_EQ(iY, 375);
}

TEST_F(TerminalTest, DisplayModesCountFromOne)
{
    m_system.m_modes = {{640, 480, 32, 60}, {1920, 1080, 32, 60}};
    m_system.m_current = {1920, 1080, 32, 60};
    int32_t w = 0, h = 0, bpp = 0, hz = 0;
    EXPECT_TRUE(Terminal::GetDisplayMode(1, w, h, bpp, hz));
    EXPECT_EQ(w, 640);
    EXPECT_FALSE(Terminal::GetDisplayMode(3, w, h, bpp, hz));
    EXPECT_EQ(Terminal::GetCurrentDisplayModeIndex(), 2);
    m_system.m_current = {800, 600, 16, 60};
    // Index 0 is free to mean that the current mode is not in the list, because valid indices
    // start at 1.
    EXPECT_EQ(Terminal::GetCurrentDisplayModeIndex(), 0);
}

TEST(TerminalTargets, ChainStopsAtTheFirstConsumer)
{
    std::vector<std::string> log;
    RecordingTarget a(log, "A", true);
    RecordingTarget b(log, "B");
    EXPECT_EQ(Terminal::DispatchKeyEvent(2, 0x41, 'A', 0), Terminal::eConsumed);
    EXPECT_EQ(log, (std::vector<std::string>{"A key 2 65 65 0"}));
    a.m_bConsume = false;
    log.clear();
    EXPECT_EQ(Terminal::DispatchSystemEvent(0), Terminal::eContinueProcessing);
    EXPECT_EQ(log, (std::vector<std::string>{"A system 0", "B system 0"}));
}

TEST(TerminalTargets, CaptureTargetAloneGetsMouseEvents)
{
    std::vector<std::string> log;
    RecordingTarget a(log, "A");
    RecordingTarget b(log, "B");
    // Capture narrows mouse events only; the key event below still reaches both targets in order.
    Terminal::SetMouseCaptureTarget(&b);
    EXPECT_EQ(Terminal::DispatchMouseEvent(0, 1, 2, 0), Terminal::eContinueProcessing);
    Terminal::DispatchKeyEvent(1, 0x41, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"B mouse 0 1,2 0", "A key 1 65 0 0", "B key 1 65 0 0"}));
    Terminal::SetMouseCaptureTarget(nullptr);
}

TEST(TerminalTargets, TargetRemovedWhileDispatchingIsSkipped)
{
    std::vector<std::string> log;
    struct Remover : RecordingTarget {
        using RecordingTarget::RecordingTarget;
        Terminal::Target* m_pVictim = nullptr;
        int32_t OnSystem(int32_t iEvent) override
        {
            // The victim goes while the dispatch is still walking the targets, so the walk must
            // notice the change and not call B with a stale pointer.
            Terminal::RemoveTarget(m_pVictim);
            return RecordingTarget::OnSystem(iEvent);
        }
    };
    Remover a(log, "A");
    RecordingTarget b(log, "B");
    a.m_pVictim = &b;
    Terminal::DispatchSystemEvent(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A system 1"}));
}

} // namespace
