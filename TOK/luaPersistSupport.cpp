// Stack growth and error raising shared by the persist writer and reader.
#include "TOK/luaPersistSupport.h"

#include "ldo.h"
#include "lstate.h"

void RaisePersistError(lua_State* L, const char* msg)
{
    lua_pushstring(L, msg);
    lua_error(L);
    __builtin_unreachable();
}

void GrowPersistStack(lua_State* L, int n)
{
    luaD_checkstack(L, n);
    if (L->ci->top < L->top + n) L->ci->top = L->top + n;
}
