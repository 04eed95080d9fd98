/*
 * Calls functions of the script table UI for the groups dialog; without a Lua state, without that
 * table or when the call fails, the setter gives up silently and the query answers false.
 */
#include "TOK/Editor/edGroupsDialog.h"

#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"

namespace EDIT {

namespace {

// Pushes UI[szName] (nil when UI is no table) and answers the stack state.
bool PushDialogFunction(lua_State* L, const char* szName)
{
    lua_getglobal(L, "UI");
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, szName);
    return true;
}

} // namespace

void GroupsDlgSetDrag(bool bA, bool bB, bool bC)
{
    lua_State* L = g_LuaState;
    if (!L)
        return;
    // Must come before the push, which leaves values on the stack even when it answers false.
    LuaStackRestore restore(L);
    if (!PushDialogFunction(L, "GroupsDlgSetDrag"))
        return;
    lua_pushboolean(L, bA);
    lua_pushboolean(L, bB);
    lua_pushboolean(L, bC);
    lua_pcall(L, 3, 0, 0);
}

bool IsGroupsDlgOpen()
{
    lua_State* L = g_LuaState;
    if (!L)
        return false;
    LuaStackRestore restore(L);
    if (!PushDialogFunction(L, "IsGroupsDlgOpen"))
        return false;
    // A missing function is nil, so the protected call fails and this answers false.
    return lua_pcall(L, 0, 1, 0) == 0 && lua_toboolean(L, -1);
}

} // namespace EDIT
