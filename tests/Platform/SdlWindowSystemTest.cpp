// The SDL window system on SDL's offscreen driver: SDL events pushed into
// its queue come out as the desktop-shaped window messages.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/SDL/SdlWindowSystem.h"

using namespace Platform;

namespace {

// Each test gets a new window system with one open window and an emptied queue, so the messages it
// drains come from the events it pushed.
class SdlWindowSystemTest : public ::testing::Test {
protected:
    // The last argument 0 keeps a driver already chosen in the environment. This runs before the
    // first fixture object, and so before m_system starts SDL.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    void SetUp() override
    {
        ASSERT_TRUE(m_system.IsVideoAvailable()) << SDL_GetError();
        ASSERT_TRUE(m_system.CreateMainWindow("test", Rect{10, 20, 330, 260}, false)) << SDL_GetError();
        // Opening a window makes messages of its own, activation among them, which would upset the
        // exact counts in the tests.
        Drain();
    }

    // PeekMessage takes each message off the queue, so the loop ends when none is left and a
    // second call starts afresh.
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> messages;
        WindowMessage msg;
        while (m_system.PeekMessage(msg))
            messages.push_back(msg);
        return messages;
    }

    void Push(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on failure. ASSERT leaves only this helper, so the test itself goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Only the scancode is filled in and keysym.sym stays 0, so the virtual key code has to come
    // from the scancode.
    void PushKey(uint32_t type, SDL_Scancode scancode, uint16_t mod, uint8_t repeat)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(event);
    }

    // Input and editing events keep their text in different union members. The event starts zeroed
    // and the copy stops one byte short, so longer text is cut but still ends in a null.
    void PushText(uint32_t type, const char* szText)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT)
            std::strncpy(event.text.text, szText, sizeof event.text.text - 1);
        else
            std::strncpy(event.edit.text, szText, sizeof event.edit.text - 1);
        Push(event);
    }

    SdlWindowSystem m_system;
};

TEST_F(SdlWindowSystemTest, KeysBecomeKeyMessagesWithVirtualKeyCodes)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_KP_5, 0, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, 0, 0);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].m_uCode, WM_KEYDOWN);
    EXPECT_EQ(messages[0].m_wParam, 0x41u);
    EXPECT_EQ(messages[0].m_lParam, 0);
    // Bit 30 marks a key that was already down, taken here from the event's repeat flag.
    EXPECT_EQ(messages[1].m_lParam, int64_t{1} << 30);
    EXPECT_EQ(messages[2].m_uCode, WM_KEYUP);
    EXPECT_EQ(messages[2].m_wParam, 0x65u);
    // F4 with Alt held is a system key, so it comes as WM_SYSKEYDOWN rather than WM_KEYDOWN.
    EXPECT_EQ(messages[3].m_uCode, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[3].m_wParam, 0x73u);
    // The right Ctrl key gives the general Ctrl code, not one of its own.
    EXPECT_EQ(messages[4].m_wParam, 0x11u);
}

TEST_F(SdlWindowSystemTest, MouseEventsCarryClientPositions)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 12;
    event.motion.y = 34;
    Push(event);
    // Motion and button events share the union's memory, so the old fields are cleared before the
    // button's are set.
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 2;
    event.button.x = 5;
    event.button.y = 6;
    Push(event);
    // The rest of the event stays, clicks = 2 included: a double click changes the message for the
    // press, while the release remains a plain WM_RBUTTONUP.
    event.type = SDL_MOUSEBUTTONUP;
    Push(event);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].m_uCode, WM_MOUSEMOVE);
    EXPECT_EQ(messages[0].m_lParam, MakeLParam(12, 34));
    EXPECT_EQ(messages[1].m_uCode, WM_RBUTTONDBLCLK);
    EXPECT_EQ(messages[2].m_uCode, WM_RBUTTONUP);
    EXPECT_EQ(messages[2].m_lParam, MakeLParam(5, 6));
}

TEST_F(SdlWindowSystemTest, TextAndCompositions)
{
    PushText(SDL_TEXTINPUT, "hi");
    PushText(SDL_TEXTEDITING, "\xE3\x81\x8B");
    PushText(SDL_TEXTINPUT, "\xE6\xBC\xA2");
    const auto messages = Drain();
    // "hi" gives two WM_CHAR messages, the edit gives a start and a composition, and the final
    // text gives a result and an end: 2 + 2 + 2 = 6.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].m_uCode, WM_CHAR);
    EXPECT_EQ(messages[1].m_wParam, static_cast<uint64_t>('i'));
    EXPECT_EQ(messages[2].m_uCode, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(messages[3].m_uCode, WM_IME_COMPOSITION);
    EXPECT_EQ(messages[3].m_lParam, 0);
    EXPECT_EQ(messages[4].m_lParam, GCS_RESULTSTR);
    // Text that arrives while a composition is open comes whole in one result message, not as
    // WM_CHAR.
    EXPECT_EQ(messages[4].m_strResult, "\xE6\xBC\xA2");
    EXPECT_EQ(messages[5].m_uCode, WM_IME_ENDCOMPOSITION);
}

TEST_F(SdlWindowSystemTest, QuitRequestBecomesClose)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
    const auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].m_uCode, WM_CLOSE);
}

// Stands outside the fixture, whose SetUp drains the activation message looked for here, and so
// has to choose the driver itself.
TEST(SdlWindowSystemOffscreen, ANewWindowIsActive)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlWindowSystem system;
    ASSERT_TRUE(system.CreateMainWindow("test", Rect{0, 0, 64, 48}, false)) << SDL_GetError();
    bool bActivated = false;
    for (WindowMessage msg; system.PeekMessage(msg);)
        bActivated = bActivated || (msg.m_uCode == WM_ACTIVATE && msg.m_wParam == WA_ACTIVE);
    EXPECT_TRUE(bActivated);
}

TEST_F(SdlWindowSystemTest, UnshiftedCharacters)
{
    EXPECT_EQ(m_system.VirtualKeyToChar(0x41), static_cast<uint32_t>('A'));
    EXPECT_EQ(m_system.VirtualKeyToChar(0x31), static_cast<uint32_t>('1'));
    EXPECT_EQ(m_system.VirtualKeyToChar(0x6B), static_cast<uint32_t>('+'));
    // A key without a character gives 0.
    EXPECT_EQ(m_system.VirtualKeyToChar(0x25), 0u);
}

TEST_F(SdlWindowSystemTest, ClipboardRoundTrip)
{
    EXPECT_TRUE(m_system.SetClipboardText("copied \xE2\x82\xAC"));
    // The text comes back as an optional; the empty fallback makes a failed read differ from the
    // copied text.
    EXPECT_EQ(m_system.GetClipboardText().value_or(""), "copied \xE2\x82\xAC");
}

// Pictures SDL could not take get no cursor; where the driver has cursors
// each picture gets its own, and showing one makes it SDL's.
TEST_F(SdlWindowSystemTest, ColourCursors)
{
    const uint32_t pixels[4] = {0xFFFF0000, 0, 0, 0xFFFFFFFF};
    EXPECT_EQ(m_system.CreateColorCursor(nullptr, 2, 2, 0, 0), kNoCursor);
    EXPECT_EQ(m_system.CreateColorCursor(pixels, 0, 2, 0, 0), kNoCursor);
    EXPECT_EQ(m_system.CreateColorCursor(pixels, 2, -1, 0, 0), kNoCursor);
    m_system.SetColorCursor(kNoCursor);
    m_system.SetColorCursor(7);  // never made: shows none
    // The hot spot (5, -1) lies outside the 2 by 2 picture. SDL refuses such a spot, so it has to
    // be moved inside before SDL sees it.
    const uint64_t uFirst = m_system.CreateColorCursor(pixels, 2, 2, 5, -1);
    if (uFirst == kNoCursor) GTEST_SKIP() << "this video driver has no cursors: " << SDL_GetError();
    const uint64_t uSecond = m_system.CreateColorCursor(pixels, 2, 2, 0, 0);
    EXPECT_NE(uSecond, uFirst);
    // Taken before the switch, since the change of SDL's current cursor is what shows that the new
    // one is in use.
    SDL_Cursor* pBefore = SDL_GetCursor();
    m_system.SetColorCursor(uSecond);
    EXPECT_NE(SDL_GetCursor(), pBefore);
}

} // namespace
