/*
 * Sends key events through the terminal's dispatcher and checks which functions in the Lua table
 * "keybindings" run. The fixture creates the keybinding target first and a counting target after
 * it, so an event that no binding takes shows up at the second. Bind fills the table with
 * functions that append their own name to a Lua string; Send clears that string, dispatches one
 * event and returns the names together with a mark for an event that went on. Held modifiers come
 * from the fake window system's list of keys.
 */
#include "TOK/App/appKeybindings.h"

#include <gtest/gtest.h>

#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/ConsoleCapture.h"

namespace {

constexpr uint32_t kUp = 1;
constexpr uint32_t kDown = 2;
// Key codes use the Windows virtual-key numbering; letters are their capital character, which is
// why tests pass 'S' as a key.
constexpr int32_t kShift = 0x10;
constexpr int32_t kCtrl = 0x11;
constexpr int32_t kF5 = 0x74;

// Every binding appends its name to "calls"; a later target counts what
// reaches it.
class Keybindings : public ConsoleCapture {
protected:
    struct LaterTarget : BAS::Terminal::Target {
        int32_t OnKey(const BAS::Terminal::KeyEvent*) override
        {
            ++iSeen;
            return BAS::Terminal::eConsumed;
        }
        int iSeen = 0;
    };

    void SetUp() override
    {
        ConsoleCapture::SetUp();
        TOK::CreateKeybindings();
        TOK::SetKeybindingsActive(true);
        // Made after the keybindings so that it stands behind them, and removed before them in
        // TearDown.
        m_pLater = std::make_unique<LaterTarget>();
        Run("calls = '' keybindings = {}");
    }

    void TearDown() override
    {
        m_pLater.reset();
        TOK::DestroyKeybindings();
        ConsoleCapture::TearDown();
    }

    void Bind(std::initializer_list<const char*> names)
    {
        // The name is pasted between single quotes in Lua source, so it must not contain a quote
        // or a backslash.
        for (const char* szName : names)
            Run(std::string("keybindings['") + szName + "'] = function() calls = calls .. '" + szName + " ' end");
    }

    // The bindings called by the event, and whether it went on.
    std::string Send(uint32_t uType, int32_t iKey, uint16_t uChar = 0, uint8_t uRepeat = 0)
    {
        Run("calls = ''");
        const int iBefore = m_pLater->iSeen;
        BAS::Terminal::DispatchKeyEvent(uType, iKey, uChar, uRepeat);
        return Global("calls") + (m_pLater->iSeen > iBefore ? "|on" : "|");
    }

    FakeWindowSystem m_window;
    std::unique_ptr<LaterTarget> m_pLater;
};

TEST_F(Keybindings, PressRepeatAndReleaseChooseTheirForms)
{
    struct Case {
        std::vector<const char*> bound;
        std::string press, repeat, release;
    };
    // The "+" form runs on press and release but skips repeats; the plain form runs on press and
    // repeat and lets the release go on. With both bound, "+" wins the press and the plain form
    // gets the repeat. The "-" form answers the release alone.
    const Case cases[] = {
        {{"+F5"}, "+F5 |", "|on", "+F5 |"},
        {{"F5"}, "F5 |", "F5 |", "|on"},
        {{"+F5", "F5"}, "+F5 |", "F5 |", "+F5 |"},
        {{"-F5"}, "|on", "|on", "-F5 |"},
    };
    for (const Case& c : cases) {
        Run("keybindings = {}");
        for (const char* szName : c.bound)
            Bind({szName});
        EXPECT_EQ(Send(kDown, kF5), c.press) << c.bound[0];
        EXPECT_EQ(Send(kDown, kF5, 0, 1), c.repeat) << c.bound[0];
        EXPECT_EQ(Send(kUp, kF5), c.release) << c.bound[0];
    }
}

TEST_F(Keybindings, ModifiersPickTheirPrefixes)
{
    Bind({"ctrl-shift-s", "shift-ctrl-s", "+shift-ctrl-S", "ctrl-s", "shift-s", "s"});
    m_window.m_keysDown = {kCtrl, kShift};
    // A first press looks for "+" names before plain ones. The repeat passes those over, and then
    // "ctrl-shift-" is tried before "shift-ctrl-".
    EXPECT_EQ(Send(kDown, 'S', 's'), "+shift-ctrl-S |");
    EXPECT_EQ(Send(kDown, 'S', 's', 1), "ctrl-shift-s |");
    Run("keybindings['ctrl-shift-s'] = nil");
    EXPECT_EQ(Send(kDown, 'S', 's', 1), "shift-ctrl-s |");
    m_window.m_keysDown = {kCtrl};
    EXPECT_EQ(Send(kDown, 'S', 's'), "ctrl-s |");
    m_window.m_keysDown = {kShift};
    EXPECT_EQ(Send(kDown, 'S', 's'), "shift-s |");
    m_window.m_keysDown = {};
    EXPECT_EQ(Send(kDown, 'S', 's'), "s |");
}

TEST_F(Keybindings, ModifierKeyIsNotItsOwnModifier)
{
    Bind({"ctrl-CONTROL", "CONTROL"});
    // The key list already holds Control while its own press is handled. If it counted as a
    // modifier there, "ctrl-CONTROL" would run.
    m_window.m_keysDown = {kCtrl};
    EXPECT_EQ(Send(kDown, kCtrl), "CONTROL |");
}

TEST_F(Keybindings, PrintScreenReleaseCountsAsPress)
{
    Bind({"-SNAPSHOT", "SNAPSHOT"});
    // The release runs the plain name although a "-" form is bound as well.
    EXPECT_EQ(Send(kUp, 0x2C), "SNAPSHOT |");
}

TEST_F(Keybindings, CommaIsFoundThroughItsCharacterOnly)
{
    Bind({",", "+"});
    EXPECT_EQ(Send(kDown, 0xBC, ','), ", |");
    // With its character's binding gone, the comma key finds nothing else, and the "+" binding is
    // not mistaken for it.
    Run("keybindings[','] = nil");
    EXPECT_EQ(Send(kDown, 0xBC, ','), "|on");
}

TEST_F(Keybindings, RaisingBindingIsReportedAndTheNextNameRuns)
{
    Run("keybindings['+a'] = function() error('broken binding') end");
    Bind({"+A"});
    // Earlier console output is taken away, so that the first line afterwards is the error.
    TakeLines();
    EXPECT_EQ(Send(kDown, 'A', 'a'), "+A |");
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("broken binding"), std::string::npos) << lines[0];
    // With just the raising function left the event goes on: a call that fails does not count as
    // handling the key.
    Run("keybindings['+A'] = nil");
    EXPECT_EQ(Send(kDown, 'A', 'a'), "|on");
}

TEST_F(Keybindings, LookupThatRaisesIsReportedNotFatal)
{
    // Here the error comes from looking the name up, before there is a function to call.
    Run("setmetatable(keybindings, {__index = function() error('no such binding') end})");
    TakeLines();
    EXPECT_EQ(Send(kDown, kF5), "|on");
    EXPECT_FALSE(TakeLines().empty());
}

TEST_F(Keybindings, InactiveOrMissingTablePassesEverythingOn)
{
    Bind({"+F5"});
    TOK::SetKeybindingsActive(false);
    EXPECT_EQ(Send(kDown, kF5), "|on");
    TOK::SetKeybindingsActive(true);
    // A global of the wrong type is treated like a table without bindings.
    Run("keybindings = 5");
    EXPECT_EQ(Send(kDown, kF5), "|on");
}

TEST_F(Keybindings, ScriptSwitchesAndReadsTheFlag)
{
    TOK::RegisterKeybindingFunctions(L);
    Run("game.KeybindingsActivate(false) off = game.AreKeybindingsActive() "
        "game.KeybindingsActivate(true) on = game.AreKeybindingsActive()");
    EXPECT_EQ(Global("off"), "false");
    EXPECT_EQ(Global("on"), "true");
    TakeLines();
    // An argument that is not a boolean is reported and leaves the flag as it was, still true.
    Run("game.KeybindingsActivate('yes')");
    EXPECT_FALSE(TakeLines().empty());
    EXPECT_TRUE(TOK::AreKeybindingsActiveFlag());
    // The script functions outlive the target: switching on then has no effect and reading gives
    // false. TearDown destroys the keybindings again, so a second call must be harmless.
    TOK::DestroyKeybindings();
    Run("game.KeybindingsActivate(true) none = game.AreKeybindingsActive()");
    EXPECT_EQ(Global("none"), "false");
}

} // namespace
