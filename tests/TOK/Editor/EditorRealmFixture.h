/*
 * Builds a realm in which editor operations can run on real game objects and have their undo
 * traffic counted. SetUp works from the bottom up: script classes, the class manager, the script
 * functions, the hooks, and last the editor that uses them all. Tests place tagged objects with
 * Add(), run an operation, then compare the text from MapObjects() and the hook counts. TearDown
 * goes the other way and deletes whatever objects are still in the two maps.
 */
#pragma once
// An active editor on a small realm of real maps, with the object script
// functions, the editor's tables, and undo-entry hooks that count their
// calls in the globals made, copied, freed, applied and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/Editor/EditorFixture.h"
#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/Editor/edEditorLib.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectScript.h"

// An undo entry is just the number 100 + tag, so applying it can restore the tag: an object with
// tag 7 gives entry 107, and applying that sets the tag to 7 again. The errors count starts out
// nil, which Count() reads as 0.
inline constexpr const char* kHooks = R"(
__pcall_error_handler = function(e) errors = (errors or 0) + 1; return e end
made, copied, freed, applied = 0, 0, 0, 0
editor = editor or {}
editor.CreateUndoEntrty = function(o) made = made + 1; return 100 + o.tag end
editor.CopyUndoEntry = function(e) copied = copied + 1; return e end
editor.FreeUndoEntry = function(e) freed = freed + 1 end
editor.ApplyUndoEntrty = function(o, e) applied = applied + 1; o.tag = e - 100 end
)";

class EditorRealmFixture : public SurfaceFixture {
protected:
    void SetUp() override
    {
        ResetEditorVars();
        SurfaceFixture::SetUp();
        // MoreClasses() is virtual and is called here rather than in a constructor, so a derived
        // fixture's override takes effect. Its classes must be defined before the reload that
        // follows them.
        Run(std::string("DefineClass('Camera', { 'CObject' }, {})\n"
                        "DefineClass('Pebble', { 'CObject' }, { small_obj = true })\n") +
            MoreClasses() + "\ngame.ReloadStaticClasses()");
        m_pClasses.reset(TOK::NewStaticClassManager());
        TOK::SetClassManager(m_pClasses.get());
        TOK::RegisterObjectScriptFunctions(L);
        EDIT::RegisterEditorTables(L);
        // Leaves the library table on the Lua stack, hence the pop. The hooks come afterwards
        // because they add to this same table.
        luaL_register(L, "editor", EDIT::GetEditorLibFunctions());
        lua_pop(L, 1);
        Run(kHooks);
        // Snapping reads these colours once per process, in whichever test
        // snaps first; every realm gives the same.
        Run("const = const or {}; const.CustomGameColors = { [0x7FFF0000] = 'Red', [0x7F00FF00] = 'Snap End' }");
        m_pEditor = std::make_unique<EDIT::Editor>();
        m_pEditor->MakeCurrent();
        SetEditorVar("EditorState.Active", 1);
        m_pEditor->Reload(false);
    }

    void TearDown() override
    {
        // The editor goes first, while the realm and its objects still exist.
        m_pEditor.reset();
        m_pRealm->m_pMap->PostFrame();
        for (TOK::IMap* pMap : {m_pRealm->m_pMap.get(), m_pRealm->m_pSmallMap.get()}) {
            TOK::MapObjectList left;
            // The whole list is gathered before the first delete, so deleting doesn't disturb the
            // walk through the map.
            pMap->CollectAll(left, 0, TOK::kAnyEnumFlags);
            for (TOK::GameObject* pObject : left) delete pObject;
        }
        // The global pointer is cleared before the manager it points to is freed.
        TOK::SetClassManager(nullptr);
        m_pClasses.reset();
        SurfaceFixture::TearDown();
        ResetEditorVars();
    }

    // Class definitions a test adds to the realm's.
    virtual std::string MoreClasses() const { return ""; }

    // The class must be one defined in SetUp() or MoreClasses(). The object needs no delete by the
    // test if it is still in a map at the end.
    TOK::GameObject& Add(const char* szClass, int32_t iTag, const BAS::Point& pt)
    {
        TOK::GameObject& o = *TOK::CreateGameObject(szClass);
        o.m_pClassInstance->SetIntMember(BAS::StringKey("tag"), iTag);
        o.PlaceAt(pt);
        return o;
    }

    static TOK::ObjList List(std::initializer_list<TOK::GameObject*> objects)
    {
        TOK::ObjList list;
        for (TOK::GameObject* p : objects) list.Append(p->GetHandle());
        return list;
    }

    // "class tag x,y state" of each object in the main map, sorted.
    std::vector<std::string> MapObjects()
    {
        TOK::MapObjectList all;
        m_pRealm->m_pMap->CollectAll(all, 0, TOK::kAnyEnumFlags);
        std::vector<std::string> out;
        for (TOK::GameObject* p : all) {
            // Empties the Lua stack, so a caller can't keep values on it across this call.
            lua_settop(L, 0);
            out.push_back(std::string(p->GetClass().c_str()) + " " +
                          std::to_string(p->m_pClassInstance->GetIntMember(BAS::StringKey("tag"))) + " " +
                          std::to_string(p->m_ptPos.x) + "," + std::to_string(p->m_ptPos.y) +
                          ((p->m_gofFlags & TOK::gofEditorSelection) ? " selected" : ""));
        }
        // The order is that of text, not of numbers: "Rock 10" comes before "Rock 2".
        std::sort(out.begin(), out.end());
        return out;
    }

    int Count(const char* szName)
    {
        lua_getglobal(L, szName);
        const int i = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return i;
    }

    void Frame() { m_pRealm->m_pMap->PostFrame(); }

    std::unique_ptr<TOK::IClassManager> m_pClasses;
    std::unique_ptr<EDIT::Editor> m_pEditor;
};
