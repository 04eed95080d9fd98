/*
 * Checks that the keyboard handler consumes Alt+F4 and posts a quit message, and that it lets
 * other keys through. The fake window system answers for the Alt key and keeps the posted
 * messages.
 */
#include "TOK/App/appGameKeyboard.h"

#include <gtest/gtest.h>

#include "tests/BAS/FakeWindowSystem.h"

namespace {

class AltKeyWindowSystem : public FakeWindowSystem {
public:
    bool IsKeyDown(int32_t iKey) const override { return iKey == 18 && m_bAltDown; }
    bool m_bAltDown = false;
};

TEST(GameKeyboard, AltF4QuitsAndEveryOtherKeyPassesOn)
{
    struct Case {
        uint32_t uType;
        int32_t iKey;
        bool bAltDown;
        int32_t iExpected;
    };
    // Only the first case is consumed. Each later one changes a single thing: Alt, the event type
    // or the key.
    const Case cases[] = {
        {2, 115, true, BAS::Terminal::eConsumed},
        {2, 115, false, BAS::Terminal::eContinueProcessing},
        {1, 115, true, BAS::Terminal::eContinueProcessing},
        {0, 115, true, BAS::Terminal::eContinueProcessing},
        {2, 114, true, BAS::Terminal::eContinueProcessing},
    };
    for (const Case& c : cases) {
        // A new system for each case starts with an empty queue, so no quit message carries over.
        AltKeyWindowSystem system;
        system.m_bAltDown = c.bAltDown;
        TOK::GameKeyboard keyboard;
        BAS::Terminal::KeyEvent event{c.uType, c.iKey, 0, 0};
        EXPECT_EQ(keyboard.OnKey(&event), c.iExpected) << c.uType << " " << c.iKey << " " << c.bAltDown;
        bool bQuitPosted = !system.m_queue.empty() && system.m_queue.back().m_uCode == Platform::WM_QUIT;
        EXPECT_EQ(bQuitPosted, c.iExpected == BAS::Terminal::eConsumed);
    }
}

} // namespace
