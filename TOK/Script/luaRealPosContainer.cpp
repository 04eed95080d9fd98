#include "TOK/Script/luaRealPosContainer.h"

#include <new>

#include "TOK/Script/luaValueReaders.h"
#include "lauxlib.h"

namespace TOK {

static_assert(sizeof(NavPoint) == 12, "a container holds three floats and nothing else");

NavPoint* NewLuaRealPos(lua_State* L)
{
    auto* pPos = new (lua_newuserdata(L, sizeof(NavPoint))) NavPoint{};
    luaL_newmetatable(L, kLuaRealPosMetatable);
    lua_setmetatable(L, -2);
    return pPos;
}

NavPoint* ToLuaRealPos(lua_State* L, int iIndex)
{
    return static_cast<NavPoint*>(CheckLuaUserdata(L, iIndex, kLuaRealPosMetatable));
}

} // namespace TOK
