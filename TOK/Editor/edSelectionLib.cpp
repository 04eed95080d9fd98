/*
 * Gives scripts their hold on the editor's selection and on the settings of the selection brush.
 * The functions read their Lua arguments, act on the editor or the brush if there is one, and
 * return the number of results they pushed. The undoable ones hand the selection to an edit
 * operation before they alter it, since the operation needs the state to return to, and push that
 * operation on the undo queue.
 */
#include "TOK/Editor/edSelectionLib.h"

#include <string>
#include <vector>

#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edObjectEditOps.h"
#include "TOK/Editor/edObjectRecord.h"
#include "TOK/Editor/edSelectObjectsBrush.h"
#include "TOK/Editor/edSelectionList.h"
#include "TOK/Editor/edTupleEditOp.h"
#include "TOK/Script/luaClassNames.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "lauxlib.h"

namespace EDIT {

namespace {

int GetSel(lua_State* L)
{
    Editor* pEditor = GetEditor();
    // A missing editor yields an empty list, not nil, so a script can walk the result either way.
    NewLuaObjList(L, pEditor ? pEditor->GetSelectedObjects() : std::vector<TOK::GameObject*>{});
    return 1;
}

int ClearSel(lua_State*)
{
    if (Editor* pEditor = GetEditor()) pEditor->ClearSelection();
    return 0;
}

int AddToSel(lua_State* L)
{
    std::vector<TOK::GameObject*> objects;
    // A failed read ends the call with no results, before the selection is touched.
    if (!ReadLuaArgumentsOrReport(L, objects))
        return 0;
    if (Editor* pEditor = GetEditor())
        for (TOK::GameObject* pObject : objects) AddToSelection(pEditor->GetSelection(), *pObject);
    return 0;
}

// Objects of the camera classes stay in the world, still flagged.
int DelSelWithUndoRedo(lua_State*)
{
    Editor* pEditor = GetEditor();
    if (!pEditor || !pEditor->IsActive())
        return 0;
    TOK::ObjList& selection = pEditor->GetSelection();
    if (pEditor->GetSelectedObjects().empty())
        return 0;
    // Built while the list is still full, because the loop below empties it.
    EditOpPtr pOperation = CreateTupleEditOp(CreateChangeSelectionEditOp(selection, selection),
                                             CreateDeleteObjectsEditOp(selection));
    while (!selection.m_handles.empty()) {
        // Each handle leaves the list before its object is looked at, so the loop ends even when a
        // handle is dead or a camera object is kept.
        TOK::Handle handle = selection.m_handles.back();
        selection.m_handles.pop_back();
        TOK::GameObject* pObject = handle.GetObject();
        if (pObject && !IsCameraClass(pObject->GetClass()))
            if (TOK::IMap* pMap = pObject->GetMap()) pMap->DestroyDeferred(*pObject);
    }
    pEditor->GetUndoQueue().Push(pOperation);
    return 0;
}

int ClearSelWithUndoRedo(lua_State*)
{
    Editor* pEditor = GetEditor();
    SelectObjectsBrush* pBrush = GetSelectObjectsBrush();
    // The lock counts even while the selection brush is not the current one.
    if (!pEditor || (pBrush && pBrush->m_bLocked))
        return 0;
    TOK::ObjList nothing;
    // The selection after the step comes first, the one before it second. The call must precede
    // EmptySelection, or there would be no old state to hand over.
    EditOpPtr pOperation = CreateChangeSelectionEditOp(nothing, pEditor->GetSelection());
    EmptySelection(pEditor->GetSelection());
    pEditor->GetUndoQueue().Push(pOperation);
    return 0;
}

int ChangeSelWithUndoRedo(lua_State* L)
{
    std::vector<TOK::GameObject*> objects;
    if (!ReadLuaArgumentsOrReport(L, objects))
        return 0;
    Editor* pEditor = GetEditor();
    if (!pEditor)
        return 0;
    TOK::ObjList chosen;
    for (TOK::GameObject* pObject : objects) {
        chosen.Append(pObject->GetHandle());
        // A group is chosen as a whole. Naming two members of one group may put their handles into
        // this list more than once; AddToSelection drops the repeats.
        for (TOK::GameObject* pMember : GroupMembers(*pObject)) chosen.Append(pMember->GetHandle());
    }
    // Made before ClearSelection so that it is given the old selection.
    pEditor->GetUndoQueue().Push(CreateChangeSelectionEditOp(chosen, pEditor->GetSelection()));
    pEditor->ClearSelection();
    for (TOK::ObjList::ValidIterator it(chosen, 0); !it.AtEnd(); ++it)
        AddToSelection(pEditor->GetSelection(), *it.Get().GetObject());
    return 0;
}

int SetSelectionFilter(lua_State* L)
{
    const char* szClasses = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szClasses))
        return 0;
    // An empty string puts the filter back to the class "Object".
    if (SelectObjectsBrush* pBrush = GetSelectObjectsBrush())
        pBrush->m_filter = TOK::ParseClassNameList(*szClasses ? szClasses : "Object");
    return 0;
}

int GetSelectionFilter(lua_State* L)
{
    const SelectObjectsBrush* pBrush = GetSelectObjectsBrush();
    // An empty filter is reported as "Object" too, so the script gets at least one name.
    const std::vector<BAS::StringKey> filter = pBrush && !pBrush->m_filter.empty()
                                                   ? pBrush->m_filter
                                                   : std::vector<BAS::StringKey>{BAS::StringKey("Object")};
    lua_createtable(L, static_cast<int>(filter.size()), 0);
    for (size_t i = 0; i < filter.size(); ++i) {
        lua_pushstring(L, filter[i].c_str());
        // Lua arrays start at 1. The call takes the name off the stack, which leaves the table on
        // top for the next round and as the result.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int SetInvertSelectionFilter(lua_State* L)
{
    bool bInverted = false;
    if (!ReadLuaArgumentsOrReport(L, bInverted))
        return 0;
    if (SelectObjectsBrush* pBrush = GetSelectObjectsBrush()) pBrush->m_bFilterInverted = bInverted;
    return 0;
}

int IsSelectionFilterInverted(lua_State* L)
{
    const SelectObjectsBrush* pBrush = GetSelectObjectsBrush();
    lua_pushboolean(L, pBrush && pBrush->m_bFilterInverted);
    return 1;
}

int ToggleSelectionLock(lua_State* L)
{
    Editor* pEditor = GetEditor();
    SelectObjectsBrush* pBrush = GetSelectObjectsBrush();
    // The lock can be toggled only while its brush is the current one. With another brush in use
    // it keeps its state and the script gets false, even if the selection is locked.
    const bool bCurrent = pEditor && pBrush && pEditor->GetCurrentBrush().Get() == pBrush;
    if (bCurrent)
        pBrush->m_bLocked = !pBrush->m_bLocked;
    lua_pushboolean(L, bCurrent && pBrush->m_bLocked);
    return 1;
}

// The entry of null pointers marks the end of the table for the code that registers it.
constexpr luaL_Reg kFunctions[] = {
    {"GetSel", GetSel},
    {"ClearSel", ClearSel},
    {"AddToSel", AddToSel},
    {"DelSelWithUndoRedo", DelSelWithUndoRedo},
    {"ClearSelWithUndoRedo", ClearSelWithUndoRedo},
    {"ChangeSelWithUndoRedo", ChangeSelWithUndoRedo},
    {"SetSelectionFilter", SetSelectionFilter},
    {"GetSelectionFilter", GetSelectionFilter},
    {"SetInvertSelectionFilter", SetInvertSelectionFilter},
    {"IsSelectionFilterInverted", IsSelectionFilterInverted},
    {"ToggleSelectionLock", ToggleSelectionLock},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetSelectionLibFunctions() { return kFunctions; }

} // namespace EDIT
