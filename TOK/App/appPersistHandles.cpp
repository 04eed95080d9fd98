/*
 * Converts between game objects and their numbers in a persist stream, for scripts that run during
 * a save or load. Each function depends on its own global stream pointer and reports a Lua error
 * while that is null. A number obtained from the saving stream is meaningful only to the loading
 * stream of that same save.
 */
#include "TOK/App/appPersistHandles.h"

#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValueReaders.h"
#include "lauxlib.h"

BAS::IPersistStream* g_pSavingStream = nullptr;
BAS::IPersistStream* g_pLoadingStream = nullptr;

int LuaGetObjectPersistHandle(lua_State* L)
{
    if (!g_pSavingStream) {
        ReportLuaError(L, "the function can be used only when the game is persisted(saved)");
        lua_pushinteger(L, 0);
        return 1;
    }
    void* pPayload = CheckLuaUserdata(L, 1, kLuaGameObjectMetatable);
    if (!pPayload) {
        ReportLuaError(L, LuaTypeErrorText(L, 1, "luaGameObject"));
        lua_pushinteger(L, 0);
        return 1;
    }
    const TOK::GameObject* pObject = *static_cast<TOK::GameObject**>(pPayload);
    uint32_t uIndex = 0;
    // A userdata whose object pointer is null is not looked up and gets -2, like an object the
    // stream does not know.
    const bool bFound = pObject && g_pSavingStream->FindObjectIndex(pObject, uIndex);
    // Indices above 2147483647 come out negative: 3000000000 is returned as -1294967296, and the
    // cast to uint32_t on loading turns it back into 3000000000.
    lua_pushinteger(L, bFound ? static_cast<lua_Integer>(static_cast<int32_t>(uIndex)) : -2);
    return 1;
}

int LuaGetCObjectFromPersistHandle(lua_State* L)
{
    if (!g_pLoadingStream) {
        ReportLuaError(L, "the function can be used only when the game is persisted(loaded)");
        return 0;
    }
    int iHandle = 0;
    if (!ReadLuaArgumentsOrReport(L, iHandle)) return 0;
    // Only game objects may sit behind an object userdata, whatever a
    // damaged save recorded under the number.
    auto* pObject = dynamic_cast<TOK::GameObject*>(g_pLoadingStream->GetObjectRead(static_cast<uint32_t>(iHandle)));
    *static_cast<TOK::GameObject**>(lua_newuserdata(L, sizeof(TOK::GameObject*))) = pObject;
    // The same metatable that LuaGetObjectPersistHandle checks for, so the result is accepted
    // there as well.
    luaL_newmetatable(L, kLuaGameObjectMetatable);
    lua_setmetatable(L, -2);
    return 1;
}
