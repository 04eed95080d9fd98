/*
 * Calls the scripts' undo hooks through one routine, CallHook, which the four functions at the end
 * feed with a name and arguments. Without a Lua state, or when the call fails, the result is 0.
 */
#include "TOK/Editor/edUndoEntryHooks.h"

#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValueReaders.h"

namespace EDIT {

namespace {

struct HookArgs {
    TOK::GameObject* pObject = nullptr;
    // A flag of its own, so that entry 0 can be passed as an argument too.
    bool bEntry = false;
    int32_t iEntry = 0;
};

// Pushes the handler and the function, calls with one result and reads it
// as a number when asked to. The names are the scripts' own, misspelt ones
// included.
int32_t CallHook(const char* szName, const HookArgs& args, bool bNumberResult)
{
    lua_State* L = g_LuaState;
    if (!L)
        return 0;
    LuaStackRestore restore(L);
    lua_pushstring(L, "__pcall_error_handler");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // An absolute index, since the handler stays below the function while arguments are pushed; 0
    // tells lua_pcall to use no handler.
    const int iHandler = lua_isnil(L, -1) ? 0 : lua_gettop(L);
    lua_getglobal(L, "editor");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, szName);
    else
        lua_pushnil(L);
    // Drops the table from under the function, so that the arguments pushed next directly follow
    // the function, as lua_pcall requires.
    lua_remove(L, -2);
    int iArgs = 0;
    if (args.pObject)
        iArgs += PushLuaGameObject(L, args.pObject);
    if (args.bEntry) {
        lua_pushinteger(L, args.iEntry);
        ++iArgs;
    }
    int iResult = 0;
    if (lua_pcall(L, iArgs, 1, iHandler) == 0 && bNumberResult)
        ReadLuaNumber(L, -1, iResult);
    return iResult;
}

} // namespace

int32_t CreateUndoEntry(TOK::GameObject& object) { return CallHook("CreateUndoEntrty", {&object, false, 0}, true); }

int32_t CopyUndoEntry(int32_t iEntry) { return CallHook("CopyUndoEntry", {nullptr, true, iEntry}, true); }

void FreeUndoEntry(int32_t iEntry) { CallHook("FreeUndoEntry", {nullptr, true, iEntry}, false); }

void ApplyUndoEntry(TOK::GameObject& object, int32_t iEntry)
{
    CallHook("ApplyUndoEntrty", {&object, true, iEntry}, false);
}

} // namespace EDIT
