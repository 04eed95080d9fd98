/*
 * Exposes the editor's undo queue and its operation brackets to Lua. Each function that takes
 * arguments reads them through ReadOrAnswerZero before it touches the editor. Undo, Redo and the
 * brackets need an active editor and otherwise do nothing, while the dirty flag functions need
 * only an existing one.
 */
#include "TOK/Editor/edUndoLib.h"

#include <cstdint>
#include <vector>

#include "TOK/Editor/edEditorObject.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"
#include "lauxlib.h"

namespace EDIT {

namespace {

Editor* ActiveEditor()
{
    Editor* pEditor = GetEditor();
    return pEditor && pEditor->IsActive() ? pEditor : nullptr;
}

// A reader error is reported and answered with the number 0.
template <typename... Outs>
bool ReadOrAnswerZero(lua_State* L, Outs&... outs)
{
    const LuaReadResult args = LuaArgumentReader(L, outs...);
    if (args.error.empty())
        return true;
    // On false one value is already on the Lua stack, so the caller must return 1.
    ReportLuaError(L, args.error);
    lua_pushinteger(L, 0);
    return false;
}

TOK::ObjList ToHandles(const std::vector<TOK::GameObject*>& objects)
{
    TOK::ObjList list;
    // A null object becomes an empty handle, so the list keeps the length and order of the
    // script's table.
    for (TOK::GameObject* pObject : objects)
        list.Append(pObject ? pObject->GetHandle() : TOK::Handle{});
    return list;
}

int Undo(lua_State*)
{
    if (Editor* pEditor = ActiveEditor()) pEditor->GetUndoQueue().Undo();
    return 0;
}

int Redo(lua_State*)
{
    if (Editor* pEditor = ActiveEditor()) pEditor->GetUndoQueue().Redo();
    return 0;
}

int GetDirtyFlag(lua_State* L)
{
    int iMask = 0;
    if (!ReadOrAnswerZero(L, iMask))
        return 1;
    Editor* pEditor = GetEditor();
    // True when at least one bit of the mask is set: flags 4 with mask 6 give true, with mask 3
    // false.
    lua_pushboolean(L, pEditor && (pEditor->GetUndoQueue().GetDirtyFlags() & static_cast<uint32_t>(iMask)) != 0);
    return 1;
}

int ClearDirtyFlag(lua_State* L)
{
    int iMask = 0;
    if (!ReadOrAnswerZero(L, iMask))
        return 1;
    if (Editor* pEditor = GetEditor()) pEditor->GetUndoQueue().ClearDirtyFlags(static_cast<uint32_t>(iMask));
    return 0;
}

// The member pointer is a template argument, so each instance is a plain function that fits
// luaL_Reg without an upvalue.
template <void (Editor::*pfnOperation)(TOK::ObjList&)>
int Operation(lua_State* L)
{
    std::vector<TOK::GameObject*> objects;
    if (!ReadOrAnswerZero(L, objects))
        return 1;
    TOK::ObjList list = ToHandles(objects);
    if (Editor* pEditor = ActiveEditor()) (pEditor->*pfnOperation)(list);
    return 0;
}

// The null pair ends the table; Lua's registration reads up to it.
constexpr luaL_Reg kFunctions[] = {
    {"Redo", Redo},
    {"Undo", Undo},
    {"BegOperation", Operation<&Editor::BegOperation>},
    {"EndOperation", Operation<&Editor::EndOperation>},
    {"GetDirtyFlag", GetDirtyFlag},
    {"ClearDirtyFlag", ClearDirtyFlag},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetUndoLibFunctions() { return kFunctions; }

} // namespace EDIT
