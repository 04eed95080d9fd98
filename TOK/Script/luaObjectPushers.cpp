/*
 * Turns engine objects into script values: single objects through their class instance, lists
 * through the script constructor game.objlist:new. The list filler builds on both pushers, and a
 * constructor failure is logged and becomes nil there.
 */
#include "TOK/Script/luaObjectPushers.h"

#include "BAS/Core/crDebug.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaClassTables.h"
#include "lua.h"

int PushLuaGameObject(lua_State* L, TOK::GameObject* pObject)
{
    // The cast also yields null for an object whose class instance is missing or of another kind;
    // such an object is pushed as nil.
    auto* pPeer = pObject ? dynamic_cast<TOK::CLuaClassInstance*>(pObject->m_pClassInstance) : nullptr;
    if (pPeer)
        TOK::PushLuaObjectPeer(*pPeer, L);
    else
        lua_pushnil(L);
    return 1;
}

bool PushNewLuaObjList(lua_State* L)
{
    const int iTop = lua_gettop(L);
    PushLuaGameField(L, "objlist");
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "new");
        lua_rawget(L, -2);
        // Moves the function below objlist, which becomes its self argument.
        lua_insert(L, -2);
    } else {
        // A missing objlist leaves nil to be called with nil, so the protected call fails and
        // takes the logged path below.
        lua_pushnil(L);
    }
    if (lua_pcall(L, 1, 1, 0) == 0) return true;
    BAS_LOG_ERROR(BAS::g_catDebug, "Error creating objlist - couldn't call 'objlist:new' Lua function: %s",
                  lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)");
    lua_settop(L, iTop);
    return false;
}

void NewLuaObjList(lua_State* L, const std::vector<TOK::GameObject*>& objects)
{
    if (!PushNewLuaObjList(L)) {
        lua_pushnil(L);
        return;
    }
    const int iList = lua_gettop(L);
    for (size_t i = 0; i < objects.size(); ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i + 1));
        PushLuaGameObject(L, objects[i]);
        lua_settable(L, iList);
    }
}
