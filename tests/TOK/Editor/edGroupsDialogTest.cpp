// The groups dialog as the select brush asks it through the table "UI":
// missing, nil, raising and answering.
#include <gtest/gtest.h>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/Editor/edGroupsDialog.h"

namespace {

using GroupsDialogTest = LuaStateFixture;

// Gives the Lua global "UI" different shapes and checks that the two C++ calls into it neither
// fail nor leave anything on the Lua stack. A missing table, a missing function or a raised error
// counts as a closed dialog.
TEST_F(GroupsDialogTest, OpenAnswersOnlyATrueValue)
{
    const struct {
        const char* szSetup;
        bool bOpen;
    } kCases[] = {
        {"UI = nil", false},
        {"UI = {}", false},
        {"UI = { IsGroupsDlgOpen = function() return nil end }", false},
        {"UI = { IsGroupsDlgOpen = function() error('broken') end }", false},
        {"UI = { IsGroupsDlgOpen = function() return 0 end }", true},
        {"UI = { IsGroupsDlgOpen = function() return true end }", true},
    };
    // Lua treats only nil and false as untrue, so the function that returns 0 counts as open.
    for (const auto& c : kCases) {
        Run(c.szSetup);
        const int iTop = lua_gettop(L);
        EXPECT_EQ(EDIT::IsGroupsDlgOpen(), c.bOpen) << c.szSetup;
        EXPECT_EQ(lua_gettop(L), iTop) << "the stack as found";
    }
}

TEST_F(GroupsDialogTest, SetDragPassesThreeBooleans)
{
    // Called before this test has defined UI, so it must simply return.
    EDIT::GroupsDlgSetDrag(true, false, true);
    Run("UI = { GroupsDlgSetDrag = function(a, b, c) got = tostring(a) .. tostring(b) .. tostring(c) end }");
    EDIT::GroupsDlgSetDrag(true, false, true);
    EXPECT_EQ(Global("got"), "truefalsetrue");
    Run("UI.GroupsDlgSetDrag = function() error('broken') end");
    const int iTop = lua_gettop(L);
    // The script raises here; the error must be swallowed and its message popped.
    EDIT::GroupsDlgSetDrag(false, false, false);
    EXPECT_EQ(lua_gettop(L), iTop);
}

} // namespace
