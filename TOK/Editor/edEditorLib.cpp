/*
 * Exposes the current Editor to Lua through small C functions that return no values and look the
 * editor up on each call, so they follow a change of current editor.
 */
#include "TOK/Editor/edEditorLib.h"

#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edGizmoMoveLib.h"
#include "TOK/Editor/edPrefabLib.h"
#include "TOK/Editor/edSelectionLib.h"
#include "TOK/Editor/edTerrainBrushLib.h"
#include "TOK/Editor/edUndoLib.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

namespace EDIT {

namespace {

int Enter(lua_State*)
{
    if (Editor* pEditor = GetEditor()) pEditor->Enter();
    return 0;
}

int Leave(lua_State*)
{
    if (Editor* pEditor = GetEditor()) pEditor->Leave();
    return 0;
}

int Reload(lua_State*)
{
    // False syncs with the script variables without first dropping the brushes.
    if (Editor* pEditor = GetEditor()) pEditor->Reload(false);
    return 0;
}

constexpr luaL_Reg kFunctions[] = {
    {"Enter", Enter},
    {"Leave", Leave},
    {"Reload", Reload},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetEditorLibFunctions() { return kFunctions; }

void RegisterEditorTables(lua_State* L)
{
    for (const luaL_Reg* pFunctions : {GetSelectionLibFunctions(), GetTerrainTypeLibFunctions(), GetUndoLibFunctions(),
                                       GetGizmoMoveLibFunctions(), GetPrefabLibFunctions(), GetBrushPatternLibFunctions()}) {
        // luaL_register finds or creates the named table, adds to it and leaves it on the stack,
        // so the pop keeps the stack level.
        luaL_register(L, "editor", pFunctions);
        lua_pop(L, 1);
    }
    SetLuaConst(L, "TOK_EDITOR", 1);
}

} // namespace EDIT
