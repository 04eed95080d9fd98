/*
 * Fills a Lua table with names for engine functions and tables, in either direction.
 * PushNewPermanentsTable walks the globals and the listed tables through AddPermanents, and Enter
 * alone decides which side is the key. Values that no walk entered are answered by the __index
 * functions, which search luaB_persistnames. AddClassPermanents later adds the script classes to a
 * table of the same direction. Both directions share one walk, so a name written by a save is one
 * the load table can hold.
 */
#include "TOK/App/appPermanents.h"

#include <cstring>
#include <string>

#include "TOK/Script/luaClassTables.h"
#include "TOK/Script/luaStackRestore.h"
#include "lauxlib.h"
#include "lualib.h"

namespace {

// These strings become the prefixes of saved names, so renaming one changes the names that a load
// must find.
constexpr const char* const kTableNames[] = {"os",     "debug",          "profiler", "coroutine", "table",
                                             "string", "g_CObjectFuncs", "terrain",  "camera",    "camera3p",
                                             "cameraFly", "cameraRTS",   "io",       "XInput",    "game"};

// Metatables are registered by name, so each direction needs its own; with one shared name the
// later __index would replace the earlier one for both tables.
constexpr const char* kSaveMetatable = "TOK.Persist.PermanentsSave";
constexpr const char* kLoadMetatable = "TOK.Persist.PermanentsLoad";

using ValueTest = bool (*)(lua_State* L, int iIndex);

bool IsEngineFunction(lua_State* L, int iIndex)
{
    return lua_iscfunction(L, iIndex) != 0;
}

bool IsTable(lua_State* L, int iIndex)
{
    return lua_istable(L, iIndex);
}

// P[value] = name or P[name] = value, with the name on top; pops the name.
void Enter(lua_State* L, int iPermanents, int iValue, PermanentsDirection direction)
{
    // Expects absolute indices, since the push below would shift relative ones. For Save the stack
    // goes from name to name, value and then value, name, because lua_settable takes the key below
    // the value. For Load the name is already the key. A function reached under two names keeps
    // the last one in the save table, while the load table answers to both.
    if (direction == PermanentsDirection::Save) {
        lua_pushvalue(L, iValue);
        lua_insert(L, -2);
    } else {
        lua_pushvalue(L, iValue);
    }
    lua_settable(L, iPermanents);
}

// Names every entry of the table at iTable whose key is a string or a
// number and whose value passes the test: prefix + "." + key.
void AddPermanents(lua_State* L, int iPermanents, int iTable, const char* szPrefix, ValueTest test,
                   PermanentsDirection direction)
{
    lua_pushnil(L);
    while (lua_next(L, iTable) != 0) {
        const int iKeyType = lua_type(L, -2);
        if ((iKeyType == LUA_TSTRING || iKeyType == LUA_TNUMBER) && test(L, -1)) {
            lua_pushvalue(L, -2); // converted on the copy, so the traversal keeps its key
            // Prefix "string" with key "format" gives "string.format"; the empty prefix of the
            // globals gives ".print" for print.
            std::string strName = std::string(szPrefix) + "." + lua_tostring(L, -1);
            lua_pop(L, 1);
            lua_pushlstring(L, strName.data(), strName.size());
            // The stack holds key, value, name here, so the value sits one below the top.
            Enter(L, iPermanents, lua_gettop(L) - 1, direction);
        }
        // Drops the value only; lua_next needs the key left on top to find the following entry.
        lua_pop(L, 1);
    }
}

// __index(P, value) of the save table: the name of the ipairs iterator or
// of next, nil for anything else.
int SaveIndex(lua_State* L)
{
    // Null for anything but a C function, which skips the loop and answers nil. Matching by
    // function pointer also recognises a separate closure of the same C function, which a lookup
    // by value would miss.
    const lua_CFunction pfn = lua_tocfunction(L, 2);
    for (const luaL_Reg* pReg = luaB_persistnames; pfn && pReg->name; ++pReg) {
        if (pReg->func == pfn) {
            lua_pushstring(L, pReg->name);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

// __index(P, name) of the load table: the function of either name.
int LoadIndex(lua_State* L)
{
    const int iType = lua_type(L, 2);
    if (iType == LUA_TSTRING || iType == LUA_TNUMBER) {
        // lua_tostring turns a number into a string in place, so it works on a copy and the
        // argument stays as passed. The copy stays on the stack, which keeps szName valid during
        // the search.
        lua_pushvalue(L, 2);
        const char* szName = lua_tostring(L, -1);
        for (const luaL_Reg* pReg = luaB_persistnames; pReg->name; ++pReg) {
            if (std::strcmp(pReg->name, szName) == 0) {
                lua_pushcfunction(L, pReg->func);
                return 1;
            }
        }
    }
    lua_pushnil(L);
    return 1;
}

} // namespace

std::span<const char* const> GetPermanentTableNames()
{
    return kTableNames;
}

void PushNewPermanentsTable(lua_State* L, PermanentsDirection direction)
{
    const bool bSave = direction == PermanentsDirection::Save;
    lua_newtable(L);
    const int iPermanents = lua_gettop(L);
    {
        LuaStackRestore restore(L);
        const int iGlobals = lua_gettop(L) + 1;
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_pushliteral(L, "_G");
        Enter(L, iPermanents, iGlobals, direction);
        lua_pushliteral(L, "game");
        lua_rawget(L, iGlobals);
        const int iGame = lua_gettop(L);
        // A nil cannot be a table key, so entering a missing game table in the save direction
        // would raise a Lua error.
        if (!lua_isnil(L, iGame)) {
            lua_pushliteral(L, "game");
            Enter(L, iPermanents, iGame, direction);
        }
        AddPermanents(L, iPermanents, iGlobals, "", IsEngineFunction, direction);
        for (const char* szTable : kTableNames) {
            lua_getfield(L, iGlobals, szTable);
            // A listed table that this Lua state does not have is skipped.
            if (lua_istable(L, -1))
                AddPermanents(L, iPermanents, lua_gettop(L), szTable, IsEngineFunction, direction);
            lua_pop(L, 1);
        }
    }
    // From the second call on this pushes the metatable already registered, and __index is simply
    // set to the same function again.
    luaL_newmetatable(L, bSave ? kSaveMetatable : kLoadMetatable);
    lua_pushcfunction(L, bSave ? SaveIndex : LoadIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, iPermanents);
}

void AddClassPermanents(lua_State* L, PermanentsDirection direction)
{
    // The permanents table must be on top at entry; its index is taken before anything else is
    // pushed.
    const int iPermanents = lua_gettop(L);
    LuaStackRestore restore(L);
    if (!PushLuaClassesTable(L)) return;
    const int iClasses = lua_gettop(L);
    AddPermanents(L, iPermanents, iClasses, "g_Classes", IsTable, direction);
    lua_pushliteral(L, "g_Classes");
    Enter(L, iPermanents, iClasses, direction);
}
