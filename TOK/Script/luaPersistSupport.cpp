// Error raising shared by the persist writer and reader.
#include "TOK/Script/luaPersistSupport.h"

void RaisePersistError(lua_State* L, const char* msg)
{
    lua_pushstring(L, msg);
    lua_error(L);
    __builtin_unreachable();
}
