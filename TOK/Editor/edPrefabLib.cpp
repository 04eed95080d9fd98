/*
 * Script functions that connect Lua to the editor's prefab holder and to the file export and
 * import. Each one asks GetEditor() anew and copes with there being none, so scripts may call them
 * at any time. GetPrefabLibFunctions hands out the table that lists them.
 */
#include "TOK/Editor/edPrefabLib.h"

#include "TOK/App/appGameSession.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Editor/edPrefabFile.h"
#include "TOK/Editor/edSelectPrefabBrush.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/World/geRealm.h"
#include "lauxlib.h"

namespace EDIT {

namespace {

int IsPrefabActive(lua_State* L)
{
    Editor* pEditor = GetEditor();
    lua_pushboolean(L, pEditor && !pEditor->GetPrefab().m_bEmpty);
    return 1;
}

int IsPrefabSelectionEmpty(lua_State* L)
{
    Editor* pEditor = GetEditor();
    // With no editor nothing is marked, so the answer is true, whereas IsPrefabActive answers
    // false.
    lua_pushboolean(L, !pEditor || pEditor->IsPrefabBoxEmpty());
    return 1;
}

int StorePrefab(lua_State* L)
{
    const char* szFile = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szFile))
        return 0;
    Editor* pEditor = GetEditor();
    auto* pBrush = pEditor ? static_cast<SelectPrefabBrush*>(pEditor->GetBrush(BrushSlot::SelectPrefab).Get()) : nullptr;
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    if (!pBrush || pBrush->IsMarkedBoxEmpty() || !pRealm || !pRealm->GetTerrain())
        return 0;
    // A holder of its own, so storing leaves the prefab held by the editor alone.
    Prefab prefab;
    prefab.Reset();
    prefab.Capture(pBrush->GetSnappedBox(), *pRealm);
    ExportPrefab(prefab, szFile, pRealm->GetTerrain());
    return 0;
}

int SetPrefab(lua_State* L)
{
    const char* szFile = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szFile))
        return 0;
    // A false result becomes a Lua error in the calling script. A missing editor is not an error;
    // the call then does nothing.
    if (Editor* pEditor = GetEditor(); pEditor && !pEditor->PlacePrefabAtScreenCentre(szFile))
        return luaL_error(L, "'point' expected");
    return 0;
}

int ClearPrefab(lua_State*)
{
    if (Editor* pEditor = GetEditor()) pEditor->GetPrefab().Clear();
    return 0;
}

int ScalePrefabObjects(lua_State* L)
{
    bool bScale = false;
    if (!ReadLuaArgumentsOrReport(L, bScale))
        return 0;
    if (Editor* pEditor = GetEditor()) pEditor->GetPrefab().m_bScaleObjects = bScale;
    return 0;
}

// The null pair ends the list for Lua's registration, so new functions go above it.
constexpr luaL_Reg kFunctions[] = {
    {"IsPrefabActive", IsPrefabActive},
    {"IsPrefabSelectionEmpty", IsPrefabSelectionEmpty},
    {"StorePrefab", StorePrefab},
    {"SetPrefab", SetPrefab},
    {"ClearPrefab", ClearPrefab},
    {"ScalePrefabObjects", ScalePrefabObjects},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetPrefabLibFunctions() { return kFunctions; }

} // namespace EDIT
