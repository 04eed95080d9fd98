/*
 * Joins the function lists of several script libraries into one table and registers it under
 * "game". The joined vector is needed only during registration, since Lua keeps the function
 * pointers and names itself.
 */
#include "TOK/Script/luaGameLib.h"

#include <initializer_list>

#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaDiplomacyLib.h"
#include "TOK/Script/luaEntityLib.h"
#include "TOK/Script/luaGameTimeLib.h"
#include "TOK/Script/luaSoundGlobals.h"
#include "TOK/Script/luaSummonLib.h"
#include "TOK/Script/luaTerrainRemapLib.h"
#include "TOK/Script/luaViewLib.h"
#include "TOK/Script/luaWorldEditLib.h"
#include "lua.h"

std::vector<luaL_Reg> GetGameLibTable()
{
    std::vector<luaL_Reg> table;
    for (const luaL_Reg* pList :
         {g_LuaSummonFunctions, g_LuaEntityFunctions, g_LuaClassFunctions, g_LuaTerrainRemapFunctions,
          g_LuaDiplomacyFunctions, g_LuaWorldEditFunctions, g_LuaSoundGameFunctions, g_LuaSceneFunctions,
          g_LuaPickingFunctions, g_LuaCameraFunctions, g_LuaGameSpeedFunctions, GetGameParticleFunctions()}) {
        // A null list adds nothing; otherwise the copy stops before the list's own closing entry,
        // which would end the joined table early.
        for (const luaL_Reg* p = pList; p && p->name; ++p) table.push_back(*p);
    }
    table.push_back({nullptr, nullptr});
    return table;
}

void RegisterGameLib(lua_State* L)
{
    const std::vector<luaL_Reg> table = GetGameLibTable();
    luaI_openlib(L, "game", table.data(), 0);
    // luaI_openlib leaves the library table on the stack.
    lua_pop(L, 1);
}
