// The selection brush and the selection functions: presses over keys,
// picks, selection, lock, filter and the groups dialog; cycling through
// stacked objects; bands that hold exactly what lies inside them; the undo
// of the script functions; the hook after every release.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/Editor/SelectionRealmFixture.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/World/geObjectGroups.h"

namespace {

// Drives the selection brush with faked picks and keys, and the editor's script functions through
// Lua, then compares the selection read back as a string of object ids in list order. A stroke is
// Press, any number of Drags, then Release, which hands back the operation that undoes it. Keys,
// pick, lock and filter are state the tests share with the brush, so they are set before the Press
// that reads them. The last test runs on a fixture that also owns a game and captures the console,
// to see how an error in the Lua hook is reported.
TEST_F(SelectionRealm, PressesChooseTheModeAndTheSelection)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(1000, 1000));
    TOK::GameObject& b = Add("Rock", 2, BAS::Point(2000, 1000));
    TOK::GameObject& shrub = Add("Shrub", 3, BAS::Point(3000, 1000));
    // The mode and the selection of a row are those between Press and Release. Carried objects
    // have left the selection by then unless it is locked, so a carrying row expects an empty
    // string where the locked one still expects "12".
    struct Case {
        const char* szWhat;
        std::vector<int32_t> keys;
        TOK::GameObject* pPicked;
        std::vector<TOK::GameObject*> selected;
        bool bLocked, bDialog, bInverted;
        int32_t iMode;
        const char* szSelection;
    };
    // On the ground only Shift together with Ctrl keeps what was selected; left Shift alone still
    // clears it. A pick the filter rejects counts as ground: with the filter inverted, b is
    // rejected, so left Shift over it starts a band (mode 1) and empties the selection, while the
    // shrub passes and is added to give "13".
    const Case cases[] = {
        {"ground clears and starts a band", {}, nullptr, {&a}, false, false, false, 1, ""},
        {"ground with Shift and Ctrl adds", {kLeftShift, kCtrl}, nullptr, {&a}, false, false, false, 1, "1"},
        {"right Shift deselects", {kRightShift}, &a, {&a, &b}, false, false, false, 2, "2"},
        {"locked, right Shift carries", {kRightShift}, &a, {&a, &b}, true, false, false, 3, "12"},
        {"Shift adds the unselected", {kLeftShift}, &b, {&a}, false, false, false, 1, "12"},
        {"the unselected is carried alone", {}, &b, {&a}, false, false, false, 3, ""},
        {"locked, the unselected changes nothing", {}, &b, {&a}, true, false, false, 0, "1"},
        {"the open dialog takes the drag", {}, &a, {&a}, false, true, false, 8, "1"},
        {"Shift and Ctrl on the selected bands", {kLeftShift, kCtrl}, &a, {&a}, false, false, false, 1, "1"},
        {"left Alt rotates the selection", {kLeftAlt}, &b, {&a}, false, false, false, 5, ""},
        {"Caps Lock rotates in steps", {0x14}, nullptr, {&a}, false, false, false, 10, ""},
        {"left Shift and Alt turn", {kLeftShift, kLeftAlt}, &b, {&a}, false, false, false, 4, ""},
        {"left Shift on the selected scales", {kLeftShift}, &a, {&a}, false, false, false, 6, ""},
        {"Ctrl on the selected copies", {kCtrl}, &a, {&a}, false, false, false, 3, ""},
        {"a filtered class is no pick", {}, &shrub, {&a}, false, false, false, 1, ""},
        {"inverted, an Object is no pick", {kLeftShift}, &b, {&a}, false, false, true, 1, ""},
        {"inverted, a Shrub is", {kLeftShift}, &shrub, {&a}, false, false, true, 1, "13"},
    };
    for (const Case& c : cases) {
        // The rows share three objects, so a flag left by the row before is cleared before this
        // row's selection is built.
        for (TOK::GameObject* p : {&a, &b, &shrub}) p->m_gofFlags &= ~TOK::gofEditorSelection;
        Select(c.selected);
        m_window.m_keysDown = std::set<int32_t>(c.keys.begin(), c.keys.end());
        m_pBrush->m_bLocked = c.bLocked;
        m_pBrush->m_bFilterInverted = c.bInverted;
        // UI is a Lua global and outlives the row, so every other row sets it back to nil;
        // otherwise the dialog would seem open from then on.
        Run(c.bDialog ? "UI = { IsGroupsDlgOpen = function() return true end }" : "UI = nil");
        Pick(c.pPicked);
        // What lies under the cursor comes from Pick and not from this point, which is why one
        // point serves every row, even the one that picks the shrub at x = 3000.
        m_pBrush->Press(BAS::Point(1000, 1000));
        EXPECT_EQ(m_pBrush->GetMode(), c.iMode) << c.szWhat;
        EXPECT_EQ(Selection(), c.szSelection) << c.szWhat;
        // Release puts the mode back to 0, so mode and selection have to be read before it.
        m_pBrush->Release(BAS::Point(1000, 1000));
        EXPECT_EQ(m_pBrush->GetMode(), 0) << c.szWhat;
    }
    // The 17 rows include one whose press leaves the mode at 0, and its release must call the hook
    // too.
    EXPECT_EQ(Count("hooked"), static_cast<int>(std::size(cases))) << "the hook after every release";
}

TEST_F(SelectionRealm, RightAltCyclesThroughTheStackedPassingObjects)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(1000, 1000));
    TOK::GameObject& shrub = Add("Shrub", 2, BAS::Point(1000, 1000));
    TOK::GameObject& b = Add("Rock", 3, BAS::Point(1000, 1000));
    Pick(&a, {&a, &shrub, &b});
    // Left Shift makes the press add the object it reaches. Without it the object would be carried
    // and Selection() would read empty during the press.
    Keys({kRightAlt, kLeftShift});
    std::string picked;
    for (int i = 0; i < 4; ++i) {
        // Emptied before each press, so the string holds just the one object that press reached.
        // The brush's place in the stack must survive this: from index 0 it passes the shrub at 1
        // and takes b at 2, the next press wraps to a at 0, and so on.
        Select({});
        m_pBrush->Press(BAS::Point(1000, 1000));
        picked += Selection() + " ";
        m_pBrush->Release(BAS::Point(1000, 1000));
    }
    EXPECT_EQ(picked, "3 1 3 1 ") << "from index 0: b, then around past the shrub to a";
}

TEST_F(SelectionRealm, ABandHoldsExactlyWhatLiesInsideIt)
{
    Add("Rock", 1, BAS::Point(1000, 1000));
    Add("Rock", 2, BAS::Point(1500, 1500));
    Add("Shrub", 3, BAS::Point(1200, 1200));
    Add("ParSystem", 4, BAS::Point(1300, 1300));
    TOK::GameObject& grouped = Add("Shrub", 5, BAS::Point(1400, 1100));
    TOK::GameObject& far = Add("Rock", 6, BAS::Point(5000, 5000));
    // The grouped Shrub lies in the band and its partner far outside. Both are expected, although
    // the lone Shrub with id 3 is left out by the filter.
    Group({&grouped, &far});
    // Inside the first band but outside the second, so the shrinking drag has to deselect an
    // object that was selected before the stroke began.
    TOK::GameObject& before = Add("Rock", 7, BAS::Point(1100, 1500));
    Select({&before});
    Pick(nullptr);
    Keys({kLeftShift, kCtrl});

    m_pBrush->Press(BAS::Point(900, 900));
    m_pBrush->Drag(BAS::Point(1600, 1600));
    std::string held = Selection();
    // Sorted because this check is about which objects are held, not the order in which the band
    // found them.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, "12567") << "no Shrub, no ParSystem; a group comes whole";
    // The band now spans 900 to 1050, so of all the objects only the one at (1000, 1000) is still
    // inside. Each drag judges the band afresh and does not just add to the last result.
    m_pBrush->Drag(BAS::Point(1050, 1050));
    EXPECT_EQ(Selection(), "1") << "left again: off, the one selected before included";
    EDIT::EditOpPtr pOperation = m_pBrush->Release(BAS::Point(1050, 1050));
    ASSERT_NE(pOperation, nullptr);
    // Release only returns the operation, so the test undoes it directly without the queue. It
    // must go back to the selection before the press, "7", and not to what either drag held.
    pOperation->Undo(m_pRealm);
    EXPECT_EQ(Selection(), "7");
}

TEST_F(SelectionRealm, LockedBandsAndClearsChangeNothing)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(1000, 1000));
    Add("Rock", 2, BAS::Point(1500, 1500));
    Select({&a});
    Run("assert(editor.ToggleSelectionLock() == true)");
    Pick(nullptr);
    Stroke(BAS::Point(900, 900), BAS::Point(1600, 1600));
    Run("editor.ClearSel() editor.ClearSelWithUndoRedo()");
    EXPECT_EQ(Selection(), "1");
    Run("assert(editor.ToggleSelectionLock() == false)");
    SetEditorVar("EditorState.BrushType", 2);
    m_pEditor->Reload(false);
    // The lock is off at this point, so a toggle that worked would answer true. The false shows
    // that nothing was switched.
    Run("assert(editor.ToggleSelectionLock() == false, 'only while the brush is current')");
}

TEST_F(SelectionRealm, ScriptFunctionsChangeTheSelectionWithUndo)
{
    TOK::GameObject& a = Add("Rock", 1, BAS::Point(1000, 1000));
    TOK::GameObject& b = Add("Rock", 2, BAS::Point(2000, 1000));
    TOK::GameObject& c = Add("Rock", 3, BAS::Point(3000, 1000));
    Group({&b, &c});
    Select({&a});
    // An empty handle is put in the list by hand to show that GetSel leaves it out of the list it
    // returns to the script.
    m_pEditor->GetSelection().Append(TOK::Handle{});
    Run("assert(#editor.GetSel() == 1, 'no stale handle')");
    NewLuaObjList(L, {&b});
    lua_setglobal(L, "onlyB");
    NewLuaObjList(L, {&a, &a});
    lua_setglobal(L, "twiceA");

    EDIT::IUndoQueue& undo = m_pEditor->GetUndoQueue();
    Run("editor.ChangeSelWithUndoRedo(onlyB)");
    EXPECT_EQ(Selection(), "23") << "its group comes with it";
    undo.Undo();
    EXPECT_EQ(Selection(), "1");
    undo.Redo();
    EXPECT_EQ(Selection(), "23");
    Run("editor.ClearSelWithUndoRedo()");
    EXPECT_EQ(Selection(), "");
    undo.Undo();
    EXPECT_EQ(Selection(), "23");
    Run("editor.ClearSel() editor.AddToSel(twiceA)");
    EXPECT_EQ(Selection(), "1");
    // The string alone could hide a leftover, so the size is checked too: a list naming the same
    // object twice adds it once, and the empty handle from above is gone.
    EXPECT_EQ(m_pEditor->GetSelection().Size(), 1u);

    TOK::GameObject& camera = Add("Camera", 9, BAS::Point(4000, 1000));
    // Being selected is kept in two places, the object's flag and the editor's list, so selecting
    // by hand has to set both.
    camera.m_gofFlags |= TOK::gofEditorSelection;
    m_pEditor->GetSelection().Append(camera.GetHandle());
    Run("editor.DelSelWithUndoRedo()");
    // The map is read only after a frame, because deleted objects are let go there.
    Frame();
    EXPECT_EQ(m_pEditor->GetSelection().Size(), 0u);
    EXPECT_EQ(MapObjects(), (std::vector<std::string>{"Camera 9 4000,1000 selected", "Rock 2 2000,1000",
                                                      "Rock 3 3000,1000"}))
        << "the camera stays, still flagged";
    undo.Undo();
    Frame();
    // The undo brings rock 1 back beside the two other rocks and the camera, which makes four.
    EXPECT_EQ(MapObjects().size(), 4u);
}

TEST_F(SelectionRealm, TheFilterIsAClassListThatDefaultsToObject)
{
    // A name that is no class, Nonsense, drops out of the list while Rock stays. The call with a
    // number comes last, so the check below shows that it leaves the inversion as it was.
    Run("editor.SetSelectionFilter('Rock, Nonsense')\n"
        "local f = editor.GetSelectionFilter() assert(#f == 1 and f[1] == 'Rock')\n"
        "editor.SetSelectionFilter('')\n"
        "f = editor.GetSelectionFilter() assert(#f == 1 and f[1] == 'Object')\n"
        "editor.SetInvertSelectionFilter(true) assert(editor.IsSelectionFilterInverted())\n"
        "editor.SetSelectionFilter(5)");
    EXPECT_TRUE(m_pBrush->m_bFilterInverted);
}

// The brush reads the camera through the game, so the console sees a real one.
class SelectionRealmWithGame : public SelectionRealm {
protected:
    void SetUp() override
    {
        // The realm has to stand before the game is made, and TearDown goes the opposite way.
        SelectionRealm::SetUp();
        m_pGame = std::make_unique<TOK::Game>();
        g_pGame = m_pGame.get();
    }
    void TearDown() override
    {
        // The global is cleared before the game it points to is destroyed, so nothing can reach a
        // dead game through it while the realm is taken down.
        g_pGame = nullptr;
        m_pGame.reset();
        SelectionRealm::TearDown();
    }

    // Owns the game; g_pGame only borrows it.
    std::unique_ptr<TOK::Game> m_pGame;
};

using SelectionHook = ConsoleCaptureOn<SelectionRealmWithGame>;

TEST_F(SelectionHook, AFailingHookIsReportedAndTheStrokeStands)
{
    Add("Rock", 1, BAS::Point(1000, 1000));
    Pick(nullptr);
    // Level 0 keeps Lua from putting a source position in front of the message.
    Run("function EditorSelChangedHook() error('hook broke', 0) end");
    EXPECT_NE(Stroke(BAS::Point(900, 900), BAS::Point(1100, 1100)), nullptr);
    EXPECT_EQ(Selection(), "1");
    Run("EditorSelChangedHook = nil");
    Stroke(BAS::Point(900, 900), BAS::Point(1100, 1100));
    const std::vector<std::string> lines = TakeLines();
    // Counted over both strokes, the one with the failing hook and the one with no hook at all.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("hook broke"), std::string::npos);
}

} // namespace
